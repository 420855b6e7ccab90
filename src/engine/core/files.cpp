#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

class OpenFile {
 public:
  OpenFile(const Path& path, int flags, mode_t mode = 0644)
      : descriptor(open(path.c_str(), flags | O_CLOEXEC, mode)) {}
  OpenFile(const OpenFile&) = delete;
  ~OpenFile() {
    if (descriptor >= 0) close(descriptor);
  }

  const int descriptor;
};

std::error_code LastError() { return {errno, std::generic_category()}; }

template <class Buffer>
std::optional<Buffer> ReadWhole(const Path& path) {
  const OpenFile file(path, O_RDONLY);
  if (file.descriptor < 0) return std::nullopt;
  Buffer buffer;
  std::array<char, 1 << 16> block;
  while (true) {
    const ssize_t count = read(file.descriptor, block.data(), block.size());
    if (count == 0) return buffer;
    if (count < 0 && errno != EINTR) return std::nullopt;
    if (count > 0) buffer.insert(buffer.end(), block.data(), block.data() + count);
  }
}

std::error_code WriteAndFlush(const Path& path, std::span<const uint8_t> bytes, FileAccess access) {
  // A private file is made private from its first byte: never created readable and narrowed later.
  const bool isPrivate = access == FileAccess::OwnerOnly;
  const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC, isPrivate ? 0600 : 0644);
  if (file.descriptor < 0) return LastError();
  if (isPrivate && fchmod(file.descriptor, 0600) != 0) return LastError();
  while (!bytes.empty()) {
    const ssize_t count = write(file.descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) return LastError();
    if (count > 0) bytes = bytes.subspan(count);
  }
  return fsync(file.descriptor) == 0 ? std::error_code() : LastError();
}

std::error_code MakeFolders(const Path& folder, FileAccess access) {
  std::error_code error;
  if (access == FileAccess::Shared || std::filesystem::exists(folder, error)) {
    std::filesystem::create_directories(folder, error);
    return error;
  }
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if ((error = MakeFolders(folder.parent_path(), access))) return error;
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return LastError();
  return {};
}

// The folder of a private file, which an earlier version or the umask may have left open to others, is
// narrowed too. One that the player does not own stays as it is: the file itself is private either way.
std::error_code MakeFileFolder(const Path& folder, FileAccess access) {
  if (const std::error_code error = MakeFolders(folder, access)) return error;
  struct stat status{};
  if (access == FileAccess::OwnerOnly && stat(folder.c_str(), &status) == 0 && (status.st_mode & 077) != 0 &&
      status.st_uid == geteuid())
    chmod(folder.c_str(), 0700);
  return {};
}

}  // namespace

std::optional<Bytes> ReadFile(const Path& path) { return ReadWhole<Bytes>(path); }
std::optional<std::string> ReadTextFile(const Path& path) { return ReadWhole<std::string>(path); }

std::error_code WriteFileAtomically(const Path& path, std::span<const uint8_t> bytes, FileAccess access) {
  const Path folder = path.has_parent_path() ? path.parent_path() : ".";
  const Path temporary = Path(path) += ".tmp";
  std::error_code error = MakeFileFolder(folder, access);
  if (!error) error = WriteAndFlush(temporary, bytes, access);
  if (!error) std::filesystem::rename(temporary, path, error);
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  // Makes the rename itself last. Some file systems refuse, and the file is whole either way.
  fsync(OpenFile(folder, O_RDONLY | O_DIRECTORY).descriptor);
  return {};
}

std::error_code WriteFileAtomically(const Path& path, std::string_view text, FileAccess access) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                             access);
}

}  // namespace engine
