/*
 * Maps pointer positions to values and values to anchors, for sliders and scroll bars. A press or
 * drag goes through ShareAt to a share of the track and on to SetValue; ArrangeChildren turns the
 * stored value back into anchors through Span. Both helpers count from the start that the
 * direction gives, so the rest of the code need not care about reversed tracks.
 */
#include "engine/ui/controls/slider.h"

#include "engine/reflect/type.h"

namespace engine {
namespace {

// How far along the track of `part`, its parent, a screen point lies: 0 at the start, 1 at the end.
float ShareAt(UIRect& part, Vec2 point, SlideDirection direction) {
  // Measured in the parent, because the part itself moves with the value.
  UIRect& track = part.ParentRect() ? *part.ParentRect() : part;
  const int axis = SlideAxis(direction);
  const Bounds area = track.LocalBounds();
  const float share = InverseLerp(area.Min()[axis], area.Max()[axis], track.ScreenToLocal(point)[axis]);
  return IsReversed(direction) ? 1 - share : share;
}

// Anchors a part between two shares of its track.
void Span(UIRect* part, float from, float to, SlideDirection direction) {
  if (!part) return;
  const int axis = SlideAxis(direction);
  Vec2 min = part->AnchorMin();
  Vec2 max = part->AnchorMax();
  // Reversing mirrors the ends and swaps them, which keeps min below max: 0 to 0.3 becomes 0.7 to
  // 1.
  min[axis] = IsReversed(direction) ? 1 - to : from;
  max[axis] = IsReversed(direction) ? 1 - from : to;
  part->SetAnchors(min, max);
}

}  // namespace

ENGINE_DESCRIBE(Slider) {
  type.Base<Selectable>();
  ENGINE_FIELDS(fill, handle, direction, minValue, maxValue, wholeNumbers, value);
}

void Slider::SetValueWithoutNotify(float wanted) {
  // NaN leaves the old value. The clamp follows the rounding, so the result stays within bounds
  // that are not whole numbers.
  if (!std::isnan(wanted)) value = Clamp(wholeNumbers ? Round(wanted) : wanted, minValue, maxValue);
}

void Slider::SetValue(float wanted) {
  const float before = value;
  SetValueWithoutNotify(wanted);
  // Compared after the clamp, so dragging on past an end raises nothing.
  if (value != before) onValueChanged(value);
}

float Slider::NormalizedValue() const { return InverseLerp(minValue, maxValue, value); }

void Slider::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  UIRect* part = handle ? handle : fill;
  if (part && IsInteractable()) SetValue(Lerp(minValue, maxValue, ShareAt(*part, event.position, direction)));
}

void Slider::ArrangeChildren(int) {
  Span(fill, 0, NormalizedValue(), direction);
  // Both anchors meet in one point, so the handle's length does not depend on the value.
  Span(handle, NormalizedValue(), NormalizedValue(), direction);
}

ENGINE_DESCRIBE(ScrollBar) {
  type.Base<Selectable>();
  ENGINE_FIELDS(handle, direction, size, value);
}

void ScrollBar::SetValueWithoutNotify(float wanted) {
  if (!std::isnan(wanted)) value = Clamp01(wanted);
}

void ScrollBar::SetValue(float wanted) {
  const float before = value;
  SetValueWithoutNotify(wanted);
  if (value != before) onValueChanged(value);
}

void ScrollBar::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (!handle) return;
  // The handle starts at value * (1 - size). At value 0.5 and size 0.2 it covers 0.4 to 0.6, so a
  // press at 0.45 grips it 0.05 in.
  grip = ShareAt(*handle, event.position, direction) - value * (1 - size);
  // A press beside the handle takes it by its middle, and the drag below then brings it under the
  // pointer.
  if (grip < 0 || grip > size) grip = size / 2;
  OnDrag(event);
}

void ScrollBar::OnDrag(const PointerEvent& event) {
  // A handle that fills the track has no room to move, and the division below would be by zero.
  if (!handle || size >= 1 || !IsInteractable()) return;
  // With size 0.2 and grip 0.05, a pointer at 0.65 gives 0.6 / 0.8 = 0.75.
  SetValue((ShareAt(*handle, event.position, direction) - grip) / (1 - size));
}

void ScrollBar::ArrangeChildren(int) {
  Span(handle, value * (1 - size), value * (1 - size) + size, direction);
}

}  // namespace engine
