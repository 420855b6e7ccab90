/*
 * Passes selections, scrolls, drags and presses on to callbacks set from outside. An event without
 * a callback is dropped, since calling an empty std::function throws.
 */
#include "game/ui/widgets/event_widgets.h"

#include "engine/reflect/type.h"
#include "game/ui/navigation/ui_statuses.h"

namespace game {

ENGINE_DESCRIBE(UIEventCatcher) { type.Base<Selectable>(); }

void UIEventCatcher::OnSelect() {
  if (onSelect) onSelect(this);
}

void UIEventCatcher::OnDeselect() {
  if (onDeselect) onDeselect(this);
}

ENGINE_DESCRIBE(HoverButton) {
  type.Base<Button>();
  ENGINE_FIELDS(selectedSound);
}

ENGINE_DESCRIBE(PointerClickBlocker) { type.Base<Component>(); }

ENGINE_DESCRIBE(ScrollReceiver) { type.Base<Component>(); }

void ScrollReceiver::OnScroll(const PointerEvent& event) {
  if (onScroll) onScroll(event.scrollDelta);
}

void ScrollReceiver::OnBeginDrag(const PointerEvent& event) {
  if (onBeginDrag) onBeginDrag(event.position);
}

void ScrollReceiver::OnDrag(const PointerEvent& event) {
  if (onDrag) onDrag(event.delta);
}

ENGINE_DESCRIBE(SimpleToggle) { type.Base<Component>(); }

// Needs a UIStatuses on the same object. A press does not change the look by itself, so whoever
// handles onClick has to call this.
void SimpleToggle::SetStatus(bool isOn) {
  Deref(GetComponent<UIStatuses>()).SetStatus(isOn ? UIStatusType::On : UIStatusType::Off);
}

void SimpleToggle::OnPointerDown(const PointerEvent&) {
  if (onClick) onClick(this);
}

}  // namespace game
