#include "game/storage/user_data_manager.h"

#include "engine/core/application.h"
#include "engine/core/exit_status.h"
#include "engine/core/preferences.h"
#include "engine/scene/scenes.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game_session.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_state.h"
#include "game/foundation/localisation/dates.h"
#include "game/foundation/panel_host.h"
#include "game/input/options/options.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_storage_select.h"
#include "game/storage/cloud_sync_marks.h"
#include "game/storage/memory_fs.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/statistics/statistics_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/unsaved_files.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr double kUnsavedRetrySeconds = 5;

void FinishUnsavedFiles();

struct PlayerFiles {
  PlayerFiles() {
    Application::OnStopped().Subscribe([this] {
      FinishUnsavedFiles();
      for (StorageFile* file : All()) file->Unload();
    });
  }

  std::vector<StorageFile*> All() { return {&userData, &iap, &options, &statistics, &run}; }
  // For each frame's look, which allocates nothing.
  std::array<const StorageFile*, 5> Each() const { return {&userData, &iap, &options, &statistics, &run}; }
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
bool CanAsk() { return PanelHost::Current() && !Application::IsHeadless(); }

// Since some files could not be written, until all of them are.
struct UnsavedTrouble {
  bool logged = false;
  bool told = false;
  int shownInScene = -1;  // A dialog goes with its scene, and is shown again in the next.
  double lastTry = 0;
};

UnsavedTrouble& Trouble() {
  static UnsavedTrouble trouble;
  return trouble;
}

// What the disk holds an older state of than the game: one of the player's files, or the journal of what is
// on its way to and from the game service.
struct Unwritten {
  std::string name;  // As the texts name it.
  std::error_code because;
};

constexpr const char* kJournalName = "Exchanges";

bool AnyUnwritten() {
  return std::ranges::any_of(Files().Each(), &StorageFile::IsUnsaved) || ExchangeJournal::Unsaved();
}

// With `retry`, each is written again first, quietly; what is left.
std::vector<Unwritten> StillUnwritten(bool retry) {
  std::vector<Unwritten> left;
  for (StorageFile* file : Files().All()) {
    if (!file->IsUnsaved() || (retry && file->RetryUnsaved())) continue;
    left.push_back({file->Name(), file->UnsavedBecause()});
  }
  if (ExchangeJournal* journal = ExchangeJournal::Unsaved(); journal && !(retry && journal->RetryUnsaved()))
    left.push_back({kJournalName, journal->UnsavedBecause()});
  return left;
}

std::string_view WriteProblemKind(std::error_code error) {
  if (error.value() == ENOSPC || error.value() == EDQUOT) return "full";
  if (error.value() == EACCES || error.value() == EPERM || error.value() == EROFS) return "refused";
  return "other";
}

// For the log, which is in English whatever the player reads.
std::string UnsavedReport(const std::vector<Unwritten>& unsaved) {
  std::vector<std::string> parts;
  for (const Unwritten& each : unsaved)
    parts.push_back(fmt::format("{} ({})", each.name, each.because.message()));
  return fmt::format("Not saved: {}. The last whole save of each is kept", Join(parts, ", "));
}

std::string UnsavedNotice(const std::vector<Unwritten>& unsaved) {
  std::vector<std::string> lines;
  for (const Unwritten& each : unsaved) {
    const std::string problem =
        MLString(fmt::format("#ui/message/write problem/{}", WriteProblemKind(each.because))).Value();
    lines.push_back(FormatText(MLString(MLKey::ui_message_saveFileLine).Value(),
                               MLString("#ui/message/save file/" + each.name).Value(), problem));
  }
  return FormatText(MLString(MLKey::ui_message_saveFailed).Value(), Join(lines, "\n"));
}

// Once the program ends, what is still unsaved is lost: the log says what, and the exit status that it was.
void FinishUnsavedFiles() {
  const std::vector<Unwritten> unsaved = StillUnwritten(/*retry=*/true);
  if (unsaved.empty()) return;
  LogError("{}, and what came after it is lost", UnsavedReport(unsaved));
  RaiseExitStatus(kExitUnsaved);
}

// The bytes of one file of a set: this device's file, or its cloud copy downloaded at start-up.
std::optional<Bytes> BytesOf(const StorageFile& file, StorageCategory category) {
  if (category == StorageCategory::QVSDK_CloudSave) return MemoryFS::GetBytes(file.Name());
  if (category != StorageCategory::Main || !GameFile::CheckFileExist(file.FilePath())) return std::nullopt;
  return GameFile::TryReadBytes(file.FilePath());
}

template <class T>
std::optional<T> Inspect(const StorageFile& file, std::span<const uint8_t> bytes, FileValidation& validation,
                         StorageFileHeader& header) {
  std::optional<T> data;
  validation = file.Inspect(bytes, header, [&data](RecordReader& in) {
    if (in.TryReadNil()) return false;
    data = in.Read<T>();
    return true;
  });
  if (validation != FileValidation::Valid) data.reset();
  return data;
}

// When the copy was written; none when it is not a valid copy of the file.
std::optional<DateTime> SaveTimeOf(const StorageFile& file, std::span<const uint8_t> bytes) {
  StorageFileHeader header;
  const FileValidation validation = file.Inspect(bytes, header, [](RecordReader&) { return true; });
  return validation == FileValidation::Valid ? std::optional(header.saveTime) : std::nullopt;
}

// The writer that a copy names, whoever's account it belongs to; empty when it names none or does not read.
std::string WriterOf(const StorageFile& file, std::span<const uint8_t> bytes) {
  StorageFileHeader header;
  const FileValidation read = file.Inspect(bytes, header, [](RecordReader&) { return true; });
  return read == FileValidation::Valid || read == FileValidation::InvalidOwnership ? header.writer : "";
}

bool WrittenHere(const StorageFile& file, std::span<const uint8_t> bytes) {
  const std::string writer = WriterOf(file, bytes);
  return !writer.empty() && writer == CloudSyncMarks::ThisDevice();
}

// Whether this device sent that copy of the file: it is among the marks, or it names this device as its
// writer, which holds when the marks could not be written.
bool IsOwnCopy(const StorageFile& file, std::span<const uint8_t> bytes) {
  return CloudSyncMarks::IsOwn(UserDataManager::AccountId(), file.Name(), CloudSyncMarks::Digest(bytes)) ||
         WrittenHere(file, bytes);
}

// The cloud holds a sound copy of a file that differs from this device's and was written elsewhere since
// this device last synced it, or this device's copy is damaged: then the player chooses between the two
// sets. A cloud copy that this device itself left there holds nothing that this device lacks, and the
// device's set goes up over it, whichever was written later by the clocks.
bool HasCloudConflict() {
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    const std::optional<Bytes> local = BytesOf(*file, StorageCategory::Main);
    if (!cloud || !local || *cloud == *local || !SaveTimeOf(*file, *cloud)) continue;
    if (!SaveTimeOf(*file, *local)) return true;
    if (!IsOwnCopy(*file, *cloud)) return true;
  }
  return false;
}

