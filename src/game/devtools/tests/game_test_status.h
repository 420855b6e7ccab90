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

// A named block of memory that other processes can map. The one that made it removes it.
class SharedMemoryBlock {
 public:
  // Throws when a block of that name already exists or cannot be made.
  static SharedMemoryBlock Create(const std::string& name, size_t capacity);
  // Mapped for reading; none when there is no such block.
  static std::optional<SharedMemoryBlock> OpenForReading(const std::string& name);

  SharedMemoryBlock(SharedMemoryBlock&& other) noexcept;
  SharedMemoryBlock& operator=(SharedMemoryBlock&&) = delete;
  ~SharedMemoryBlock();

  // The whole block.
  std::span<uint8_t> View() const { return view; }
  void Flush() const;

 private:
  SharedMemoryBlock(std::string name, int handle, std::span<uint8_t> view, bool owned)
      : name(std::move(name)), handle(handle), view(view), owned(owned) {}

  std::string name;
  int handle = -1;
  std::span<uint8_t> view;
  bool owned = false;
};

}  // namespace game
