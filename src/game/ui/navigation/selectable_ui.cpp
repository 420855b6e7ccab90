/*
 * Passes a button's clicks and selection events on to optional callbacks, and can freeze the
 * button in its selected look. Locking draws that look directly and turns the button's own
 * transition off; unlocking restores the remembered transition.
 */
#include "game/ui/navigation/selectable_ui.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

namespace game {

ENGINE_DESCRIBE(SelectableUI) {
  type.Base<Component>();
  ENGINE_FIELDS(button, selectedSound);
}

ENGINE_DESCRIBE(SelectionElement) {
  type.Base<SelectableUI>();
  ENGINE_FIELDS(text);
}

Button* SelectableUI::GetButton() {
  if (!button) button = GetComponent<Button>();
  return button;
}

void SelectableUI::OnCreate() {
  if (GetButton()) button->onClick.Subscribe(this, [this] { OnClick(); });
}

void SelectableUI::OnClick() {
  // Calls a copy, so the handler may replace the callback while it runs.
  if (const auto callback = OnClickCallback) callback(this);
  if (Element) Element->SendOnClickCmd();
}

void SelectableUI::OnSelect() {
  IsLastClickSelect = false;
  lastSelectFrame = Clock::FrameCount();
  if (const auto callback = OnSelectCallback) callback(this);
}

void SelectableUI::OnDeselect() {
  if (const auto callback = OnDeselectCallback) callback(this);
}

void SelectableUI::OnPointerDown(const PointerEvent&) {
  // Relies on OnSelect running before this in the same frame: selected and pressed in frame 120
  // gives true, pressed again in frame 125 gives false.
  IsLastClickSelect = lastSelectFrame == Clock::FrameCount();
}

void SelectableUI::LockSelectedStatus() {
  Button& control = Deref(GetButton());
  // Saved once, because a second lock would read the None left by the first. ShowFixedLook depends
  // on it, so it must be set before that call.
  if (originTransition == ControlTransition::None) originTransition = control.transition;
  ShowFixedLook(control.sprites.selected, control.colors.selected);
  control.transition = ControlTransition::None;
}

void SelectableUI::UnlockSelectedStatus() {
  Button& control = Deref(GetButton());
  if (originTransition != ControlTransition::None) control.transition = originTransition;
  ShowFixedLook(control.sprites.disabled, Color::White());
}

void SelectableUI::ShowFixedLook(const AssetRef<Sprite>& sprite, Color color) {
  if (originTransition == ControlTransition::SpriteSwap) {
    Deref(button->TargetImage()).sprite = sprite;
  } else if (originTransition == ControlTransition::ColorTint) {
    Deref(button->TargetImage()).color = color;
  } else {
    LogError("不支持Lock的Transition {}", originTransition);
  }
}

}  // namespace game
