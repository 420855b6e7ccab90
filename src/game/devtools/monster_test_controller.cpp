#include "game/devtools/monster_test_controller.h"

#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/role_data.h"
#include "game/devtools/debug_settings.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/level_map.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"

namespace game {
namespace {

constexpr float kSpawnScatter = 5;

}  // namespace

ENGINE_DESCRIBE(MonsterTestControllerNew) {
  type.Base<Component>();
  ENGINE_FIELDS(defaultLevelMap, playerSpawnPoint, enemySpawnPoint);
}

LevelMap* MonsterTestControllerNew::GetInitLevelMap() {
  const AssetRef<Template>& custom = DebugSettings::Instance().customTestMap;
  if (!custom) return defaultLevelMap;
  Destroy(&defaultLevelMap->Object());
  return Instantiate(*custom, {.parent = &GetTransform()}).GetComponentInChildren<LevelMap>();
}

void MonsterTestControllerNew::Init() {
  PlayerEntity& player = Deref(GameController::MyPlayer());
  player.SetPosition(playerSpawnPoint->Position());
  player.FaceDirection(enemySpawnPoint->Position2D() - playerSpawnPoint->Position2D(), {.immediate = true});
  player.ForceSetCamera();
  CreateEnemies(DebugSettings::Instance().testEnemyIds);
  Instance = this;
}

void MonsterTestControllerNew::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MonsterTestControllerNew::CreateEnemies(const std::vector<std::pair<int, int>>& monsters) {
  if (monsters.empty()) return LogWarning("未指定怪物");
  for (const auto& [monsterId, count] : monsters) {
    for (int i = 0; i < count; ++i) CreateEnemy(monsterId);
  }
}

// A forced death may spawn more enemies into the list, and it may hold entries that are gone: walk a copy.
void MonsterTestControllerNew::KillEnemies() {
  const std::vector<Ref<EnemyEntity>> killed = enemies;
  enemies.clear();
  for (const Ref<EnemyEntity>& enemy : killed) {
    if (!enemy) continue;
    enemy->ForceDie(/*clearAll=*/false);
    deadEnemies.push_back(enemy);
  }
}

void MonsterTestControllerNew::OnFrame() {
  if (!GameController::IsInGamePhase()) return;
  CheckEnemyDead();
  if (!DebugSettings::Instance().testEnemyKeepGenerating) return;
  while (!enemyRespawnQueue.empty() && Clock::Time() > enemyRespawnQueue.front().dueTime) {
    CreateEnemy(enemyRespawnQueue.front().monsterId);
    enemyRespawnQueue.pop_front();
  }
}

void MonsterTestControllerNew::CreateEnemy(int monsterId) {
  const DebugSettings& settings = DebugSettings::Instance();
  const std::shared_ptr<PrefabInfo> prefab = DataManager::Instance().GetMonsterPrefab(monsterId);
  if (!prefab) return;
  EnemyEntity* enemy = GetEntity<EnemyEntity>(GameController::Instance()->levelGen->GenOneEnemy({
      .position = GetEnemySpawnPosition(),
      .prefabInfo = *prefab,
      .monsterData = DataManager::Instance().monsters.at(monsterId),
      .isElite = settings.testEnemyElite,
  }));
  if (!enemy) return;

  if (settings.setTestEnemyHp && settings.testEnemyHp > 0) {
    enemy->data->Scale(static_cast<float>(settings.testEnemyHp) / static_cast<float>(enemy->HpMax()), 1,
                       /*heal=*/false);
  }
  if (settings.testEnemyAddingEffectOnStart) {
    for (int effectId : settings.testEnemyAddingEffectIDs) enemy->AddEffect(effectId, {.level = 0});
  }
  enemy->OnGenMore.Subscribe(this,
                             [this](EnemyEntity&, EnemyEntity& child) { enemies.emplace_back(&child); });
  enemies.emplace_back(enemy);
}

void MonsterTestControllerNew::CheckEnemyDead() {
  const float dueTime = Clock::Time() + DebugSettings::Instance().testEnemeyGenerateInterval;
  std::erase_if(enemies, [&](const Ref<EnemyEntity>& enemy) {
    if (!enemy) return true;
    if (!enemy->IsDead()) return false;
    deadEnemies.push_back(enemy);
    if (enemy->monsterData) enemyRespawnQueue.push_back({enemy->monsterData->id, dueTime});
    return true;
  });
  std::erase_if(deadEnemies, [](const Ref<EnemyEntity>& enemy) { return !enemy || !enemy->IsDead(); });
}

Vec3 MonsterTestControllerNew::GetEnemySpawnPosition() const {
  if (enemies.size() < 2) return enemySpawnPoint->Position();
  return enemySpawnPoint->Position() +
         Vec3{Random::Range(-kSpawnScatter, kSpawnScatter), Random::Range(-kSpawnScatter, kSpawnScatter), 0};
}

}  // namespace game
