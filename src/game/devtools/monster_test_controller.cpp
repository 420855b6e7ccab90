/*
 * Keeps a test level stocked with the monsters chosen in the debug settings, for two controllers
 * that each hold one MonsterTestEnemies. Start-up places the player and makes the first enemies.
 * After that, each frame in the game phase moves the dead out of the live list and queues their
 * ids with a due time, then makes new enemies for the ids that have come due. Enemies spawned by
 * the ones made here join the same list through a subscription, so their deaths are noticed in the
 * same way.
 */
#include "game/devtools/monster_test_controller.h"

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "game/data/data_manager.h"
#include "game/data/records/role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/level_map.h"
#include "game/player/player_entity.h"
#include "game/player/views/player.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// The largest offset on each axis, so scattered enemies land in a square 10 units wide around the
// spawn point.
constexpr float kSpawnScatter = 5;

// An entry whose enemy was never made, or whose object has been destroyed or recycled since.
bool IsGone(const Ref<EnemyEntity>& enemy) { return !enemy || enemy->IsTrash(); }

}  // namespace

// ---- The enemies of either test

void MonsterTestEnemies::CreateEnemies(const std::vector<std::pair<int, int>>& monsters, Vec3 spawnPoint) {
  if (monsters.empty()) return LogWarning("未指定怪物");
  for (const auto& [monsterId, count] : monsters) {
    for (int i = 0; i < count; ++i)
      enemies.emplace_back(CreateEnemy(monsterId, GetEnemySpawnPosition(spawnPoint)));
  }
}

EnemyEntity* MonsterTestEnemies::CreateEnemy(int monsterId, Vec3 position) {
  const DebugSettings& settings = DebugSettings::Instance();
  const std::shared_ptr<PrefabInfo> prefab = DataManager::Instance().GetMonsterPrefab(monsterId);
  GameController* level = GameController::Instance();
  if (!prefab || !level || !level->levelGen) return nullptr;
  EnemyEntity* enemy = GetEntity<EnemyEntity>(level->levelGen->GenOneEnemy({
      .position = position,
      .prefabInfo = *prefab,
      .monsterData = DataManager::Instance().monsters.at(monsterId),
      .isElite = settings.testEnemyElite,
  }));
  if (!enemy) return nullptr;

  // The factor is the wanted health over the present maximum: 500 against 2000 gives 0.25. The
  // casts keep the quotient fractional, and a setting of 0 or below leaves the health alone.
  if (settings.setTestEnemyHp && settings.testEnemyHp > 0) {
    enemy->data->Scale(static_cast<float>(settings.testEnemyHp) / static_cast<float>(enemy->HpMax()), 1,
                       /*heal=*/false);
  }
  if (settings.testEnemyAddingEffectOnStart) {
    for (int effectId : settings.testEnemyAddingEffectIDs) enemy->AddEffect(effectId, {.level = 0});
  }
  // The handler captures `this` but is subscribed under `owner`, so this object must stay in place
  // for as long as its owner lives. Both controllers ensure that by holding it as a member.
  enemy->OnGenMore.Subscribe(
      owner, [this](EnemyEntity& source, EnemyEntity& made) { OnGenMoreEnemy(source, made); });
  return enemy;
}

// The spawned enemy only joins the list: the health setting, the starting effects and the
// subscription of CreateEnemy are not applied to it here.
void MonsterTestEnemies::OnGenMoreEnemy(EnemyEntity&, EnemyEntity& made) { enemies.emplace_back(&made); }

void MonsterTestEnemies::CheckEnemyDead() {
  const float dueTime = Clock::Time() + DebugSettings::Instance().testEnemeyGenerateInterval;
  // The predicate also does the bookkeeping, which works because erase_if calls it exactly once
  // for each element. Entries that are gone are dropped without a respawn, and that test comes
  // first because the later ones dereference the entry.
  std::erase_if(enemies, [&](const Ref<EnemyEntity>& enemy) {
    if (IsGone(enemy)) return true;
    if (!enemy->IsDead()) return false;
    deadEnemies.push_back(enemy);
    if (enemy->monsterData) enemyRespawnQueue.push_back({enemy->monsterData->id, dueTime});
    return true;
  });
  // In this mode nothing is destroyed: the list just forgets the entries that are gone or no
  // longer dead.
  if (keptDead <= 0) {
    std::erase_if(deadEnemies,
                  [](const Ref<EnemyEntity>& enemy) { return IsGone(enemy) || !enemy->IsDead(); });
    return;
  }
  // Deaths are appended, so the front is the oldest: with `keptDead` 10 and 12 entries, the first
  // two go. An entry is erased even when its object is already gone, so the loop always ends.
  while (std::ssize(deadEnemies) > keptDead) {
    if (EnemyEntity* oldest = deadEnemies.front().Get(); oldest && !oldest->IsTrash() && oldest->obj)
      Destroy(&oldest->obj->Object());
    deadEnemies.erase(deadEnemies.begin());
  }
}

