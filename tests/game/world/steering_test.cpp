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
  Steered wholeWay;  // One that is kept apart from its team-mates is always steered the whole way.
  const float speed = 7.3f;
  const OrderedMap<ObjectPropertyKey, float> drags{{ObjectPropertyKey::DragMax, 0.7f},
                                                   {ObjectPropertyKey::DragInSlide, 3}};
  // Both answer that they may move, as a bullet does.
  shortWay.steering.Init(nullptr, drags, nullptr, [] { return true; }, nullptr, [&] { return speed; });
  wholeWay.steering.Init(nullptr, drags, nullptr, [] { return true; }, nullptr, [&] { return speed; });
  wholeWay.steering.SetAvoidEnemy(true);
  wholeWay.steering.EnableAvoidEnemyCollide = false;  // no push from them, but the whole way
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
  steering.Init(nullptr, {}, nullptr, nullptr, nullptr, [] { return 10.f; });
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

// Bound with a body, the controller steers it at once, and the launch toward a point measures the way from
// the body's transform, depth included: coasting under the default drag from that speed ends at the point.
TEST_F(Steering, ALaunchTowardAPointCoastsToItFromTheBodyItWasBoundWith) {
  SceneObject& object = SceneObject::Create("Launched");
  RigidBody& body = object.AddComponent<RigidBody>();
  object.GetTransform().SetPosition(Vec3(1, 1, 2));
  SpeedController steering;
  const float drag = 5;
  steering.Init(&body, {{ObjectPropertyKey::DragMax, drag}}, nullptr, nullptr, nullptr, [] { return 10.f; });
  const Vec3 target{4, 5, 2 + 12};  // 5 away on the ground, 13 away with the depth
  steering.SetSpeedToReachTarget(target, /*time=*/1);

  const float step = Clock::FixedStep();
  const float speed = drag * 13 / (1 - drag * step);
  EXPECT_NEAR(Length(body.Velocity()), speed, 1e-3f);
  EXPECT_NEAR(Dot(Normalized(body.Velocity()), Vec2(0.6f, 0.8f)), 1, 1e-5f);
  EXPECT_EQ(steering.selfTargetMode, SetSpeedTargetMode::None);
  Destroy(&object);
}

// How far a speed coasts is a number for every drag: with none it keeps its speed for the whole time, and
// with one that stops it within a step it moves that step only, where the geometric sum has nothing to divide
// by or a negative share to raise.
TEST_F(Steering, HowFarASpeedCoastsIsANumberForEveryDrag) {
  SpeedController steering;
  const float step = Clock::FixedStep();
  steering.Init(nullptr, {{ObjectPropertyKey::DragInSlide, 0}, {ObjectPropertyKey::DragMax, 2 / step}},
                nullptr, nullptr, nullptr, [] { return 10.f; });
  EXPECT_NEAR(steering.GetMoveDistance(4, DragType::Slide, 0.5f), 2, 1e-4f);
  EXPECT_NEAR(steering.GetMoveDistance(4, DragType::Default, 0.51f), 4 * step, 1e-6f);
}

// A frozen owner's body stands still; asked for its velocity, the controller answers that it stands, not
// a division of nothing by nothing, which would carry into every speed read from it.
TEST_F(Steering, AFrozenOwnersVelocityIsZero) {
  SceneObject& object = SceneObject::Create("Frozen");
  RigidBody& body = object.AddComponent<RigidBody>();
  SpeedController steering;
  steering.Init(&body, {}, nullptr, nullptr, nullptr, [] { return 10.f; });
  steering.SetSelfTargetVelocity({3, 0}, DragType::Default, AccType::Replace, /*force=*/true);
  steering.SetTimeScale(0);
  steering.OnFixedStep();
  EXPECT_EQ(body.Velocity(), Vec2(0));
  EXPECT_EQ(steering.GetVelocity(), Vec3(0));
  Destroy(&object);
}

}  // namespace
}  // namespace game
