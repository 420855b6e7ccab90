#pragma once

#include "engine/core/event.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

ENGINE_ENUM(SlideDirection, LeftToRight, RightToLeft, BottomToTop, TopToBottom);

inline int SlideAxis(SlideDirection way) { return way >= SlideDirection::BottomToTop ? kAxisY : kAxisX; }
inline bool IsReversed(SlideDirection way) {
  return way == SlideDirection::RightToLeft || way == SlideDirection::TopToBottom;
}

// A value between two bounds, shown by the anchors of a fill and a handle within their parents. One that is
// not interactable is a progress bar.
class Slider : public Selectable, public DragListener {
  ENGINE_CLASS(Slider)

  float Value() const { return value; }
  void SetValue(float wanted);
  void SetValueWithoutNotify(float wanted);
  float NormalizedValue() const;

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void ArrangeChildren(int axis) override;

  Ref<UIRect> fill;
  Ref<UIRect> handle;
  SlideDirection direction = SlideDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

 private:
  float value = 0;
};

// A value from 0 to 1, shown by a handle that takes up `size` of its track.
class ScrollBar : public Selectable, public DragListener {
  ENGINE_CLASS(ScrollBar)

  float Value() const { return value; }
  void SetValue(float wanted);
  void SetValueWithoutNotify(float wanted);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void ArrangeChildren(int axis) override;

  Ref<UIRect> handle;
  SlideDirection direction = SlideDirection::BottomToTop;
  float size = 0.2f;
  Event<float> onValueChanged;

 private:
  float value = 0;
  float grip = 0;  // where the pointer holds the handle, as a share of the track
};

}  // namespace engine