// A copy that names this device as its writer but is not among the marks went up when the marks could not be
// written; later than the device's file by this device's clock, it holds a save that the disk refused here
// (it went up from memory): it becomes the device's file, so that the set that goes up next holds it. A copy
// among the marks is never taken so: the device's file was written after it. Answers false when one could
// not be written here: then nothing may go up over it.
bool TakeOwnLaterCopies() {
  bool allTaken = true;
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    const std::optional<Bytes> local = BytesOf(*file, StorageCategory::Main);
    if (!cloud || !local || *cloud == *local || !WrittenHere(*file, *cloud) ||
        CloudSyncMarks::IsOwn(UserDataManager::AccountId(), file->Name(), CloudSyncMarks::Digest(*cloud)))
      continue;
    const std::optional<DateTime> cloudTime = SaveTimeOf(*file, *cloud),
                                  localTime = SaveTimeOf(*file, *local);
    if (!cloudTime || !localTime || *cloudTime <= *localTime) continue;
    if (!GameFile::TryWriteBytes(file->FilePath(), *cloud)) {
      LogWarning("The later copy of '{}' that this device sent could not be written here", file->Name());
      allTaken = false;
      continue;
    }
    LogInfo("The cloud holds a later copy of '{}' that this device sent but could not keep: it is played",
            file->Name());
  }
  return allTaken;
}

