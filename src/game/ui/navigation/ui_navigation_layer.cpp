/*
 * Keeps the controls and commands of one input context and decides which control has the focus.
 * Controls enter through the Add and Bind methods as shared elements, and commands go into two
 * tables, one for presses and one for holds. Selection changes made here go through SelectElement,
 * which records the choice and tells UIEvents and the navigator only while this layer is on top.
 * Cursor moves and scrolling choose an element and then take that same path. The on... handlers
 * start out with the default actions or empty, so a panel can replace one step without touching
 * the others.
 */
#include "game/ui/navigation/ui_navigation_layer.h"

#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_panel.h"

namespace game {
namespace {

// Multiplied by the view's scrollSensitivity to give the velocity of a nudge, so a sensitivity of
// 20 gives 100.
constexpr float kNudgeNotches = 5;
// How many ancestors of a control IsListItem looks at: parent, grandparent and great-grandparent.
// A list item whose control is nested deeper than that is not recognised, and the view is then not
// nudged.
constexpr int kDeepestListItem = 3;

// Climbs from the control's parent, so the content itself does not count as its own item. A null
// content gives false.
bool IsListItem(const Component& control, const UIRect* content) {
  const Transform* node = control.GetTransform().Parent();
  for (int depth = 0; content && node && depth < kDeepestListItem; ++depth, node = node->Parent()) {
    if (node == &content->GetTransform()) return true;
  }
  return false;
}

// The border narrows the view at both ends of the axis. With a view from 0 to 100 and a border of
// 10, an item from 10 to 90 is in view and one from 5 to 30 is not. An item that is only partly
// inside counts as out of view.
bool IsInView(const UINavigationElement& element, UIRect& viewport, int axis, float border) {
  if (!element.selectable || !element.selectable->GetTransform().IsChildOf(viewport.GetTransform()))
    return false;
  const Bounds item = element.selectable->GetRect().BoundsIn(viewport);
  const Bounds view = viewport.LocalBounds();
  return item.Min()[axis] >= view.Min()[axis] + border && item.Max()[axis] <= view.Max()[axis] - border;
}

// Subscriptions are keyed by the element's address, so this drops only what was subscribed for
// this element, whether by TryBindUISendEvent or by BindVirtualElement. It has to run while the
// element still exists.
void AutoUnbindUIEvent(const UINavigationElement& element) {
  if (auto* button = element.selectable.As<Button>()) button->onClick.Unsubscribe(&element);
}

}  // namespace

UINavigationElement::UINavigationElement(UINavigationLayer& layer, Selectable* control)
    : selectable(control), layer(&layer) {}

void UINavigationElement::BindAction(InputCmd command, std::optional<UIAction> action, bool uiBindSendCmd) {
  cmd = command;
  uiBindingAction = std::move(action);
  if (uiBindSendCmd) TryBindUISendEvent();
}

// The click subscription is left in place, so a button bound earlier still reports its clicks to
// the navigator, now with InputCmd::None.
void UINavigationElement::ResetBinding() {
  cmd = InputCmd::None;
  uiBindingAction.reset();
  onSelectedAction.reset();
}

void UINavigationElement::TryBindUISendEvent() {
  // Dropping the old subscription first keeps a repeated bind from sending the command twice for
  // one click.
  AutoUnbindUIEvent(*this);
  if (auto* button = selectable.As<Button>()) button->onClick.Subscribe(this, [this] { SendOnClickCmd(); });
}

void UINavigationElement::SendOnClickCmd() {
  // The temporary shared pointer keeps the element alive through the whole call, even if the click
  // makes the layer drop it. The element must therefore be owned by a shared_ptr, as those made by
  // Add are.
  if (layer) layer->navigator.OnClickElement(*shared_from_this());
}

UINavigationLayer::UINavigationLayer(std::string name, UIPanel* panel)
    : onEnter([this] { DefaultEnterAction(); }),
      onEntered([this] { DefaultEnteredAction(); }),
      onReturn([this] { DefaultBackAction(); }),
      onExit([this] { DefaultExitAction(); }),
      navigator(UINavigationSystem::Instance().Navigator),
      name(std::move(name)),
      panel(panel) {}

void UINavigationLayer::Enter() { navigator.EnterLayer(*this); }

void UINavigationLayer::Exit() { navigator.ExitLayer(*this); }

bool UINavigationLayer::IsTopLayer() const { return navigator.CurrentLayer() == this; }

// The panel has to ask for hints through ManualShowHint, and even then a layer with no elements
// and no commands of either kind shows none.
bool UINavigationLayer::ShowHint() const {
  return ManualShowHint && !(elements.empty() && cmdActions.empty() && holdCmdActions.empty());
}

// The layer owns the element, and the returned pointer is a plain view of it. The same control can
// be added twice, in which case lookups by control find the earlier element.
UINavigationElement* UINavigationLayer::Add(Selectable* control, bool forbidSelect) {
  if (!control) return nullptr;
  const auto& element = elements.emplace_back(std::make_shared<UINavigationElement>(*this, control));
  element->forbidSelect = forbidSelect;
  if (!defaultSelection && !forbidSelect) defaultSelection = element;
  return element.get();
}

UINavigationElement* UINavigationLayer::AddElement(Selectable* control) {
  return Add(control, /*forbidSelect=*/false);
}

UINavigationElement* UINavigationLayer::BindElement(Selectable* control, std::optional<UIAction> action,
                                                    InputCmd cmd, bool bindSendCmd) {
  UINavigationElement* element = AddElement(control);
  if (element) element->BindAction(cmd, std::move(action), bindSendCmd);
  return element;
}

UINavigationElement* UINavigationLayer::BindElement(IClickable& widget, std::optional<UIAction> action,
                                                    InputCmd cmd) {
  // The button's own click is not subscribed here, because the widget reports clicks through
  // Element; binding both would give two paths for one click.
  UINavigationElement* element =
      BindElement(widget.GetSelectable(), std::move(action), cmd, /*bindSendCmd=*/false);
  widget.Element = element;
  if (const auto* sounding = dynamic_cast<ISelectable*>(&widget); sounding && element) {
    // The action does nothing but carry the sound.
    element->onSelectedAction = UIAction::Empty().Sound(sounding->SelectedSound());
  }
  return element;
}

UINavigationElement* UINavigationLayer::AddCmdElement(Selectable* control, InputCmd cmd, bool bindSendCmd) {
  // The element itself answers Confirm, and its action then sends the given command.
  return BindElement(control, UIAction::SendCmd(cmd), InputCmd::Confirm, bindSendCmd);
}

UINavigationElement* UINavigationLayer::BindVirtualElement(Selectable* control,
                                                           std::function<void()> callback) {
  // With a null control Add returns null and the cast below gives null too, so nothing is
  // subscribed.
  UINavigationElement* element = Add(control, /*forbidSelect=*/true);
  if (auto* button = dynamic_cast<Button*>(control)) button->onClick.Subscribe(element, std::move(callback));
  return element;
}

UINavigationElement* UINavigationLayer::RebindElementAction(Selectable* control,
                                                            std::optional<UIAction> action) {
  UINavigationElement* element = GetElement(control);
  if (element) element->uiBindingAction = std::move(action);
  return element;
}

bool UINavigationLayer::TryFindElement(const Selectable* control, UINavigationElement*& element) const {
  element = GetElement(control);
  return element != nullptr;
}

bool UINavigationLayer::RemoveElement(Selectable* control) {
  const UINavigationElement* element = GetElement(control);
  if (!element) return false;
  // Must come before the erase, which may free the element whose address is the subscription key.
  // The current selection is not changed here; ReselectCurrentElement later notices that it is no
  // longer in the list.
  AutoUnbindUIEvent(*element);
  std::erase_if(elements, [element](const auto& each) { return each.get() == element; });
  return true;
}

void UINavigationLayer::ClearElements() {
  // The member is emptied before the loop starts, while the temporary list keeps the elements
  // alive until they are unbound.
  for (const auto& element : std::exchange(elements, {})) AutoUnbindUIEvent(*element);
  defaultSelection.reset();
  SelectElement(nullptr, /*isUserSelect=*/false);
}

UINavigationElement* UINavigationLayer::GetElement(const Selectable* control) const {
  const auto found =
      std::ranges::find_if(elements, [control](const auto& each) { return each->selectable == control; });
  // The null test matters: an element whose control has been destroyed would otherwise match a
  // null argument.
  return control && found != elements.end() ? found->get() : nullptr;
}

// Null clears the selection. A layer below the top only remembers the choice, and the focus itself
// moves when the layer is on top again and reselects.
void UINavigationLayer::SelectElement(UINavigationElement* element, bool isUserSelect) {
  // This copy keeps the element alive while the handlers run, as they may select something else or
  // remove it.
  const auto chosen = element ? element->shared_from_this() : nullptr;
  selecting = chosen;
  if (!IsTopLayer()) return;
  UIEvents::Select(chosen && chosen->selectable ? &chosen->selectable->Object() : nullptr);
  // The control's own handler may have moved on already.
  if (IsTopLayer() && selecting == chosen) navigator.OnSelectionChanged(*this, element, isUserSelect);
}

// A control that is not registered in this layer leaves the selection as it is.
void UINavigationLayer::SelectElementSelectable(Selectable* control, bool isUserSelect) {
  if (UINavigationElement* element = GetElement(control)) SelectElement(element, isUserSelect);
}

// Repeats the selection even when nothing has changed, which gives the focus back after another
// layer had it. A selection that was removed or whose control was destroyed is replaced, and so is
// one that is hidden, provided another element can hold the focus.
void UINavigationLayer::ReselectCurrentElement() {
  const bool isGone = selecting && (!selecting->selectable || std::ranges::count(elements, selecting) == 0);
  // Relies on isGone being tested first, since the control is dereferenced here.
  const bool isHidden = selecting && !isGone && !selecting->selectable->Object().IsActive();
  UINavigationElement* fallback = isGone || isHidden ? FallbackSelection() : nullptr;
  // While the whole panel is hidden, as it is before it fades in, the focus stays where it was.
  if (isGone) return SelectElement(fallback ? fallback : DefaultSelection(), /*isUserSelect=*/false);
  SelectElement(fallback ? fallback : Selecting(), /*isUserSelect=*/false);
}

// Accepts null, so callers can pass the current or default selection unchecked.
bool UINavigationLayer::CanHoldFocus(const UINavigationElement* element) {
  return element && !element->forbidSelect && element->selectable && element->selectable->Object().IsActive();
}

UINavigationElement* UINavigationLayer::FallbackSelection() const {
  if (CanHoldFocus(defaultSelection.get())) return defaultSelection.get();
  const auto found =
      std::ranges::find_if(elements, [](const auto& each) { return CanHoldFocus(each.get()); });
  return found != elements.end() ? found->get() : nullptr;
}

// A null element or one of another layer is ignored, and one that forbids selection is logged and
// refused. In each case the earlier default stays.
void UINavigationLayer::SetDefaultSelection(UINavigationElement* element) {
  if (!element || element->layer != this) return;
  if (element->forbidSelect)
    return LogError("无法将禁止选中的UI({})设为默认选项", element->selectable->Name());
  defaultSelection = element->shared_from_this();
}

void UINavigationLayer::DefaultEnteredAction() {
  // A selection made before the layer was entered wins over the default, and is not hidden from
  // the mouse. DefaultExitAction clears the selection, so entering again after an exit starts from
  // the default.
  if (selecting) return ReselectCurrentElement();
  SelectElement(DefaultSelection(), /*isUserSelect=*/false);
  HideAutoSelectionFromMouse();
}

void UINavigationLayer::DefaultBackAction() {
  ReselectCurrentElement();
  HideAutoSelectionFromMouse();
}

// Clears only the focus in UIEvents. The selecting member stays set, so the next cursor move
// continues from that element.
void UINavigationLayer::HideAutoSelectionFromMouse() {
  // A menu opened with a key or a pad shows its focus, whatever the pointer does.
  if (!ShowAutoSelectInMouseMode && InputController::Instance()->IsMouseInHand()) UIEvents::Select(nullptr);
}

void UINavigationLayer::MoveCursor(MoveDirection direction) {
  // Works on a copy, because the handler may replace onMoveCursor while it is running.
  const auto handler = onMoveCursor;
  handler ? handler(direction) : DefaultMoveCursorAction(direction);
}

bool UINavigationLayer::CheckCursor(MoveDirection direction) const {
  return onCheckCursor ? onCheckCursor(direction) : DefaultCheckCursorFunction(direction);
}

// Steps over elements that forbid selection. If A leads to B, which forbids it, and B leads to C,
// the result is C, or B when includeForbitSelect is set. A neighbour that is not registered in
// this layer ends the search with null. The step limit ends it when forbidden elements form a
// circle.
UINavigationElement* UINavigationLayer::FindAdjoinElement(const UINavigationElement* element,
                                                          MoveDirection direction,
                                                          bool includeForbitSelect) const {
  // Named neighbours may lead round in a circle.
  for (size_t steps = 0; steps < elements.size() && element && element->selectable; ++steps) {
    const Selectable* neighbour = FindAdjoinSelectable(*element->selectable, direction);
    UINavigationElement* next = neighbour ? GetElement(neighbour) : nullptr;
    if (!next || includeForbitSelect || !next->forbidSelect) return next;
    element = next;
    includeForbitSelect = false;
  }
  return nullptr;
}

Selectable* UINavigationLayer::FindAdjoinSelectable(const Selectable& control, MoveDirection direction) {
  return control.FindNeighbour(direction);
}

UINavigationElement* UINavigationLayer::FindCurrentAdjoinElement(MoveDirection direction,
                                                                 bool includeForbitSelect) const {
  return FindAdjoinElement(Selecting(), direction, includeForbitSelect);
}

void UINavigationLayer::DefaultMoveCursorAction(MoveDirection direction) {
  // With nothing focused, the first press brings the focus back rather than doing nothing.
  if (!CanHoldFocus(Selecting())) {
    if (UINavigationElement* fallback = FallbackSelection()) SelectElement(fallback, /*isUserSelect=*/true);
    return;
  }
  if (UINavigationElement* next = FindCurrentAdjoinElement(direction))
    SelectElement(next, /*isUserSelect=*/true);
}

bool UINavigationLayer::DefaultCheckCursorFunction(MoveDirection direction) const {
  return FindCurrentAdjoinElement(direction) != nullptr;
}

// Scrolls only when no element lies that way, so ordinary moves come first. Left and right never
// nudge, and neither does a selection outside this view's content, such as a button beside the
// list.
void UINavigationLayer::DefaultScrollViewMoveCursorAction(MoveDirection direction, ScrollView& scrollView) {
  if (DefaultCheckCursorFunction(direction)) return DefaultMoveCursorAction(direction);
  if (direction != MoveDirection::Up && direction != MoveDirection::Down) return;
  if (!selecting || !selecting->selectable || !IsListItem(*selecting->selectable, scrollView.content)) return;
  const float speed = kNudgeNotches * scrollView.scrollSensitivity;
  scrollView.velocity = {0, direction == MoveDirection::Down ? speed : -speed};
}

// Replaces onScroll. The sign of the speed is fixed here, while the direction is read again on
// each scroll, so a bar that is turned round later has to be bound again.
void UINavigationLayer::BindScrollBar(ScrollBar* scrollBar, float speed, UIRect* viewport, float border) {
  if (IsReversed(Deref(scrollBar).direction)) speed = -speed;
  onScroll = [this, bar = Ref(scrollBar), speed, view = Ref(viewport), border](Vec2 value, Vec2i) {
    const int axis = SlideAxis(bar->direction);
    if (value[axis] == 0) return;
    // The speed is a change of bar value per second of unscaled time. With an input of 1, a speed
    // of 0.5 and a frame of 0.02 s, the value moves by 0.01.
    bar->SetValue(bar->Value() + value[axis] * speed * Clock::UnscaledDeltaTime());
    if (view)
      KeepSelectionInView(*view, axis, border,
                          /*towardsStart=*/(value[axis] < 0) != IsReversed(bar->direction));
  };
}

// Runs after the bar has moved. If the selection has left the view, the focus passes to an element
// still inside it; if there is none, the selection stays. It does not count as a choice by the
// player.
void UINavigationLayer::KeepSelectionInView(UIRect& viewport, int axis, float border, bool towardsStart) {
  if (selecting && IsInView(*selecting, viewport, axis, border)) return;
  UINavigationElement* best = nullptr;
  float bestPlace = -kInfinity;
  for (const auto& element : elements) {
    if (element->forbidSelect || !IsInView(*element, viewport, axis, border)) continue;
    // The sign turns both cases into a search for the greatest value. With elements at 10, 40 and
    // 70, moving towards the start picks 70, and moving the other way compares -10, -40 and -70
    // and picks 10.
    const float place = element->selectable->GetTransform().Position()[axis] * (towardsStart ? 1.f : -1.f);
    if (place < bestPlace) continue;
    best = element.get();
    bestPlace = place;
  }
  if (best) SelectElement(best, /*isUserSelect=*/false);
}

// A second bind of the same command replaces the first, so the returned reference should not be
// kept beyond a later bind or removal of that command.
InputCmdAction& UINavigationLayer::BindCmd(InputCmd cmd, std::optional<UIAction> action, bool inheritable) {
  return *(cmdActions[cmd] = std::make_shared<InputCmdAction>(cmd, std::move(action), inheritable));
}

InputCmdAction& UINavigationLayer::BindCmd(InputCmd cmd, UIAction action, const MLString& description,
                                           bool inheritable) {
  return BindCmd(cmd, std::optional(action.Desc(description)), inheritable);
}

InputCmdAction& UINavigationLayer::BindCmd(InputCmd cmd, UIAction action, InputCmdButton* button,
                                           bool inheritable) {
  InputCmdAction& binding = BindCmd(cmd, std::optional(std::move(action)), inheritable);
  binding.BindClickButton(button);
  return binding;
}

// Holds have their own table, so one command can have both a press and a hold binding. An empty
// description leaves whatever text the action already carries.
InputCmdAction& UINavigationLayer::BindHoldCmd(InputCmd cmd, UIAction action, ProgressCallback onProgress,
                                               const MLString& description, bool inheritable) {
  if (description.IsSet()) action.Desc(description);
  return *(holdCmdActions[cmd] =
               std::make_shared<InputCmdAction>(cmd, std::move(action), inheritable, std::move(onProgress)));
}

void UINavigationLayer::BindEnterLayerCmd(UINavigationLayer& nextLayer, InputCmd cmd,
                                          const MLString& description, bool inheritable) {
  BindCmd(
      cmd, [next = Ref(&nextLayer)] { next->Enter(); }, description.IsSet() ? description : MLString::Confirm,
      inheritable);
  // Besides the callback that enters it, the next layer is listed here, where it can be found
  // without running the command.
  linkLayers.emplace_back(&nextLayer);
}

void UINavigationLayer::BindExitLayerCmd(InputCmd cmd, const MLString& description) {
  BindCmd(cmd, [this] { Exit(); }, description.IsSet() ? description : MLString::Return);
}

void UINavigationLayer::RebindCmd(InputCmd cmd, std::optional<UIAction> action, bool inheritable,
                                  bool onlyRebind) {
  // An existing binding stays the same object and only receives the new action, so references to
  // it remain valid. With onlyRebind, an unbound command changes nothing and the hints are not
  // refreshed.
  if (const auto binding = TryGetCmdAction(cmd)) {
    binding->action = std::move(action);
  } else if (onlyRebind) {
    return;
  } else {
    BindCmd(cmd, std::move(action), inheritable);
  }
  navigator.UpdateUIActionHints();
}

// Returns null only when the command has no hold binding and onlyRebind forbids making one.
InputCmdAction* UINavigationLayer::RebindHoldCmd(InputCmd cmd, UIAction action, ProgressCallback onProgress,
                                                 bool inheritable, bool onlyRebind) {
  if (const auto binding = TryGetHoldCmdAction(cmd)) {
    binding->action = std::move(action);
  } else if (onlyRebind) {
    return nullptr;
  } else {
    BindHoldCmd(cmd, std::move(action), std::move(onProgress), {}, inheritable);
  }
  navigator.UpdateUIActionHints();
  return TryGetHoldCmdAction(cmd).get();
}

// Shared path of the small rebinds: a missing binding, or one without an action, is left alone.
// The edit runs before this returns, so the callers' lambdas may capture their arguments by
// reference.
void UINavigationLayer::EditAction(const std::shared_ptr<InputCmdAction>& binding,
                                   FunctionRef<void(UIAction&)> edit) {
  if (!binding || !binding->action) return;
  edit(*binding->action);
  navigator.UpdateUIActionHints();
}

void UINavigationLayer::RebindCmdDesc(InputCmd cmd, MLString description) {
  EditAction(TryGetCmdAction(cmd), [&](UIAction& action) { action.Desc(std::move(description)); });
}

void UINavigationLayer::RebindHoldCmdDesc(InputCmd cmd, MLString description) {
  EditAction(TryGetHoldCmdAction(cmd), [&](UIAction& action) { action.Desc(std::move(description)); });
}

void UINavigationLayer::RebindHoldCmdAction(InputCmd cmd, std::function<void()> callback) {
  EditAction(TryGetHoldCmdAction(cmd), [&](UIAction& action) { action.ResetAction(std::move(callback)); });
}

void UINavigationLayer::RemoveCmd(InputCmd cmd) {
  cmdActions.erase(cmd);
  navigator.UpdateUIActionHints();
}

void UINavigationLayer::RemoveHoldCmd(InputCmd cmd) {
  holdCmdActions.erase(cmd);
  navigator.UpdateUIActionHints();
}

// Hold bindings are kept; ClearHoldCmds removes those.
void UINavigationLayer::ClearCmds() {
  cmdActions.clear();
  navigator.UpdateUIActionHints();
}

void UINavigationLayer::ClearHoldCmds() {
  holdCmdActions.clear();
  navigator.UpdateUIActionHints();
}

// The result is empty for an unbound command, which the rebind methods test for. The shared
// pointer keeps the binding alive for the caller even if it is removed from the table meanwhile.
std::shared_ptr<InputCmdAction> UINavigationLayer::TryGetCmdAction(InputCmd cmd) const {
  return cmdActions.GetOr(cmd);
}

std::shared_ptr<InputCmdAction> UINavigationLayer::TryGetHoldCmdAction(InputCmd cmd) const {
  return holdCmdActions.GetOr(cmd);
}

}  // namespace game
