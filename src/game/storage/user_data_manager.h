#pragma once

#include "game/foundation/types/options_data.h"
#include "game/foundation/types/saved_options.h"
#include "game/storage/game_file.h"
#include "game/storage/records/save_data.h"

namespace game {

class RunSaveFile;
class StorageFile;
struct IapUserData;
struct MainGameSaveData;
struct StatisticsData;

// Which set of the account's files: those of this device, or the copy that the cloud holds.
ENGINE_ENUM(StorageCategory, None = 0, Common = 1, Main = 10, Demo = 20, Preview = 30, Beta = 40,
            QVSDK_CloudSave = 50);
// What choosing a set of files does, as the player is told.
ENGINE_ENUM(StorageLoadMode, None = 0, Load = 1, CreateNew = 2, Inherit = 3, Keep = 4, LoadLocal = 5,
            LoadRemote = 6);

// The player's five files and their records. A record can always be read: before its file is loaded it holds
// defaults, and saving it does nothing and answers false.
class UserDataManager {
 public:
  // What one set of the files holds, for the player to choose between two.
  struct StorageStatus {
    StorageCategory category = StorageCategory::None;
    FileValidation validation = FileValidation::NotExist;  // of its progress file
    DateTime saveTime;                                     // UTC, of whichever of its files was written last
    double playedTime = 0;                                 // seconds in play
    int playerLevel = 0;
    int diamondAmount = 0;
    int runeAmount = 0;
  };

  static OptionsData& Options();
  static SaveData& UserData();
  static IapUserData& IAP();
  static StatisticsData& Statistics();

  static bool SaveOptions();
  // While saves are deferred these write nothing and answer true.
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
  // Only a question asked from the menu may be put off.
  static Task<bool> LoadSaveData(bool fromMenu);
  static void UnloadAccountData();
  static bool IsAccountLoaded();
  // Whose files are loaded, or are to be: 0 offline.
  static uint64_t AccountId();
  static std::vector<StorageFile*> StorageInfos();
  // Whether a copy of the synced file of that name names this device as its writer.
  static bool WrittenByThisDevice(const std::string& name, std::span<const uint8_t> bytes);

  // Of the account's files on this device (Main) or of their cloud copies; missing for any other set.
  static StorageStatus GetStorageStatus(StorageCategory category);
  // Asks the player which of two sets of files to go on with: this device's against the cloud's, or the
  // current category against one it may inherit from. None when the current one stays; no answer at all when
  // the question went with the screen, as the game quit.
  static Task<std::optional<StorageCategory>> ShowInheritStoragePanel(StorageCategory current,
                                                                      StorageCategory other, bool fromMenu);

  // While one lives, the progress and the wallet change in memory only: saving them writes nothing. Whoever
  // opened it writes them once it has ended, so that what a payment gives reaches the disk in one write of
  // each file, together with the mark of what paid for it. Nesting changes nothing.
  class DeferredSaves {
   public:
    DeferredSaves();
    ~DeferredSaves();
    DeferredSaves(const DeferredSaves&) = delete;
    DeferredSaves& operator=(const DeferredSaves&) = delete;
  };
  static bool SavesDeferred();

  static bool GetPrefsBool(StoragePrefsKey key, bool defaultValue);
  static void SetPrefsBool(StoragePrefsKey key, bool value);
};

}  // namespace game
