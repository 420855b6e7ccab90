#include "game/ui/widgets/ui_dropdown.h"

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
  // The open list takes over the panel's key bar, which names the keys that work in it.
  thisLayer->ManualShowHint = true;
  thisLayer->BindCmd(InputCmd::Confirm, [self = Ref(this)] { self->OnConfirm(); }, MLString::Confirm);
  thisLayer->BindCmd(InputCmd::Cancel, [self = Ref(this)] { self->Close(); }, MLString::Return);
}

void UIDropdown::SetOptions(std::vector<std::string> options) { Control().SetOptions(std::move(options)); }

void UIDropdown::SetOptions(const std::vector<MLString>& options) {
  std::vector<std::string> texts;
  for (const MLString& option : options) texts.push_back(option.Value());
  SetOptions(std::move(texts));
}

void UIDropdown::SetValueWithoutNotify(int index) { Control().SetValueWithoutNotify(index); }

bool UIDropdown::IsExpanded() const { return Control().IsExpanded(); }

void UIDropdown::Expand() {
  Control().Expand();
  if (IsExpanded() && !thisLayer->IsTopLayer()) EnterList();
}

void UIDropdown::EnterList() {
  thisLayer->panel = UIController::Instance()->CurrentPanel();
  thisLayer->ClearElements();
  for (Toggle* item : Control().Items()) thisLayer->AddElement(item);
  thisLayer->SetDefaultSelection(Control().Items().at(Control().Value()).Get());
  thisLayer->Enter();
}

void UIDropdown::Close() {
  thisLayer->navigator.ExitLayers(*thisLayer);
  if (!IsExpanded()) return;
  isClosing = true;
  Control().Collapse();
}

void UIDropdown::SelectLast() {
  if (Control().Value() > 0) Control().SetValue(Control().Value() - 1);
}

void UIDropdown::SelectNext() {
  if (Control().Value() < static_cast<int>(Control().Options().size()) - 1)
    Control().SetValue(Control().Value() + 1);
}

// Without a live item in focus it only closes.
void UIDropdown::OnConfirm() {
  const UINavigationElement* selection = thisLayer->Selecting();
  const auto& items = Control().Items();
  const auto found = std::ranges::find_if(items, [&](const Ref<Toggle>& item) {
    return item && selection && item.Get() == selection->selectable.Get();
  });
  const int index = found == items.end() ? -1 : static_cast<int>(found - items.begin());
  Close();
  if (index >= 0) Control().SetValue(index);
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
      isClosing = false;
    } else if (!isClosing && !thisLayer->navigator.Contains(*thisLayer)) {
      EnterList();
    }
    return;
  }
  if (!IsExpanded()) return Close();
  InputController& input = *InputController::Instance();
  if (input.GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Left)) SelectLast();
  if (input.GetAxisDown(InputCmd::SystemAxis, CmdAxisDirection::Right)) SelectNext();
}

}  // namespace game
