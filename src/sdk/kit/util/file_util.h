// The kit's file access. The distribution's folder (the streaming assets) is read-only; the kit writes only
// inside the data folder, and a path from data is normalised and compared by whole components before that.
#pragma once

#include <optional>
#include <string>

#include "engine/core/files.h"

namespace sdk {

class FileUtil {
 public:
  // The host's private files folder; the data folder when the host cannot tell.
  static std::string InternalPersistentPath();
  static engine::Path StreamingAssetsPath();
  static engine::Path PersistentDataPath();

  // Whole components: "/a/b" holds "/a/b/c" but not "/a/bc", and "/a/b/../c" is "/a/c".
  static bool IsInside(const engine::Path& path, const engine::Path& folder);
  static bool IsStreamingAssetPath(const engine::Path& path) { return IsInside(path, StreamingAssetsPath()); }
  static bool IsPersistentPath(const engine::Path& path) { return IsInside(path, PersistentDataPath()); }

  // Throw std::system_error when the file is missing or cannot be read.
  static std::string ReadFile(const engine::Path& path);
  static engine::Bytes ReadByte(const engine::Path& path);
  static bool Exists(const engine::Path& path);
  // Refused, logged, under the streaming assets. Answers whether the file was written.
  static bool WriteFile(const engine::Path& path, std::string_view contents);
  // Refused, logged, outside the data folder.
  static bool WriteByte(const engine::Path& path, std::span<const uint8_t> contents);
  // 32 upper-case hexadecimal digits; empty when the file does not exist.
  static std::string GetMD5HashFromFile(const engine::Path& fileName);
};

// Repeated MD5 digests.
class MD5 {
 public:
  // MD5 applied hashTime times (not at all for 0 or less), as 32 lower-case hexadecimal digits.
  static std::string GetHashFromBytes(std::span<const uint8_t> originBytes, int hashTime);
  static std::string GetHashFromString(std::string_view data, int hashTime);
  // Empty when the file does not exist.
  static std::string GetHashFromFile(const engine::Path& filePath, int hashTime);
  // Base64 of the digest, without its last padLeft characters.
  static std::string GetBase64HashFromBytes(std::span<const uint8_t> bytes, int hashTime, int padLeft);
  static std::string GetBase64HashFromString(std::string_view data, int hashTime, int padLeft);
};

}  // namespace sdk
