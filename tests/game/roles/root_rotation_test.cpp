// A role's root turns at one speed over a time, in the physics steps.
#include <cmath>
#include <string>

#include "game/roles/enemy/enemy_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using RootRotation = engine::EngineTest;

// A short turn is stretched to 0.05 s at the speed that takes; a long one runs at the turn speed. Either
// starts from rest at the slowest start speed, and ends at the first physics step whose time reaches its own,
// on the angle asked for.
TEST_F(RootRotation, ATurnRunsAtOneSpeedAndEndsOnItsAngle) {
  ObjectsManager::TryCreateInstance();
  RenderObject* view =
      ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", Vec3(0));
  EnemyEntity& role = Deref(Deref(view).entity.As<EnemyEntity>());
  Step(2);
  const struct {
    float degrees;
    float speed;
    float seconds;
  } cases[] = {{3, 60, 0.05f}, {90, 360, 0.25f}, {-90, -360, 0.25f}};
  for (const auto& [degrees, speed, seconds] : cases) {
    SCOPED_TRACE(degrees);
    role.FaceDirection({0, 1}, {.immediate = true});
    role.turningSpeed = 0;
    role.FaceDirection(Rotated(Vec2(0, 1), degrees), {.turnSpeed = 360});
    ASSERT_TRUE(role.isDoingRotate);
    EXPECT_NEAR(role.rotateTargetSpeed, speed, 1e-3f);
    EXPECT_NEAR(role.RotateTargetTime(), seconds, 1e-6f);
    EXPECT_FLOAT_EQ(role.rotateStartSpeed, degrees > 0 ? 120 : -120);

    float used = 0;
    int steps = 0;
    for (; used < role.RotateTargetTime(); ++steps) used += role.FixedDeltaTime;
    for (int step = 1; step < steps; ++step) {
      role.DoRotate();
      ASSERT_TRUE(role.isDoingRotate) << step;
      EXPECT_NEAR(role.turningSpeed, speed, 1e-3f);
      EXPECT_NEAR(DeltaAngle(0, role.Angle()), speed * role.rotateUsedTime, 1e-3f);
    }
    role.DoRotate();
    EXPECT_FALSE(role.isDoingRotate);
    EXPECT_FALSE(role.IsTurning);
    EXPECT_EQ(role.turningSpeed, 0);
    EXPECT_NEAR(DeltaAngle(0, role.Angle()), degrees, 1e-4f);
  }
}

// A request to face no direction at all, as a speed controller at rest may make, leaves the role as it was.
TEST_F(RootRotation, FacingNoDirectionKeepsTheFacing) {
  ObjectsManager::TryCreateInstance();
  RenderObject* view =
      ObjectsManager::Instance()->CreateObject(ResType::Monster, "Chapter1/Monster101", Vec3(0));
  EnemyEntity& role = Deref(Deref(view).entity.As<EnemyEntity>());
  Step(2);
  for (const bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    role.FaceDirection({1, 0}, {.immediate = true});
    role.FaceDirection({0, 0}, {.immediate = immediate});
    EXPECT_FALSE(role.isDoingRotate);
    EXPECT_NEAR(role.Direction().x, 1, 1e-5f);
    EXPECT_NEAR(role.Direction().y, 0, 1e-5f);
  }
}

}  // namespace
}  // namespace game
