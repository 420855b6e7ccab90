#pragma once

#include "game/prelude.h"

namespace engine {
class Image;
class ScrollView;
class UIRect;
}  // namespace engine

namespace game {

class UINavigationElement;

// Moves a vertical scroll view by the least amount that shows the navigator's selection.
class ScrollViewNavigator final : public Component {
  ENGINE_CLASS(ScrollViewNavigator)

  void OnItemSelect(UIRect& item);

  Ref<ScrollView> scrollRect;
  float boarder = 30;  // templates may set it; the navigator keeps its own spaces
  float topSpace = 30;
  float bottomSpace = 30;

 protected:
  void OnStart() override;

 private:
  void OnUISelectionChanged(UINavigationElement* element);
};

// Keeps the selected object of a scroll view in sight, and shows arrows while more lies beyond either end.
class ScrollViewKeyControl final : public Component {
  ENGINE_CLASS(ScrollViewKeyControl)

  void UpdateScroll(bool force, bool setToMid);
  // Scrolls by the least amount that shows the object with the margin, or to the middle of all that do.
  void OnItemSelect(SceneObject& selected, bool setToMid);
  void UpdateArrowImages();
  // Centres the selection.
  void ForceUpdateScroll() { UpdateScroll(true, true); }
  void ForceUpdateScrollLater(float delay);

  Ref<ScrollView> scrollRect;
  float boarder = 30;  // kept clear on both sides of the selection
  bool isHorizontal = false;
  Ref<Image> imageArrowUp, imageArrowDown;

 protected:
  void OnCreate() override;
  void OnLateFrame() override { UpdateScroll(false, false); }

 private:
  Routine UpdateAfter(float delay);
  void ShowArrows(float position, float overflow);

  Ref<SceneObject> lastSelect;
};

// A mark that a template may carry on a scroll view; it does nothing of its own.
class ScrollViewShowHint final : public Component {
  ENGINE_CLASS(ScrollViewShowHint)
};

}  // namespace game
