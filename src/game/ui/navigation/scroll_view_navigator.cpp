/*
 * Scrolls views so that the selected item stays visible, by turning its rectangle into the range
 * of normalized positions that show it. One component listens to the navigator's selection event
 * and works on the vertical axis; the other polls the UI event system's selection each late frame,
 * works on either axis and switches two arrows. Both rebuild the layout before measuring, and
 * leave the position alone when the content fits the viewport.
 */
#include "game/ui/navigation/scroll_view_navigator.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/show.h"

namespace game {
namespace {

constexpr float kArrowSlack = 3;

// The distance the content can travel; zero or less means that it fits. Content of 1000 in a
// viewport of 400 gives 600, so position 0 shows 0 to 400 and position 1 shows 600 to 1000.
float Overflow(const ScrollView& view, int axis) {
  return view.content->Size()[axis] - view.Viewport().Size()[axis];
}

// Where the item lies on the axis, measured from the content's lower (or left) end.
Bounds PlaceInContent(const ScrollView& view, UIRect& item) {
  Bounds place = item.BoundsIn(*view.content);
  place.center -= Vec2(view.content->LocalBounds().Min());
  return place;
}

}  // namespace

ENGINE_DESCRIBE(ScrollViewNavigator) {
  type.Base<Component>();
  ENGINE_FIELDS(scrollRect, boarder, topSpace, bottomSpace);
}

void ScrollViewNavigator::OnStart() {
  UINavigationSystem::Instance().Navigator.onSelectionChanged.Subscribe(
      this, [this](UINavigationElement* element) { OnUISelectionChanged(element); });
}

void ScrollViewNavigator::OnUISelectionChanged(UINavigationElement* element) {
  if (!element || !element->selectable || !scrollRect->IsActiveAndEnabled()) return;
  if (element->selectable->GetTransform().IsChildOf(scrollRect->content->GetTransform())) {
    OnItemSelect(element->selectable->GetRect());
  }
}

void ScrollViewNavigator::OnItemSelect(UIRect& item) {
  scrollRect->GetRect().RebuildLayout();
  const Bounds place = PlaceInContent(*scrollRect, item);
  const float bottom = place.Min().y - bottomSpace;
  const float top = place.Max().y + topSpace;
  LogInfo("OnItemSelect {} {}", bottom, top);
  // Content that fits its viewport has no position to choose.
  const float overflow = Overflow(*scrollRect, kAxisY);
  if (overflow <= 0) return;
  // Content 1000, viewport 400 and an item from 500 to 560 with spaces of 30 give a range of
  // 190/600 to 470/600. Position 0.5 lies inside and stays, while 0.9 drops to 0.78. Clamping
  // keeps items near an end from asking for a position beyond it.
  const float lowest = Clamp01((top - scrollRect->Viewport().Size().y) / overflow);
  const float highest = Clamp01(bottom / overflow);
  float position = scrollRect->NormalizedPosition(kAxisY);
  if (position < lowest) {
    position = lowest;
  } else if (position > highest) {
    position = highest;
  }
  scrollRect->SetNormalizedPosition(kAxisY, position);
}

ENGINE_DESCRIBE(ScrollViewShowHint) { type.Base<Component>(); }

ENGINE_DESCRIBE(ScrollViewKeyControl) {
  type.Base<Component>();
  ENGINE_FIELDS(scrollRect, boarder, isHorizontal, imageArrowUp, imageArrowDown);
}

void ScrollViewKeyControl::OnCreate() {
  if (!scrollRect) scrollRect = GetComponent<ScrollView>();
}

void ScrollViewKeyControl::UpdateScroll(bool force, bool setToMid) {
  SceneObject* selected = UIEvents::Selected();
  // Without force a selection is handled once, so later frames do not undo scrolling done by other
  // means. A selection outside the view is remembered too, but only the arrows are refreshed for
  // it.
  if (selected && (selected != lastSelect || force)) {
    lastSelect = selected;
    // Scrolling to it sets the arrows.
    if (selected->GetTransform().IsChildOf(scrollRect->GetTransform()))
      return OnItemSelect(*selected, setToMid);
  }
  UpdateArrowImages();
}

void ScrollViewKeyControl::OnItemSelect(SceneObject& selected, bool setToMid) {
  const int axis = isHorizontal ? kAxisX : kAxisY;
  scrollRect->GetRect().RebuildLayout();
  const float overflow = Overflow(*scrollRect, axis);
  if (overflow <= 0) {
    Show(imageArrowUp, false);
    Show(imageArrowDown, false);
    return;
  }
  const Bounds place = PlaceInContent(*scrollRect, UIRect::Of(selected));
  const float farPosition =
      Clamp01((place.Max()[axis] + boarder - scrollRect->Viewport().Size()[axis]) / overflow);
  const float nearPosition = Clamp01((place.Min()[axis] - boarder) / overflow);
  const float current = scrollRect->NormalizedPosition(axis);
  const float position = setToMid                ? (farPosition + nearPosition) / 2
                         : current < farPosition ? farPosition
                                                 : std::min(nearPosition, current);
  scrollRect->SetNormalizedPosition(axis, position);
  ShowArrows(position, overflow);
}

void ScrollViewKeyControl::ShowArrows(float position, float overflow) {
  // The margin is a share of the travel: 33 / 600 = 0.055 with a boarder of 30, so the up arrow
  // hides from 0.945 on. A view resting within that distance of an end counts as being there.
  // Overflow must be positive.
  const float margin = (boarder + kArrowSlack) / overflow;
  Show(imageArrowUp, position < 1 - margin);
  Show(imageArrowDown, position > margin);
}

void ScrollViewKeyControl::ForceUpdateScrollLater(float delay) { StartRoutine(UpdateAfter(delay)); }

Routine ScrollViewKeyControl::UpdateAfter(float delay) {
  co_await RealSeconds(delay);
  ForceUpdateScroll();
}

void ScrollViewKeyControl::UpdateArrowImages() {
  if (!imageArrowUp || !imageArrowDown) return;
  const int axis = isHorizontal ? kAxisX : kAxisY;
  const float overflow = Overflow(*scrollRect, axis);
  if (overflow <= 0) {
    Show(imageArrowUp, false);
    Show(imageArrowDown, false);
    return;
  }
  ShowArrows(scrollRect->NormalizedPosition(axis), overflow);
}

}  // namespace game
