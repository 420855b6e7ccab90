// What saving the run keeps between saves: when it last wrote, and the account's values it wrote with.
#pragma once

#include <array>

namespace game {

struct RunSaveState {
  float saveTime = 0;  // The level time of the last save.
  // The account's diamonds, star diamonds and newest rune as the run was last written with them.
  std::array<int, 3> savedAccountValue{};
  bool haveBeenSavedOnQuit = false;
  // The run was cached as a fight began, at the level time of the last save, and is not on the disk yet: a
  // quit or a pause in that same frame has a run to write although no save is due.
  bool cacheUnwritten = false;
};

}  // namespace game
