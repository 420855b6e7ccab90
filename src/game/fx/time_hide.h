#pragma once

#include "game/prelude.h"

namespace game {

// Switches its object off when its time has run out.
class TimeHide final : public Component {
  ENGINE_CLASS(TimeHide)

  void OnFrame() override;

  float time = 0;  // seconds left
  bool ignoreTimeScale = false;
};

}  // namespace game
