#include "engine/core/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace engine {
namespace {

class OpenFile {
 public:
  OpenFile(const Path& path, int flags) : descriptor(open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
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

std::error_code WriteAndFlush(const Path& path, std::span<const uint8_t> bytes) {
  const OpenFile file(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (file.descriptor < 0) return LastError();
  while (!bytes.empty()) {
    const ssize_t count = write(file.descriptor, bytes.data(), bytes.size());
    if (count < 0 && errno != EINTR) return LastError();
    if (count > 0) bytes = bytes.subspan(count);
  }
  return fsync(file.descriptor) == 0 ? std::error_code() : LastError();
}

}  // namespace

std::optional<Bytes> ReadFile(const Path& path) { return ReadWhole<Bytes>(path); }
std::optional<std::string> ReadTextFile(const Path& path) { return ReadWhole<std::string>(path); }

std::error_code WriteFileAtomically(const Path& path, std::span<const uint8_t> bytes) {
  const Path folder = path.has_parent_path() ? path.parent_path() : ".";
  const Path temporary = Path(path) += ".tmp";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) error = WriteAndFlush(temporary, bytes);
  if (!error) std::filesystem::rename(temporary, path, error);
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  // Makes the rename itself last. Some file systems refuse, and the file is whole either way.
  fsync(OpenFile(folder, O_RDONLY | O_DIRECTORY).descriptor);
  return {};
}

std::error_code WriteFileAtomically(const Path& path, std::string_view text) {
  return WriteFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace engine
