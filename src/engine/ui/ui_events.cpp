/*
 * Turns each frame's pointer samples into hover, press, click, drag and scroll calls on scene
 * objects, and holds the selection. Every pointer id has a Pointer that lives in a map between
 * frames; it finds the topmost object under it, then hovers, presses, drags, releases and scrolls,
 * in that order. Objects are remembered as Refs, which can expire when an object goes away between
 * events.
 */
#include "engine/ui/ui_events.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/pointer_samples.h"

namespace engine {
namespace {

constexpr float kDragThreshold = 10;  // pixels

SceneObject* ParentOf(const SceneObject& object) {
  const Transform* parent = object.GetTransform().Parent();
  return parent ? &parent->Object() : nullptr;
}

template <class Listener>
Listener* AsListener(Component& component) {
  return component.IsActiveAndEnabled() ? dynamic_cast<Listener*>(&component) : nullptr;
}

// The nearest of an object and its parents that has such a listener.
template <class Listener>
SceneObject* FindListening(SceneObject* object) {
  // The walk begins at the object itself. One whose listeners are all disabled is passed over, and
  // the event goes to a parent.
  for (; object; object = ParentOf(*object)) {
    for (const auto& component : object->Components()) {
      if (AsListener<Listener>(*component)) return object;
    }
  }
  return nullptr;
}

template <class Listener, class... Args>
void Send(SceneObject* object, void (Listener::*handler)(const Args&...), const Args&... args) {
  if (!object) return;
  object->ForEachComponent([&](Component& component) {
    if (Listener* listener = AsListener<Listener>(component)) {
      Guarded("UI event", [&] { (listener->*handler)(args...); });
    }
  });
}

SceneObject* TopmostAt(Vec2 point) {
  static std::vector<SceneObject*> hits;
  hits.clear();
  for (const Canvas* canvas : Canvas::All()) canvas->HitTest(point, hits);
  // Canvases append their hits from the bottom up, so the last is the topmost; UIEvents::HitTest
  // reverses the same order.
  return hits.empty() ? nullptr : hits.back();
}

// A press beside every control leaves the selection where it is, so that the focus is never lost.
void SelectPressed(SceneObject* object) {
  for (; object; object = ParentOf(*object)) {
    Selectable* control = object->GetComponent<Selectable>();
    // Controls that are disabled or take no part in navigation are passed over. An enabled one
    // that is not interactable still ends the search, so that no parent is selected in its place.
    if (!control || !control->IsActiveAndEnabled() || control->navigation == NeighbourSearch::None) continue;
    if (control->IsInteractable()) control->Select();
    return;
  }
}

// The mouse or one finger, with what it is over and what it holds.
class Pointer {
 public:
  void Update(const PointerSample& sample) {
    event.pointerId = sample.id;
    // The first sample has no earlier position to compare with, so it counts as no movement and
    // not as a jump from the origin.
    event.delta = hasPosition ? sample.position - event.position : Vec2(0);
    event.position = sample.position;
    event.scrollDelta = sample.wheel;
    // Without a window nobody points: a pointer that keeps still, and presses nothing, stays over what it
    // was over, and the frame does not search the interface for it.
    const bool still = std::exchange(hasPosition, true) && event.delta == Vec2(0) && !sample.wentDown &&
                       !sample.isHeld && !isDown && sample.wheel == Vec2(0) && !over.IsExpired();
    // With a window the search runs even for a still pointer, since the interface may move beneath
    // it.
    Hover(still && Application::IsHeadless() ? over.Get() : TopmostAt(event.position));
    // A sample may have wentDown set and isHeld clear, for a tap within one frame. This order then
    // delivers both the press and the release in the same update.
    if (sample.wentDown) Press();
    if (isDown) Drag();
    if (isDown && !sample.isHeld) Release();
    if (sample.wheel != Vec2(0)) Send(FindListening<ScrollListener>(over), &ScrollListener::OnScroll, event);
  }

  // For a finger that has lifted, or a mouse that has gone.
  void Leave() {
    // Cleared first, so that Release sends the up and the end of a drag but no click.
    clicked = nullptr;
    if (isDown) Release();
    Hover(nullptr);
  }

  bool IsOverUI() const { return static_cast<bool>(over); }

  bool isSeen = false;

 private:
  void Hover(SceneObject* target) {
    // The expiry test sends a destroyed target down the full path, so that its surviving parents
    // hear their exit even when nothing lies under the pointer now.
    if (over == target && !over.IsExpired()) {
      if (event.delta == Vec2(0)) return;
      for (size_t i = 0; i < hovered.size(); ++i)
        Send(hovered[i].Get(), &HoverListener::OnPointerMove, event);
      return;
    }
    over = target;
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* object = target; object; object = ParentOf(*object)) chain.emplace_back(object);
    // Only the difference between the chains is told. Moving from one button to another in the
    // same panel sends an exit and an enter to the buttons and nothing to the panel. The new chain
    // is stored before any handler runs.
    const auto before = std::exchange(hovered, chain);
    for (const auto& object : before) {
      if (std::ranges::count(chain, object) == 0) Send(object, &HoverListener::OnPointerExit, event);
    }
    for (const auto& object : chain) {
      if (std::ranges::count(before, object) == 0) Send(object, &HoverListener::OnPointerEnter, event);
    }
  }

