// What the level's combat feedback keeps: the floating texts shown lately, the target last marked as locked
// and the sorting orders that let shadows and particles batch.
#pragma once

#include "game/prelude.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace game {

class BattleEntity;

struct FeedbackState {
  struct ShownText {
    float time;
    Vec2 position;
  };

  bool shouldDamageNumber = true;
  std::vector<ShownText> recentFloatTexts;  // a few, oldest first; a queue would allocate as it moved on
  Ref<BattleEntity> lastPlayerLockingTarget;
  OrderedMap<const Texture*, int> shadowTextureSortingOrder;
  OrderedMap<const Material*, int> particleSortingOrder;
};

}  // namespace game
