#include "game/foundation/types/saved_options.h"

#include "game/storage/user_data_manager.h"

namespace game {

OptionsData& SavedOptions::Options() { return UserDataManager::Options(); }
bool SavedOptions::SaveOptions() { return UserDataManager::SaveOptions(); }

}  // namespace game
