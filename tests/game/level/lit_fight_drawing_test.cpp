// A fight drawn by the real driver at the first window size, lights and wall shadows on.
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {
namespace {

constexpr int kMostDrawCalls = 60;

class LitFight : public LevelPlay {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
  }
};

TEST_F(LitFight, AFrameOfAnOrdinaryFightTakesFewDrawCalls) {
  ASSERT_TRUE(engine::Graphics::IsStarted());
  ASSERT_EQ(engine::Window::Size(), engine::Vec2i(1280, 720));
  LevelGeneratorNew& gen = const_cast<LevelGeneratorNew&>(Deref(Generate(NormalLevels().front(), 2)));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  for (PlayerEntity* hero : GameController::MyPlayers()) hero->AddDynamicFlag(ObjectDynamicFlag::Invincible);
  const PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  const std::deque<Graph2dNode> floor = gen.map->SearchFloor({gen.map->PositionToPoint(hero.Position2D())});
  ASSERT_FALSE(gen.enemiesSelectPool.empty());
  int spawned = 0;
  for (size_t i = 8; i < floor.size() && spawned < 20; i += 3, ++spawned) {
    const WeightMonster& kind = gen.enemiesSelectPool[spawned % gen.enemiesSelectPool.size()];
    ASSERT_TRUE(gen.GenOneEnemy({.position = ToVec3(gen.map->PointToCenterPosition(floor[i].point)),
                                 .prefabInfo = *DataManager::Instance().GetMonsterPrefab(kind),
                                 .monsterData = DataManager::Instance().GetMonsterData(kind),
                                 .dontTryDeactive = true}));
  }
  StepSeconds(2);  // they have seen the heroes, close in and shoot

  int most = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    most = std::max(most, engine::Graphics::LastFrame().drawCalls);
  }
  RecordProperty("drawCalls", most);
  EXPECT_LE(most, kMostDrawCalls);
}

}  // namespace
}  // namespace game
