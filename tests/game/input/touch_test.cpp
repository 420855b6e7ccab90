// The phone interface: the touch controls drive commands, and their layout is kept through a real restart,
// in which the engine stops and starts again in this process.
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/hud/skill_slot_button.h"

namespace game {
namespace {

class TouchRestart : public MenuTest {
 protected:
  void Configure(ApplicationConfig& config) override { config.touch = true; }

  static TouchInputController& PlaceControls() {
    const auto* controls = Assets::Load<Template>("Prefabs/UI/Subs/TouchControls.prefab");
    SceneObject& made =
        Instantiate(Deref(controls), {.parent = &UIIndex::Instance()->canvas->GetTransform()});
    Step(2);
    return Deref(made.GetComponentInChildren<TouchInputController>());
  }

  static UIRect& Named(TouchInputController& controls, std::string_view name) {
    for (UIRect* rect : controls.GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == name) return *rect;
    }
    ADD_FAILURE() << name;
    return Deref(controls.stickBgL.Get());
  }
};

// A thumb that lands near the fixed stick takes it, and full strength comes at half the radius.
TEST_F(TouchRestart, AFixedStickIsTakenWithinThreeRadiiAndFullAtHalfOne) {
  UserDataManager::Options().SetBool(Options::Item::VirtualJoyDynamic, false);
  TouchInputController& controls = PlaceControls();
  // Only the controls lie on the screen, as in play.
  Transform& canvas = UIIndex::Instance()->canvas->GetTransform();
  for (Transform* child : std::vector(canvas.Children())) {
    if (!controls.GetTransform().IsChildOf(*child)) child->Object().SetActive(false);
  }
  Step();
  const Bounds stick = Deref(controls.stickBgL.Get()).WorldBounds();
  const float radius = stick.extents.x;
  struct Case {
    float radii;
    bool taken;
    float strength;
  };
  for (const Case& test : {Case{0.25f, true, 0.5f}, Case{0.4f, true, 0.8f}, Case{0.6f, true, 1},
                           Case{2.5f, true, 1}, Case{3.5f, false, 0}}) {
    SCOPED_TRACE(test.radii);
    // Straight down-right, where no other control lies.
    const Vec2 at = stick.center + Vec2(0.6f, -0.8f) * (test.radii * radius);
    InjectInput::Finger(1, TouchPhase::Began, at);
    Step();
    EXPECT_EQ(TouchInputController::PressedAxisL, test.taken);
    EXPECT_NEAR(Length(TouchInputController::AxisL()), test.strength, 0.02f);
    // A finger that holds the stick keeps it wherever it goes.
    InjectInput::Finger(1, TouchPhase::Moved, stick.center + Vec2(0.6f, -0.8f) * (10 * radius));
    Step();
    EXPECT_EQ(TouchInputController::PressedAxisL, test.taken);
    InjectInput::Finger(1, TouchPhase::Ended, at);
    Step(2);
    EXPECT_FALSE(TouchInputController::PressedAxisL);
    EXPECT_EQ(TouchInputController::AxisL(), Vec2());
  }
}

// Holding a button leaves its look as it is designed.
TEST_F(TouchRestart, AHeldButtonKeepsItsTint) {
  TouchInputController& controls = PlaceControls();
  InputController::Instance()->ChangeInputSet(InputSet::Game);
  UIRect& roll = Named(controls, "Roll");
  std::vector<std::pair<Graphic*, Color>> designed;
  for (Graphic* graphic : roll.GetComponentsInChildren<Graphic>())
    designed.emplace_back(graphic, graphic->ShownColor());
  ASSERT_FALSE(designed.empty());
  InjectInput::Finger(1, TouchPhase::Began, roll.WorldBounds().center);
  Step(20);
  EXPECT_TRUE(InputController::Instance()->GetCmdPressDownOrPressing(InputCmd::Roll));
  for (const auto& [graphic, tint] : designed)
    EXPECT_EQ(graphic->ShownColor(), tint) << graphic->Object().name;
  InjectInput::Finger(1, TouchPhase::Ended, roll.WorldBounds().center);
  Step(2);
}

// While the layout is edited, a skill slot's button shows its name, not its animation.
TEST_F(TouchRestart, EditingTheLayoutHidesTheObjectOfASlotsAnimator) {
  SceneObject& button = SceneObject::Create("Slot", &UIIndex::Instance()->canvas->GetTransform());
  SceneObject& shine = SceneObject::Create("Shine", &button.GetTransform());
  auto& touch = button.AddComponent<TouchButton>();
  button.AddComponent<SkillSlotButton>().animator = &shine.AddComponent<Animator>();
  touch.SetAsConfig();
  EXPECT_FALSE(shine.ActiveSelf());
  EXPECT_TRUE(button.ActiveSelf());
}

// The opacity option scales each image's designed alpha; a stored list of places moves only the buttons it
// has a pair of numbers for.
TEST_F(TouchRestart, OpacityScalesTheDesignedAlphaAndPlacesGoInPairs) {
  TouchInputController& controls = PlaceControls();
  Image* image = nullptr;
  for (const TouchButton* button : controls.touchButtons) {
    if (!image) image = button->GetComponentInChildren<Image>();
  }
  ASSERT_TRUE(image);
  const float designed = image->Alpha();
  ASSERT_GT(designed, 0);
  controls.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(image->Alpha(), designed * 0.5f);
  EXPECT_TRUE(controls.IsConfigDirty);
  controls.SetAlpha(1);
  EXPECT_FLOAT_EQ(image->Alpha(), designed);

  ASSERT_GE(controls.touchButtons.size(), 3u);
  std::vector<float> before = controls.GetPos();
  controls.SetPos({10, 20, 30, 40, 50});
  const std::vector<float> after = controls.GetPos();
  EXPECT_EQ(std::vector(after.begin(), after.begin() + 4), (std::vector<float>{10, 20, 30, 40}));
  EXPECT_EQ(std::vector(after.begin() + 4, after.end()), std::vector(before.begin() + 4, before.end()));
}

TEST_F(TouchRestart, OneTapDrivesOneActionAndTheLayoutIsKept) {
  TouchInputController& controls = PlaceControls();
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  Step(2);
  for (const auto& [name, cmd] : {std::pair("Roll", InputCmd::Roll), std::pair("Attack", InputCmd::Attack)}) {
    SCOPED_TRACE(name);
    UIRect* button = nullptr;
    for (UIRect* rect : controls.GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == name) button = rect;
    }
    ASSERT_TRUE(button);
    const Vec2 at = button->WorldBounds().center;
    int downs = 0;
    InjectInput::Finger(1, TouchPhase::Began, at);
    for (int i = 0; i < 8; ++i) Step(), downs += input.GetCmdDown(cmd);
    InjectInput::Finger(1, TouchPhase::Ended, at);
    for (int i = 0; i < 4; ++i) Step(), downs += input.GetCmdDown(cmd);
    EXPECT_EQ(downs, 1);
  }

  // A tap whose finger comes and goes between two frames is a press all the same.
  UIRect* roll = nullptr;
  for (UIRect* rect : controls.GetComponentsInChildren<UIRect>()) {
    if (rect->Name() == "Roll") roll = rect;
  }
  const Vec2 at = Deref(roll).WorldBounds().center;
  InjectInput::Finger(1, TouchPhase::Began, at);
  InjectInput::Finger(1, TouchPhase::Ended, at);
  int downs = 0;
  for (int i = 0; i < 6; ++i) Step(), downs += input.GetCmdDown(InputCmd::Roll);
  EXPECT_EQ(downs, 1);

  std::vector<float> moved = controls.GetPos();
  ASSERT_GE(moved.size(), 4u);
  moved[2] += 40, moved[3] -= 25;
  controls.SetPos(moved);
  controls.SaveOptions();

  RestartGame();
  EXPECT_EQ(PlaceControls().GetPos(), moved);
}

}  // namespace
}  // namespace game