// Whether the cloud holds a copy of any of the account's synced files.
bool HasCloudCopy() {
  for (StorageFile* file : Files().OfAccount()) {
    if (file->EnableCloudSync() && BytesOf(*file, StorageCategory::QVSDK_CloudSave)) return true;
  }
  return false;
}

// Where the two sides hold the same copy of a file, that copy is the one last synced.
void MarkCopiesAlike() {
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    if (cloud && cloud == BytesOf(*file, StorageCategory::Main))
      CloudSyncMarks::MarkSynced(UserDataManager::AccountId(), file->Name(), CloudSyncMarks::Digest(*cloud));
  }
}

// Whether this device changed none of the files that differ from their sound cloud copies since it last
// synced them: each is still the copy that both sides last held alike, so the cloud's set holds all that it
// holds, and more. Answers false where no file differs.
bool UnchangedSinceSynced() {
  bool differs = false;
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    const std::optional<Bytes> local = BytesOf(*file, StorageCategory::Main);
    if (!cloud || !local || *cloud == *local || !SaveTimeOf(*file, *cloud)) continue;
    differs = true;
    if (!CloudSyncMarks::IsSynced(UserDataManager::AccountId(), file->Name(), CloudSyncMarks::Digest(*local)))
      return false;
  }
  return differs;
}

bool HoldsOtherCloudCopy() {
  return std::ranges::any_of(Files().OfAccount(), [](const StorageFile* file) {
    const std::optional<Bytes> local = BytesOf(*file, StorageCategory::Main);
    return file->EnableCloudSync() && local && BytesOf(*file, StorageCategory::QVSDK_CloudSave) != local;
  });
}

// The cloud copies that the device's set goes up over were answered for here: until the upload lands, a save
// that looks at the cloud first must not take them for another device's.
void MarkReplacedCopies() {
  for (StorageFile* file : Files().OfAccount()) {
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    if (file->EnableCloudSync() && cloud && cloud != BytesOf(*file, StorageCategory::Main))
      CloudSyncMarks::MarkSent(UserDataManager::AccountId(), file->Name(), CloudSyncMarks::Digest(*cloud));
  }
}

// Takes the cloud's set as this device's files. A file that the cloud has no sound copy of stays as it is.
void TakeCloudCopies() {
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    if (cloud && SaveTimeOf(*file, *cloud) && !GameFile::TryWriteBytes(file->FilePath(), *cloud))
      LogWarning("The cloud copy of '{}' could not be written here", file->Name());
  }
}

// A file of this device that cannot be read, where the cloud holds a sound copy of it, is never played over
// that copy, nor reset and sent up in its place: the cloud's copy becomes the device's file, and the damaged
// bytes are kept beside it under a "_backup_" name. There is nothing to choose between: the damaged file
// holds nothing that could be played. Answers the files restored, and whether each damaged one was.
struct Restored {
  std::vector<StorageFile*> files;
  bool allKept = true;  // false when a damaged file could not be backed up or replaced
};

Restored RestoreDamagedFromCloud() {
  Restored restored;
  for (StorageFile* file : Files().OfAccount()) {
    if (!file->EnableCloudSync()) continue;
    const std::optional<Bytes> cloud = BytesOf(*file, StorageCategory::QVSDK_CloudSave);
    const std::optional<Bytes> local = BytesOf(*file, StorageCategory::Main);
    if (!cloud || !local || *cloud == *local || !SaveTimeOf(*file, *cloud) || SaveTimeOf(*file, *local))
      continue;
    if (!GameFile::TryBackUp(file->FilePath()) || !GameFile::TryWriteBytes(file->FilePath(), *cloud)) {
      LogError("The file '{}' cannot be read, and its sound cloud copy could not replace it", file->Name());
      restored.allKept = false;
      continue;
    }
    LogWarning(
        "The file '{}' here cannot be read: the cloud's copy is played, and the damaged one is kept "
        "beside it",
        file->Name());
    restored.files.push_back(file);
  }
  return restored;
}

