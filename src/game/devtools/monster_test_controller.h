#pragma once

#include <deque>
#include <vector>

#include "engine/scene/component.h"
#include "game/level/generation/map/map_types.h"

namespace game {

class EnemyEntity;
class LevelMap;

// Runs the monster test level: an empty hall with the monsters that the debug settings name.
class MonsterTestControllerNew final : public Component {
  ENGINE_CLASS(MonsterTestControllerNew)

 public:
  // The controller of the monster test that runs; null outside one.
  static inline MonsterTestControllerNew* Instance = nullptr;

  LevelMap* GetInitLevelMap();
  void Init();
  // Monster ids and counts; a count below 1 makes none.
  void CreateEnemies(const std::vector<std::pair<int, int>>& monsters);
  // Those killed so do not come back.
  void KillEnemies();

  Ref<LevelMap> defaultLevelMap;
  Ref<Transform> playerSpawnPoint;
  Ref<Transform> enemySpawnPoint;

 private:
  struct Respawn {
    int monsterId;
    float dueTime;
  };

  void OnDestroy() override;
  void OnFrame() override;
  void CreateEnemy(int monsterId);
  void CheckEnemyDead();
  Vec3 GetEnemySpawnPosition() const;

  std::vector<Ref<EnemyEntity>> enemies;
  std::vector<Ref<EnemyEntity>> deadEnemies;
  std::deque<Respawn> enemyRespawnQueue;
};

}  // namespace game
