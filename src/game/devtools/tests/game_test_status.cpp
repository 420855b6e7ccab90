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
  block = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (block < 0 || ftruncate(block, MemoryFileCapacity) != 0)
    throw std::system_error(errno, std::generic_category(), name);
}

SharedTestStatus::~SharedTestStatus() {
  close(block);
  shm_unlink(BlockName(getpid()).c_str());
}

void SharedTestStatus::Publish(const GameTestStatus& status) const {
  const Bytes bytes = EncodeRecord(status);
  if (pwrite(block, bytes.data(), bytes.size(), 0) < 0)
    LogWarning("the test's status could not be published");
}

}  // namespace game
