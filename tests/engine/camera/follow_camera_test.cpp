/*
 * Spawns an object with a Camera and a FollowCamera ten units in front of the scene and drives it
 * in simulated time. One test checks that size is changed by moving away and that the view stops
 * at its limits, the other that shakes and zoom jolts leave no lasting offset.
 */
#include "engine/camera/follow_camera.h"

#include "engine/render/camera.h"
#include "support/engine_test.h"

namespace engine {
namespace {

class FollowCameraTest : public EngineTest {
 protected:
  static FollowCamera& Make() {
    return *Spawn(
                R"({"position": [0, 0, -10], "components": [{"type": "Camera"}, {"type": "FollowCamera"}]})")
                .GetComponent<FollowCamera>();
  }
};

TEST_F(FollowCameraTest, ZoomsByDistanceAndKeepsTheViewInsideItsLimits) {
  FollowCamera& camera = Make();
  camera.target = &SceneObject::Create("Target").GetTransform();
  camera.target->SetPosition(Vec2(100, 3));
  camera.limits = Rect::FromMinMax({-50, -50}, {50, 50});
  // Twice the size means twice the distance, from z = -10 to -20. The target at x = 100 lies
  // outside the limits, so the view's right edge rests at 50.
  camera.SetSize(2 * camera.StartSize(), 0.2f);
  StepSeconds(0.3f);
  camera.Move(10);

  EXPECT_NEAR(camera.GetTransform().Position().z, -20, 0.001f);
  EXPECT_NEAR(camera.GetCamera().VisibleRect().Max().x, 50, 0.01f);
  EXPECT_NEAR(camera.Position().y, 3, 0.001f);
}

TEST_F(FollowCameraTest, ShakesAndJoltsLeaveItWhereItWas) {
  FollowCamera& camera = Make();
  const Vec3 rest = camera.GetTransform().Position();
  camera.Shake(1);
  camera.StartConstantShake();
  camera.Zoom(-0.5f);
  StepSeconds(1);
  camera.Zoom(0.5f);
  EXPECT_FALSE(Approximately(camera.GetTransform().Position(), rest));

  // The wait of 0.4 s outlasts the 0.3 s in which the constant shake dies away.
  camera.StopConstantShake(0.3f);
  StepSeconds(0.4f);
  EXPECT_TRUE(Approximately(camera.GetTransform().Position(), rest));
}

}  // namespace
}  // namespace engine
