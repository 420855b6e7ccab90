/*
 * Once a frame the keys and the active pad are read into one request, and only the view on top of
 * the shown stack acts on it: an open list takes it first, then come back, a move of the selection
 * and a press. Showing a view puts it on that stack; hiding or destroying it takes it off. A back
 * request goes through the view manager, which offers it to the shown views from the top down and
 * then to the persistent ones, until one takes it. The two lists are static and hold references,
 * so entries whose view is gone are dropped or passed over.
 */
#include "sdk/accountui/account_view.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/platform/devices.h"
#include "engine/platform/gamepad.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/ui_events.h"
#include "sdk/accountui/account_widgets.h"

namespace sdk::accountui {
namespace {

// What the keys and the pad ask of the top view this frame.
struct Asked {
  engine::MoveDirection move = engine::MoveDirection::None;
  // Press and back are true just in the frame a key goes down, while holding stays true as long as
  // the key is down; a long touch needs the latter to notice the release.
  bool press = false, holding = false, back = false;
};

Asked AskedThisFrame() {
  using engine::Keyboard;
  using engine::KeyCode;
  using engine::MoveDirection;
  Asked asked;
  const bool shift = Keyboard::IsHeld(KeyCode::LeftShift) || Keyboard::IsHeld(KeyCode::RightShift);
  // Shift with Tab has to be tested before the plain Tab in the next branch, or it would move down
  // instead of up. The arrows repeat while held; Tab moves once per stroke.
  if (Keyboard::WentDownOrRepeated(KeyCode::UpArrow) || (shift && Keyboard::WentDown(KeyCode::Tab))) {
    asked.move = MoveDirection::Up;
  } else if (Keyboard::WentDownOrRepeated(KeyCode::DownArrow) || Keyboard::WentDown(KeyCode::Tab)) {
    asked.move = MoveDirection::Down;
  } else if (Keyboard::WentDownOrRepeated(KeyCode::LeftArrow)) {
    asked.move = MoveDirection::Left;
  } else if (Keyboard::WentDownOrRepeated(KeyCode::RightArrow)) {
    asked.move = MoveDirection::Right;
  }
  asked.press = Keyboard::WentDown(KeyCode::Return) || Keyboard::WentDown(KeyCode::KeypadEnter) ||
                Keyboard::WentDown(KeyCode::Space);
  asked.holding = Keyboard::IsHeld(KeyCode::Return) || Keyboard::IsHeld(KeyCode::KeypadEnter) ||
                  Keyboard::IsHeld(KeyCode::Space);
  asked.back = Keyboard::WentDown(KeyCode::Escape);
  // The pad is read after the keys, and its direction replaces theirs, while press, holding and
  // back are joined with theirs. When several directions start in one frame the last test wins: up
  // and right together give right.
  if (const std::shared_ptr<engine::Gamepad> pad = engine::Gamepads::Active()) {
    using engine::GamepadControl;
    auto went = [&](GamepadControl control) { return pad->Get(control).WentDown(); };
    if (went(GamepadControl::DPadUp) || went(GamepadControl::LeftStickUp)) asked.move = MoveDirection::Up;
    if (went(GamepadControl::DPadDown) || went(GamepadControl::LeftStickDown))
      asked.move = MoveDirection::Down;
    if (went(GamepadControl::DPadLeft) || went(GamepadControl::LeftStickLeft))
      asked.move = MoveDirection::Left;
    if (went(GamepadControl::DPadRight) || went(GamepadControl::LeftStickRight)) {
      asked.move = MoveDirection::Right;
    }
    asked.press |= went(GamepadControl::Action1);
    asked.holding |= pad->Get(GamepadControl::Action1).IsPressed();
    asked.back |= went(GamepadControl::Action2);
  }
  return asked;
}

// Climbs from the object through its parents, so the root counts as within itself and a null
// object is within nothing.
bool Within(const engine::SceneObject* object, const engine::SceneObject& root) {
  for (const engine::Transform* at = object ? &object->GetTransform() : nullptr; at; at = at->Parent()) {
    if (&at->Object() == &root) return true;
  }
  return false;
}

// Every window names its close button so.
constexpr std::string_view kCloseButtonName = "ExitBtn";

// A control whose navigation is None is left out of everything the keys and the pad do here, even
// while it is enabled and interactable.
bool Usable(const engine::Selectable& control) {
  return control.IsActiveAndEnabled() && control.IsInteractable() &&
         control.navigation != engine::NeighbourSearch::None;
}

// The first usable control of the view, in the order of its tree.
engine::Selectable* FirstControl(const engine::SceneObject& root) {
  for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>()) {
    if (Usable(*control)) return control;
  }
  return nullptr;
}

// The kind of control decides what a press means. One that is none of these four kinds is left
// alone.
void Press(engine::Selectable& control) {
  if (auto* field = dynamic_cast<engine::TextField*>(&control)) return field->BeginTyping();
  if (auto* button = dynamic_cast<engine::Button*>(&control)) return button->Click();
  if (auto* toggle = dynamic_cast<engine::Toggle*>(&control)) return toggle->Click();
  if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&control)) return dropdown->Expand();
}

