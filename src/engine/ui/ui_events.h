#pragma once

#include "engine/scene/scene_object.h"

namespace engine {

// Fingers have ids from 0.
inline constexpr int kMousePointer = -1;

struct PointerEvent {
  int pointerId = kMousePointer;
  Vec2 position{0};  // screen pixels
  Vec2 delta{0};     // since the last frame
  Vec2 pressPosition{0};
  Vec2 scrollDelta{0};
};

// A component hears the pointer by deriving from these. Hovering reaches the object under the pointer and all
// its parents; presses, clicks, drags and scrolls reach the nearest of them that listens.
class HoverListener {
 public:
  virtual ~HoverListener() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  // The pointer moved and stayed over the object.
  virtual void OnPointerMove(const PointerEvent&) {}
};

class PressListener {
 public:
  virtual ~PressListener() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
};

class ClickListener {
 public:
  virtual ~ClickListener() = default;
  virtual void OnPointerClick(const PointerEvent&) = 0;
};

class DragListener {
 public:
  virtual ~DragListener() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) = 0;
  virtual void OnEndDrag(const PointerEvent&) {}
};

class ScrollListener {
 public:
  virtual ~ScrollListener() = default;
  virtual void OnScroll(const PointerEvent&) = 0;
};

class SelectionListener {
 public:
  virtual ~SelectionListener() = default;
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

// The one selected object, and the delivery of mouse and touch input to the UI. Nothing here reads keys: the
// game moves the selection.
class UIEvents {
 public:
  static SceneObject* Selected();
  // Tells the old object, then the new one, before it returns. Ignored while the selection is changing.
  static void Select(SceneObject* object);
  static bool IsChangingSelection();

  static bool IsPointerOverUI(int pointerId = kMousePointer);
  // The objects whose graphics lie under a screen point, topmost first.
  static std::vector<SceneObject*> HitTest(Vec2 point);

  // Makes the UI see the mouse at this point instead, until its button is next pressed; none gives the real
  // mouse back.
  static void OverridePointerPosition(std::optional<Vec2> point);

  // Reads the devices and delivers this frame's events; the engine calls it.
  static void Update();
};

ENGINE_ENUM(PointerEventType, Enter, Exit, Down, Up, Click);

// Hands its object's pointer events to callbacks.
class PointerRelay final : public Component,
                           public HoverListener,
                           public PressListener,
                           public ClickListener {
  ENGINE_CLASS(PointerRelay)

  using Callback = std::function<void(const PointerEvent&)>;

  void Add(PointerEventType type, Callback callback) { entries.emplace_back(type, std::move(callback)); }
  void Clear() { entries.clear(); }

  void OnPointerEnter(const PointerEvent& event) override { Raise(PointerEventType::Enter, event); }
  void OnPointerExit(const PointerEvent& event) override { Raise(PointerEventType::Exit, event); }
  void OnPointerDown(const PointerEvent& event) override { Raise(PointerEventType::Down, event); }
  void OnPointerUp(const PointerEvent& event) override { Raise(PointerEventType::Up, event); }
  void OnPointerClick(const PointerEvent& event) override { Raise(PointerEventType::Click, event); }

 private:
  void Raise(PointerEventType type, const PointerEvent& event);

  std::vector<std::pair<PointerEventType, Callback>> entries;
};

}  // namespace engine
