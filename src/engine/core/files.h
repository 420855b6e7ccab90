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

// Past this a file is none of the game's: its saves, settings and caches are far smaller.
inline constexpr uint64_t kMaxFileSize = uint64_t{256} << 20;

// None when the file is absent or cannot be read, and for what is not a regular file (a pipe, a device, a
// folder) or is larger than kMaxFileSize.
std::optional<Bytes> ReadFile(const Path& path);
std::optional<std::string> ReadTextFile(const Path& path);
// The same for the files that the game writes itself, in the data folder: none also for a link, or for a
// file whose folder is a link.
std::optional<Bytes> ReadOwnFile(const Path& path);
std::optional<std::string> ReadOwnTextFile(const Path& path);
// Whether something is there that none of the game's own files can be: a link, a pipe, a device, a file past
// kMaxFileSize, or anything in a folder that is a link. A save found so reads as damaged. A folder is not
// one: it is a file that cannot be read.
bool IsForeignFile(const Path& path);

// Who may read a written file. OwnerOnly makes it 0600, the folders that the write makes 0700, and narrows
// the file's own folder to 0700: what the player keeps (saves, preferences, the journal) is theirs alone.
enum class FileAccess : uint8_t { Shared, OwnerOnly };

// Writes a temporary file, flushes it to the disk and renames it, making folders as needed. Whenever the
// process dies, the old file or the new one is there, whole. Answers the error, which tests false on success.
// A private file is never written into a folder that is a link.
[[nodiscard]] std::error_code WriteFileAtomically(const Path& path, std::span<const uint8_t> bytes,
                                                  FileAccess access = FileAccess::Shared);
[[nodiscard]] std::error_code WriteFileAtomically(const Path& path, std::string_view text,
                                                  FileAccess access = FileAccess::Shared);

}  // namespace engine
