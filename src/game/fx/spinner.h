#pragma once

#include "game/prelude.h"

namespace game {

// Turns its object steadily, as the blade of a thrown weapon.
class Spinner final : public Component {
  ENGINE_CLASS(Spinner)

  void OnFrame() override { GetTransform().Rotate(speed * Clock::DeltaTime()); }

  float speed = 360;  // degrees a second
};

}  // namespace game
