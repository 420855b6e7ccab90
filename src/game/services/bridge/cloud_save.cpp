// The cloud mirror of the account's save files. Reads are always local; every write keeps its bytes in
// MemoryFS and marks the file's key, and the marked keys go up as one batch a few seconds after the first
// change, at once at sign-out, at the end of a run and at the program's end. An upload that fails (the
// service down or unreachable) puts its key back and is tried again shortly, so that the cloud holds the
// newest copy as soon as the service answers, before another device of the account can start from a stale
// one. Each copy sent and each answered is marked beside the saves, so that a later start tells this device's
// own copy in the cloud from one that another device left there. A batch goes up only over the device's own
// copies, the last ones of a sign-out or of the program too: once another device has written one, nothing
// more goes up until a start has asked.
#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "game/foundation/quarn_log.h"
#include "game/foundation/types/ml_string.h"
#include "game/input/options/options.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/cloud_sync_marks.h"
#include "game/storage/game_file.h"
#include "game/storage/memory_fs.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/kv_save_client.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

bool CloudSaveEnabled() { return Options::GetValue(Options::Item::CloudSave).BoolValue(); }

}  // namespace

std::optional<Bytes> QVSDKPlatform::TryReadKVSaveBytes(const GameFilePath& path, const std::string&) const {
  return GameFile::TryReadBytes(path);
}

bool QVSDKPlatform::TryWriteKVSaveBytes(const GameFilePath& path, const std::string& key,
                                        std::span<const uint8_t> bytes) {
  // The copy and the mark come first, so that even a failed local write goes up.
  MemoryFS::WriteBytes(key, Bytes(bytes.begin(), bytes.end()));
  SetKeyDirty(key);
  return GameFile::TryWriteBytes(path, bytes);
}

bool QVSDKPlatform::TryDeleteKVSave(const GameFilePath& path, const std::string& key) {
  MemoryFS::RemoveBytes(key);
  SetKeyDirty(key);
  return GameFile::TryDeleteFile(path);
}

bool QVSDKPlatform::CheckFileExist(const GameFilePath& path) { return GameFile::CheckFileExist(path); }

