#pragma once

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace game {

class Enemy;
class RunContext;
class ShortestInfo;
struct EnemySpawn;
struct FloodLimits;

// What the rules of a level ask of the level that the generator built: walking distances over its cells,
// a static object standing on a cell, and a monster brought in. `LevelGeneratorNew` answers, so that a floor
// below the level's asks without knowing the generator.
class GeneratedLevel {
 public:
  // The run's level, or null with no run or before its generator exists (worked on the level's floor).
  static GeneratedLevel* Of(const RunContext* run);

  // Null until the level's walls are settled.
  virtual const ShortestInfo* CalcDistance(IntVector2 root, const FloodLimits& limits) = 0;
  // Steps from the player's cell, or -1 when there is no way of at most 20.
  virtual int GetShortest(IntVector2 enemyPoint, IntVector2 playerPoint) = 0;
  virtual int GetShortest(Vec2 enemyPos, Vec2 playerPos) = 0;
  virtual void SetStaticObjectAtPoint(IntVector2 point) = 0;
  // Null for a template that does not exist.
  virtual Enemy* GenOneEnemy(EnemySpawn spawn) = 0;

 protected:
  ~GeneratedLevel() = default;
};

}  // namespace game
