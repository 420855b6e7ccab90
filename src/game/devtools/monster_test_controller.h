#pragma once

#include <deque>
#include <vector>

#include "engine/scene/component.h"
#include "game/flow/game_controller.h"
#include "game/foundation/types/map_types.h"

namespace game {

class EnemyEntity;
class LevelMap;

// The enemies of a monster test: made at the enemy spawn point from the developer settings, noticed dead once
// a frame, and brought back after the settings' interval while they ask for it.
class MonsterTestEnemies {
 public:
  // `keptDead` above 0 destroys the oldest dead enemies beyond that many; 0 keeps those still lying dead.
  MonsterTestEnemies(Component& owner, int keptDead) : owner(&owner), keptDead(keptDead) {}

  // Monster ids and counts; a count below 1 makes none.
  void CreateEnemies(const std::vector<std::pair<int, int>>& monsters, Vec3 spawnPoint);
  // Null for a monster without a template; the caller keeps the entry all the same.
  EnemyEntity* CreateEnemy(int monsterId, Vec3 position);
  void CheckEnemyDead();
  // The respawn step: those due come back, while the settings keep making them.
  void Respawn(Vec3 spawnPoint);
  // Those killed so do not come back.
  void KillEnemies();
  Vec3 GetEnemySpawnPosition(Vec3 spawnPoint) const;
  void OnGenMoreEnemy(EnemyEntity& source, EnemyEntity& made);

  std::vector<Ref<EnemyEntity>> enemies;  // May hold empty entries.
  std::vector<Ref<EnemyEntity>> deadEnemies;

 private:
  struct Due {
    int monsterId;
    float dueTime;
  };

  Component* owner;
  int keptDead;
  std::deque<Due> enemyRespawnQueue;
};

// Runs the monster test level: an empty hall with the monsters that the debug settings name.
class MonsterTestControllerNew final : public Component {
  ENGINE_CLASS(MonsterTestControllerNew)

 public:
  // The controller of the monster test that runs; null outside one.
  static inline MonsterTestControllerNew* Instance = nullptr;

  LevelMap* GetInitLevelMap();
  void Init();
  void CreateEnemies(const std::vector<std::pair<int, int>>& monsters);
  void KillEnemies() { tested.KillEnemies(); }
  const std::vector<Ref<EnemyEntity>>& Enemies() const { return tested.enemies; }

  Ref<LevelMap> defaultLevelMap;
  Ref<LevelMap> levelMap;
  Ref<Transform> playerSpawnPoint;
  Ref<Transform> enemySpawnPoint;

 private:
  void OnDestroy() override;
  void OnFrame() override;

  MonsterTestEnemies tested{*this, 0};
};

// The older monster test: a run controller of its own scene, whose map is built without generation, and which
// makes every player's heroes itself before the monsters.
class MonsterTestController final : public GameController {
  ENGINE_CLASS(MonsterTestController)

 public:
  static inline MonsterTestController* Instance = nullptr;

  void InitPlayer();
  void InitCharacters();
  void CreateEnemies(const std::vector<std::pair<int, int>>& monsters);
  void KillEnemies() { tested.KillEnemies(); }
  const std::vector<Ref<EnemyEntity>>& Enemies() const { return tested.enemies; }
  void DebugCheckHideThings() override;

  Ref<Transform> playerSpawnPoint;
  Ref<Transform> enemySpawnPoint;
  Ref<LevelMap> levelMap;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  Routine InitCoroutine() override;
  void InitCoroutineEnd() override;

 private:
  void OnFrame() override;

  MonsterTestEnemies tested{*this, 10};
};

}  // namespace game