void MonsterTestEnemies::Respawn(Vec3 spawnPoint) {
  if (!DebugSettings::Instance().testEnemyKeepGenerating) return;
  // Only the front is tested. Entries are queued in order of death, so they are also in order of
  // due time while the interval setting stays the same; after it is shortened, a newer entry still
  // waits behind an older one.
  while (!enemyRespawnQueue.empty() && Clock::Time() > enemyRespawnQueue.front().dueTime) {
    // Copied before the pop, which destroys the entry.
    const int monsterId = enemyRespawnQueue.front().monsterId;
    enemyRespawnQueue.pop_front();
    enemies.emplace_back(CreateEnemy(monsterId, GetEnemySpawnPosition(spawnPoint)));
  }
}

// A forced death may spawn more enemies into the list, and it may hold entries that are gone: walk a copy.
// What the deaths spawn is let go with the rest.
void MonsterTestEnemies::KillEnemies() {
  const std::vector<Ref<EnemyEntity>> killed = enemies;
  for (const Ref<EnemyEntity>& enemy : killed) {
    if (IsGone(enemy)) continue;
    enemy->ForceDie(/*clearAll=*/false);
    // Recorded here because CheckEnemyDead will no longer find these enemies in the live list.
    deadEnemies.push_back(enemy);
  }
  // Emptying the list before the next CheckEnemyDead keeps these deaths out of the respawn queue.
  // Ids queued by earlier deaths stay there.
  enemies.clear();
}

Vec3 MonsterTestEnemies::GetEnemySpawnPosition(Vec3 spawnPoint) const {
  // The size is read before the new enemy is added and counts empty entries too. Three monsters
  // made from an empty list see 0, 1 and 2: the first two stand exactly on the point and the third
  // is scattered.
  if (enemies.size() < 2) return spawnPoint;
  return spawnPoint +
         Vec3{Random::Range(-kSpawnScatter, kSpawnScatter), Random::Range(-kSpawnScatter, kSpawnScatter), 0};
}

// ---- The current test, a part of the test map

ENGINE_DESCRIBE(MonsterTestControllerNew) {
  type.Base<Component>();
  ENGINE_FIELDS(defaultLevelMap, playerSpawnPoint, enemySpawnPoint);
}

// Must run before anything keeps a pointer to the default map, since a custom map in the settings
// destroys it and takes its place under this controller.
LevelMap* MonsterTestControllerNew::GetInitLevelMap() {
  const AssetRef<Template>& custom = DebugSettings::Instance().customTestMap;
  if (!custom) return levelMap = defaultLevelMap;
  Destroy(&defaultLevelMap->Object());
  return levelMap = Instantiate(*custom, {.parent = &GetTransform()}).GetComponentInChildren<LevelMap>();
}

// Needs the player's entity and both spawn points to exist already. `Instance` is set last, so
// other code finds this controller only once the first enemies have been made.
void MonsterTestControllerNew::Init() {
  PlayerEntity& player = Deref(GameController::MyPlayer());
  player.SetPosition(playerSpawnPoint->Position());
  player.FaceDirection(enemySpawnPoint->Position2D() - playerSpawnPoint->Position2D(), {.immediate = true});
  player.ForceSetCamera();
  CreateEnemies(DebugSettings::Instance().testEnemyIds);
  Instance = this;
}

void MonsterTestControllerNew::CreateEnemies(const std::vector<std::pair<int, int>>& monsters) {
  tested.CreateEnemies(monsters, enemySpawnPoint->Position());
}

void MonsterTestControllerNew::OnDestroy() {
  // Another controller may have taken over `Instance` by now, and its pointer must survive this
  // one's end.
  if (Instance == this) Instance = nullptr;
}

