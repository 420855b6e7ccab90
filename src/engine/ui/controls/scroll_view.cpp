/*
 * Shifts a content rectangle inside a viewport in answer to drags, the wheel, scroll bars and
 * leftover speed. All of these end in Move, which alone sets the content's position and holds it
 * within its limits. OnLateFrame carries on the glide after a drag. OnLaidOut applies the limits
 * again and writes size and position back to the bars without notifying, so that bar and view do
 * not drive each other.
 */
#include "engine/ui/controls/scroll_view.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/slider.h"

namespace engine {
namespace {

constexpr float kSpeedLeftAfterASecond = 0.03f;
constexpr float kRestingSpeed = 2;
constexpr float kDragSmoothing = 0.4f;
constexpr float kSmallestHandle = 0.08f;

}  // namespace

ENGINE_DESCRIBE(ScrollView) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(content, viewport, horizontalBar, verticalBar, horizontal, vertical, scrollSensitivity);
}

void ScrollView::OnCreate() {
  for (const int axis : {kAxisX, kAxisY}) {
    if (ScrollBar* bar = axis == kAxisX ? horizontalBar : verticalBar) {
      bar->onValueChanged.Subscribe(this, [this, axis](float value) { SetNormalizedPosition(axis, value); });
    }
  }
}

void ScrollView::OnDisable() {
  UIComponent::OnDisable();
  isDragging = false;
  velocity = Vec2(0);
}

UIRect& ScrollView::Viewport() const { return viewport ? *viewport : GetRect(); }

float ScrollView::Overflow(int axis) const {
  return content ? std::max(content->Size()[axis] - Viewport().Size()[axis], 0.f) : 0;
}

float ScrollView::NormalizedPosition(int axis) const {
  // Without overflow there is nothing to divide by, so the resting corner is reported: 0 for left,
  // 1 for top.
  if (Overflow(axis) <= 0) return axis == kAxisX ? 0 : 1;
  // A view from -100 to 100 over content from -250 to 150 has an overflow of 200 and gives (-100 +
  // 250) / 200 = 0.75.
  return (Viewport().LocalBounds().Min() - content->BoundsIn(Viewport()).Min())[axis] / Overflow(axis);
}

void ScrollView::SetNormalizedPosition(int axis, float position) {
  Vec2 distance(0);
  // Content moves against the position: going from 0.75 to 0.25 with an overflow of 200 shifts it
  // by +100.
  distance[axis] = (NormalizedPosition(axis) - position) * Overflow(axis);
  velocity[axis] = 0;
  Move(distance);
}

// Content that fits rests against the top left corner.
void ScrollView::Move(Vec2 distance) {
  if (!content || !IsFinite(distance)) return;
  const Bounds view = Viewport().LocalBounds();
  const Bounds inner = content->BoundsIn(Viewport());
  // The shift that would bring the content to its top left rest. From there it may go left or up
  // by the overflow. Without overflow both limits meet, so even a distance of zero pulls the
  // content to the corner.
  const Vec2 toStart(view.Min().x - inner.Min().x, view.Max().y - inner.Max().y);
  const Vec2 allowed(horizontal ? Clamp(distance.x, toStart.x - Overflow(kAxisX), toStart.x) : 0,
                     vertical ? Clamp(distance.y, toStart.y, toStart.y + Overflow(kAxisY)) : 0);
  if (Length(allowed) > 0.001f) content->SetAnchoredPosition(content->AnchoredPosition() + allowed);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  isDragging = true;
  velocity = Vec2(0);
}

void ScrollView::OnDrag(const PointerEvent& event) {
  const Vec2 distance =
      Viewport().ScreenToLocal(event.position) - Viewport().ScreenToLocal(event.position - event.delta);
  Move(distance);
  // With the decay in OnLateFrame this forms a running average. At a steady 100 units a second and
  // one drag event a frame, each adds 40 to the 60 left over.
  if (Clock::UnscaledDeltaTime() > 0) velocity += distance / Clock::UnscaledDeltaTime() * kDragSmoothing;
}

void ScrollView::OnEndDrag(const PointerEvent&) { isDragging = false; }

void ScrollView::OnScroll(const PointerEvent& event) {
  velocity = Vec2(0);
  const Vec2 wheel = event.scrollDelta;
  // Move drops the axis that is switched off. A view that only goes sideways takes either
  // direction of the wheel.
  Move((vertical ? -wheel : Vec2(wheel.y - wheel.x, 0)) * scrollSensitivity);
}

void ScrollView::OnLateFrame() {
  if (isDragging) {
    // Also runs when the pointer is held still, so a pause before letting go leaves little or no
    // glide.
    velocity *= 1 - kDragSmoothing;
  } else if (Length(velocity) > kRestingSpeed) {
    Move(velocity * Clock::UnscaledDeltaTime());
    // The power makes the slowing independent of the frame rate: two steps of half a second leave
    // the same 0.03 as one of a full second.
    velocity *= std::pow(kSpeedLeftAfterASecond, Clock::UnscaledDeltaTime());
  } else {
    velocity = Vec2(0);
  }
}

void ScrollView::OnLaidOut() {
  Move(Vec2(0));
  ShowOn(horizontalBar, kAxisX);
  ShowOn(verticalBar, kAxisY);
}

void ScrollView::ShowOn(ScrollBar* bar, int axis) const {
  if (!bar) return;
  bar->Object().SetActive(Overflow(axis) > 0);
  if (Overflow(axis) <= 0) return;
  bar->size = std::max(Viewport().Size()[axis] / content->Size()[axis], kSmallestHandle);
  bar->SetValueWithoutNotify(NormalizedPosition(axis));
}

}  // namespace engine
