#pragma once

#include "game/storage/game_file.h"

namespace game {

// Comes before the record in every storage file.
struct StorageFileHeader {
  ENGINE_RECORD(StorageFileHeader)
  static constexpr int kFileVersion = 1;

  int fileVersion = kFileVersion;
  uint64_t ownerId = 0;
  DateTime saveTime;
  // The device that wrote it (CloudSyncMarks::ThisDevice), so that its copy in the cloud is known as its own
  // even where this device could write nothing else; empty in files written before it was kept.
  std::string writer;
};

// One of the player's files. It writes only between loading and unloading, so that stored progress is never
// replaced by defaults, and never over a file that it could not read before that has a backup.
class StorageFile {
 public:
  enum class Scope { Account, Device };

  // A cloud-synced file is written through the platform, which mirrors it under the file's name.
  StorageFile(std::string name, Scope scope, bool cloudSync = false)
      : name(std::move(name)), scope(scope), cloudSync(cloudSync) {}
  virtual ~StorageFile() = default;

  const std::string& Name() const { return name; }
  bool EnableCloudSync() const { return cloudSync; }
  GameFilePath FilePath() const;
  void SetOwner(uint64_t accountId) { ownerId = scope == Scope::Account ? accountId : 0; }
  uint64_t Owner() const { return ownerId; }

  // A file that is missing or invalid leaves the default data.
  FileValidation Load();
  void Unload();
  bool IsLoaded() const { return loaded; }
  // Of the last load, until the file is written again.
  FileValidation Validation() const { return validation; }
  bool IsDamaged() const { return validation < FileValidation::NotExist; }

  bool Save() { return Write(EncodeData()); }
  // The last write failed, and what it held is kept here to be written again. A load then reads it from
  // here, since the disk holds an older state.
  bool IsUnsaved() const { return unsaved.has_value(); }
  // Why that write failed.
  std::error_code UnsavedBecause() const { return unsavedBecause; }
  // Writes again what could not be written, logging nothing; true when nothing is left unsaved.
  bool RetryUnsaved();
  // Checks another copy of this file, such as its cloud copy, as a load would, leaving what is loaded alone;
  // `read` is handed the record's part.
  FileValidation Inspect(std::span<const uint8_t> bytes, StorageFileHeader& header,
                         FunctionRef<bool(RecordReader&)> read) const;
  // Back to the default data.
  void Reset(bool save);

 protected:
  bool Write(std::span<const uint8_t> record);
  virtual Bytes EncodeData() const = 0;
  // Answers false for a record that may not be nil and is.
  virtual bool DecodeData(RecordReader& in) = 0;
  virtual void ResetData() = 0;

 private:
  FileValidation ReadPayload(RecordReader& in);
  bool WriteSealed(std::span<const uint8_t> sealed, bool again);

  std::string name;
  Scope scope;
  bool cloudSync = false;
  uint64_t ownerId = 0;
  FileValidation validation = FileValidation::NotExist;
  bool loaded = false;
  bool backedUp = false;
  std::optional<Bytes> unsaved;  // Sealed.
  std::error_code unsavedBecause;
  bool platformHasUnsaved = false;
};

// A file that always holds a record. The record keeps its address for the life of the file.
template <class T>
class RecordFile final : public StorageFile {
 public:
  using StorageFile::StorageFile;

  T data;

 private:
  Bytes EncodeData() const override { return GeneratedResolver::Serialize(data); }
  bool DecodeData(RecordReader& in) override {
    return !in.TryReadNil() && (data = GeneratedResolver::Deserialize<T>(in), true);
  }
  void ResetData() override { data = {}; }
};

struct MainGameSaveData;

// The file of the saved run, whose record is nil when there is none. A record that is handed in shares its
// map and session with the running level, so it is encoded at once: a later write holds it as it was then.
class RunSaveFile final : public StorageFile {
 public:
  RunSaveFile() : StorageFile("Game", Scope::Account) {}

  // What the last load found; null without a run.
  const std::shared_ptr<MainGameSaveData>& Data() const { return loadedRun; }
  // In memory only. Null forgets what is held, so that Save writes nothing.
  void SetData(const MainGameSaveData* run);
  // Writes what SetData was given; false when that is nothing.
  bool Save() { return heldRun && Write(*heldRun); }
  bool Save(const MainGameSaveData& run) { return SetData(&run), Save(); }

 private:
  Bytes EncodeData() const override;
  bool DecodeData(RecordReader& in) override;
  void ResetData() override;

  std::shared_ptr<MainGameSaveData> loadedRun;
  std::optional<Bytes> heldRun;
};

}  // namespace game
