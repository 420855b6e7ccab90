/*
 * Turns a press into an event for a push button, and keeps on/off toggles in step with their marks
 * and their group. Each change to a toggle passes through Set, which clicks, setters and OnEnable
 * share and which hands the group's place from one toggle to the next.
 */
#include "engine/ui/controls/button.h"

#include "engine/reflect/type.h"

namespace engine {

ENGINE_DESCRIBE(Button) { type.Base<Selectable>(); }

void Button::Click() {
  if (!IsActiveAndEnabled()) return;
  if (IsInteractable()) return onClick();
  if (interactable) return;  // a screen in passing or under another takes no presses at all
  // IsInteractable reads this flag too, so it is raised for one call to learn whether the canvas
  // groups above would allow the press.
  interactable = true;
  const bool screenTakesPresses = IsInteractable();
  interactable = false;
  if (screenTakesPresses) onRefused();
}

ENGINE_DESCRIBE(ToggleGroup) {
  type.Base<Component>();
  ENGINE_FIELDS(allowSwitchOff);
}

ENGINE_DESCRIBE(Toggle) {
  type.Base<Selectable>();
  ENGINE_FIELDS(isOn, onMark, offMark, group);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // The value stays the same; the call brings marks and group in line with it.
  Set(isOn, /*notify=*/false);
}

void Toggle::Click() {
  const bool mustStayOn = isOn && group && !group->allowSwitchOff;
  if (IsInteractable() && !mustStayOn) SetOn(!isOn);
}

void Toggle::Set(bool on, bool notify) {
  const bool changed = std::exchange(isOn, on) != on;
  if (onMark) onMark->SetActive(on);
  if (offMark) offMark->SetActive(!on);
  if (on && group) {
    // The place is taken before the former holder is switched off. That nested call passes false,
    // so it skips this block and goes no deeper.
    Toggle* before = std::exchange(group->current, this);
    if (before && before != this) before->Set(false, notify);
  }
  if (changed && notify) onValueChanged(on);
}

}  // namespace engine
