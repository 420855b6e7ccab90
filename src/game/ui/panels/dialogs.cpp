/*
 * Runs four question dialogs, each filled in after it is opened. OnInit builds the navigation
 * layer and its fixed bindings, and a later ShowMessage, Init or InitContent sets the text, the
 * buttons and the callbacks, so OnInit must have run first. Buttons and commands lead to the same
 * answer, which pops the panel before it calls back. The dialogs can be filled again, so the
 * filling methods first clear or replace what the last question left behind.
 */
#include "game/ui/panels/dialogs.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/show.h"

namespace game {
namespace {

// The dialogs' own words, by their keys.
const MLString ui_confirm_no("#ui/confirm/no");
const MLString ui_confirm_yes("#ui/confirm/yes");
// Stands in for Yes when there is no No button beside it.
const MLString ctrl_confirm("#ctrl/confirm");

}  // namespace

ENGINE_DESCRIBE(PanelConfirmCmdOnly) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, textRich, buttonBg, noButton, yesButton, holdYesButton, buttonTemplate,
                buttonCreateRoot, buttonCreateUpRoot, buttonCountPerLine, buttonCountPerLineLongLanguage);
}

// The dialog leaves the panels below it visible. Cancel answers No from the start, before a
// message is set.
void PanelConfirmCmdOnly::OnInit() {
  isFullCoverPanel = false;
  CreateBaseLayer("confirm").BindCmd(InputCmd::Cancel, [this] { Close(false); }, MLString::Cancel);
  // Buttons that are already set are kept, and only the missing ones are made from the template.
  if (buttonTemplate && buttonCreateRoot) {
    if (!noButton) noButton = MakeButton(/*isHold=*/false, MLString::Cancel);
    if (!yesButton) yesButton = MakeButton(/*isHold=*/false, MLString::Confirm);
    if (!holdYesButton) holdYesButton = MakeButton(/*isHold=*/true, MLString::Confirm);
  }
  // MakeButton gives its buttons Confirm, so the No button must get Cancel here.
  if (noButton) noButton->SetCmd(InputCmd::Cancel);
  if (yesButton) yesButton->SetCmd(InputCmd::Confirm);
  // A click on the background counts as No.
  if (buttonBg) buttonBg->onClick.Subscribe(this, [this] { Close(false); });
}

InputHintButton* PanelConfirmCmdOnly::MakeButton(bool isHold, const MLString& desc) {
  auto* button = Instantiate(*buttonTemplate, {.parent = buttonCreateRoot}).GetComponent<InputHintButton>();
  button->SetCmd(InputCmd::Confirm, isHold, desc);
  return button;
}

// Hides the custom buttons but keeps them, so that AddButton can use them again, and takes their
// commands off the layer.
void PanelConfirmCmdOnly::ClearMultipleButtons() {
  for (InputHintButton* button : multiButtons) Show(button, false);
  multiButtonsUsingCount = 0;
  // The list is emptied as it is read, so a second call finds nothing to remove.
  for (const auto& [cmd, isHold] : std::exchange(multiButtonCmds, {})) {
    isHold ? BaseLayer().RemoveHoldCmd(cmd) : BaseLayer().RemoveCmd(cmd);
    // A pressed Cancel button shares its command with the binding from OnInit, which has to be put
    // back or Cancel would no longer close the dialog. A held Cancel is bound apart from it and
    // needs no such repair.
    if (cmd == InputCmd::Cancel && !isHold)
      BaseLayer().BindCmd(cmd, [this] { Close(false); }, MLString::Cancel);
  }
}

void PanelConfirmCmdOnly::ShowText(const std::string& richMsg) {
  // A key still down from the screen under the dialog (the press that closed the last card, or that asked)
  // was never meant for it: only a press that begins once it is open answers it.
  Game::Input().ClearAllCmds();
  textRich->SetText(RichTextConverter::Convert(richMsg));
  Show(textRich, true);
  Show(text, false);
}

