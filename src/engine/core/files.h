#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;
using Path = std::filesystem::path;

// None when the file is absent or cannot be read.
std::optional<Bytes> ReadFile(const Path& path);
std::optional<std::string> ReadTextFile(const Path& path);

// Who may read a written file. OwnerOnly makes it 0600, the folders that the write makes 0700, and narrows
// the file's own folder to 0700: what the player keeps (saves, preferences, the journal) is theirs alone.
enum class FileAccess : uint8_t { Shared, OwnerOnly };

// Writes a temporary file, flushes it to the disk and renames it, making folders as needed. Whenever the
// process dies, the old file or the new one is there, whole. Answers the error, which tests false on success.
[[nodiscard]] std::error_code WriteFileAtomically(const Path& path, std::span<const uint8_t> bytes,
                                                  FileAccess access = FileAccess::Shared);
[[nodiscard]] std::error_code WriteFileAtomically(const Path& path, std::string_view text,
                                                  FileAccess access = FileAccess::Shared);

}  // namespace engine
