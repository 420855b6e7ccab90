/*
 * Forwards each call unchanged to UserDataManager and keeps nothing itself, so options and
 * preferences set through either one are the same.
 */
#include "game/foundation/types/saved_options.h"

#include "game/storage/user_data_manager.h"

namespace game {

OptionsData& SavedOptions::Options() { return UserDataManager::Options(); }
bool SavedOptions::SaveOptions() { return UserDataManager::SaveOptions(); }
bool SavedOptions::GetPrefsBool(StoragePrefsKey key, bool defaultValue) {
  return UserDataManager::GetPrefsBool(key, defaultValue);
}
void SavedOptions::SetPrefsBool(StoragePrefsKey key, bool value) {
  UserDataManager::SetPrefsBool(key, value);
}

}  // namespace game