// Asks a yes-or-no question. Custom buttons of an earlier question go first, and the three
// callbacks are replaced together, so none of the old ones can answer the new question. Any of
// them may be empty.
void PanelConfirmCmdOnly::ShowMessage(const std::string& richMsg, std::function<void(bool)> onConfirm,
                                      std::function<void()> onConfirmYes, std::function<void()> onConfirmNo,
                                      bool isHoldConfirm, bool withoutNoButton, const MLString& yesText,
                                      const MLString& noText) {
  ClearMultipleButtons();
  ShowText(richMsg);
  this->onConfirm = std::move(onConfirm);
  this->onConfirmYes = std::move(onConfirmYes);
  this->onConfirmNo = std::move(onConfirmNo);
  if (noButton) {
    Show(noButton, !withoutNoButton);
    noButton->SetCmd(InputCmd::Cancel, noText.IsSet() ? noText : ui_confirm_no);
  }
  // A given yesText wins. Without one, a dialog with a No button says ui_confirm_yes, and one
  // without says ctrl_confirm.
  const MLString yes = yesText.IsSet() ? yesText : withoutNoButton ? ctrl_confirm : ui_confirm_yes;
  if (yesButton) yesButton->SetCmd(InputCmd::Confirm, yes);
  if (holdYesButton) {
    holdYesButton->SetCmd(InputCmd::Confirm, /*hold=*/true, yes);
    // The two Yes buttons stand for the same answer, so just one of them is shown.
    Show(holdYesButton, isHoldConfirm);
    Show(yesButton, !isHoldConfirm);
  }
  UINavigationLayer& layer = BaseLayer();
  // Confirm is bound either as a press or as a hold. Each branch removes the other binding, which
  // an earlier question may have left; otherwise a short press could answer a question that asks
  // for a hold.
  if (isHoldConfirm) {
    layer.BindHoldCmd(
             InputCmd::Confirm, [this] { Close(true); }, {}, MLString::Confirm)
        .BindHoldButton(holdYesButton);
    layer.RemoveCmd(InputCmd::Confirm);
  } else {
    layer.BindCmd(InputCmd::Confirm, [this] { Close(true); }, MLString::Confirm);
    layer.RemoveHoldCmd(InputCmd::Confirm);
  }
}

// Prepares the dialog for buttons that the caller then adds with AddButton. The callbacks are
// emptied, so Close only pops the panel here.
void PanelConfirmCmdOnly::ShowMessageAsMultipleButtons(const std::string& richMsg) {
  ClearMultipleButtons();
  ShowText(richMsg);
  for (InputHintButton* button : {noButton, holdYesButton, yesButton}) Show(button, false);
  onConfirm = {};
  onConfirmYes = {};
  onConfirmNo = {};
}

void PanelConfirmCmdOnly::AddButton(const MLString& desc, InputCmd inputCmd, std::function<void()> onPress,
                                    bool isHold) {
  ++multiButtonsUsingCount;
  // Hidden buttons are used again before new ones are made: if three are left from the last
  // question, the first call here counts to 1 and takes the one at index 0.
  while (std::ssize(multiButtons) < multiButtonsUsingCount) {
    multiButtons.emplace_back(
        Instantiate(*buttonTemplate, {.parent = buttonCreateRoot}).GetComponent<InputHintButton>());
  }
  InputHintButton* button = multiButtons[multiButtonsUsingCount - 1];
  Show(button, true);
  button->isHold = isHold;
  button->SetCmd(inputCmd, desc);
  if (isHold) {
    BaseLayer().BindHoldCmd(inputCmd, std::move(onPress), {}, desc).BindHoldButton(button);
  } else {
    BaseLayer().BindCmd(inputCmd, UIAction(std::move(onPress)).Desc(desc), button);
  }
  // Remembered so that ClearMultipleButtons can remove the right kind of binding.
  multiButtonCmds.emplace_back(inputCmd, isHold);
  Transform& placed = button->GetTransform();
  // A button used before may still stand in the upper row, so it is brought back to the lower one,
  // at its end, to keep the order of adding.
  placed.SetParent(buttonCreateRoot, /*keepWorldPose=*/false);
  placed.SetAsLastSibling();
  if (!buttonCreateUpRoot) return;
  const bool isLong = MultiLanguage::Instance()->CurrentLanguage()->ShouldUseLongTextUI();
  const int perLine = isLong ? buttonCountPerLineLongLanguage : buttonCountPerLine;
  // The rows are split once, when the first line overflows. With 3 per line, the fourth button
  // sends the first three to the upper row and stays below; the fifth joins it there and moves
  // nothing.
  if (multiButtonsUsingCount != perLine + 1) return;
  for (int i = 0; i < perLine; ++i) {
    Transform& up = multiButtons[i]->GetTransform();
    up.SetParent(buttonCreateUpRoot, /*keepWorldPose=*/false);
    up.SetAsLastSibling();
  }
}

// Pops the panel, then tells onConfirm either answer, and then the callback for that answer alone.
void PanelConfirmCmdOnly::Close(bool yes) {
  Pop();
  if (onConfirm) onConfirm(yes);
  if (const auto& callback = yes ? onConfirmYes : onConfirmNo) callback();
}

ENGINE_DESCRIBE(PanelConfirm) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, buttonYes, buttonNo);
}

// Both buttons and both commands end in Close, so a click and a key give the same answer.
void PanelConfirm::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("confirm");
  layer.BindVirtualElement(buttonNo, [this] { Close(false); });
  layer.BindVirtualElement(buttonYes, [this] { Close(true); });
  layer.BindCmd(InputCmd::Cancel, [this] { Close(false); }, MLString::Cancel);
  layer.BindCmd(InputCmd::Confirm, [this] { Close(true); }, MLString::Confirm);
}

void PanelConfirm::ShowMessage(const std::string& msg, std::function<void(bool)> answer) {
  text->SetText(msg);
  onConfirm = std::move(answer);
}

// The callback is taken out before anything else happens. It can be called only once, and it may
// set a new question without overwriting the function that is running.
void PanelConfirm::Close(bool yes) {
  const auto answer = std::exchange(onConfirm, {});
  Pop();
  if (answer) answer(yes);
}

