#pragma once

#include <optional>
#include <span>

#include "game/prelude.h"

namespace game {

// How a test is getting on, for a runner in another process.
struct GameTestStatus {
  ENGINE_RECORD(GameTestStatus)

  int currentLevelId = 0;
  int characterId = 0;
  int difficultyId = 0;
  int loopedTimes = 0;  // Runs started.
  int errorCount = 0;
};

// The named block of shared memory that this process publishes its status in, without a lock: a reader that
// catches it half written tries again. It is removed with this object.
class SharedTestStatus {
 public:
  static constexpr const char* MemoryFileNameFormat = "VKMR_tester_status_memory_{0}";
  static constexpr const char* MutexNameFormat = "Global\\VKMR_tester_mutex_{0}";
  static constexpr size_t MemoryFileCapacity = 4096;

  static std::string GetMemoryFileName(int processId) { return FormatText(MemoryFileNameFormat, processId); }
  // For runners that want to take turns. The game never touches it.
  static std::string GetMutexName(int processId) { return FormatText(MutexNameFormat, processId); }
  // None while that process has no valid status.
  static std::optional<GameTestStatus> ReadStatus(int processId);

  // Throws when the block cannot be made.
  SharedTestStatus();
  SharedTestStatus(const SharedTestStatus&) = delete;
  ~SharedTestStatus();

  void Publish(const GameTestStatus& status) const;

 private:
  int sharedMemoryFile;
  std::span<uint8_t> sharedMemoryStream;  // a writable view over the whole block
};

}  // namespace game
