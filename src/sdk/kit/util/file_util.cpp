#include "sdk/kit/util/file_util.h"

#include <fstream>
#include <system_error>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/unwritten.h"
#include "engine/host/host.h"

namespace sdk {
namespace {

engine::Path Normal(const engine::Path& path) { return std::filesystem::absolute(path).lexically_normal(); }

[[noreturn]] void ThrowMissing(const engine::Path& path) {
  throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory), path.string());
}

}  // namespace

std::string FileUtil::InternalPersistentPath() {
  try {
    engine::Host& host = engine::Host::Get();
    const engine::HostObject activity =
        engine::HostObjectOf(host.Call(engine::HostTarget::Class(std::string(engine::kHostPlayerClass)),
                                       "currentActivity", {}, engine::HostAccess::GetField));
    if (!activity) throw engine::HostError("the host has no activity");
    const engine::HostObject folder =
        engine::HostObjectOf(host.Call(engine::HostTarget::Of(activity), "getFilesDir", {}));
    std::string path = engine::HostText(host.Call(engine::HostTarget::Of(folder), "toString", {}));
    host.Release(folder);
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
  for (auto each = outer.begin(); each != outer.end(); ++each, ++part) {
    // A folder written with a trailing separator ends in an empty part.
    if (each->empty() && std::next(each) == outer.end()) break;
    if (part == inner.end() || *part != *each) return false;
  }
  return true;
}

std::string FileUtil::ReadFile(const engine::Path& path) {
  const std::optional<std::string> text = engine::ReadTextFile(path);
  if (!text) ThrowMissing(path);
  return *text;
}

engine::Bytes FileUtil::ReadByte(const engine::Path& path) {
  std::optional<engine::Bytes> bytes = engine::ReadFile(path);
  if (!bytes) ThrowMissing(path);
  return std::move(*bytes);
}

bool FileUtil::Exists(const engine::Path& path) {
  std::error_code error;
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
  if (!Exists(fileName)) return {};
  engine::Unwritten("the MD5 of a file, over the engine's digests");
}

}  // namespace sdk