// A click on the panel itself goes the way of the Cancel command instead of calling Close
// directly.
void PanelConfirm::OnPointerClick(const PointerEvent&) {
  UINavigationSystem::Instance().SimulateCmd(InputCmd::Cancel);
}

ENGINE_DESCRIBE(PanelSelection) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, selectButtonTemplate, yesButton, noButton);
}

void PanelSelection::OnInit() {
  // Init draws its options from this pool, so the panel must be opened before it is filled.
  pool.emplace(selectButtonTemplate->Object());
  UINavigationLayer& layer = CreateBaseLayer("PanelSelection");
  // The index is read when Confirm is pressed, so it is that of the option marked last.
  layer.BindCmd(InputCmd::Confirm, UIAction([this] { Close(selectingIndex); }).LConfirm(), yesButton.Get());
  const auto cancel = [this] {
    // Checked at the press, since Init sets it only after this binding is made.
    if (cancelable) Close(-1);
  };
  layer.BindCmd(InputCmd::Cancel, UIAction(cancel).Desc(MLString::Cancel), noButton.Get());
}

void PanelSelection::Init(const std::string& question, bool isCancelable, std::function<void(int)> answer,
                          int defaultOption, const std::vector<std::string>& options) {
  text->SetText(RichTextConverter::Convert(question));
  onConfirm = std::move(answer);
  cancelable = isCancelable;
  Show(noButton, cancelable);

  UINavigationLayer& layer = BaseLayer();
  // Without this, the options of the last question would stay in the layer beside the new ones.
  layer.ClearElements();
  const int count = static_cast<int>(options.size());
  pool->SetAmount(count);
  for (int i = 0; i < count; ++i) {
    auto* option = pool->Get<SelectionElement>(i);
    option->text->SetText(options[i]);
    // Moving the focus to an option marks it. The index is captured by value, so each option keeps
    // its own.
    option->OnSelectCallback = [this, option, i](SelectableUI*) { Mark(option, i); };
    layer.AddElement(option->GetSelectable());
  }
  // A negative default leaves the choice to the layer, and one past the end falls back to the
  // first: of 3 options, 2 picks the last and 5 picks index 0.
  if (defaultOption < 0) {
    layer.ResetDefaultSelection();
  } else if (count > 0) {
    layer.SetDefaultSelection(layer.Elements()[defaultOption < count ? defaultOption : 0].get());
  }
  // While another layer lies on top, the selection is left alone.
  if (layer.IsTopLayer()) layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

// Moves the mark to `option`. The old one is unlocked before the new one is locked, so marking the
// same option twice leaves it locked.
void PanelSelection::Mark(SelectionElement* option, int index) {
  if (lastSelection) lastSelection->UnlockSelectedStatus();
  if (option) option->LockSelectedStatus();
  lastSelection = option;
  selectingIndex = index;
}

void PanelSelection::Close(int index) {
  const auto answer = std::exchange(onConfirm, {});
  Pop();
  if (answer) answer(index);
}

ENGINE_DESCRIBE(PanelSelectionsConfirm) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, buttonTemplate, buttonLayoutRoot);
}

void PanelSelectionsConfirm::OnInit() {
  // The template is an object of the panel itself, so it is hidden and only its copies are shown.
  Show(buttonTemplate, false);
  CreateBaseLayer("SelectionConfirm");
}

void PanelSelectionsConfirm::InitContent(const MLString& label, const std::vector<Selection>& selections) {
  SetMLText(text, label);
  UINavigationLayer& layer = BaseLayer();
  layer.ClearElements();
  // The layer has let go of the old buttons by now, and they are gone before the layout is rebuilt
  // below.
  for (Button* old : std::exchange(buttons, {})) DestroyImmediately(&old->Object());

  for (const auto& [name, action] : selections) {
    SceneObject& object =
        Instantiate(buttonTemplate->Object(), {.parent = &buttonLayoutRoot->GetTransform()});
    // The copy is as inactive as its template until this.
    object.SetActive(true);
    SetMLText(object.GetComponentInChildren<Label>(/*includeInactive=*/true), name);
    Button* button = buttons.emplace_back(object.GetComponent<Button>());
    // Each button takes over the default, so the last one keeps it: of three choices, the third.
    // The action is captured by value because the list belongs to the caller.
    layer.SetDefaultSelection(layer.BindElement(button, [this, action] {
      Pop();
      if (action) action();
    }));
  }
  buttonLayoutRoot->RebuildLayout();
  if (layer.IsTopLayer()) layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

void PanelSelectionsConfirm::InitContent(const MLString& label, const std::vector<MLString>& options,
                                         std::function<void(int)> onSelect) {
  std::vector<Selection> selections;
  for (const MLString& option : options) {
    // The index is taken before the list grows, so the first option gets 0 and the second 1.
    selections.emplace_back(option, [onSelect, index = static_cast<int>(selections.size())] {
      if (onSelect) onSelect(index);
    });
  }
  InitContent(label, selections);
}

}  // namespace game