void MonsterTestControllerNew::OnFrame() {
  if (!GameController::IsInGamePhase()) return;
  tested.CheckEnemyDead();
  tested.Respawn(enemySpawnPoint->Position());
}

// ---- The older test, a run controller of its own scene

ENGINE_DESCRIBE(MonsterTestController) {
  type.Base<GameController>();
  ENGINE_FIELDS(playerSpawnPoint, enemySpawnPoint, levelMap);
}

void MonsterTestController::OnCreate() {
  // Set before the base runs, so code that the base calls can already find this controller.
  Instance = this;
  GameController::OnCreate();
}

void MonsterTestController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  GameController::OnDestroy();
}

Routine MonsterTestController::InitCoroutine() {
  LogInfo(" InitCoroutine 1 ");
  DoBasicInit();
  OpenLoadingPanel();
  ObjectsManager::Instance()->PreInit();
  ApplyDebugToolInitialSettings();
  co_await NextFrame();

  GameSession& session = Game::Session();
  // A session that is already initialised is kept; the default one is made only when there is
  // none.
  if (!session.Inited) session.InitSession(1, 1, SpecialLevelType::None, 0, GameMode::None);
  if (levelGen) {
    // The scene's map has to be handed over before the generator initialises, since the steps
    // below work on the map the generator holds afterwards.
    if (levelMap) levelGen->levelMap = levelMap;
    co_await levelGen->InitDontGenCoroutine();
  }

  LogInfo(" InitCoroutine  2 ");
  StepLoading();
  if (levelGen && levelGen->levelMap) {
    levelMap = levelGen->levelMap;
    const IntVector2 size = levelMap->GetRealSize();
    levelMap->UpdateView(Vec2(0, 0),
                         Vec2(static_cast<float>(size.x), static_cast<float>(size.y)) * Vec2(GetTileSize()));
  }
  if (path && map) path->Init(map);
  StepLoading();
  InitPlayer();
  CreateEnemies(DebugSettings::Instance().testEnemyIds);
  // Set last, after the map, the player and the enemies are in place.
  IsGameReady = true;
}

void MonsterTestController::InitCoroutineEnd() {
  GameController::InitCoroutineEnd();
  // From here the test stops while its window is in the background.
  Application::OnFocus().Subscribe(this, [](bool focused) { Application::SetPaused(!focused); });
}

void MonsterTestController::InitPlayer() {
  // The heroes are made first, since MyPlayer below is asked for one of them.
  InitCharacters();
  playerId = 1;
  PlayerEntity* player = MyPlayer();
  if (!player) return;
  player->SetPosition(playerSpawnPoint->Position());
  player->FaceDirection(enemySpawnPoint->Position2D() - playerSpawnPoint->Position2D(), {.immediate = true});
}

// Every player's heroes, numbered from 1 over all players; another player's leading hero carries a light.
void MonsterTestController::InitCharacters() {
  playerShifters.clear();
  CreateAllPlayerObjects([](PlayerEntity& made, int playerIndex, int characterIndex,
                            const SessionPlayerInfo& info) {
    // With the local player at index 0, player 1 whose CurrentIndex is 2 gets the light on
    // character 2 alone; the local player's heroes get none.
    const bool remoteLeader = playerIndex != Game::MyPlayerIndex && characterIndex == info.CurrentIndex;
    if (remoteLeader && made.obj) {
      ResourceManager::CreateFromPrefab(ResourceManager::GetResourceGO(ResType::PrefabOtherEffect, "Light2P"),
                                        Vec3(0), false, {}, &made.obj->GetTransform());
    }
  });
  LateInitCharacters();
}

void MonsterTestController::CreateEnemies(const std::vector<std::pair<int, int>>& monsters) {
  tested.CreateEnemies(monsters, enemySpawnPoint->Position());
}

void MonsterTestController::OnFrame() {
  // Outside the game phase the base's frame step is skipped along with the test's own.
  if (!IsInGamePhase()) return;
  GameController::OnFrame();
  tested.CheckEnemyDead();
  tested.Respawn(enemySpawnPoint->Position());
}

void MonsterTestController::DebugCheckHideThings() {
  GameController::DebugCheckHideThings();
  // Comes after the base call, so this value stands whatever the base does with the keyword.
  ShaderGlobals::SetKeyword("LIGHT2D_ON", false);
}

}  // namespace game
