#include "game/devtools/tests/game_test_status.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "engine/reflect/record.h"
#include "engine/reflect/type.h"

namespace game {
namespace {

std::string BlockName(int processId) { return "/" + SharedTestStatus::GetMemoryFileName(processId); }

}  // namespace

ENGINE_DESCRIBE(GameTestStatus) {
  type.NamedKeys();
  ENGINE_FIELDS(currentLevelId, characterId, difficultyId, loopedTimes, errorCount);
}

std::optional<GameTestStatus> SharedTestStatus::ReadStatus(int processId) {
  const int other = shm_open(BlockName(processId).c_str(), O_RDONLY, 0);
  if (other < 0) return std::nullopt;
  Bytes buffer(MemoryFileCapacity);
  buffer.resize(std::max<ssize_t>(read(other, buffer.data(), buffer.size()), 0));
  close(other);
  try {
    return DecodeRecord<std::optional<GameTestStatus>>(buffer);
  } catch (const RecordError&) {
    return std::nullopt;
  }
}

SharedTestStatus::SharedTestStatus() {
  const std::string name = BlockName(getpid());
  shm_unlink(name.c_str());  // A killed process that had this id may have left its block behind.
  sharedMemoryFile = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (sharedMemoryFile < 0 || ftruncate(sharedMemoryFile, MemoryFileCapacity) != 0) {
    const int error = errno;
    if (sharedMemoryFile >= 0) close(sharedMemoryFile);
    shm_unlink(name.c_str());
    throw std::system_error(error, std::generic_category(), name);
  }
  void* view = mmap(nullptr, MemoryFileCapacity, PROT_READ | PROT_WRITE, MAP_SHARED, sharedMemoryFile, 0);
  if (view == MAP_FAILED) {
    const int error = errno;
    close(sharedMemoryFile);
    shm_unlink(name.c_str());
    throw std::system_error(error, std::generic_category(), name);
  }
  sharedMemoryStream = {static_cast<uint8_t*>(view), MemoryFileCapacity};
}

SharedTestStatus::~SharedTestStatus() {
  munmap(sharedMemoryStream.data(), sharedMemoryStream.size());
  close(sharedMemoryFile);
  shm_unlink(BlockName(getpid()).c_str());
}

// From the start of the block; what lies beyond the record is left as it was.
void SharedTestStatus::Publish(const GameTestStatus& status) const {
  const Bytes bytes = EncodeRecord(status);
  if (bytes.size() > sharedMemoryStream.size()) return LogWarning("the test's status does not fit its block");
  std::ranges::copy(bytes, sharedMemoryStream.begin());
  msync(sharedMemoryStream.data(), sharedMemoryStream.size(), MS_ASYNC);
}

}  // namespace game
