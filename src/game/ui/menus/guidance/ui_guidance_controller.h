#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}

namespace game {

// clang-format off
ENGINE_ENUM(UIGuidanceKey,
  None = 0, Test1 = 11, Test2 = 12, BasicControl = 100, Control_Move = 110, Control_Interact = 111,
  Control_Attack = 120, Control_Defend = 121, Control_HeavyAttack = 122, Control_Roll = 130, Control_Skill = 140,
  Control_UltraSkill = 150, Control_Support = 160, RunePanel = 200, ScrollSelect = 300,
  ScrollSelectUltraSkill = 400, ScrollSelectUltraSkill_Mobile = 401);
// clang-format on

// A short lesson that points at parts of the screen, one after another. The text of a step is
// "guidance/ui highlight/<key>/step<n>/text1".
struct UIGuidance {
  ENGINE_RECORD(UIGuidance)
  using Key = UIGuidanceKey;

  Key key = Key::None;
  std::vector<std::string> steps;  // the name of the object that each points at; empty for none
};

// Runs the lessons that point at the screen.
class UIGuidanceController final : public Component {
  ENGINE_CLASS(UIGuidanceController)

  // Starts the lesson unless the account has had it.
  static void StartOnce(UIGuidance::Key key);

  void StartGuidance(UIGuidance::Key key);
  // Ends the lesson after its last step.
  void ExecuteNextGuidanceStep();

  std::vector<UIGuidance> guidances;

 private:
  const UIGuidance* running = nullptr;
  size_t stepIndex = 0;
};

// Dims all but one part of the screen, and says what that is for.
class PanelGuidanceHighlight final : public UIPanel {
  ENGINE_CLASS(PanelGuidanceHighlight)

  void ShowStep(UIRect* part, const MLString& words, std::function<void()> next);

  Ref<UIRect> frame;  // around the part; the shade hangs on its edges
  Ref<UIRect> window;
  Ref<Label> text;
  Ref<Button> backdrop;

 protected:
  void OnInit() override;
  void OnLateFrame() override;

 private:
  Ref<UIRect> target;
  std::function<void()> onNext;
};

}  // namespace game
