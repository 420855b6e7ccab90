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
  bool shouldDamageNumber = true;
  // The level times at which the latest floating texts showed, oldest first, and where each showed. Kept
  // as a vector, which, unlike a queue moving on, allocates nothing once it has grown.
  std::vector<float> recentFloatTextTime;
  std::vector<Vec3> recentFloatTextPos;
  Ref<BattleEntity> lastPlayerLockingTarget;
  OrderedMap<const Texture*, int> shadowTextureSortingOrder;
  int shadowLastSortingOrder = 0;  // the next texture's
  OrderedMap<const Material*, int> particleSortingOrder;
  int particleLastSortingOrder = 1;
};

}  // namespace game
