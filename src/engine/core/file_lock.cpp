#include "engine/core/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FileLock::FileLock(const std::filesystem::path& path) {
  std::filesystem::create_directories(path.has_parent_path() ? path.parent_path() : ".", error);
  if (error) return;
  // Private like every file of the data folder.
  descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) {
    error = {errno, std::generic_category()};
    return;
  }
  // A lock left by an older game under a wider umask is narrowed too; a pipe or a device in its place is
  // none.
  struct stat status{};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    error = std::make_error_code(std::errc::invalid_argument);
    return;
  }
  if ((status.st_mode & 0777) != 0600 && fchmod(descriptor, 0600) != 0) {
    error = {errno, std::generic_category()};
    return;
  }
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
    outcome = Outcome::Held;
    return;
  }
  error = {errno, std::generic_category()};
  outcome = error.value() == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Failed;
}

FileLock::~FileLock() {
  if (descriptor >= 0) close(descriptor);
}

}  // namespace engine