DateTime QVSDKPlatform::GetFileTime(const GameFilePath& path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path.GetPath(), error);
  if (error) return {};
  const auto system = std::chrono::file_clock::to_sys(written);
  return DateTime::FromUnixSeconds(
      std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

void QVSDKPlatform::SetKeyDirty(const std::string& key) {
  dirtyKeys.insert(key);
  if (dirtyTime < 0) dirtyTime = Clock::RealTime();
}

QVSDKPlatform::CloudSession QVSDKPlatform::CurrentCloudSession(bool leaving) const {
  CloudSession session{.account = cloudSaveAccount, .owner = UserDataManager::AccountId()};
  if (leaving && QVSDK && QVSDK->Save && QVSDK->Save->HttpClient())
    session.authorization = QVSDK->Save->HttpClient()->DefaultHeader("Authorization");
  return session;
}

void QVSDKPlatform::TryUploadCloudSave(bool force, bool lastOfAccount) {
  if (!force && !(dirtyTime >= 0 && Clock::RealTime() - dirtyTime > UploadDelay)) return;
  // Switched off, the batch waits for the option to come back on.
  if (!CloudSaveEnabled()) return;
  dirtyTime = -1;
  // The files stay on this device, and the next start asks which set to keep.
  if (cloudWrittenElsewhere) {
    dirtyKeys.clear();
    return;
  }
  if (dirtyKeys.empty()) return;
  // A batch stays marked while its copies in the cloud are looked at, so that a sign-out or the program's
  // end meanwhile takes it along in its own.
  CloudBatch batch{.session = CurrentCloudSession(lastOfAccount), .lastOfAccount = lastOfAccount};
  batch.session.attempt = ++uploadAttempts;
  for (const std::string& key : dirtyKeys) batch.files.emplace_back(key, MemoryFS::GetBytes(key));
  UploadUnlessWrittenElsewhere(std::move(batch));
}

Task<> QVSDKPlatform::UploadUnlessWrittenElsewhere(CloudBatch batch) {
  if (!QVSDK || !QVSDK->Save) co_return;
  // Past a sign-out the mirror is the next account's; only the leaving account's last batch goes on, with
  // the bytes it took, and leaves the next account's state alone.
  const auto signedIn = [this, &batch] { return batch.session.account == cloudSaveAccount; };
  // Every copy is looked at at once, so that the batch (the program's last above all, which has a few
  // seconds) waits as long as its slowest look; the answers are weighed in the batch's order once all have
  // come, as they were when one look followed another.
  std::vector<Task<sdk::tamsett::StringSaveValue>> looks;
  looks.reserve(batch.files.size());
  for (const auto& [key, taken] : batch.files)
    looks.push_back(QVSDK->Save->GetStringOrDefaultAsync(key, std::nullopt, batch.session.authorization));
  for (const Task<sdk::tamsett::StringSaveValue>& look : looks) {
    try {
      co_await look;
    } catch (const std::exception&) {
      // Weighed with the answers below.
    }
  }
  if (!signedIn() && !batch.lastOfAccount) co_return;
  try {
    for (size_t file = 0; file < batch.files.size(); ++file) {
      const std::string& key = batch.files[file].first;
      const std::optional<Bytes>& taken = batch.files[file].second;
      const sdk::tamsett::StringSaveValue cloud = looks[file].Result();
      // No copy, an emptied one or one that no save could be read from holds nothing to lose.
      const std::optional<Bytes> bytes =
          cloud.Value && !cloud.Value->empty() ? engine::Base64Decode(*cloud.Value) : std::nullopt;
      if (!bytes || bytes == (signedIn() ? MemoryFS::GetBytes(key) : taken) ||
          CloudSyncMarks::IsOwn(batch.session.owner, key, CloudSyncMarks::Digest(*bytes)) ||
          UserDataManager::WrittenByThisDevice(key, *bytes))
        continue;
      QuarnLog::Warning(IOTag,
                        fmt::format("The cloud's copy of '{}' was written on another device since this one "
                                    "last synced it: the saves stay here until the next start asks which "
                                    "to keep",
                                    key));
      if (!signedIn()) co_return;
      cloudWrittenElsewhere = true;
      holdUntold = true;
      dirtyKeys.clear();
      dirtyTime = -1;
      co_return;
    }
  } catch (const std::exception& error) {
    QuarnLog::Info(IOTag, fmt::format("The cloud's copies could not be looked at before the upload: {}",
                                      engine::LogText(error)));
    if (signedIn()) {
      for (const auto& [key, taken] : batch.files) RetryUpload(key);
      CountFailedUpload(batch.session.attempt);
    }
    co_return;
  }
  if (signedIn() && cloudWrittenElsewhere) co_return;
  for (auto& [key, taken] : batch.files) {
    // Still signed in, the last bytes written go up, those of a save made while the copies were looked at.
    if (signedIn()) {
      dirtyKeys.erase(key);
      taken = MemoryFS::GetBytes(key);
    }
    UploadKvSave(key, std::move(taken), batch.session);
  }
}

void QVSDKPlatform::TellOfHeldSaves() {
  TellOfUnsentSaves();
  UIController* ui = UIController::Instance();
  if (!holdUntold || !ui || Application::IsHeadless() || Scenes::IsLoading()) return;
  holdUntold = false;
  ui->ShowMessageDialog(MLString(MLKey::ui_message_cloudSaveWrittenElsewhere).Value());
}

void QVSDKPlatform::CountFailedUpload(int attempt) {
  if (attempt != 0 && attempt == lastFailedAttempt) return;
  lastFailedAttempt = attempt;
  if (++uploadFailuresInARow < UploadFailuresTold || unsentTold) return;
  unsentTold = true;
  unsentUntold = true;
  QuarnLog::Warning(IOTag, fmt::format("The saves have not reached the cloud in {} tries in a row; they stay "
                                       "on this device and are sent again",
                                       uploadFailuresInARow));
}

void QVSDKPlatform::TellOfUnsentSaves() {
  UIController* ui = UIController::Instance();
  if (!unsentUntold || !ui || Application::IsHeadless() || Scenes::IsLoading()) return;
  unsentUntold = false;
  ui->ShowSimpleMessageML(MLString(MLKey::ui_message_cloudSaveNotReached));
}

Task<> QVSDKPlatform::SendKvSave(std::string key, std::optional<std::string> value, std::string digest,
                                 CloudSession session) {
  // The marks belong to the files of the session's account, whatever happens before the answer.
  CloudSyncMarks::MarkSent(session.owner, key, digest);
  try {
    co_await QVSDK->Save->SetStringAsync(key, std::move(value), session.authorization);
    CloudSyncMarks::MarkSynced(session.owner, key, digest);
    if (session.account == cloudSaveAccount) {
      uploadRetryDelay = UploadDelay;
      uploadFailuresInARow = 0;
      lastFailedAttempt = 0;
      unsentTold = unsentUntold = false;
    }
  } catch (const std::exception& error) {
    QuarnLog::Info(IOTag, fmt::format("QVSDK.KvSave.Upload('{}') failed: {}", key, engine::LogText(error)));
    // After a sign-out the key belongs to another account's files; that account's own writes send them.
    if (session.account == cloudSaveAccount) {
      RetryUpload(key);
      CountFailedUpload(session.attempt);
    }
  }
}

void QVSDKPlatform::RetryUpload(const std::string& key) {
  dirtyKeys.insert(key);
  // The next try comes after the retry delay, which grows while the service stays away; a batch already
  // waiting keeps its own, earlier time.
  const double retryAt = Clock::RealTime() + uploadRetryDelay - UploadDelay;
  if (dirtyTime < 0 || dirtyTime > retryAt) dirtyTime = retryAt;
  uploadRetryDelay = std::min(uploadRetryDelay * 2, UploadRetryLimit);
}

void QVSDKPlatform::UploadKvSave(const std::string& key, std::optional<Bytes> bytes) {
  UploadKvSave(key, std::move(bytes), CurrentCloudSession(/*leaving=*/false));
}

void QVSDKPlatform::UploadKvSave(const std::string& key, std::optional<Bytes> bytes,
                                 const CloudSession& session) {
  if (!QVSDK || !QVSDK->Save) return;
  if (!bytes) {
    QuarnLog::Info(IOTag, "QVSDK.KvSave.Upload('" + key + "'): null");
    SendKvSave(key, std::nullopt, CloudSyncMarks::Digest(std::nullopt), session);
    return;
  }
  std::string text = engine::Base64Encode(*bytes);
  QuarnLog::Info(IOTag, fmt::format("QVSDK.KvSave.Upload('{}'): {}B {}C", key, bytes->size(), text.size()));
  SendKvSave(key, std::move(text), CloudSyncMarks::Digest(*bytes), session);
}

Task<std::optional<Bytes>> QVSDKPlatform::DownloadKvSave(std::string key) {
  if (!QVSDK || !QVSDK->Save) throw std::runtime_error("the cloud save is not connected");
  const sdk::tamsett::StringSaveValue value =
      co_await QVSDK->Save->GetStringOrDefaultAsync(key, std::nullopt);
  if (!value.Value) {
    QuarnLog::Info(IOTag, "QVSDK.KvSave.Download('" + key + "'): NotExist");
    co_return std::nullopt;
  }
  std::optional<Bytes> bytes = engine::Base64Decode(*value.Value);
  if (!bytes) throw std::runtime_error(fmt::format("the cloud copy of '{}' is not Base64", key));
  QuarnLog::Info(
      IOTag, fmt::format("QVSDK.KvSave.Download('{}'): {}B  {}C", key, bytes->size(), value.Value->size()));
  co_return bytes;
}

Task<> QVSDKPlatform::DownloadSaveToMemoryFS() {
  // The start-up compares the copies afresh, and the set that it settles on goes up.
  cloudWrittenElsewhere = false;
  holdUntold = false;
  for (StorageFile* file : UserDataManager::StorageInfos()) {
    if (!file->EnableCloudSync()) continue;
    const std::string key = file->Name();
    if (std::optional<Bytes> bytes = co_await DownloadKvSave(key))
      MemoryFS::WriteBytes(key, std::move(*bytes));
    else
      MemoryFS::RemoveBytes(key);
  }
}

void QVSDKPlatform::_UploadSave(bool clear) {
  CloudSession session = CurrentCloudSession(/*leaving=*/false);
  session.attempt = ++uploadAttempts;
  for (StorageFile* file : UserDataManager::StorageInfos()) {
    if (!file->EnableCloudSync()) continue;
    UploadKvSave(file->Name(), clear ? std::optional(Bytes{}) : GameFile::TryReadBytes(file->FilePath()),
                 session);
  }
}

}  // namespace game
