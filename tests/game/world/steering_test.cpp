// Monsters crowding around the heroes steer each physics step, and their effects run each frame; neither
// may allocate.
#include "game/data/data_manager.h"
#include "game/effects/obj_passive_controller.h"
#include "game/level/level_play.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/motion/speed_controller.h"
#include "support/allocations.h"

namespace game {
namespace {

using Steering = LevelPlay;

TEST_F(Steering, ACrowdThatChasesTheHeroesSteersWithoutAllocating) {
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(Deref(Generate(NormalLevels().front(), 2)), 30);
  ASSERT_EQ(crowd.size(), 30u);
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

TEST_F(Steering, TheEffectsOnACrowdRunWithoutAllocating) {
  const std::vector<Ref<EnemyEntity>> crowd = SpawnCrowd(Deref(Generate(NormalLevels().front(), 2)), 10);
  ASSERT_EQ(crowd.size(), 10u);
  EffectDataNew lasting;
  lasting.id = 990400;
  lasting.type = EffectTypeNew::CantAttack;
  lasting.parameters.push_back({.key = EffectParameter::Time, .value = 20});
  lasting.Init();
  DataManager::Instance().effectNew[lasting.id] = &lasting;
  for (const Ref<EnemyEntity>& enemy : crowd) enemy->CheckPassiveController().AddEffectSimple(&lasting, 1);
  Step(2);

  const auto frames = [&](int count) {
    for (int frame = 0; frame < count; ++frame) {
      for (const Ref<EnemyEntity>& enemy : crowd) {
        if (enemy && !enemy->IsTrash()) enemy->CheckPassiveController().FrameUpdate();
      }
    }
  };
  frames(1);  // the first lends the lists that the others borrow
  const int allocations = engine::CountAllocations([&] { frames(30); });
  int affected = 0;
  for (const Ref<EnemyEntity>& enemy : crowd) affected += enemy && enemy->HaveEffectId(lasting.id);
  DataManager::Instance().effectNew.erase(lasting.id);
  EXPECT_EQ(affected, 10);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace game
