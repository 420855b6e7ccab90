/*
 * Describes GameTestStatus for reflection and wraps POSIX shared memory in a move-only object.
 * Create makes and maps a writable block, while OpenForReading maps an existing one. Either way
 * the descriptor and the mapping live until the destructor releases them. Only the object that
 * created the block unlinks its name, and a move hands that duty on.
 */
#include "game/devtools/tests/game_test_status.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(GameTestStatus) {
  type.NamedKeys();
  ENGINE_FIELDS(currentLevelId, characterId, difficultyId, loopedTimes, errorCount);
}

SharedMemoryBlock SharedMemoryBlock::Create(const std::string& name, size_t capacity) {
  const std::string path = "/" + name;
  const int handle = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (handle < 0) throw std::system_error(errno, std::generic_category(), name);
  void* mapped = MAP_FAILED;
  if (ftruncate(handle, static_cast<off_t>(capacity)) == 0) {
    mapped = mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_SHARED, handle, 0);
  }
  if (mapped == MAP_FAILED) {
    // Saved first, because close and shm_unlink may overwrite errno before the exception is built.
    const int error = errno;
    close(handle);
    shm_unlink(path.c_str());
    throw std::system_error(error, std::generic_category(), name);
  }
  return SharedMemoryBlock(path, handle, {static_cast<uint8_t*>(mapped), capacity}, /*owned=*/true);
}

std::optional<SharedMemoryBlock> SharedMemoryBlock::OpenForReading(const std::string& name) {
  const std::string path = "/" + name;
  const int handle = shm_open(path.c_str(), O_RDONLY, 0);
  if (handle < 0) return std::nullopt;
  struct stat info{};
  void* mapped = MAP_FAILED;
  // A new block has size zero until its maker has called ftruncate, and mmap refuses a zero
  // length, so a reader that comes too early gets none.
  if (fstat(handle, &info) == 0 && info.st_size > 0) {
    mapped = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_SHARED, handle, 0);
  }
  if (mapped == MAP_FAILED) {
    close(handle);
    return std::nullopt;
  }
  return SharedMemoryBlock(path, handle, {static_cast<uint8_t*>(mapped), static_cast<size_t>(info.st_size)},
                           /*owned=*/false);
}

// The handle of -1 left in the source makes its destructor return at once, so nothing is unmapped
// or unlinked twice.
SharedMemoryBlock::SharedMemoryBlock(SharedMemoryBlock&& other) noexcept
    : name(std::move(other.name)),
      handle(std::exchange(other.handle, -1)),
      view(std::exchange(other.view, {})),
      owned(std::exchange(other.owned, false)) {}

SharedMemoryBlock::~SharedMemoryBlock() {
  if (handle < 0) return;
  munmap(view.data(), view.size());
  close(handle);
  if (owned) shm_unlink(name.c_str());
}

void SharedMemoryBlock::Flush() const { msync(view.data(), view.size(), MS_ASYNC); }

}  // namespace game
