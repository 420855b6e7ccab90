/*
 * Loads and writes one save file, made of a header and the record behind it. Loading starts from
 * default data and decodes the record only if the header's version and owner fit. Writing seals
 * header and record together, and bytes that could not be written stay in memory, to be tried
 * again or read by the next load. A damaged file is backed up before it is replaced. The file of
 * the run adds its own handling of a record that may be missing.
 */
#include "game/storage/storage_file.h"

#include "engine/reflect/type.h"
#include "game/foundation/game_state.h"
#include "game/foundation/quarn_log.h"
#include "game/services/platform_api.h"
#include "game/storage/cloud_sync_marks.h"
#include "game/storage/payment_writes.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/write_failures.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "Storage";
constexpr const char* kExtension = ".save";

}  // namespace

ENGINE_DESCRIBE(StorageFileHeader) {
  type.ValueRecord();
  ENGINE_FIELD(fileVersion).Key(0);
  ENGINE_FIELD(ownerId).Key(1);
  ENGINE_FIELD(saveTime).Key(2);
  ENGINE_FIELD(writer).Key(3);
}

// Account files lie in a folder named after the owner, so SetOwner has to come before Load and
// Save.
GameFilePath StorageFile::FilePath() const {
  if (scope == Scope::Device) return GameFilePath::FromCommonLocalStorage(name, kExtension);
  return GameFilePath::FromPersistent(fmt::format("{}/{}", ownerId, name), kExtension);
}

// Bytes left from a failed write are tried first. If that works, the disk is up to date and is
// read as usual; if not, the bytes in memory are read in its place.
FileValidation StorageFile::Load() {
  ResetData();
  const auto read = [this](RecordReader& in) { return ReadPayload(in); };
  // What could not be written is newer than the file, which would silently take the player back.
  validation = unsaved && !RetryUnsaved() ? GameFile::LoadBytes(*unsaved, read, name)
                                          : GameFile::Load(FilePath(), read);
  // Set even if the file is missing or damaged, since a new player must be able to save.
  loaded = true;
  backedUp = false;
  if (IsDamaged())
    QuarnLog::Warning(kLogTag, fmt::format("The file '{}' is not valid: {}", name, validation));
  return validation;
}

FileValidation StorageFile::ReadPayload(RecordReader& in) {
  const auto header = in.Read<StorageFileHeader>();
  if (header.fileVersion != StorageFileHeader::kFileVersion) return FileValidation::InvalidFileVersion;
  if (header.ownerId != ownerId) return FileValidation::InvalidOwnership;
  return DecodeData(in) ? FileValidation::Valid : FileValidation::InvalidNullData;
}

FileValidation StorageFile::Inspect(std::span<const uint8_t> bytes, StorageFileHeader& header,
                                    FunctionRef<bool(RecordReader&)> read) const {
  const auto payload = [&](RecordReader& in) {
    // Filled in before the checks, so the caller can see the owner and time of a copy that is then
    // turned down.
    header = in.Read<StorageFileHeader>();
    if (header.fileVersion != StorageFileHeader::kFileVersion) return FileValidation::InvalidFileVersion;
    if (header.ownerId != ownerId) return FileValidation::InvalidOwnership;
    return read(in) ? FileValidation::Valid : FileValidation::InvalidNullData;
  };
  return GameFile::LoadBytes(bytes, payload, name);
}

void StorageFile::Unload() {
  ResetData();
  // Drops a failed write for good; call RetryUnsaved before this to give it another chance.
  unsaved.reset();
  validation = FileValidation::NotExist;
  loaded = false;
}

void StorageFile::Reset(bool save) {
  ResetData();
  if (save) Save();
}

bool StorageFile::Write(std::span<const uint8_t> record) {
  if (!loaded) return false;
  // The time is taken once, here. A retry writes the same sealed bytes, so it keeps the time of
  // the original save.
  Bytes payload = EncodeRecord(StorageFileHeader{
      .ownerId = ownerId, .saveTime = Clock::UtcNow(), .writer = CloudSyncMarks::ThisDevice()});
  payload.insert(payload.end(), record.begin(), record.end());
  Bytes sealed = GameFile::Seal(payload);
  if (WriteSealed(sealed, /*again=*/false)) return true;
  unsaved = std::move(sealed);
  return false;
}

bool StorageFile::WriteSealed(std::span<const uint8_t> sealed, bool again) {
  // New content has not reached the platform yet, whatever happened to the content before it.
  if (!again) platformHasUnsaved = false;
  // The backup is tried until it succeeds once per load. If it fails, nothing is written and the
  // damaged file stays as it is.
  if (IsDamaged() && !backedUp && !(backedUp = GameFile::TryBackUp(FilePath()))) {
    unsavedBecause = GameFile::LastWriteError();
    // Logged for the first failure only, not again while bytes are already waiting.
    if (!unsaved) {
      QuarnLog::Error(kLogTag,
                      fmt::format("The file '{}' is left as it is, since it could not be backed up", name));
    }
    return false;
  }
  PaymentWrites::Before(name);
  // The platform takes its copy once, whether or not the disk does.
  IPlatformAPI* platform =
      cloudSync && !(again && platformHasUnsaved) ? GameState::PlatformIfMade() : nullptr;
  const bool written = platform ? platform->TryWriteKVSaveBytes(FilePath(), name, sealed)
                                : GameFile::TryWriteBytes(FilePath(), sealed);
  // Counts as handed over even if the write failed, so a retry of the same bytes goes straight to
  // the disk.
  platformHasUnsaved = platformHasUnsaved || platform;
  if (!written) {
    unsavedBecause = GameFile::LastWriteError();
    return false;
  }
  // The damaged content is gone now, so later writes need no backup.
  validation = FileValidation::Valid;
  unsaved.reset();
  return true;
}

bool StorageFile::RetryUnsaved() {
  if (!unsaved) return true;
  const GameFile::QuietFailures quiet;
  const Bytes sealed = *unsaved;  // Cleared by a write that succeeds.
  return WriteSealed(sealed, /*again=*/true);
}

void RunSaveFile::SetData(const MainGameSaveData* run) {
  // Encoded now, so later changes to the run do not reach these bytes. Save writes them as they
  // are.
  heldRun = run ? std::optional(GeneratedResolver::Serialize(*run)) : std::nullopt;
  loadedRun.reset();
}

// Reached through the base class, as in Reset(true): with nothing held, it stores a record without
// a run, where this class's own Save would write nothing.
Bytes RunSaveFile::EncodeData() const { return heldRun ? *heldRun : GeneratedResolver::Serialize(loadedRun); }

bool RunSaveFile::DecodeData(RecordReader& in) {
  loadedRun = GeneratedResolver::Deserialize<std::shared_ptr<MainGameSaveData>>(in);
  // A nil record is valid here and means that there is no saved run, so decoding does not turn it
  // down.
  return true;
}

void RunSaveFile::ResetData() { SetData(nullptr); }

}  // namespace game
