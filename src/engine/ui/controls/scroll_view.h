#pragma once

#include "engine/core/event.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class ScrollBar;

// Moves a large content, the child of a viewport, by drag, wheel or bar. It glides on after a drag and stops
// at the content's ends.
class ScrollView final : public UIComponent, public DragListener, public ScrollListener {
  ENGINE_CLASS(ScrollView)

  // The viewport, or the view's own rectangle without one.
  UIRect& Viewport() const;
  // 0 shows the left or bottom end of the content, 1 the right or top end.
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float position);

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;
  void OnLaidOut() override;

  Ref<UIRect> content;
  Ref<UIRect> viewport;
  Ref<ScrollBar> horizontalBar;  // bars hide while the content fits
  Ref<ScrollBar> verticalBar;
  bool horizontal = false;
  bool vertical = true;
  float scrollSensitivity = 80;  // units for each notch of the wheel
  Vec2 velocity{0};              // of the content, in units a second

 protected:
  void OnCreate() override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  float Overflow(int axis) const;
  void Move(Vec2 distance);
  void ShowOn(ScrollBar* bar, int axis) const;

  bool isDragging = false;
};

}  // namespace engine
