// What a hero knows of the cells around it: those in view that can be walked to, nearest first and as a set,
// which of them lie near, how many enemies near enough keep it from speeding up, that speed-up itself, and
// how far its camera's goal last moved.
#pragma once

#include <bitset>

#include "game/player/player_entity.h"

namespace game {

struct PlayerSurroundings {
  explicit PlayerSurroundings(PlayerEntity& owner) : hero(owner) {}

  bool IsNearPoint(IntVector2 point) const;

  PlayerEntity& hero;
  std::vector<IntVector2> nearPoints;
  CellSet nearPointsSet;
  std::bitset<PlayerEntity::kNearSpan * PlayerEntity::kNearSpan> isPointNear;  // around `lastValidPoint`
  IntVector2 lastValidPoint;
  int nearSpeedUpEnemyCount = 0;
  float speedingUp = 1;
  Ref<RenderEntity> speedingUpEffect;
  Vec2 cameraRealDelta{0};  // How far the camera's goal moved at its last update.
};

}  // namespace game
