// Monsters crowding around the heroes steer each physics step; that must not allocate.
#include "game/data/data_manager.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/motion/speed_controller.h"
#include "support/allocations.h"

namespace game {
namespace {

using Steering = LevelPlay;

TEST_F(Steering, ACrowdThatChasesTheHeroesSteersWithoutAllocating) {
  LevelGeneratorNew& gen = const_cast<LevelGeneratorNew&>(Deref(Generate(NormalLevels().front(), 2)));
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  for (PlayerEntity* hero : GameController::MyPlayers()) hero->AddDynamicFlag(ObjectDynamicFlag::Invincible);
  const PlayerEntity& hero = Deref(GameController::MyFirstPlayer());
  const std::deque<Graph2dNode> floor = gen.map->SearchFloor({gen.map->PositionToPoint(hero.Position2D())});
  ASSERT_FALSE(gen.enemiesSelectPool.empty());
  std::vector<Ref<EnemyEntity>> crowd;
  for (size_t i = 8; i < floor.size() && crowd.size() < 30; i += 3) {
    const WeightMonster& kind = gen.enemiesSelectPool[crowd.size() % gen.enemiesSelectPool.size()];
    EnemyEntity* enemy = GetEntity<EnemyEntity>(
        gen.GenOneEnemy({.position = ToVec3(gen.map->PointToCenterPosition(floor[i].point)),
                         .prefabInfo = *DataManager::Instance().GetMonsterPrefab(kind),
                         .monsterData = DataManager::Instance().GetMonsterData(kind),
                         .dontTryDeactive = true}));
    ASSERT_TRUE(enemy);
    crowd.emplace_back(enemy);
  }
  StepSeconds(3);  // they have seen the heroes and close in on them

  int moving = 0;
  const int allocations = engine::CountAllocations([&] {
    for (int step = 0; step < 30; ++step) {
      for (const Ref<EnemyEntity>& enemy : crowd) {
        if (!enemy || enemy->IsTrash() || !enemy->IsMounted()) continue;
        SpeedController& steering = enemy->GetSpeedController();
        steering.OnFixedStep();
        moving += LengthSquared(steering.GetWillingVelocity()) > 0;
      }
    }
  });
  EXPECT_GT(moving, 30);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace game
