#pragma once

#include "engine/ui/layout/layout.h"
#include "game/prelude.h"

namespace game {

// Narrows the gaps of its object's row until the items fit.
class FlexibleLayout final : public Component {
  ENGINE_CLASS(FlexibleLayout)

  void UpdateSpacing(int itemCount);

  int defaultSpacing = 0;
  int elementSize = 0;
  int groupMaxSize = 0;
  bool isX = false;  // the object has a row; a column's spacing is left alone

 protected:
  void OnCreate() override;

 private:
  Ref<RowLayout> horizontalLayoutGroup;
  Ref<ColumnLayout> verticalLayoutGroup;
};

// Asks for the size of one child plus margins, and stretches the child inside them.
class ContentWrapper final : public UIComponent {
  ENGINE_CLASS(ContentWrapper)

  LayoutSizes Measure(int axis) override;
  void ArrangeChildren(int axis) override;

  float left = 0, right = 0, top = 0, down = 0;
  float requireMinWidth = -1;
  float requireMinHeight = -1;
  Ref<UIRect> child;  // none: the first

 private:
  UIRect* Child() const;
};

// Spreads its children from margin to margin, or centres them when the gaps would get too small.
class HorizontalContainer final : public UIComponent {
  ENGINE_CLASS(HorizontalContainer)

  void ArrangeChildren(int axis) override;

  float left = 0, right = 0;
  float minSpace = 0;
};

// A layout group that leaves its children alone.
class PlaceHolderLayoutGroup final : public LayoutGroup {
  ENGINE_CLASS(PlaceHolderLayoutGroup)
};

// Stretches a background between two rows of a list.
class VerticalLayoutBgUpdater final : public UIComponent {
  ENGINE_CLASS(VerticalLayoutBgUpdater)

  Ref<UIRect> parent;  // none: the object's parent
  Ref<UIRect> topAnchor;
  bool topAnchorToTop = false;
  float topOffset = 0;
  Ref<UIRect> bottomAnchor;
  bool bottomAnchorToBottom = false;
  float bottomOffset = 0;

 protected:
  void OnStart() override;
  // After every other update of the frame, so that the anchors have moved for it.
  void OnLateFrame() override { FollowAnchors(); }

 private:
  void FollowAnchors();
};

}  // namespace game