// A loading window stops the pointer with its backdrop, and the keys here, until it closes.
bool Loading(const engine::SceneObject& view) {
  // The climb starts at the view itself, so a loading window put under one of its ancestors blocks
  // the view as well.
  for (const engine::Transform* at = &view.GetTransform(); at; at = at->Parent()) {
    if (at->Find(UiUtil::kLoadingName)) return true;
  }
  return false;
}

// A list of the view that stands open: it takes the keys and the pad until it closes.
engine::Dropdown* OpenList(const engine::SceneObject& root) {
  for (engine::Dropdown* dropdown : root.GetComponentsInChildren<engine::Dropdown>()) {
    if (dropdown->IsExpanded()) return dropdown;
  }
  return nullptr;
}

// Up and down walk the open list, starting on the option shown; a press takes the one under the focus.
void WorkList(engine::Dropdown& list, const Asked& asked) {
  const std::vector<engine::Ref<engine::Toggle>>& items = list.Items();
  // Back closes the list without choosing. An empty list is closed too, which also keeps the last
  // index below from being -1.
  if (asked.back || items.empty()) return list.Collapse();
  const engine::SceneObject* selected = engine::UIEvents::Selected();
  const auto on = std::ranges::find_if(items, [selected](const engine::Ref<engine::Toggle>& item) {
    return item && &item->Object() == selected;
  });
  const int last = static_cast<int>(items.size()) - 1;
  // While the focus is on none of the items, the walk starts from the list's value, held inside
  // the range: with three items and a value of 5 it starts at index 2. The ends do not wrap round.
  int at = on == items.end() ? std::clamp(list.Value(), 0, last) : static_cast<int>(on - items.begin());
  if (asked.move == engine::MoveDirection::Up) at = std::max(at - 1, 0);
  if (asked.move == engine::MoveDirection::Down) at = std::min(at + 1, last);
  engine::Toggle& item = *items[at];
  // Checked every frame, so a focus that strayed from the open list comes back to it without a
  // move.
  if (!item.IsSelected()) item.Select();
  if (asked.press) item.Click();
}

engine::TextField* TypedField() {
  engine::SceneObject* selected = engine::UIEvents::Selected();
  auto* field = selected ? selected->GetComponent<engine::TextField>() : nullptr;
  return field && field->IsTyping() ? field : nullptr;
}

}  // namespace

ENGINE_DESCRIBE(BaseUIView) { type.Base<engine::Component>(); }

void BaseUIView::OnCreate() { EnsureInit(); }

void BaseUIView::OnDestroy() {
  DropSubscriptions();
  ViewManager::RemoveView(this);
  ViewManager::RemovePersistView(this);
}

void BaseUIView::EnsureInit() {
  if (!hasInitView) InitView();
}

// Sets the flag that EnsureInit tests. An override that returns without reaching this one would be
// run again at the next show or hide.
void BaseUIView::InitView() { hasInitView = true; }

