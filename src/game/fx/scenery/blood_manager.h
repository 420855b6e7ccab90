#pragma once

#include "game/prelude.h"

namespace game {

// Counts the blood stains on each patch of the level's floor, so that a crowd dying in one spot leaves a
// stain or two and not a blot.
class BloodManager {
 public:
  // Starts a clean floor of that size in world units.
  static void Init(float width, float height);
  // Answers false when the patch has had its share.
  static bool TryStain(Vec2 position);
};

}  // namespace game
