// What saving the run keeps between saves: when it last wrote, and the account's values it wrote with.
#pragma once

#include <array>

namespace game {

struct RunSaveState {
  float saveTime = 0;  // The level time of the last save.
  // The account's diamonds, star diamonds and newest rune as the run was last written with them.
  std::array<int, 3> savedAccountValue{};
  bool haveBeenSavedOnQuit = false;
};

}  // namespace game