  void Press() {
    // A second press without a release in between closes the first, so that downs and ups stay
    // paired.
    if (isDown) Release();
    isDown = true;
    event.pressPosition = event.position;
    // The three may be different objects: for a button in a scrolling list, the button is pressed
    // and clicked while the list is dragged.
    pressed = FindListening<PressListener>(over);
    clicked = FindListening<ClickListener>(over);
    dragged = FindListening<DragListener>(over);
    SelectPressed(over);
    Send(pressed, &PressListener::OnPointerDown, event);
  }

  void Drag() {
    // Measured from the press, not from the last frame, so slow movement adds up. An offset of (6,
    // 8) is exactly 10 and starts nothing; (6, 9) does.
    if (!isDragging && dragged && Distance(event.position, event.pressPosition) > kDragThreshold) {
      isDragging = true;
      if (pressed != dragged) {
        // The list moves, so the button under the finger is let go.
        Send(std::exchange(pressed, nullptr), &PressListener::OnPointerUp, event);
        clicked = nullptr;
      }
      Send(dragged, &DragListener::OnBeginDrag, event);
    }
    // The frame that begins a drag comes here too, so OnBeginDrag is followed at once by the first
    // OnDrag if the pointer moved.
    if (isDragging && event.delta != Vec2(0)) Send(dragged, &DragListener::OnDrag, event);
  }

  void Release() {
    isDown = false;
    Send(pressed, &PressListener::OnPointerUp, event);
    // The click needs the release to resolve to the same listener as the press. Sliding off a
    // button and letting go clicks nothing; sliding back first does.
    if (clicked == FindListening<ClickListener>(over)) Send(clicked, &ClickListener::OnPointerClick, event);
    if (std::exchange(isDragging, false)) Send(dragged, &DragListener::OnEndDrag, event);
  }

  PointerEvent event;
  Ref<SceneObject> over, pressed, clicked, dragged;
  std::vector<Ref<SceneObject>> hovered;
  bool hasPosition = false;
  bool isDown = false;
  bool isDragging = false;
};

Ref<SceneObject> selected;
bool isChangingSelection = false;
std::optional<Vec2> overriddenPosition;
std::map<int, Pointer> pointers;

}  // namespace

SceneObject* UIEvents::Selected() { return selected; }

bool UIEvents::IsChangingSelection() { return isChangingSelection; }

void UIEvents::Select(SceneObject* object) {
  if (isChangingSelection || selected == object) return;
  isChangingSelection = true;
  // The old object hears this while Selected() still names it, the new one after it has taken its
  // place.
  Send(selected, &SelectionListener::OnDeselect);
  selected = object;
  Send(selected, &SelectionListener::OnSelect);
  isChangingSelection = false;
}

bool UIEvents::IsPointerOverUI(int pointerId) {
  const auto found = pointers.find(pointerId);
  return found != pointers.end() && found->second.IsOverUI();
}

std::vector<SceneObject*> UIEvents::HitTest(Vec2 point) {
  std::vector<SceneObject*> hits;
  for (const Canvas* canvas : Canvas::All()) canvas->HitTest(point, hits);
  std::ranges::reverse(hits);
  return hits;
}

void UIEvents::OverridePointerPosition(std::optional<Vec2> point) { overriddenPosition = point; }

void UIEvents::Update() {
  for (PointerSample sample : SamplePointers()) {
    if (sample.id == kMousePointer) {
      // A press brings a hidden mouse back, and must reach what lies under it, not the hiding place.
      if (sample.wentDown) overriddenPosition.reset();
      sample.position = overriddenPosition.value_or(sample.position);
    }
    Pointer& pointer = pointers[sample.id];
    pointer.Update(sample);
    // A finger's last sample is no longer held: Update has just released it, with its click, and
    // the loop below then drops it in the same frame. The mouse stays as long as it is sampled.
    pointer.isSeen = sample.id == kMousePointer || sample.isHeld;
  }
  for (auto entry = pointers.begin(); entry != pointers.end();) {
    // The mark is cleared for the next frame, where a pointer without a sample is taken to have
    // left.
    if (std::exchange(entry->second.isSeen, false)) {
      ++entry;
    } else {
      entry->second.Leave();
      entry = pointers.erase(entry);
    }
  }
}

ENGINE_DESCRIBE(PointerRelay) { type.Base<Component>(); }

void PointerRelay::Raise(PointerEventType type, const PointerEvent& event) {
  // Runs over a copy, so a callback may call Add or Clear. Entries added meanwhile first hear the
  // next event.
  for (const auto& [wanted, callback] : std::vector(entries)) {
    if (wanted == type) callback(event);
  }
}

}  // namespace engine
