// The player zooms the view of a level with the zoom keys and the wheel, and the zoom is kept.
#include "engine/camera/follow_camera.h"
#include "engine/render/camera.h"
#include "game/flow/game_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

class LevelZoom : public MenuTest {
 protected:
  static void HoldKeyFor(KeyCode key, float seconds) {
    InjectInput::Key(key, true);
    StepSeconds(seconds);
    InjectInput::Key(key, false);
    StepSeconds(0.1f);
  }
};

float ShownHeight() {
  const FollowCamera& camera = Deref(GameController::Instance()->mainFollowCamera.Get());
  return camera.GetCamera().VisibleRect().height;
}

// A fresh player starts with the widest view; = narrows it, - widens it again, each within its limits.
TEST_F(LevelZoom, TheKeysNarrowAndWidenTheViewWithinItsLimitsAndTheZoomIsKept) {
  StartARun();
  StepSeconds(1);
  const float widest = ShownHeight();
  HoldKeyFor(KeyCode::Minus, 0.3f);
  EXPECT_FLOAT_EQ(ShownHeight(), widest) << "no wider than the limit";
  HoldKeyFor(KeyCode::Equals, 0.2f);
  const float narrower = ShownHeight();
  EXPECT_LT(narrower, widest * 0.9f);
  EXPECT_GT(narrower, widest * 0.7f) << "it moves at its speed, not at once";
  HoldKeyFor(KeyCode::Equals, 1);
  EXPECT_NEAR(ShownHeight(), widest / GameController::ZoomMax, widest * 0.01f) << "no closer than the limit";
  EXPECT_FLOAT_EQ(UserDataManager::Options().GetFloat(Options::Item::CameraScale), GameController::ZoomMin);
  HoldKeyFor(KeyCode::Minus, 0.2f);
  EXPECT_GT(ShownHeight(), widest / GameController::ZoomMax * 1.1f);
}

// A key pressed for no more than a frame, and a turn of the wheel, each move the zoom by a frame's step.
TEST_F(LevelZoom, AShortPressAndATurnOfTheWheelEachZoomAFrameStep) {
  StartARun();
  StepSeconds(1);
  const float widest = ShownHeight();
  InjectInput::Key(KeyCode::Equals, true);
  Step();
  InjectInput::Key(KeyCode::Equals, false);
  StepSeconds(0.1f);
  const float tapped = ShownHeight();
  EXPECT_LT(tapped, widest * 0.999f) << "a tap of =";
  InjectInput::Wheel({0, 1});
  StepSeconds(0.1f);
  EXPECT_LT(ShownHeight(), tapped * 0.999f) << "the wheel turned up";
}

}  // namespace
}  // namespace game
