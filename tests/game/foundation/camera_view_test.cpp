/*
 * Checks the conversions between the camera's view and the game plane against an orthographic
 * camera at (2, 1, -10). SetUp spawns it and makes sure it is the main camera, because helpers
 * such as GetViewRect take no camera argument. The expected numbers follow from its position and a
 * view 10 units high, which spans y from -4 to 6.
 */
#include "engine/render/camera.h"
#include "game/foundation/game_functions.h"
#include "support/engine_test.h"

namespace game::GameFunctions {
namespace {

class CameraView : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    camera = Spawn(R"({"position": [2, 1, -10], "components": [{"type": "Camera", "orthographic": true}]})")
                 .GetComponent<Camera>();
    ASSERT_EQ(Camera::Main(), camera);
  }

  // Belongs to the spawned scene object; the fixture just borrows it.
  Camera* camera = nullptr;
};

TEST_F(CameraView, TheViewIsWhatTheCameraShowsOfTheGamePlane) {
  const Rect view = GetViewRect();
  const Rect shown = camera->VisibleRect();
  EXPECT_NEAR(view.x, shown.x, 1e-4);
  EXPECT_NEAR(view.y, -4, 1e-4);
  EXPECT_NEAR(view.height, 10, 1e-4);
  // The width depends on the shape of the screen, so it is compared with the camera's own
  // rectangle instead of a fixed number.
  EXPECT_NEAR(view.width, shown.width, 1e-4);
  EXPECT_EQ(ViewportToWorldPosition(*camera, {0.5f, 0.5f}), Vec3(2, 1, 0));
}

TEST_F(CameraView, InViewIsStrictAndClampingKeepsWhatIsInside) {
  const Rect view = GetViewRect();
  EXPECT_TRUE(IsPositionInView({2, 1, 0}));
  EXPECT_FALSE(IsPositionInView({view.x + view.width, 1, 0}));
  // The margin is not in world units: 0.1 units below the top edge at 6 would be 5.9 and let 5.5
  // in. A tenth of the height puts the limit at 5, between the two heights tried here.
  EXPECT_FALSE(IsPositionInView({2, 5.5f, 0}, 0.1f));
  EXPECT_TRUE(IsPositionInView({2, 4.5f, 0}, 0.1f));
  const Vec3 inside = ClampPositionToView({3, 2, 0});
  EXPECT_NEAR(inside.x, 3, 1e-4);
  EXPECT_NEAR(inside.y, 2, 1e-4);
  const Vec3 clamped = ClampPositionToView({2, 100, 0});
  EXPECT_NEAR(clamped.y, 6, 1e-4);
  EXPECT_EQ(GetMousePlayerDirection(), Vec2());  // Outside play.
}

TEST_F(CameraView, WithoutACanvasTheInterfacePositionIsZero) {
  ExpectError("找不到Canvas");
  EXPECT_EQ(WorldToUIAnchorPosition({2, 1, 0}), Vec3());
  EXPECT_EQ(WorldToUIPosition({2, 1, 0}), Vec3());
}

}  // namespace
}  // namespace game::GameFunctions