void BaseUIView::ShowView(const ViewArgs&) {
  active = true;
  // Comes before the object is activated, so the widgets of a view that was inactive until now are
  // bound first, and an OnCreate that follows finds the work done.
  EnsureInit();
  // Every show adds an entry, even for a view already on the stack; a single hide removes them
  // all.
  ViewManager::PushView(this);
  Object().SetActive(true);
}

void BaseUIView::HideView(const ViewArgs&) {
  active = false;
  EnsureInit();
  ViewManager::RemoveView(this);
  Object().SetActive(false);
}

// Returns true for every request, also those it does nothing with, so the offer stops at this view
// and does not reach the ones beneath.
bool BaseUIView::OnEvent(NavigationEvent event) {
  if (event == NavigationEvent::Back) OnBack();
  return true;
}

void BaseUIView::OnBack() {
  engine::Transform* exit = GetTransform().Find("Title/ExitBtn");
  auto* button = exit ? exit->Object().GetComponent<engine::Button>() : nullptr;
  // The click runs whatever the window bound to its button, so the back key and the pointer close
  // it in the same way.
  if (button && button->IsActiveAndEnabled()) return button->Click();
  HideView();
}

void BaseUIView::TakeFocusBack(const engine::SceneObject* opener) {
  if (!Object().IsActive()) return;
  auto* control = opener ? opener->GetComponent<engine::Selectable>() : nullptr;
  if (control && Within(opener, Object()) && Usable(*control)) return control->Select();
  for (engine::Selectable* each : Object().GetComponentsInChildren<engine::Selectable>()) {
    if (Usable(*each) && each->Object().name != kCloseButtonName) return each->Select();
  }
  // Reached when the close button is the one usable control left, or when there is none and the
  // focus stays where it was.
  if (engine::Selectable* first = FirstControl(Object())) first->Select();
}

bool BaseUIView::IsListening() const {
  if (!active) return false;
  // The view's own flag is not enough, since the group above it can be locked while the view stays
  // active. With no group above, the flag decides alone.
  const auto* group = GetComponentInParent<engine::CanvasGroup>();
  return !group || group->interactable;
}

void BaseUIView::OnFrame() {
  // AnyOpen stays true through the frame in which a dialog closed, so the key that answered the
  // dialog does not also press a control of this view.
  if (ViewManager::PeekView() != this || UIWindowDialog::AnyOpen() || !IsListening()) return;
  if (Loading(Object())) return;
  const Asked asked = AskedThisFrame();
  // The keys are the field's while it is typed into, but back leaves the field and the window at once, as it
  // leaves any other control.
  if (engine::TextField* field = TypedField()) {
    if (!asked.back) return;
    field->EndTyping();
  }
  if (engine::Dropdown* list = OpenList(Object())) {
    // Remembered for the first later frame that finds no list open, which then returns the focus
    // to this control.
    openList = engine::Ref<engine::Dropdown>(list);
    return WorkList(*list, asked);
  }
  // Once its list closes, by a choice or beside it, the focus is back on the list's own control, so that
  // the next press does not fall to the window's first control.
  if (const engine::Ref<engine::Dropdown> closed = std::exchange(openList, {}); closed && Usable(*closed)) {
    closed->Select();
  }
  // Read after the focus may have gone back to the closed list's control, so that a move or a
  // press in this same frame starts from there.
  engine::SceneObject* selected = engine::UIEvents::Selected();
  // A selection outside this view counts as none. Within is false for null, so the selected object
  // is not touched when nothing is selected.
  engine::Selectable* current =
      Within(selected, Object()) ? selected->GetComponent<engine::Selectable>() : nullptr;
  if (current && !Usable(*current)) current = nullptr;
  // Called with false as well as true, because the long touch acts on the change between the two.
  if (auto* touch = current ? current->GetComponent<LongTouch>() : nullptr) touch->HoldBy(asked.holding);
  if (asked.back) {
    if (auto* dropdown = current ? current->GetComponent<engine::Dropdown>() : nullptr;
        dropdown && dropdown->IsExpanded()) {
      return dropdown->Collapse();
    }
    return void(ViewManager::RunNavigationEvent(NavigationEvent::Back));
  }
  if (asked.move != engine::MoveDirection::None) {
    // The filter keeps the focus inside this view although other windows may have controls nearby.
    // With nothing focused, a move in any direction just lands on the first control.
    engine::Selectable* next =
        current ? current->FindNeighbour(asked.move,
                                         [this](const engine::Selectable& control) {
                                           return Usable(control) && Within(&control.Object(), Object());
                                         })
                : FirstControl(Object());
    if (next) next->Select();
    return;
  }
  if (asked.press) {
    // With nothing focused, a press goes straight to the first usable control instead of merely
    // selecting it.
    if (!current) current = FirstControl(Object());
    if (current) Press(*current);
  }
}

