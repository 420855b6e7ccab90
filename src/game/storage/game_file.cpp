#include "game/storage/game_file.h"

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_state.h"
#include "game/foundation/quarn_log.h"
#include "game/storage/write_failures.h"

namespace game {
namespace {

constexpr std::string_view kLogTag = "IO";
constexpr size_t kDigestSize = 16;
constexpr size_t kVersionSize = 4;

std::error_code lastWriteError;
bool quietFailures = false;

// It finds damage; it is no defence against tampering.
std::array<uint8_t, kDigestSize> DigestOf(std::span<const uint8_t> bytes) { return engine::Md5(bytes); }

Version ReadVersion(std::span<const uint8_t> bytes) {
  Version version;
  for (size_t i = 0; i < kVersionSize; ++i) version.packed |= uint32_t{bytes[i]} << 8 * i;
  return version;
}

GameFilePath FreeBackupName(const GameFilePath& file) {
  const std::string stem =
      fmt::format("{}_backup_{}", file.path, Clock::LocalNow().Format("yyyyMMdd-HHmmss"));
  GameFilePath backup{file.kind, stem, file.extension};
  for (int number = 2; GameFile::CheckFileExist(backup); ++number)
    backup.path = fmt::format("{}-{}", stem, number);
  return backup;
}

}  // namespace

Path GameFilePath::GetSaveDataRootPath() { return Application::Config().dataDir; }

Path GameFilePath::GetPath() const {
  const std::string name = path + extension;
  switch (kind) {
    case Kind::Resources: return Application::Config().contentDir / name;
    case Kind::CommonLocalStorage: return GetSaveDataRootPath() / "common" / name;
    case Kind::TesterStorage: {
      // Outside a test, where a test with the default arguments would keep its files.
      const GameTestArguments defaults;
      return (GameState::Tester ? GameState::Tester->Arguments() : defaults).WorkingDirectory() / name;
    }
    case Kind::Persistent: break;
  }
  return GetSaveDataRootPath() / name;
}

bool GameFile::CheckFileExist(const GameFilePath& file) {
  std::error_code ignored;
  return std::filesystem::exists(file.GetPath(), ignored);
}

std::optional<Bytes> GameFile::TryReadBytes(const GameFilePath& file) { return ReadOwnFile(file.GetPath()); }

bool GameFile::TryWriteBytes(const GameFilePath& file, std::span<const uint8_t> bytes) {
  const std::error_code error = WriteFileAtomically(file.GetPath(), bytes, FileAccess::OwnerOnly);
  if (error) {
    lastWriteError = error;
    if (!quietFailures)
      QuarnLog::Error(kLogTag,
                      fmt::format("Unable to write file '{}': {}", file.GetPath().string(), error.message()));
  }
  return !error;
}

std::error_code GameFile::LastWriteError() { return lastWriteError; }

GameFile::QuietFailures::QuietFailures() : wasQuiet(std::exchange(quietFailures, true)) {}
GameFile::QuietFailures::~QuietFailures() { quietFailures = wasQuiet; }

bool GameFile::TryDeleteFile(const GameFilePath& file) {
  const Path path = file.GetPath();
  if (!CheckFileExist(file)) {
    LogWarning("Unable to delete file '{}' (Not Exist)", path.string());
    return false;
  }
  std::error_code error;
  if (std::filesystem::remove(path, error)) return true;
  LogWarning("Unable to delete file '{}' ({})", path.string(), error.message());
  return false;
}

bool GameFile::TryBackUp(const GameFilePath& file) {
  // What stands in a save's place that is no file of the game's (a link, a pipe, a device) is moved aside
  // whole, as it is: never read, never followed. One in a folder that is a link stays where it is.
  const Path path = file.GetPath();
  if (IsForeignFile(path)) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path.parent_path(), error))
      std::filesystem::rename(path, FreeBackupName(file).GetPath(), error);
    else
      error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    if (error) lastWriteError = error;
    return !error;
  }
  const std::optional<Bytes> bytes = TryReadBytes(file);
  return bytes ? TryWriteBytes(FreeBackupName(file), *bytes) : !CheckFileExist(file);
}

Bytes GameFile::Seal(std::span<const uint8_t> payload, Version dataVersion) {
  Bytes bytes(kDigestSize);
  for (size_t i = 0; i < kVersionSize; ++i)
    bytes.push_back(static_cast<uint8_t>(dataVersion.packed >> 8 * i));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  std::ranges::copy(DigestOf(std::span(bytes).subspan(kDigestSize)), bytes.begin());
  return bytes;
}

FileValidation GameFile::Load(const GameFilePath& file, FunctionRef<FileValidation(RecordReader&)> read) {
  // A file that cannot even be looked at may well be there, so it does not count as missing.
  std::error_code error;
  const std::filesystem::file_status found = std::filesystem::symlink_status(file.GetPath(), error);
  if (found.type() == std::filesystem::file_type::not_found) return FileValidation::NotExist;
  // A save that is a link, a pipe, a device or past any sane size is read as damaged, never followed.
  if (IsForeignFile(file.GetPath())) {
    QuarnLog::Warning(kLogTag,
                      fmt::format("The file '{}' is no file of the game's", file.GetPath().string()));
    return FileValidation::InvalidFormat;
  }
  const std::optional<Bytes> bytes = TryReadBytes(file);
  if (!bytes) return FileValidation::InvalidIO;
  return LoadBytes(*bytes, read, file.GetPath().string());
}

FileValidation GameFile::LoadBytes(std::span<const uint8_t> bytes,
                                   FunctionRef<FileValidation(RecordReader&)> read, std::string_view name) {
  if (bytes.size() < kDigestSize + kVersionSize) return FileValidation::InvalidIntegrity;
  const auto body = bytes.subspan(kDigestSize);
  if (!CollectionExtension::CheckBytesEquals(DigestOf(body), bytes.first(kDigestSize), kDigestSize))
    return FileValidation::InvalidIntegrity;
  const Version version = ReadVersion(body);
  // A developer may want to see what an older file would do to a build that could no longer read it.
  const bool refusesOlder = DebugSettings::Instance().disableDataVersionCompat;
  if (version > kDataVersion || (refusesOlder && version < kDataVersion))
    return FileValidation::InvalidDataVersion;
  try {
    RecordReader in(body.subspan(kVersionSize));
    return read(in);
  } catch (const std::exception& failure) {
    QuarnLog::Warning(kLogTag, fmt::format("Unable to read file '{}': {}", name, failure.what()));
    return FileValidation::InvalidFormat;
  }
}

}  // namespace game
