#pragma once

#include "game/foundation/types/options_data.h"

namespace game {

ENGINE_ENUM(StoragePrefsKey, None, EnableCloudSave, HaveAgreedAgreement);

// The player's saved options for the floors below the storage: the same record that UserDataManager::Options
// answers, and the same write as UserDataManager::SaveOptions, so a change made here is the options file's;
// and the device's preferences, as UserDataManager::GetPrefsBool and SetPrefsBool read and write them.
namespace SavedOptions {
OptionsData& Options();
bool SaveOptions();
bool GetPrefsBool(StoragePrefsKey key, bool defaultValue);
void SetPrefsBool(StoragePrefsKey key, bool value);
}  // namespace SavedOptions

}  // namespace game
