/*
 * Keeps a dropdown's open list and a navigation layer in step, so that the list can be worked
 * without a pointer. Expand opens the control, gathers its items into the layer and enters it;
 * Close leaves the layer and then folds the list. Because the pointer can open or shut the list on
 * its own, the frame update compares the two states and brings the layer into line. Value changes
 * also end the navigation before they reach the listener.
 */
#include "game/ui/widgets/ui_dropdown.h"

#include <charconv>

#include "engine/reflect/type.h"
#include "engine/ui/controls/dropdown.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_controller.h"

namespace game {

ENGINE_DESCRIBE(UIDropdown) { type.Base<Component>(); }

// Screens fill the list before its object is first active, when the creation step has not run yet.
Dropdown& UIDropdown::Control() const { return Deref(dropdown ? dropdown.Get() : GetComponent<Dropdown>()); }

void UIDropdown::OnCreate() {
  dropdown = GetComponent<Dropdown>();
  Control().onValueChanged.Subscribe(this, [this](int index) { OnDropdownValueChanged(index); });
  thisLayer = std::make_shared<UINavigationLayer>("dropdown", nullptr);
  thisLayer->BindCmd(InputCmd::Confirm, [self = Ref(this)] { self->OnConfirm(); });
  thisLayer->BindCmd(InputCmd::Cancel, [self = Ref(this)] { self->Close(); });
  thisLayer->ShowAutoSelectInMouseMode = true;
}

std::optional<int> UIDropdown::OptionIndexOf(std::string_view itemName) {
  const size_t space = itemName.find(' ');
  const size_t colon = itemName.find(':');
  // There has to be at least one character between the space and the colon. "Item 3: Low" has them
  // at 4 and 6 and yields 3, while "Item : Low" yields nothing.
  if (space == std::string_view::npos || colon == std::string_view::npos || colon <= space + 1)
    return std::nullopt;
  int index = 0;
  const char* last = itemName.data() + colon;
  const auto [end, failure] = std::from_chars(itemName.data() + space + 1, last, index);
  // The number must fill the whole gap: "Item 3a: Low" stops at the letter and is refused.
  if (failure != std::errc() || end != last) return std::nullopt;
  return index;
}

void UIDropdown::SetOptions(std::vector<std::string> options) { Control().SetOptions(std::move(options)); }

void UIDropdown::SetOptions(const std::vector<MLString>& options) {
  std::vector<std::string> texts;
  // The texts are taken once, so after a change of language the options have to be set again.
  for (const MLString& option : options) texts.push_back(option.Value());
  SetOptions(std::move(texts));
}

void UIDropdown::SetValueWithoutNotify(int index) { Control().SetValueWithoutNotify(index); }

bool UIDropdown::IsExpanded() const { return Control().IsExpanded(); }

void UIDropdown::Expand() {
  Control().Expand();
  thisLayer->panel = UIController::Instance()->CurrentPanel();
  // Entries of the last opening are dropped before the items of the present list are added.
  thisLayer->ClearElements();
  // Our control draws its open list last on the canvas, over all else, rather than under itself.
  if (SceneObject* list = Control().List()) {
    for (Selectable* item : list->GetComponentsInChildren<Selectable>()) {
      if (item == &Control()) continue;
      const std::optional<int> index = OptionIndexOf(item->Object().name);
      // Selectables whose names carry no index are not options and stay out of the layer.
      if (!index) continue;
      thisLayer->AddElement(item);
      // The focus starts on the current value, which is why the default is set before the layer is
      // entered.
      if (*index == Control().Value()) thisLayer->SetDefaultSelection(item);
    }
  }
  thisLayer->Enter();
}

void UIDropdown::Close() {
  // The layer is left even when the list is already shut, which is the case after the pointer has
  // closed it.
  thisLayer->navigator.ExitLayers(*thisLayer);
  if (!IsExpanded()) return;
  // Set before collapsing, because the control may still report an open list for a while, and
  // OnFrame would otherwise enter the layer again.
  isClosing = true;
  Control().Collapse();
}

void UIDropdown::SelectLast() {
  // The steps stop at the first and the last option instead of wrapping round.
  if (Control().Value() > 0) Control().SetValue(Control().Value() - 1);
}

void UIDropdown::SelectNext() {
  if (Control().Value() < static_cast<int>(Control().Options().size()) - 1)
    Control().SetValue(Control().Value() + 1);
}

// Without a live item in focus it only closes.
void UIDropdown::OnConfirm() {
  const UINavigationElement* selection = thisLayer->Selecting();
  // The item is picked before Close, which takes the layer and its selection out of use. If the
  // item is gone afterwards, the cast below yields null and no click is sent.
  const Ref<Selectable> item = selection ? selection->selectable : Ref<Selectable>();
  Close();
  if (auto* clicked = dynamic_cast<ClickListener*>(item.Get())) clicked->OnPointerClick(PointerEvent{});
}

// A value stepped from outside, with the list shut, leaves the navigation as it is.
void UIDropdown::OnDropdownValueChanged(int index) {
  if (thisLayer->IsTopLayer()) Close();
  if (const auto callback = onValueChanged) callback(index);
}

// The pointer opens and closes the list without asking the navigator.
void UIDropdown::OnFrame() {
  if (!thisLayer->IsTopLayer()) {
    if (!IsExpanded()) {
      // The list is really shut now, so the next opening may be taken over again.
      isClosing = false;
    } else if (!isClosing) {
      // The list is open without our layer on top and no close is under way, so the pointer opened
      // it and the layer is entered now.
      thisLayer->panel = UIController::Instance()->CurrentPanel();
      thisLayer->Enter();
    }
    return;
  }
  // The layer is on top but the list has been shut elsewhere, so only the navigation is left to
  // clean up.
  if (!IsExpanded()) return Close();
  InputController& input = *InputController::Instance();
  if (input.GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Left)) SelectLast();
  if (input.GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Right)) SelectNext();
}

}  // namespace game
