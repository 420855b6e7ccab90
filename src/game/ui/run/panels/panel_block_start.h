#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
}  // namespace engine

namespace game {

// Holds a resumed run until the player is ready, and then counts down to its start.
class PanelBlockStart final : public UIPanel {
  ENGINE_CLASS(PanelBlockStart)
  using UIPanel::Init;

  // `start` runs once the panel has closed. A negative count is the game's usual one.
  void Init(std::function<void()> start, int countdown = -1);

  Ref<Label> number, caption, promptText;
  Ref<SceneObject> prompt;
  Ref<Button> anywhere;

 private:
  void OnInit() override;
  Routine CountDown();

  std::function<void()> onStart;
  int beats = 0;
  bool isCounting = false;
};

}  // namespace game