std::vector<engine::Ref<BaseUIView>>& ViewManager::ShowingViews() {
  static std::vector<engine::Ref<BaseUIView>> views;
  return views;
}

std::vector<engine::Ref<BaseUIView>>& ViewManager::PersistViews() {
  static std::vector<engine::Ref<BaseUIView>> views;
  return views;
}

void ViewManager::PushView(BaseUIView* view) { ShowingViews().emplace_back(view); }

BaseUIView* ViewManager::PopView() {
  auto& views = ShowingViews();
  // Destroyed views are cleared out first, so that the last entry is a living view.
  std::erase_if(views, [](const engine::Ref<BaseUIView>& view) { return !view; });
  if (views.empty()) return nullptr;
  BaseUIView* top = views.back().Get();
  views.pop_back();
  return top;
}

BaseUIView* ViewManager::PeekView() {
  auto& views = ShowingViews();
  std::erase_if(views, [](const engine::Ref<BaseUIView>& view) { return !view; });
  return views.empty() ? nullptr : views.back().Get();
}

void ViewManager::RemoveView(BaseUIView* view) {
  std::erase_if(ShowingViews(), [view](const engine::Ref<BaseUIView>& each) { return each.Get() == view; });
}

bool ViewManager::IsViewStackEmpty() { return PeekView() == nullptr; }

bool ViewManager::TakesInput() {
  const BaseUIView* top = PeekView();
  return UIWindowDialog::AnyOpen() || (top && top->IsListening());
}

void ViewManager::AddPersistView(BaseUIView* view) {
  // A view is listed once; adding it again keeps its place in the order.
  if (!ExistPersistView(view)) PersistViews().emplace_back(view);
}

void ViewManager::RemovePersistView(BaseUIView* view) {
  std::erase_if(PersistViews(), [view](const engine::Ref<BaseUIView>& each) { return each.Get() == view; });
}

bool ViewManager::ExistPersistView(BaseUIView* view) {
  return std::ranges::any_of(PersistViews(),
                             [view](const engine::Ref<BaseUIView>& each) { return each.Get() == view; });
}

bool ViewManager::RunNavigationEvent(NavigationEvent event) {
  auto offer = [event](const std::vector<engine::Ref<BaseUIView>>& views) {
    for (const engine::Ref<BaseUIView>& view : views) {
      if (!view) continue;
      // A view that throws counts as one that did not take the request, and the next one is asked.
      try {
        if (view->OnEvent(event)) return true;
      } catch (const std::exception& error) {
        engine::LogError("navigation event {} failed in {}: {}", DescribeEnum(event).NameOf(int(event)),
                         view->Name(), error.what());
      }
    }
    return false;
  };
  // A reversed copy is walked rather than the stack itself, since a view that answers back by
  // hiding erases its entry from the stack during the loop. The persistent views are copied for
  // the same reason.
  const std::vector<engine::Ref<BaseUIView>> shown(ShowingViews().rbegin(), ShowingViews().rend());
  if (offer(shown)) return true;
  return offer(std::vector<engine::Ref<BaseUIView>>(PersistViews()));
}

}  // namespace sdk::accountui
