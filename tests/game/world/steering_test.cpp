// Monsters crowding around the heroes steer each physics step; that must not allocate.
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

}  // namespace
}  // namespace game
