#pragma once

#include "game/prelude.h"

namespace game {

// Lets the level show through a part of the HUD while a monster, or something to take, stands under it: the
// mini-map and the skill bar fill corners of the screen where the fight goes on, and a foe there would strike
// out of hiding, a chest there would be walked past.
class SeeThroughOverFoes final : public Component {
  ENGINE_CLASS(SeeThroughOverFoes)

 public:
  // Whether a living monster's body overlaps the rectangle, in screen pixels.
  static bool AnyFoeUnder(Bounds screen);
  // Whether a chest, a stand, an item on the floor or another thing to take or use lies under it.
  static bool AnyLootUnder(Bounds screen);

  float seeThroughAlpha = 0.2f;
  float fadeSeconds = 0.15f;  // from opaque to see-through, in real time

 private:
  void OnFrame() override;
  void OnDisable() override;
};

}  // namespace game