// What the player reads once their damaged files were replaced by the cloud's copies.
std::string RestoredNotice(const std::vector<StorageFile*>& files) {
  std::vector<std::string> lines;
  for (const StorageFile* file : files)
    lines.push_back(FormatText(MLString(MLKey::ui_message_restoredFileLine).Value(),
                               MLString("#ui/message/save file/" + file->Name()).Value()));
  const UserDataManager::StorageStatus progress = UserDataManager::GetStorageStatus(StorageCategory::Main);
  return FormatText(MLString(MLKey::ui_message_saveRestoredFromCloud).Value(), Join(lines, "\n"),
                    ShortDateTimeText(Clock::ToLocal(progress.saveTime)));
}

bool HoldsResumableRun() {
  const auto& run = Files().run.Data();
  return run && run->sessionData && run->sessionData->CanBeResumed(GameState::MyPlayerIndex);
}

}  // namespace

bool UserDataManager::WrittenByThisDevice(const std::string& name, std::span<const uint8_t> bytes) {
  for (const StorageFile* file : Files().OfAccount())
    if (file->Name() == name) return WrittenHere(*file, bytes);
  return false;
}

OptionsData& UserDataManager::Options() { return Files().options.data; }
SaveData& UserDataManager::UserData() { return Files().userData.data; }
IapUserData& UserDataManager::IAP() { return Files().iap.data; }
StatisticsData& UserDataManager::Statistics() { return Files().statistics.data; }

bool UserDataManager::SaveOptions() { return Files().options.Save(); }
bool UserDataManager::SaveUserData() { return SavesDeferred() || Files().userData.Save(); }
bool UserDataManager::SaveIAP() { return SavesDeferred() || Files().iap.Save(); }

namespace {
int deferredSaves = 0;
}  // namespace

UserDataManager::DeferredSaves::DeferredSaves() { ++deferredSaves; }
UserDataManager::DeferredSaves::~DeferredSaves() { --deferredSaves; }
bool UserDataManager::SavesDeferred() { return deferredSaves > 0; }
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
    co_await PanelHost::Current()->ShowMessageDialogAsync(
        fromAnotherVersion
            ? MLString(MLKey::ui_message_runSaveIncompatible).Value()
            : FormatText(MLString(MLKey::ui_message_runSaveDamaged).Value(), ProblemOf(Files().run)));
  }
  DeleteGameSaveData();
}

void UserDataManager::LoadEssentialData() {
  Files().options.Load();
  Options::ForgetValuesOutOfRange(Files().options.data);
}

void UserDataManager::SetAuthenticationID(uint64_t accountId) {
  for (StorageFile* file : Files().OfAccount()) {
    file->Unload();
    file->SetOwner(accountId);
  }
}

