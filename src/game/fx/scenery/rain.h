#pragma once

#include "game/prelude.h"

namespace game {

// Rain that falls from above the view. It hangs on the camera, and so moves with it.
class Rain final : public Component {
  ENGINE_CLASS(Rain)

  // The drops in the air still fall.
  void End();

  float height = 6;  // above the floor
};

}  // namespace game
