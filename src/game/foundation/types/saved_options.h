#pragma once

#include "game/foundation/types/options_data.h"

namespace game {

// The player's saved options for the floors below the storage: the same record that UserDataManager::Options
// answers, and the same write as UserDataManager::SaveOptions, so a change made here is the options file's.
namespace SavedOptions {
OptionsData& Options();
bool SaveOptions();
}  // namespace SavedOptions

}  // namespace game