Task<bool> UserDataManager::LoadSaveData(bool fromMenu) {
  const IPlatformAPI* platform = GameState::PlatformIfMade();
  const bool mirrored =
      platform && platform->HasCloudSave() && Options::GetValue(Options::Item::CloudSave).BoolValue();
  // Where the copies that both sides hold agree, a file that the device lacks is the cloud's: the account's
  // file from another device, or all of them on a device that has none yet. Where they differ, each set
  // stays whole for the question, so that each card shows its own set's time and figures and the set chosen
  // is taken whole, never half of each.
  // A device that played nothing since it last synced has nothing to lose: it takes the other device's newer
  // set without a question, which would only offer to throw that away.
  if (mirrored && HasCloudConflict() && UnchangedSinceSynced()) {
    LogInfo(
        "This device changed nothing since it last synced: the cloud's set, written elsewhere, is played");
    TakeCloudCopies();
  }
  const bool copiesDiffer = mirrored && HasCloudConflict();
  for (StorageFile* file : Files().OfAccount()) {
    if (!mirrored || copiesDiffer || !file->EnableCloudSync() || GameFile::CheckFileExist(file->FilePath()))
      continue;
    if (const std::optional<Bytes> cloud = MemoryFS::GetBytes(file->Name());
        cloud && !GameFile::TryWriteBytes(file->FilePath(), *cloud))
      LogWarning("The cloud copy of '{}' could not be written here", file->Name());
  }
  Restored restored;
  if (mirrored) {
    restored = RestoreDamagedFromCloud();
    // Started from the menu, the player may put the question off, and the device's save stays; at the game's
    // start only a card answers it, each saying first what its choice throws away.
    // The developer settings may offer the choice whenever the cloud holds a copy, the device's valid and
    // newer or not.
    const bool conflict =
        HasCloudConflict() || (DebugSettings::Instance().forceShowStorageBranchesSelect && HasCloudCopy());
    const bool asked = conflict && CanAsk();
    const std::optional<StorageCategory> chosen =
        asked ? co_await ShowInheritStoragePanel(StorageCategory::Main, StorageCategory::QVSDK_CloudSave,
                                                 fromMenu)
              : StorageCategory::None;
    // A question never answered settles nothing: both copies stay as they are, to be offered at the next
    // start. The scene or the game that took the question down drops this wait.
    if (!chosen) co_await AsyncHelper::WaitAsync([] { return false; });
    if (chosen == StorageCategory::QVSDK_CloudSave) TakeCloudCopies();
    const bool ownTaken = conflict || TakeOwnLaterCopies();
    MarkCopiesAlike();
    // With nobody to ask, nothing is settled either: the device's set is played, and the other device's copy
    // stays in the cloud until a start can ask. The set in play goes up whole, so that the cloud never holds
    // half of each.
    if (conflict && !asked) {
      LogWarning("The saves here and in the cloud differ, and nobody can be asked: this device's are played");
    } else if (!ownTaken) {
      LogWarning(
          "The saves here are older than this device's in the cloud: they are played, and none goes up");
    } else if (IPlatformAPI* mirror = GameState::PlatformIfMade(); mirror && HoldsOtherCloudCopy()) {
      MarkReplacedCopies();
      mirror->UploadSave(/*clear=*/false);
    }
  }
  for (StorageFile* file : Files().OfAccount()) file->Load();
  if (!restored.files.empty() && CanAsk())
    co_await PanelHost::Current()->ShowMessageDialogAsync(RestoredNotice(restored.files), true);

  // A run that cannot be read is no reason to stop; the player hears of it later.
  std::vector<StorageFile*> damaged = Files().All();
  std::erase_if(damaged, [](StorageFile* file) { return !file->IsDamaged() || file == &Files().run; });
  if (damaged.empty()) co_return true;

  // A damaged file whose sound cloud copy could not take its place is not started afresh either: the fresh
  // file would go up over that copy.
  bool mayReplace = restored.allKept && std::ranges::find(damaged, FileValidation::InvalidIO,
                                                          &StorageFile::Validation) == damaged.end();
  const std::string message = FormatText(
      MLString(mayReplace ? MLKey::ui_message_saveDamaged : MLKey::ui_message_saveUnreadable).Value(),
      ListOf(damaged));
  if (CanAsk() && mayReplace) {
    mayReplace = co_await PanelHost::Current()->ShowConfirmDialogAsync(
        message, false, true, MLKey::ui_message_saveReplace, MLKey::ui_message_saveQuit);
  } else if (CanAsk()) {
    co_await PanelHost::Current()->ShowMessageDialogAsync(message, true);
  }
  // The controls were chosen on this device, whose options keep them apart from the progress.
  if (mayReplace && Files().userData.IsDamaged() && Options().inputBindings)
    UserData().haveConfigInput = true;
  if (mayReplace && std::ranges::all_of(damaged, &StorageFile::Save)) co_return true;
  UnloadAccountData();
  co_return false;
}

void UserDataManager::UnloadAccountData() {
  for (StorageFile* file : Files().OfAccount()) file->Unload();
}

UserDataManager::StorageStatus UserDataManager::GetStorageStatus(StorageCategory category) {
  StorageStatus status{.category = category};
  StorageFileHeader header;
  const std::optional<Bytes> progress = BytesOf(Files().userData, category);
  if (!progress) return status;
  const std::optional<SaveData> data =
      Inspect<SaveData>(Files().userData, *progress, status.validation, header);
  if (!data) return status;
  status.saveTime = header.saveTime;
  status.playerLevel = data->m_playerLevel;
  status.diamondAmount = data->m_diamond;
  status.runeAmount = static_cast<int>(data->runes.size());
  FileValidation validation = FileValidation::NotExist;
  // Two sets may differ in one file alone: its time and what it holds must tell them apart.
  if (const std::optional<Bytes> counted = BytesOf(Files().statistics, category)) {
    if (const std::optional<StatisticsData> statistics =
            Inspect<StatisticsData>(Files().statistics, *counted, validation, header)) {
      status.playedTime = statistics->persistent.Find(RecordItem::PlayTimeInGame, {}, {}).value_or(0);
      status.saveTime = std::max(status.saveTime, header.saveTime);
    }
  }
  if (const std::optional<Bytes> wallet = BytesOf(Files().iap, category)) {
    if (const std::optional<IapUserData> iap =
            Inspect<IapUserData>(Files().iap, *wallet, validation, header)) {
      status.saveTime = std::max(status.saveTime, header.saveTime);
    }
  }
  return status;
}

