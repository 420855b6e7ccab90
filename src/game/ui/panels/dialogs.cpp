#include "game/ui/panels/dialogs.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/label.h"
#include "game/flow/game.h"
#include "game/foundation/common_functions.h"
#include "game/input/input_controller.h"
#include "game/ui/localisation/multi_language.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/localisation/text_updaters.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/selectable_ui.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelConfirmCmdOnly) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(textRich, buttonBg, noButton, yesButton, holdYesButton, buttonTemplate, buttonCreateRoot,
                buttonCreateUpRoot, buttonCountPerLine, buttonCountPerLineLongLanguage);
}

void PanelConfirmCmdOnly::OnInit() {
  isFullCoverPanel = false;
  CreateBaseLayer("confirm");
  if (!noButton) noButton = MakeButton();
  if (!yesButton) yesButton = MakeButton();
  if (!holdYesButton) holdYesButton = MakeButton();
  if (buttonBg) buttonBg->onClick.Subscribe(this, [this] { Close(false); });
}

InputHintButton* PanelConfirmCmdOnly::MakeButton() {
  return Instantiate(*buttonTemplate, {.parent = buttonCreateRoot}).GetComponent<InputHintButton>();
}

void PanelConfirmCmdOnly::ClearMultipleButtons() {
  for (InputHintButton* button : multiButtons) Show(button, false);
  multiButtonsUsingCount = 0;
  multiAnswers.clear();
  confirmKeyOnAnswer.reset();
  for (const Ref<InputCmdIcon>& key : multiMoveKeys) Show(key.Get(), false);
  Show(buttonCreateUpRoot, false);
  BaseLayer().ClearElements();
  BaseLayer().ClearCmds();
  BaseLayer().ClearHoldCmds();
  BaseLayer().BindCmd(InputCmd::Cancel, [this] { Close(false); }, MLString::Cancel);
}

void PanelConfirmCmdOnly::ShowMessageAsMultipleButtons(const std::string& richMsg) {
  // A key still down from the screen under the dialog (the press that closed the last card, or that asked)
  // was never meant for it: only a press that begins once it is up answers it.
  Game::Input().ClearAllCmds();
  ClearMultipleButtons();
  message = {};
  textRich->SetText(RichTextConverter::Convert(richMsg));
  for (InputHintButton* button : {noButton, yesButton, holdYesButton}) Show(button, false);
}

void PanelConfirmCmdOnly::ShowMessage(Message shown) {
  ShowMessageAsMultipleButtons(shown.richMsg);
  message = std::move(shown);

  Show(noButton, !message.withoutNoButton);
  noButton->SetCmd(InputCmd::Cancel, false, message.noText.IsSet() ? message.noText : "#ui/confirm/no");

  const UIAction yes = [this] { Close(true); };
  if (message.isHoldConfirm) {
    BaseLayer().BindHoldCmd(InputCmd::Confirm, yes, {}, MLString::Confirm).BindHoldButton(holdYesButton);
  } else {
    BaseLayer().BindCmd(InputCmd::Confirm, yes, MLString::Confirm);
  }
  const MLString usualYes = message.withoutNoButton ? MLString::Confirm : "#ui/confirm/yes";
  InputHintButton* button = message.isHoldConfirm ? holdYesButton : yesButton;
  Show(button, true);
  const MLString yesText = message.yesText.IsSet() ? message.yesText : usualYes;
  // A quick press of a held Yes does nothing, so its words say to hold it; the bar under the key fills while
  // it is held. A tap on a phone answers at once, so there it says only Yes.
  const bool byTouch = CommonFunctions::IsIOSorAndroid() && !Game::Input().ShouldShowJoystickHint();
  button->SetCmd(
      InputCmd::Confirm, message.isHoldConfirm,
      message.isHoldConfirm && !byTouch
          ? MLString(fmt::format(fmt::runtime(MLString(MLKey::ui_confirm_hold).Value()), yesText.Value()))
          : yesText);

  // The focus starts on Yes, unless Yes loses something. A held Yes answers only the hold, however it is
  // focused.
  UINavigationElement* focused =
      AddAnswer(*button, message.isHoldConfirm ? std::nullopt : std::optional<UIAction>(yes));
  noAnswer = nullptr;
  if (!message.withoutNoButton) {
    UINavigationElement* no = AddAnswer(*noButton, UIAction([this] { Close(false); }));
    noAnswer = no;
    if (message.focusNo) focused = no;
  }
  BaseLayer().SetDefaultSelection(focused);
  BaseLayer().SelectElement(focused, /*isUserSelect=*/false);
  confirmKeyOnNo = false;
  ShowConfirmKeyOnFocus();
}

void PanelConfirmCmdOnly::OnFrame() {
  if (multiAnswers.empty()) return ShowConfirmKeyOnFocus();
  ShowConfirmKeyOnFocusedButton();
}

