#pragma once

#include "game/prelude.h"

namespace game {

// The level's main light. It takes its size and colour from the light setting, and gives them to the lights
// and sprites at and below its object.
class MainLight final : public Component {
  ENGINE_CLASS(MainLight)

  // Null in a scene that has none.
  static MainLight* Instance();

  void LoadSettings();

  void OnCreate() override;

 private:
  Vec3 authoredScale{1};
};

}  // namespace game
