#pragma once

#include "game/ui/panels/ui_panel.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

namespace game {

// The published odds of a rune draw: every rune a draw can give, with its icon and name in one column and its
// chance in the other.
class PanelGachaRate final : public UIPanel {
  ENGINE_CLASS(PanelGachaRate)

  static void Show();

  void OnOpen() override;
  // Builds the columns once for the panel's life, in the language of that first time, and shows them.
  void Present();

  Ref<ScrollView> scrollRect;
  Ref<Label> textLeft, textRight;
  float minScrollSpeed = 0.1f;
  float maxScrollSpeed = 1;
  float scrollSpeedRatio = 1000;

  // The built columns, one line for each rune found.
  std::string str, strRight;

 protected:
  void OnInit() override;

 private:
  void BuildColumns();
};

}  // namespace game
