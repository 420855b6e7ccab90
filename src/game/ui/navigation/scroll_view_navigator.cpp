#include "game/ui/navigation/scroll_view_navigator.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/show.h"

namespace game {
namespace {

constexpr float kArrowSlack = 3;

float Overflow(const ScrollView& view, int axis) {
  return view.content->Size()[axis] - view.Viewport().Size()[axis];
}

// Scrolls by the least amount that shows the item with its margins, or else to the middle of all that do.
void BringIntoView(ScrollView& view, UIRect& item, int axis, float lowMargin, float highMargin, bool centre) {
  const float overflow = Overflow(view, axis);
  if (overflow <= 0) return;
  const Bounds place = item.BoundsIn(*view.content);
  const float start = view.content->LocalBounds().Min()[axis];
  const float lowest =
      Clamp01((place.Max()[axis] - start + highMargin - view.Viewport().Size()[axis]) / overflow);
  const float highest = Clamp01((place.Min()[axis] - start - lowMargin) / overflow);
  view.SetNormalizedPosition(
      axis, centre ? (lowest + highest) / 2 : Clamp(view.NormalizedPosition(axis), lowest, highest));
}

}  // namespace

ENGINE_DESCRIBE(ScrollViewNavigator) {
  type.Base<Component>();
  ENGINE_FIELDS(scrollRect, topSpace, bottomSpace);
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
  const Bounds place = item.BoundsIn(*scrollRect->content);
  const float start = scrollRect->content->LocalBounds().Min()[kAxisY];
  LogInfo("OnItemSelect {} {}", place.Min()[kAxisY] - start - bottomSpace,
          place.Max()[kAxisY] - start + topSpace);
  BringIntoView(*scrollRect, item, kAxisY, bottomSpace, topSpace, /*centre=*/false);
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
  const bool isNew = selected && std::exchange(lastSelect, selected) != selected;
  if (selected && (isNew || force) && selected->GetTransform().IsChildOf(scrollRect->GetTransform())) {
    scrollRect->GetRect().RebuildLayout();
    BringIntoView(*scrollRect, UIRect::Of(*selected), isHorizontal ? kAxisX : kAxisY, boarder, boarder,
                  setToMid);
  }
  UpdateArrowImages();
}

void ScrollViewKeyControl::ForceUpdateScrollLater(float delay) { StartRoutine(UpdateAfter(delay)); }

Routine ScrollViewKeyControl::UpdateAfter(float delay) {
  co_await RealSeconds(delay);
  ForceUpdateScroll();
}

void ScrollViewKeyControl::UpdateArrowImages() {
  if (!imageArrowUp || !imageArrowDown) return;
  const int axis = isHorizontal ? kAxisX : kAxisY;
  const float overflow = std::max(Overflow(*scrollRect, axis), 0.f);
  const float hiddenBelow = scrollRect->NormalizedPosition(axis) * overflow;
  Show(imageArrowUp, overflow - hiddenBelow > boarder + kArrowSlack);
  Show(imageArrowDown, hiddenBelow > boarder + kArrowSlack);
}

}  // namespace game
