#pragma once

#include "engine/ui/controls/button.h"
#include "game/ui/navigation/ui_navigation_layer.h"

namespace game {

// A control that only reports gaining and losing the selection.
class UIEventCatcher final : public Selectable {
  ENGINE_CLASS(UIEventCatcher)

  void OnSelect() override;
  void OnDeselect() override;

  std::function<void(UIEventCatcher*)> onSelect, onDeselect;
};

// A button that the mouse selects by moving over it.
class HoverButton final : public Button, public ISelectable {
  ENGINE_CLASS(HoverButton)

  HoverButton() { selectOnHover = true; }
  AudioUseType SelectedSound() const override { return selectedSound; }

  AudioUseType selectedSound = AudioUseType::UISelect;
};

// Keeps clicks from reaching the objects above its own.
class PointerClickBlocker final : public Component, public ClickListener {
  ENGINE_CLASS(PointerClickBlocker)

  void OnPointerClick(const PointerEvent&) override {}
};

// Hands scrolls and drags on its object to callbacks.
class ScrollReceiver final : public Component, public ScrollListener, public DragListener {
  ENGINE_CLASS(ScrollReceiver)

  void OnScroll(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

  std::function<void(Vec2 delta)> onScroll;
  std::function<void(Vec2 position)> onBeginDrag;
  std::function<void(Vec2 delta)> onDrag;
};

// Reports presses, and shows the looks On and Off of its object's UIStatuses when told to.
class SimpleToggle final : public Component, public PressListener {
  ENGINE_CLASS(SimpleToggle)

  void SetStatus(bool isOn);
  void OnPointerDown(const PointerEvent& event) override;

  std::function<void(SimpleToggle*)> onClick;
};

namespace UIFunctions {
inline void AddEvent(PointerRelay& relay, PointerEventType type, PointerRelay::Callback callback) {
  relay.Add(type, std::move(callback));
}
}  // namespace UIFunctions

}  // namespace game