void PanelConfirmCmdOnly::ShowConfirmKeyOnFocus() {
  const bool onNo = noAnswer && !message.isHoldConfirm && BaseLayer().Selecting() == noAnswer;
  if (onNo == confirmKeyOnNo) {
    // A change of device shows the caps again, and Yes must not show the confirming key while No is focused.
    if (onNo && yesButton->inputCmdIcon) Show(yesButton->inputCmdIcon, false);
    return;
  }
  confirmKeyOnNo = onNo;
  noButton->SetCmd(onNo ? InputCmd::Confirm : InputCmd::Cancel, false, {});
  if (onNo) {
    Show(yesButton->inputCmdIcon, false);
  } else {
    Show(yesButton->inputCmdIcon, true);
    yesButton->UpdateUI();  // which hides it again where the device shows no caps
  }
  ShowMoveKeyOnYes(onNo);
}

// A cap of its own beside the button's, which stays the confirming one: a press on Yes still answers yes.
void PanelConfirmCmdOnly::ShowMoveKeyOnYes(bool shown) {
  ShowMoveKey(*yesButton, moveKeyOnYes,
              shown ? std::optional(CmdAxisDirection::Right) : std::optional<CmdAxisDirection>());
}

// The answers can be stepped through, so that one of them always shows the focus mark; the one under the
// mark answers the confirming key, and each still answers its own.
UINavigationElement* PanelConfirmCmdOnly::AddAnswer(InputHintButton& button, std::optional<UIAction> action) {
  button.navigation = NeighbourSearch::Nearest;
  return BaseLayer().BindElement(&button, std::move(action), InputCmd::Confirm, /*bindSendCmd=*/false);
}

void PanelConfirmCmdOnly::AddButton(const MLString& desc, InputCmd inputCmd, std::function<void()> onPress,
                                    bool isHold) {
  if (multiButtons.size() == multiButtonsUsingCount) {
    multiButtons.emplace_back(MakeButton());
    multiMoveKeys.emplace_back();
  }
  InputHintButton* button = multiButtons[multiButtonsUsingCount++];
  Show(button, true);
  Answer& answer = multiAnswers.emplace_back(Answer{.cmd = inputCmd});
  if (isHold) {
    BaseLayer().BindHoldCmd(inputCmd, std::move(onPress), {}, desc).BindHoldButton(button);
  } else {
    UINavigationElement* element = AddAnswer(*button, UIAction(onPress));
    answer.element = element;
    BaseLayer().BindCmd(inputCmd, UIAction(std::move(onPress)).Desc(desc), button);
    if (inputCmd == InputCmd::Confirm || !BaseLayer().Selecting()) {
      BaseLayer().SetDefaultSelection(element);
      BaseLayer().SelectElement(element, /*isUserSelect=*/false);
    }
  }
  WrapButtons();
  confirmKeyOnAnswer.reset();
  ShowConfirmKeyOnFocusedButton();
}

void PanelConfirmCmdOnly::ShowConfirmKeyOnFocusedButton() {
  if (multiAnswers.empty()) return;
  const UINavigationElement* selecting = BaseLayer().Selecting();
  const auto focused = std::ranges::find(multiAnswers, selecting, &Answer::element);
  const bool onOther = selecting && focused != multiAnswers.end() && focused->cmd != InputCmd::Confirm;
  const UINavigationElement* now = onOther ? selecting : nullptr;
  for (size_t i = 0; i < multiAnswers.size(); ++i) {
    InputHintButton& button = *multiButtons[i];
    const Answer& answer = multiAnswers[i];
    if (now == confirmKeyOnAnswer) {
      // A change of device shows the caps again: the button of the confirming key must not show it while
      // another holds the focus.
      if (onOther && answer.cmd == InputCmd::Confirm && !button.isHold && button.inputCmdIcon)
        Show(button.inputCmdIcon, false);
      continue;
    }
    if (button.isHold) continue;
    const bool isFocused = onOther && answer.element == selecting;
    button.SetCmd(isFocused ? InputCmd::Confirm : answer.cmd, false, {});
    const bool movesHere = onOther && answer.cmd == InputCmd::Confirm;
    if (button.inputCmdIcon) Show(button.inputCmdIcon, !movesHere);
    if (!movesHere && button.inputCmdIcon)
      button.UpdateUI();  // which hides it where the device shows no caps
    std::optional<CmdAxisDirection> direction;
    if (movesHere) {
      const Vec2 from =
          multiButtons[static_cast<size_t>(focused - multiAnswers.begin())]->GetTransform().Position2D();
      const Vec2 to = button.GetTransform().Position2D();
      if (std::abs(to.x - from.x) >= std::abs(to.y - from.y))
        direction = to.x > from.x ? CmdAxisDirection::Right : CmdAxisDirection::Left;
      else
        direction = to.y > from.y ? CmdAxisDirection::Up : CmdAxisDirection::Down;
    }
    ShowMoveKey(button, multiMoveKeys[i], direction);
  }
  confirmKeyOnAnswer = now;
}

