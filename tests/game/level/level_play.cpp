/*
 * Takes a test from the menu scene into a running level and gives it helpers to act there. SetUp
 * waits for a menu panel, Generate enters a level through EnterLevel, and the helpers that need a
 * hero or monsters then wait until the game is ready for saving. They reach the level through the
 * current GameController and ObjectsManager, so a level must have been entered before they are
 * called.
 */
#include "game/level/level_play.h"

#include "engine/scene/scenes.h"
#include "engine/text/world_label.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_entry.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/hud/float_text_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {

void LevelPlay::SetUp() {
  EngineTest::SetUp();
  Scenes::Load("menu");
  ASSERT_TRUE(
      StepUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }, 20));
}

const LevelGeneratorNew* LevelPlay::Generate(int levelId, int seed, std::vector<int> heroes) {
  if (!EnterLevel(levelId, seed, std::move(heroes))) return nullptr;
  // Comes from the controller that is current now; entering another level puts a new controller in
  // its place, so fetch the generator again then.
  return GameController::Instance()->levelGen.Get();
}

std::vector<int> LevelPlay::NormalLevels() {
  std::vector<int> ids;
  for (const LevelMetaSetting* level : DataManager::Instance().GetLevelMetaList(GameMode::Classic))
    if (!level->isBoss) ids.push_back(level->id);
  return ids;
}

PlayerEntity* LevelPlay::AloneOnTheLevel() {
  if (!StepUntil([] { return GameController::Instance()->IsGameReadyForSave; })) return nullptr;
  for (RenderEntity* enemy : ObjectsManager::Instance()->GetObjects(RenderObjectType::Enemy))
    enemy->DestroyThis(/*immediately=*/true);
  PlayerEntity* hero = GameController::MyPlayer();
  if (hero) hero->AddDynamicFlag(ObjectDynamicFlag::Invincible);
  return hero;
}

std::vector<Ref<EnemyEntity>> LevelPlay::SpawnCrowd(const LevelGeneratorNew& level, int count) {
  // Generate hands out a const generator, but spawning has to call its non-const members.
  auto& gen = const_cast<LevelGeneratorNew&>(level);
  std::vector<Ref<EnemyEntity>> crowd;
  if (!StepUntil([] { return GameController::Instance()->IsGameReadyForSave; })) return crowd;
  for (PlayerEntity* hero : GameController::MyPlayers()) hero->AddDynamicFlag(ObjectDynamicFlag::Invincible);
  const PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  const std::deque<Graph2dNode> floor = gen.map->SearchFloor({gen.map->PositionToPoint(hero.Position2D())});
  // Without this, the modulo below would divide by zero.
  if (gen.enemiesSelectPool.empty()) return crowd;
  // Skips the first eight cells of the search, which begins at the hero, then takes 8, 11, 14 and
  // so on. The crowd stays smaller than asked when the floor runs out first.
  for (size_t i = 8; i < floor.size() && std::ssize(crowd) < count; i += 3) {
    // Takes the kinds in turn: with three in the pool, the fourth monster is of the first kind
    // again.
    const WeightMonster& kind = gen.enemiesSelectPool[crowd.size() % gen.enemiesSelectPool.size()];
    EnemyEntity* enemy = GetEntity<EnemyEntity>(gen.GenOneEnemy(
        ToVec3(gen.map->PointToCenterPosition(floor[i].point)),
        *DataManager::Instance().GetMonsterPrefab(kind), DataManager::Instance().GetMonsterData(kind),
        /*level=*/0, /*isGhost=*/false, /*isTrigger=*/false, /*isElite=*/false, /*showGenningFX=*/false,
        /*dontTryDeactive=*/true, /*setDropItemGroup=*/false, nullptr));
    if (!enemy) break;
    crowd.emplace_back(enemy);
  }
  return crowd;
}

std::vector<std::string> LevelPlay::FloatingTexts() {
  std::vector<std::string> texts;
  for (RenderEntity* entity : ObjectsManager::Instance()->GetActiveObjects(RenderObjectType::Effect)) {
    if (!dynamic_cast<const FloatTextEntity*>(entity)) continue;
    // An entity whose view is missing or of another type, or has no label, is passed over.
    if (const auto* view = dynamic_cast<const FloatText*>(entity->obj.Get()); view && view->label)
      texts.push_back(view->label->Text());
  }
  return texts;
}

}  // namespace game
