// Every file that the game stores lies in one container: the MD5 of all that follows, the version of its data
// as four little-endian bytes, and then the payload.
#pragma once

#include "engine/core/files.h"
#include "engine/reflect/record.h"
#include "game/foundation/types/version.h"
#include "game/storage/generated_resolver.h"

namespace game {

ENGINE_ENUM(FileValidation, InvalidNullData = -8, InvalidFormat = -6, InvalidOwnership, InvalidDataVersion,
            InvalidFileVersion, InvalidIntegrity, InvalidIO, NotExist, Valid);

// Names a file by the kind of place that it lies in.
struct GameFilePath {
  enum class Kind { Persistent, CommonLocalStorage, Resources, TesterStorage };

  static GameFilePath FromPersistent(std::string path, std::string extension = {}) {
    return {Kind::Persistent, std::move(path), std::move(extension)};
  }
  // For what all accounts on this device share.
  static GameFilePath FromCommonLocalStorage(std::string path, std::string extension) {
    return {Kind::CommonLocalStorage, std::move(path), std::move(extension)};
  }
  // Packaged with the game; only ever read.
  static GameFilePath FromResources(std::string path, std::string extension) {
    return {Kind::Resources, std::move(path), std::move(extension)};
  }
  // In the working folder of the automated game test that is running.
  static GameFilePath FromTesterStorage(std::string path, std::string extension) {
    return {Kind::TesterStorage, std::move(path), std::move(extension)};
  }
  static Path GetSaveDataRootPath();

  Path GetPath() const;

  Kind kind = Kind::Persistent;
  std::string path;
  std::string extension;  // With its dot.
};

namespace GameFile {

// The newest that this build writes and reads.
inline constexpr Version kDataVersion{1, 0, 0};

bool CheckFileExist(const GameFilePath& file);
std::optional<Bytes> TryReadBytes(const GameFilePath& file);
// Leaves the old file or the new one, whole, whatever happens. A failure is logged.
[[nodiscard]] bool TryWriteBytes(const GameFilePath& file, std::span<const uint8_t> bytes);
bool TryDeleteFile(const GameFilePath& file);
// Copies the file to a "_backup_" name beside it that is not taken yet.
[[nodiscard]] bool TryBackUp(const GameFilePath& file);

Bytes Seal(std::span<const uint8_t> payload, Version dataVersion = kDataVersion);
// Checks the container and hands its payload to `read`, whose exceptions become InvalidFormat.
FileValidation Load(const GameFilePath& file, FunctionRef<FileValidation(RecordReader&)> read);
// The same for a file's bytes held elsewhere, such as its cloud copy; `name` is for the log.
FileValidation LoadBytes(std::span<const uint8_t> bytes, FunctionRef<FileValidation(RecordReader&)> read,
                         std::string_view name);

// For a file that holds one record. On failure `data` stays as it was.
template <class T>
bool TryLoadMessagePackClass(const GameFilePath& file, T& data) {
  const auto read = [&](RecordReader& in) {
    return data = GeneratedResolver::Deserialize<T>(in), FileValidation::Valid;
  };
  return Load(file, read) == FileValidation::Valid;
}

}  // namespace GameFile
}  // namespace game
