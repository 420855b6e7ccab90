#pragma once

#include "game/storage/records/options_data.h"
#include "game/storage/records/save_data.h"

namespace game {

class RunSaveFile;
class StorageFile;
struct IapUserData;
struct MainGameSaveData;
struct StatisticsData;

ENGINE_ENUM(StoragePrefsKey, None, EnableCloudSave, HaveAgreedAgreement);

// The player's five files and their records. A record can always be read: before its file is loaded it holds
// defaults, and saving it does nothing and answers false.
class UserDataManager {
 public:
  static OptionsData& Options();
  static SaveData& UserData();
  static IapUserData& IAP();
  static StatisticsData& Statistics();

  static bool SaveOptions();
  static bool SaveUserData();
  static bool SaveIAP();
  static bool SaveStatistics();
  static void ResetUserData(bool save);
  static void ResetIAP(bool save);

  // The run as its file was last read; null without one.
  static std::shared_ptr<MainGameSaveData> GameSaveData();
  static RunSaveFile& GameSaveDataInfo();
  // Whether there is a run that can be resumed.
  static bool ExistGameSaveData(bool reload);
  static void DeleteGameSaveData();
  // Tells the player when the saved run cannot be read, and discards it.
  static Task<> AlertIfGameSaveIncompatible();

  // The options, which belong to the device.
  static void LoadEssentialData();
  static void SetAuthenticationID(uint64_t accountId);
  // Loads the account's files, and asks before it replaces damaged ones. False when the game cannot go on.
  static Task<bool> LoadSaveData();
  static void UnloadAccountData();
  static bool IsAccountLoaded();
  static std::vector<StorageFile*> StorageInfos();

  static bool GetPrefsBool(StoragePrefsKey key, bool defaultValue);
  static void SetPrefsBool(StoragePrefsKey key, bool value);
};

}  // namespace game
