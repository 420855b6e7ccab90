#pragma once

#include "game/foundation/types/ui_guidance_key.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}

namespace game {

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