// A cap of its own beside the button's, which stays the button's own key.
void PanelConfirmCmdOnly::ShowMoveKey(InputHintButton& button, Ref<InputCmdIcon>& key,
                                      std::optional<CmdAxisDirection> shown) {
  if (!shown) return Show(key.Get(), false);
  const InputCmdIcon* own = button.inputCmdIcon.Get();
  if (!key && own) {
    SceneObject& made = Instantiate(own->Object(), {.parent = own->GetTransform().Parent()});
    made.name = "MoveKey";
    made.GetTransform().SetSiblingIndex(own->GetTransform().SiblingIndex());
    key = Ref(made.GetComponent<InputCmdIcon>());
  }
  if (!key) return;
  Show(key.Get(), true);
  key->SetCmd(InputCmd::SystemAxis, *shown);
}

void PanelConfirmCmdOnly::WrapButtons() {
  const bool isLong = MultiLanguage::Instance()->CurrentLanguage()->ShouldUseLongTextUI();
  const auto perLine = static_cast<size_t>(isLong ? buttonCountPerLineLongLanguage : buttonCountPerLine);
  const bool wraps = buttonCreateUpRoot && multiButtonsUsingCount > perLine;
  Show(buttonCreateUpRoot, wraps);
  for (size_t i = 0; i < multiButtonsUsingCount; ++i) {
    Transform& button = multiButtons[i]->GetTransform();
    button.SetParent(wraps && i < perLine ? buttonCreateUpRoot : buttonCreateRoot, /*keepWorldPose=*/false);
    button.SetAsLastSibling();
  }
}

void PanelConfirmCmdOnly::Close(bool yes) {
  // A callback may already put this panel to its next use.
  const Message answered = std::exchange(message, {});
  Pop();
  if (answered.onConfirm) answered.onConfirm(yes);
  if (const auto& callback = yes ? answered.onConfirmYes : answered.onConfirmNo) callback();
}

ENGINE_DESCRIBE(PanelConfirm) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, buttonYes, buttonNo);
}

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

void PanelConfirm::Close(bool yes) {
  const auto answer = std::exchange(onConfirm, {});
  Pop();
  if (answer) answer(yes);
}

void PanelConfirm::OnPointerClick(const PointerEvent&) {
  UINavigationSystem::Instance().SimulateCmd(InputCmd::Cancel);
}

ENGINE_DESCRIBE(PanelSelection) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text, selectButtonTemplate, yesButton, noButton);
}

void PanelSelection::OnInit() {
  pool.emplace(selectButtonTemplate->Object());
  UINavigationLayer& layer = CreateBaseLayer("PanelSelection");
  layer.BindCmd(InputCmd::Confirm, UIAction([this] { Close(selectingIndex); }).LConfirm(), yesButton.Get());
  const auto cancel = [this] {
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
  layer.ClearElements();
  Mark(nullptr, -1);
  const int count = static_cast<int>(options.size());
  pool->SetAmount(count);
  for (int i = 0; i < count; ++i) {
    auto* option = pool->Get<SelectionElement>(i);
    option->text->SetText(options[i]);
    option->OnSelectCallback = [this, option, i](SelectableUI*) { Mark(option, i); };
    layer.AddElement(option->GetSelectable());
  }
  if (defaultOption < 0) {
    layer.ResetDefaultSelection();
  } else if (defaultOption < count) {
    layer.SetDefaultSelection(layer.Elements()[defaultOption].get());
  }
  if (layer.IsTopLayer()) layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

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
  Show(buttonTemplate, false);
  CreateBaseLayer("SelectionConfirm");
}

void PanelSelectionsConfirm::InitContent(const MLString& label, const std::vector<Selection>& selections) {
  SetMLText(text, label);
  UINavigationLayer& layer = BaseLayer();
  layer.ClearElements();
  for (Button* old : std::exchange(buttons, {})) DestroyImmediately(&old->Object());

  for (const auto& [name, action] : selections) {
    SceneObject& object =
        Instantiate(buttonTemplate->Object(), {.parent = &buttonLayoutRoot->GetTransform()});
    object.SetActive(true);
    SetMLText(object.GetComponentInChildren<Label>(/*includeInactive=*/true), name);
    Button* button = buttons.emplace_back(object.GetComponent<Button>());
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
    selections.emplace_back(option, [onSelect, index = static_cast<int>(selections.size())] {
      if (onSelect) onSelect(index);
    });
  }
  InitContent(label, selections);
}

}  // namespace game
