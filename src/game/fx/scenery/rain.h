#pragma once

#include "game/prelude.h"

namespace game {

// Rain that falls from above the view. It hangs on the camera, and so moves with it. It falls only where the
// level has no floor, outside its halls: none comes through a roof.
class Rain final : public Component {
  ENGINE_CLASS(Rain)

  // The drops in the air still fall.
  void End();

  float height = 6;  // above the floor

 protected:
  void OnEnable() override;
};

}  // namespace game