Task<std::optional<StorageCategory>> UserDataManager::ShowInheritStoragePanel(StorageCategory current,
                                                                              StorageCategory other,
                                                                              bool fromMenu) {
  PanelHost* ui = PanelHost::Current();
  Ref<PanelStorageSelect> panel(ui ? ui->GetPanel<PanelStorageSelect>(PanelType::StorageSelect) : nullptr);
  if (!panel) co_return StorageCategory::None;
  const StorageStatus mine = GetStorageStatus(current);
  const StorageStatus theirs = GetStorageStatus(other);
  if (other == StorageCategory::QVSDK_CloudSave) {
    panel->SetMessageCloudConflict();
    panel->AddSlot(StorageLoadMode::LoadLocal, current, mine);
    panel->AddSlot(StorageLoadMode::LoadRemote, other, theirs);
    panel->AskBeforeReplacing();
  } else {
    panel->SetMessage(current, other);
    panel->AddSlot(fromMenu ? StorageLoadMode::Keep : StorageLoadMode::Load, current, mine);
    panel->AddSlot(StorageLoadMode::Inherit, other, theirs);
  }
  constexpr std::array kOrder{StorageCategory::Main, StorageCategory::Beta};
  panel->SetSlotOrder(kOrder);
  // The focus starts on the newer copy, which loses nothing played since the other was saved.
  const bool bothRead =
      mine.validation != FileValidation::NotExist && theirs.validation != FileValidation::NotExist;
  panel->FocusSlot(bothRead && theirs.saveTime > mine.saveTime ? other : current);
  if (fromMenu) panel->AllowCancel();
  Task<StorageCategory> answer = panel->GetResultAsync();
  panel->PushAndPause();
  LogInfo("The player is asked which of two saves to keep");
  const StorageCategory chosen = co_await std::move(answer);
  if (!panel || panel->TakenDown()) co_return std::nullopt;
  if (panel->IsShowing()) panel->Pop();
  co_return chosen == current ? StorageCategory::None : chosen;
}

void KeepUnsavedFiles() {
  UnsavedTrouble& trouble = Trouble();
  if (!AnyUnwritten()) {
    trouble = {.lastTry = trouble.lastTry};
    return;
  }
  const bool retry = Clock::RealTime() - trouble.lastTry >= kUnsavedRetrySeconds;
  if (retry) trouble.lastTry = Clock::RealTime();
  const std::vector<Unwritten> unsaved = StillUnwritten(retry);
  if (retry && unsaved.empty()) LogInfo("Everything that could not be saved is saved now");
  if (unsaved.empty()) {
    trouble = {.lastTry = trouble.lastTry};
    return;
  }
  if (!std::exchange(trouble.logged, true)) LogError("{}; the game tries again", UnsavedReport(unsaved));
  if (trouble.told || !CanAsk() || Scenes::IsLoading() || trouble.shownInScene == Scenes::Generation())
    return;
  trouble.shownInScene = Scenes::Generation();
  PanelHost::Current()->ShowMessageDialog(UnsavedNotice(unsaved), [] { Trouble().told = true; });
}

bool UserDataManager::IsAccountLoaded() { return Files().userData.IsLoaded(); }
uint64_t UserDataManager::AccountId() { return Files().userData.Owner(); }
std::vector<StorageFile*> UserDataManager::StorageInfos() { return Files().All(); }

bool UserDataManager::GetPrefsBool(StoragePrefsKey key, bool defaultValue) {
  return Preferences::GetInt(EnumName(key), defaultValue) != 0;
}

void UserDataManager::SetPrefsBool(StoragePrefsKey key, bool value) {
  Preferences::SetInt(EnumName(key), value);
  Preferences::Save();
}

}  // namespace game
