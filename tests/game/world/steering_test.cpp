// Monsters crowding around the heroes steer each physics step, and their effects run each frame; neither
// may allocate.
#include "engine/physics/rigid_body.h"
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

// A body that only coasts takes a shorter way through the step: it must come out of it bit for bit as one
// that takes the whole way does, for the runs to play the same.
TEST_F(Steering, ACoastingBodyStepsAsTheWholeStepWould) {
  struct Steered {
    SceneObject& object = SceneObject::Create("Coaster");
    RigidBody& body = object.AddComponent<RigidBody>();
    SpeedController steering;
  };
  Steered shortWay;
  Steered wholeWay;  // An owner that answers whether it may move is always steered the whole way.
  const float speed = 7.3f;
  const OrderedMap<ObjectPropertyKey, float> drags{{ObjectPropertyKey::DragMax, 0.7f},
                                                   {ObjectPropertyKey::DragInSlide, 3}};
  shortWay.steering.Init({.GetMaxMoveSpeed = [&] { return speed; }}, drags);
  wholeWay.steering.Init({.CheckCanMove = [] { return true; }, .GetMaxMoveSpeed = [&] { return speed; }},
                         drags);
  for (Steered* each : {&shortWay, &wholeWay}) {
    each->steering.SetPhysicsBody(&each->body);
    each->steering.SetTimeScale(0.8f);
    each->steering.SetSelfTargetVelocity({3.1f, -2.2f}, DragType::Default, AccType::Replace, /*force=*/true);
  }
  for (int step = 0; step < 400; ++step) {
    if (step == 40) {  // pushed aside once, it coasts again when the push has died away
      for (Steered* each : {&shortWay, &wholeWay}) each->steering.SetOutterVelocity({-4, 1});
    }
    if (step == 200) {
      for (Steered* each : {&shortWay, &wholeWay}) each->steering.SetDrag(DragType::Slide);
    }
    shortWay.steering.OnFixedStep();
    wholeWay.steering.OnFixedStep();
    ASSERT_EQ(shortWay.body.Velocity(), wholeWay.body.Velocity()) << "step " << step;
    ASSERT_EQ(shortWay.steering.GetWillingVelocity(), wholeWay.steering.GetWillingVelocity())
        << "step " << step;
    ASSERT_EQ(shortWay.steering.outterVelocity, wholeWay.steering.outterVelocity) << "step " << step;
  }
  EXPECT_LT(Length(shortWay.body.Velocity()), 0.01f);  // the drags have all but stopped it
  for (Steered* each : {&shortWay, &wholeWay}) Destroy(&each->object);
}

// A velocity set for two and a half steps moves the body two whole steps, then half a step, then not at all,
// and each step that counts it down or holds it ended says so in the log.
TEST_F(Steering, ATimedVelocityEndsWithWhatIsLeftOfItsLastStep) {
  SceneObject& object = SceneObject::Create("Dasher");
  RigidBody& body = object.AddComponent<RigidBody>();
  SpeedController steering;
  steering.Init({.GetMaxMoveSpeed = [] { return 10.f; }}, {});
  steering.SetPhysicsBody(&body);
  const Vec2 velocity{4, 0};
  steering.SetSelfTargetVelocity(velocity, DragType::Default, AccType::Default, /*force=*/true,
                                 2.5f * Clock::FixedStep());

  int lines = 0;
  const ListenerId listening = OnLog().Subscribe(
      [&](LogLevel, std::string_view message) { lines += message.starts_with("==1224 CheckAcceleration "); });
  std::vector<float> speeds;
  for (int step = 0; step < 4; ++step) {
    steering.OnFixedStep();
    speeds.push_back(steering.GetWillingVelocity().x);
  }
  OnLog().Unsubscribe(listening);
  Destroy(&object);
  ASSERT_EQ(speeds.size(), 4u);
  EXPECT_FLOAT_EQ(speeds[0], 4);
  EXPECT_FLOAT_EQ(speeds[1], 4);
  EXPECT_NEAR(speeds[2], 2, 1e-4f);
  EXPECT_FLOAT_EQ(speeds[3], 0);
  EXPECT_EQ(lines, 4);
}

}  // namespace
}  // namespace game
