#pragma once

#include "engine/assets/asset.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Graphic;
class Image;
class Sprite;

ENGINE_ENUM(MoveDirection, Left, Up, Right, Down, None);
ENGINE_ENUM(ControlState, Normal, Highlighted, Pressed, Selected, Disabled);
// How a control shows its state. Animation sets the trigger of that name on the object's state animator.
ENGINE_ENUM(ControlTransition, None, ColorTint, SpriteSwap, Animation);
// Where a neighbour is sought when none is named.
ENGINE_ENUM(NeighbourSearch, None, Horizontal, Vertical, Nearest);

struct StateColors {
  ENGINE_RECORD(StateColors)

  Color normal{0.8f, 0.8f, 0.8f, 1};
  Color highlighted{1, 1, 1, 1};
  Color pressed{0.6f, 0.6f, 0.6f, 1};
  Color selected{1, 1, 1, 1};
  Color disabled{0.5f, 0.5f, 0.5f, 0.5f};
  float fadeSeconds = 0.08f;
};

struct StateSprites {
  ENGINE_RECORD(StateSprites)

  AssetRef<Sprite> highlighted, pressed, selected, disabled;
};

// A control that can be selected and shows its state. Subclasses that override a hook or handler call it.
class Selectable : public UIComponent, public HoverListener, public PressListener, public SelectionListener {
  ENGINE_CLASS(Selectable)

  using Filter = std::function<bool(const Selectable&)>;

  // Also false under a canvas group that is not interactable.
  bool IsInteractable() const;
  bool IsSelected() const;
  // Not under a pointer that has stayed still since a screen opened beneath it.
  bool IsHighlighted() const { return IsPointerOver() && !isPointerDown && IsInteractable(); }
  bool IsPointerOver() const { return isPointerInside && !isPointerResting; }
  ControlState State() const;
  void Select();

  // The named neighbour, else the nearest usable control that way among those that `accept` lets through.
  Selectable* FindNeighbour(MoveDirection direction, const Filter& accept = {}) const;
  Image* TargetImage() const;

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnPointerMove(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnLaidOut() override;

  bool interactable = true;
  ControlTransition transition = ControlTransition::ColorTint;
  Ref<Graphic> targetGraphic;  // none: the object's own graphic
  StateColors colors;
  StateSprites sprites;
  Ref<SceneObject> focusMark;                             // shown while the control is selected
  bool selectOnHover = false;                             // a moving mouse takes the selection with it
  NeighbourSearch navigation = NeighbourSearch::Nearest;  // with None, a press does not select it either
  Ref<Selectable> left, up, right, down;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowState(ControlState state, bool instantly);
  Selectable* FindNearest(Vec2 direction, const Filter& accept) const;

  bool isPointerInside = false;
  bool isPointerResting = false;  // inside since the control came under it, and not moved since
  bool isPointerDown = false;
  std::optional<ControlState> shownState;
  ControlTransition shownTransition = ControlTransition::None;
};

}  // namespace engine
