// The phone interface: the touch controls drive commands, and their layout is kept through a real restart,
// in which the engine stops and starts again in this process.
#include "engine/assets/assets.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/input/input_controller.h"
#include "game/input/touch/touch_input_controller.h"
#include "game/ui/menu_test.h"
#include "game/ui/ui_index.h"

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
};

TEST_F(TouchRestart, OneTapDrivesOneActionAndTheLayoutIsKept) {
  TouchInputController& controls = PlaceControls();
  InputController& input = *InputController::Instance();
  input.ChangeInputSet(InputSet::Game);
  Step(2);
  // Every action of play has its button, switching heroes too.
  for (const auto& [name, cmd] : {std::pair("Roll", InputCmd::Roll), std::pair("Switch", InputCmd::Shift)}) {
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
