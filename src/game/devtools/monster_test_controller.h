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
  LevelMap* GetInitLevelMap();
  void Init();

  Ref<LevelMap> defaultLevelMap;
  Ref<Transform> playerSpawnPoint;
  Ref<Transform> enemySpawnPoint;

 private:
  struct Respawn {
    int monsterId;
    float dueTime;
  };

  void OnFrame() override;
  void CreateEnemy(int monsterId);
  void CheckEnemyDead();
  Vec3 GetEnemySpawnPosition() const;

  std::vector<Ref<EnemyEntity>> enemies;
  std::deque<Respawn> enemyRespawnQueue;
};

}  // namespace game
