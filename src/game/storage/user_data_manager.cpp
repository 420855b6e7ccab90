#include "game/storage/user_data_manager.h"

#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/storage/storage_file.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"

namespace game {
namespace {

struct PlayerFiles {
  PlayerFiles() {
    Application::OnStopped().Subscribe([this] {
      for (StorageFile* file : All()) file->Unload();
    });
  }

  std::vector<StorageFile*> All() { return {&userData, &iap, &options, &statistics, &run}; }
  std::vector<StorageFile*> OfAccount() { return {&userData, &iap, &statistics, &run}; }

  RecordFile<SaveData> userData{"UserSaveData", StorageFile::Scope::Account, true};
  RecordFile<IapUserData> iap{"IAP", StorageFile::Scope::Account, true};
  RecordFile<OptionsData> options{"Options", StorageFile::Scope::Device};
  RecordFile<StatisticsData> statistics{"Statistics", StorageFile::Scope::Account, true};
  RunSaveFile run;
};

PlayerFiles& Files() {
  static PlayerFiles files;
  return files;
}

// What went wrong, in the player's words: never a file's own name or a number.
std::string ProblemOf(const StorageFile& file) {
  return MLString(fmt::format("#ui/message/save problem/{}", EnumName(file.Validation()))).Value();
}

std::string ListOf(const std::vector<StorageFile*>& files) {
  std::vector<std::string> lines;
  for (const StorageFile* file : files) {
    lines.push_back(FormatText(MLString(MLKey::ui_message_saveFileLine).Value(),
                               MLString("#ui/message/save file/" + file->Name()).Value(), ProblemOf(*file)));
  }
  return Join(lines, "\n");
}

// Nobody is there to answer a dialog without a display.
bool CanAsk() { return UIController::Instance() && !Application::IsHeadless(); }

bool HoldsResumableRun() {
  const auto& run = Files().run.Data();
  return run && run->sessionData && run->sessionData->CanBeResumed(Game::MyPlayerIndex);
}

}  // namespace

OptionsData& UserDataManager::Options() { return Files().options.data; }
SaveData& UserDataManager::UserData() { return Files().userData.data; }
IapUserData& UserDataManager::IAP() { return Files().iap.data; }
StatisticsData& UserDataManager::Statistics() { return Files().statistics.data; }

bool UserDataManager::SaveOptions() { return Files().options.Save(); }
bool UserDataManager::SaveUserData() { return Files().userData.Save(); }
bool UserDataManager::SaveIAP() { return Files().iap.Save(); }
bool UserDataManager::SaveStatistics() { return Files().statistics.Save(); }
void UserDataManager::ResetUserData(bool save) { Files().userData.Reset(save); }
void UserDataManager::ResetIAP(bool save) { Files().iap.Reset(save); }

std::shared_ptr<MainGameSaveData> UserDataManager::GameSaveData() { return Files().run.Data(); }
RunSaveFile& UserDataManager::GameSaveDataInfo() { return Files().run; }
void UserDataManager::DeleteGameSaveData() { Files().run.Reset(true); }

// What is in memory is used up by playing it, so only a positive answer can be taken from there.
bool UserDataManager::ExistGameSaveData(bool reload) {
  if (IsAccountLoaded() && (reload || !HoldsResumableRun())) Files().run.Load();
  return HoldsResumableRun();
}

Task<> UserDataManager::AlertIfGameSaveIncompatible() {
  if (!Files().run.IsDamaged()) co_return;
  if (CanAsk()) {
    const FileValidation problem = Files().run.Validation();
    const bool fromAnotherVersion =
        problem == FileValidation::InvalidDataVersion || problem == FileValidation::InvalidFileVersion;
    co_await UIController::Instance()->ShowMessageDialogAsync(
        fromAnotherVersion
            ? MLString(MLKey::ui_message_runSaveIncompatible).Value()
            : FormatText(MLString(MLKey::ui_message_runSaveDamaged).Value(), ProblemOf(Files().run)));
  }
  DeleteGameSaveData();
}

void UserDataManager::LoadEssentialData() { Files().options.Load(); }

void UserDataManager::SetAuthenticationID(uint64_t accountId) {
  for (StorageFile* file : Files().OfAccount()) {
    file->Unload();
    file->SetOwner(accountId);
  }
}

Task<bool> UserDataManager::LoadSaveData() {
  for (StorageFile* file : Files().OfAccount()) file->Load();

  // A run that cannot be read is no reason to stop; the player hears of it later.
  std::vector<StorageFile*> damaged = Files().All();
  std::erase_if(damaged, [](StorageFile* file) { return !file->IsDamaged() || file == &Files().run; });
  if (damaged.empty()) co_return true;

  bool mayReplace =
      std::ranges::find(damaged, FileValidation::InvalidIO, &StorageFile::Validation) == damaged.end();
  const std::string message = FormatText(
      MLString(mayReplace ? MLKey::ui_message_saveDamaged : MLKey::ui_message_saveUnreadable).Value(),
      ListOf(damaged));
  if (CanAsk() && mayReplace) {
    mayReplace = co_await UIController::Instance()->ShowConfirmDialogAsync(
        message, false, true, MLKey::ui_message_saveReplace, MLKey::ui_message_saveQuit, /*focusNo=*/true);
  } else if (CanAsk()) {
    co_await UIController::Instance()->ShowMessageDialogAsync(message, true);
  }
  if (mayReplace && std::ranges::all_of(damaged, &StorageFile::Save)) co_return true;
  UnloadAccountData();
  co_return false;
}

void UserDataManager::UnloadAccountData() {
  for (StorageFile* file : Files().OfAccount()) file->Unload();
}

bool UserDataManager::IsAccountLoaded() { return Files().userData.IsLoaded(); }
std::vector<StorageFile*> UserDataManager::StorageInfos() { return Files().All(); }

bool UserDataManager::GetPrefsBool(StoragePrefsKey key, bool defaultValue) {
  return Preferences::GetInt(EnumName(key), defaultValue) != 0;
}

void UserDataManager::SetPrefsBool(StoragePrefsKey key, bool value) {
  Preferences::SetInt(EnumName(key), value);
  Preferences::Save();
}

}  // namespace game
