#pragma once

#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "engine/scene/scenes.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game_controller.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/ui_controller.h"
#include "support/engine_test.h"

namespace game {

// The hint bar of the layer in front, or none.
inline const UIActionHints* FrontHintBar() {
  return UINavigator::GetLayerPanelUIActionHints(UINavigationSystem::Instance().Navigator.CurrentLayer());
}

// The buttons of the hints that a bar shows, in their order.
inline std::vector<InputHintButton*> ShownHintButtons(const UIActionHints* bar) {
  std::vector<InputHintButton*> shown;
  for (const UIActionHints::HintInfo& hint : bar ? bar->Hints() : std::vector<UIActionHints::HintInfo>{})
    if (hint.button && hint.button->Object().IsActive()) shown.push_back(hint.button.Get());
  return shown;
}

// What the hint bar of the layer in front says, hint by hint; nothing while the bar is hidden.
inline std::vector<std::string> ShownHints() {
  const UIActionHints* bar = FrontHintBar();
  std::vector<std::string> shown;
  if (!bar || !bar->Visible()) return shown;
  for (const InputHintButton* button : ShownHintButtons(bar)) shown.push_back(button->descText->Text());
  return shown;
}

// Starts the game as a new player would, up to the title menu, and works it through the real devices.
class MenuTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ReachTheTitle();
  }

  // Loads the menu and skips the choice of controls that a new player is asked for, up to the title.
  static void ReachTheTitle() {
    Scenes::Load("menu");
    ASSERT_TRUE(StepUntil([] { return Top() != PanelType::None; }, 20));
    Settle();
    if (Top() == PanelType::FirstControlSettings) Press(InputCmd::Action2);
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }));
    Settle();
  }

  // Stops the engine and starts it again on the same data folder, up to the title, as a second start of the
  // game would.
  void RestartGame() {
    ApplicationConfig config = Application::Config();
    Application::Stop();
    Application::Start(std::move(config));
    Scenes::Load("menu");
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 20));
    Settle();
  }

  static void Tap(KeyCode key) {
    InjectInput::Key(key, true);
    StepSeconds(0.05f);
    InjectInput::Key(key, false);
    Settle();
  }

  // New run, skip the tutorial, the first two heroes, the offered difficulty.
  static void StartARun() {
    for (const KeyCode key : {KeyCode::Return, KeyCode::R, KeyCode::Return, KeyCode::RightArrow,
                              KeyCode::Return, KeyCode::Return, KeyCode::Return}) {
      Tap(key);
    }
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    // The game's keys come back as the last menu closes; what is held in that frame does not count.
    Step(1);
  }

  static UIController& UI() { return *UIController::Instance(); }
  static PanelType Top() {
    const UIPanel* panel = UIController::Instance() ? UI().CurrentPanel() : nullptr;
    while (panel && panel->ParentPanel) panel = panel->ParentPanel;
    return panel ? panel->panelType : PanelType::None;
  }
  static std::string Focus() { return UIEvents::Selected() ? UIEvents::Selected()->name : ""; }

  // Lets every transition end.
  static void Settle() { StepSeconds(0.6f); }

  // Asks the tutorial's kind of question with buttons of its own; each answer writes its word into the log.
  static PanelConfirmCmdOnly* AskWhichWay(std::string& log) {
    PanelConfirmCmdOnly* dialog = UI().ShowConfirmDialogMultipleButtons("which way?");
    dialog->AddButton("Skip", InputCmd::Action2, [&log, dialog] {
      log += "skip ";
      dialog->Close(false);
    });
    dialog->AddButton("Show me", InputCmd::Confirm, [&log, dialog] {
      log += "show ";
      dialog->Close(true);
    });
    Settle();
    return dialog;
  }

  static void Hold(InputCmd cmd, float seconds, CmdAxisDirection direction = CmdAxisDirection::None) {
    const KeyCode key = InputController::Instance()->GetKeyboardCmdBinding({{InputSet::UI, cmd, direction}});
    InjectInput::Key(key, true);
    StepSeconds(seconds);
    InjectInput::Key(key, false);
    Settle();
  }
  static void Press(InputCmd cmd) { Hold(cmd, 0.05f); }
  static void Move(CmdAxisDirection direction) { Hold(InputCmd::SystemAxis, 0.05f, direction); }

  // The last of the shown objects with that name, which is the one drawn on top.
  static UIRect& Shown(std::string_view name) {
    UIRect* found = nullptr;
    for (UIRect* rect : UIIndex::Instance()->GetComponentsInChildren<UIRect>()) {
      if (rect->Name() == name) found = rect;
    }
    return Deref(found);
  }
  static void Click(UIRect& target) {
    InjectInput::MouseMove(target.WorldBounds().center);
    Step(2);
    InjectInput::Key(KeyCode::Mouse0, true);
    Step(3);
    InjectInput::Key(KeyCode::Mouse0, false);
    Settle();
  }
  static void Click(std::string_view name) { Click(Shown(name)); }
};

// One device in hand: the keyboard, or (with the parameter true) a pad that is plugged in and touched first.
class OneDeviceMenuTest : public MenuTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    if (!UsesPad()) return;
    Gamepads::Plug(pad);
    Step(2);
    PressOnPad(InputCmd::SystemAxis, CmdAxisDirection::Up);
    ASSERT_TRUE(InputController::Instance()->IsUsingGamepadDevice());
  }

  bool UsesPad() const { return GetParam(); }

  void PressOnPad(InputCmd cmd, CmdAxisDirection direction = CmdAxisDirection::None) {
    const auto bound = InputController::Instance()->GetGamepadCmdBinding({{InputSet::UI, cmd, direction}});
    ASSERT_TRUE(bound.IsBound()) << static_cast<int>(cmd);
    // A stick reports two axes, which the pad turns into its four directions.
    const auto [control, value] = StickAxisOf(bound.control).value_or(std::pair(bound.control, 1.f));
    pad->values[control] = value;
    StepSeconds(0.05f);
    pad->values[control] = 0;
    Settle();
  }
  static std::optional<std::pair<GamepadControl, float>> StickAxisOf(GamepadControl control) {
    using enum GamepadControl;
    switch (control) {
      case LeftStickUp: return std::pair(LeftStickY, 1.f);
      case LeftStickDown: return std::pair(LeftStickY, -1.f);
      case LeftStickLeft: return std::pair(LeftStickX, -1.f);
      case LeftStickRight: return std::pair(LeftStickX, 1.f);
      default: return std::nullopt;
    }
  }
  // The command by the device in hand.
  void Do(InputCmd cmd, CmdAxisDirection direction = CmdAxisDirection::None) {
    if (!UsesPad()) return direction == CmdAxisDirection::None ? Press(cmd) : Move(direction);
    PressOnPad(cmd, direction);
  }

  std::shared_ptr<SimulatedGamepad> pad = std::make_shared<SimulatedGamepad>();
};

}  // namespace game
