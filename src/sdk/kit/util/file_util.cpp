/*
 * Reads, writes and digests files, choosing the engine call or refusing a write by where the path
 * lies. IsInside makes that decision for both the data folder and the streaming assets, so the
 * readers and writers depend on its comparison. Readers throw when nothing could be read, whereas
 * writers log and return false. The repeated MD5 digests at the end share one loop over raw bytes
 * and differ in how they print the result.
 */
#include "sdk/kit/util/file_util.h"

#include <fstream>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/crypto.h"
#include "engine/core/log.h"
#include "engine/host/host.h"

namespace sdk {
namespace {

// Works on the text of the path alone, apart from the current directory for a relative one: the
// file need not exist, and links are not resolved.
engine::Path Normal(const engine::Path& path) { return std::filesystem::absolute(path).lexically_normal(); }

[[noreturn]] void ThrowMissing(const engine::Path& path) {
  throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), path.string());
}

}  // namespace

std::string FileUtil::InternalPersistentPath() {
  try {
    // Reads the static field currentActivity of the player class, asks that object for getFilesDir
    // and takes the folder's text. An exception on the way ends in the data folder instead.
    engine::Host& host = engine::Host::Get();
    const engine::HostObject activity =
        engine::HostObjectOf(host.Call(engine::HostTarget::Class(std::string(engine::kHostPlayerClass)),
                                       "currentActivity", {}, engine::HostAccess::GetField));
    if (!activity) throw engine::HostError("the host has no activity");
    const engine::HostObject folder =
        engine::HostObjectOf(host.Call(engine::HostTarget::Of(activity), "getFilesDir", {}));
    std::string path = engine::HostText(host.Call(engine::HostTarget::Of(folder), "toString", {}));
    host.Release(folder);
    // An empty path would make SerializedDataBasePath point at the root of the file system, so it
    // takes the fallback too.
    if (path.empty()) throw engine::HostError("the host's files folder has no path");
    return path;
  } catch (const std::exception& error) {
    engine::LogError("[MT] {}", error.what());
    return PersistentDataPath().string();
  }
}

engine::Path FileUtil::StreamingAssetsPath() { return engine::Application::Config().streamingAssetsDir; }

engine::Path FileUtil::PersistentDataPath() { return engine::Application::Config().dataDir; }

bool FileUtil::IsInside(const engine::Path& path, const engine::Path& folder) {
  if (folder.empty()) return false;
  const engine::Path inner = Normal(path);
  const engine::Path outer = Normal(folder);
  auto part = inner.begin();
  // Walks both paths part by part. For the folder "/a/b" and the path "/a/bc", "b" meets "bc" and
  // the answer is no; a path shorter than the folder runs out first.
  for (auto each = outer.begin(); each != outer.end(); ++each, ++part) {
    // A folder written with a trailing separator ends in an empty part.
    if (each->empty() && std::next(each) == outer.end()) break;
    if (part == inner.end() || *part != *each) return false;
  }
  // Every part of the folder matched, so the folder also counts as inside itself.
  return true;
}

// What lies in the data folder is the game's own, never a link to a file elsewhere.
std::string FileUtil::ReadFile(const engine::Path& path) {
  const std::optional<std::string> text =
      IsPersistentPath(path) ? engine::ReadOwnTextFile(path) : engine::ReadTextFile(path);
  if (!text) ThrowMissing(path);
  return *text;
}

engine::Bytes FileUtil::ReadByte(const engine::Path& path) {
  std::optional<engine::Bytes> bytes =
      IsPersistentPath(path) ? engine::ReadOwnFile(path) : engine::ReadFile(path);
  if (!bytes) ThrowMissing(path);
  return std::move(*bytes);
}

bool FileUtil::Exists(const engine::Path& path) {
  std::error_code error;
  // The overload with an error code does not throw: folders and paths that cannot be examined
  // answer false.
  return std::filesystem::is_regular_file(path, error);
}

bool FileUtil::WriteFile(const engine::Path& path, std::string_view contents) {
  if (IsStreamingAssetPath(path)) {
    engine::LogError("无法在非编辑器平台中向streamingAssetsPath写入数据");
    return false;
  }
  if (const std::error_code error = engine::WriteFileAtomically(path, contents)) {
    engine::LogError("[MT] {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

bool FileUtil::WriteByte(const engine::Path& path, std::span<const uint8_t> contents) {
  // An unconfigured data folder holds nothing for IsInside, so every write is then refused.
  if (!IsPersistentPath(path)) {
    engine::LogError("无法在非编辑器平台中向persistentDataPath以外的路径写入数据");
    return false;
  }
  if (const std::error_code error = engine::WriteFileAtomically(path, contents)) {
    engine::LogError("[MT] {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

std::string FileUtil::GetMD5HashFromFile(const engine::Path& fileName) {
  // The empty text stands for a missing file; one that exists but cannot be read makes ReadByte
  // throw instead.
  if (!Exists(fileName)) return {};
  return engine::ToHex(engine::Md5(ReadByte(fileName)), /*upperCase=*/true);
}

}  // namespace sdk

namespace sdk {
namespace {

engine::Bytes Rehash(std::span<const uint8_t> bytes, int hashTime) {
  engine::Bytes digest(bytes.begin(), bytes.end());
  for (int i = 0; i < hashTime; ++i) {
    // Each round digests the 16 raw bytes of the one before, not their hexadecimal text.
    const auto round = engine::Md5(digest);
    digest.assign(round.begin(), round.end());
  }
  return digest;
}

}  // namespace

std::string MD5::GetHashFromBytes(std::span<const uint8_t> originBytes, int hashTime) {
  std::string hex = engine::ToHex(Rehash(originBytes, hashTime));
  // A digest already has 32 digits, so this acts only when no round ran on fewer than 16 bytes:
  // "A" with hashTime 0 gives thirty zeros and "41".
  if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

std::string MD5::GetHashFromString(std::string_view data, int hashTime) {
  return GetHashFromBytes(engine::AsBytes(data), hashTime);
}

std::string MD5::GetHashFromFile(const engine::Path& filePath, int hashTime) {
  const std::optional<engine::Bytes> bytes = engine::ReadFile(filePath);
  return bytes ? GetHashFromBytes(*bytes, hashTime) : std::string();
}

std::string MD5::GetBase64HashFromBytes(std::span<const uint8_t> bytes, int hashTime, int padLeft) {
  std::string base64 = engine::Base64Encode(Rehash(bytes, hashTime));
  // A digest's 16 bytes make 24 characters ending in "==", so padLeft 2 leaves 22. A negative
  // padLeft is raised to 0 before it becomes unsigned, where it would otherwise remove everything,
  // and the minimum keeps the subtraction from wrapping.
  base64.resize(base64.size() - std::min<size_t>(base64.size(), std::max(padLeft, 0)));
  return base64;
}

std::string MD5::GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return GetBase64HashFromBytes(engine::AsBytes(data), hashTime, padLeft);
}

}  // namespace sdk
