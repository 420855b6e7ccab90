#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
class UIRect;
}  // namespace engine

namespace game {

// Names the boss between two black bars, with the HUD and the touch controls out of the picture, and closes
// by itself.
class PanelBossIntro final : public UIPanel {
  ENGINE_CLASS(PanelBossIntro)

  void OnOpen() override;
  void OnClose() override;

  std::function<void(PanelBossIntro*)> OnAnimationCompleteCallback;
  int monsterId = 0;
  MLString epithet;
  float duration = 2.6f;  // real seconds
  Ref<Label> nameText, epithetText;
  Ref<CanvasGroup> banner;
  std::vector<Ref<UIRect>> bars;

 private:
  void OnInit() override;
  Routine Play();
};

}  // namespace game
