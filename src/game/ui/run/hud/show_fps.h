#pragma once

#include "game/prelude.h"

namespace game {

// Keeps its object's label at the level's frame rate, for the developer who asked for it; otherwise empty.
class ShowFps final : public Component {
  ENGINE_CLASS(ShowFps)

 public:
  static bool IsShown();

 private:
  void OnFrame() override;

  float untilUpdate = 0;  // seconds of real time
  int shownFps = -1;      // -1 while hidden
};

}  // namespace game
