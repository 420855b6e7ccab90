// What a hero knows of the cells around it: those in view that can be walked to, nearest first and as a set,
// which of them lie near, and how many enemies near enough keep it from speeding up.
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
};

}  // namespace game
