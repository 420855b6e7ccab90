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

Path FolderOf(const Path& path) { return path.has_parent_path() ? path.parent_path() : "."; }

bool IsLink(const Path& path) {
  struct stat status{};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Only a regular file is read, and only so far: a pipe would never end, a device such as /dev/zero would
// fill the memory. Opening does not wait for a pipe's writer; the check then refuses it.
template <class Buffer>
std::optional<Buffer> ReadWhole(const Path& path, bool followLinks) {
  if (!followLinks && IsLink(FolderOf(path))) return std::nullopt;
  const OpenFile file(path, O_RDONLY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
  if (file.descriptor < 0) return std::nullopt;
  struct stat status{};
  if (fstat(file.descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<uint64_t>(status.st_size) > kMaxFileSize)
    return std::nullopt;
  Buffer buffer;
  std::array<char, 1 << 16> block;
  while (true) {
    const ssize_t count = read(file.descriptor, block.data(), block.size());
    if (count == 0) return buffer;
    if (count < 0 && errno != EINTR && errno != EAGAIN) return std::nullopt;
    if (count > 0) buffer.insert(buffer.end(), block.data(), block.data() + count);
    if (buffer.size() > kMaxFileSize) return std::nullopt;  // It grew while it was read.
  }
}

std::error_code WriteAndFlush(const Path& path, std::span<const uint8_t> bytes, FileAccess access) {
  // A private file is made private from its first byte: never created readable and narrowed later. The
  // temporary file is made anew, so that a link left in its place is never written through.
  const bool isPrivate = access == FileAccess::OwnerOnly;
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return LastError();
  const OpenFile file(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, isPrivate ? 0600 : 0644);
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
// A folder that is a link would take a private file, and its narrowing, somewhere else entirely.
std::error_code MakeFileFolder(const Path& folder, FileAccess access) {
  if (const std::error_code error = MakeFolders(folder, access)) return error;
  struct stat status{};
  if (access == FileAccess::OwnerOnly && lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
  if (access == FileAccess::OwnerOnly && lstat(folder.c_str(), &status) == 0 && (status.st_mode & 077) != 0 &&
      status.st_uid == geteuid())
    chmod(folder.c_str(), 0700);
  return {};
}

}  // namespace

std::optional<Bytes> ReadFile(const Path& path) { return ReadWhole<Bytes>(path, /*followLinks=*/true); }
std::optional<std::string> ReadTextFile(const Path& path) {
  return ReadWhole<std::string>(path, /*followLinks=*/true);
}
std::optional<Bytes> ReadOwnFile(const Path& path) { return ReadWhole<Bytes>(path, /*followLinks=*/false); }
std::optional<std::string> ReadOwnTextFile(const Path& path) {
  return ReadWhole<std::string>(path, /*followLinks=*/false);
}

bool IsForeignFile(const Path& path) {
  struct stat status{};
  if (lstat(path.c_str(), &status) != 0) return false;
  // A folder is no file, but nothing stands in its place either: it is one that cannot be read.
  if (S_ISDIR(status.st_mode)) return false;
  return !S_ISREG(status.st_mode) || static_cast<uint64_t>(status.st_size) > kMaxFileSize ||
         IsLink(FolderOf(path));
}

std::error_code WriteFileAtomically(const Path& path, std::span<const uint8_t> bytes, FileAccess access) {
  const Path folder = FolderOf(path);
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
