#pragma once

#include "game/ui/panels/ui_panel.h"
#include "game/ui/widgets/scene_object_cache_pool.h"

namespace engine {
class Label;
class UIRect;
}  // namespace engine

namespace game {

class InputCmdIcon;
class InputHintButton;
class SelectionElement;

// The dialog behind UIController's messages and questions. Its buttons show commands, and can also be stepped
// through: one of them is always focused.
class PanelConfirmCmdOnly final : public UIPanel {
  ENGINE_CLASS(PanelConfirmCmdOnly)

  struct Message {
    std::string richMsg{};
    std::function<void(bool)> onConfirm{};
    std::function<void()> onConfirmYes{};
    std::function<void()> onConfirmNo{};
    bool isHoldConfirm = false;
    bool withoutNoButton = false;
    bool focusNo = false;  // for a Yes that loses something
    MLString yesText{};
    MLString noText{};
  };

  void ShowMessage(Message shown);
  void ShowMessageAsMultipleButtons(const std::string& richMsg);
  // `onPress` closes the dialog itself, when it should.
  void AddButton(const MLString& desc, InputCmd inputCmd, std::function<void()> onPress, bool isHold = false);
  void ClearMultipleButtons();
  void Close(bool yes);

  Ref<Label> textRich;
  Ref<Button> buttonBg;
  Ref<InputHintButton> noButton, yesButton, holdYesButton;
  AssetRef<Template> buttonTemplate;
  Ref<Transform> buttonCreateRoot;
  Ref<Transform> buttonCreateUpRoot;  // takes the first line of custom buttons when there is a second
  int buttonCountPerLine = 3;
  int buttonCountPerLineLongLanguage = 3;

 protected:
  void OnInit() override;
  void OnFrame() override;

 private:
  InputHintButton* MakeButton();
  UINavigationElement* AddAnswer(InputHintButton& button, std::optional<UIAction> action);
  void WrapButtons();
  // The confirming key answers the focused button, so its cap stands on that one; Yes, while No holds the
  // focus, shows the key that moves the focus to it.
  void ShowConfirmKeyOnFocus();
  void ShowMoveKeyOnYes(bool shown);
  // The same for a question's own buttons: the focused one shows the confirming key, and the one whose own
  // key that is shows the key that moves the focus to it.
  void ShowConfirmKeyOnFocusedButton();
  static void ShowMoveKey(InputHintButton& button, Ref<InputCmdIcon>& key,
                          std::optional<CmdAxisDirection> shown);

  Message message;
  const UINavigationElement* noAnswer = nullptr;  // only compared with the focus
  bool confirmKeyOnNo = false;
  Ref<InputCmdIcon> moveKeyOnYes;
  std::vector<Ref<InputHintButton>> multiButtons;
  std::vector<Ref<InputCmdIcon>> multiMoveKeys;  // beside each of them, made when first needed
  size_t multiButtonsUsingCount = 0;
  struct Answer {
    InputCmd cmd = InputCmd::None;                 // the button's own key
    const UINavigationElement* element = nullptr;  // only compared with the focus; none for a held one
  };
  std::vector<Answer> multiAnswers;  // of the buttons in use, in their order
  // The focused answer that shows the confirming key, none where its own does; unset until weighed.
  std::optional<const UINavigationElement*> confirmKeyOnAnswer;
};

// A plain question with two buttons.
class PanelConfirm final : public UIPanel, public ClickListener {
  ENGINE_CLASS(PanelConfirm)

  void ShowMessage(const std::string& msg, std::function<void(bool)> answer);
  void Close(bool yes);
  void OnPointerClick(const PointerEvent& event) override;

  Ref<Label> text;
  Ref<Button> buttonYes, buttonNo;

 protected:
  void OnInit() override;

 private:
  std::function<void(bool)> onConfirm;
};

// A question with a list of options, of which the player marks one and then confirms. Open it, then fill it.
class PanelSelection final : public UIPanel {
  ENGINE_CLASS(PanelSelection)

  using UIPanel::Init;
  // `answer` gets the index of the option, or -1.
  void Init(const std::string& question, bool isCancelable, std::function<void(int)> answer,
            int defaultOption, const std::vector<std::string>& options);

  Ref<Label> text;
  Ref<SelectionElement> selectButtonTemplate;
  Ref<InputHintButton> yesButton, noButton;

 protected:
  void OnInit() override;

 private:
  void Mark(SelectionElement* option, int index);
  void Close(int index);

  std::function<void(int)> onConfirm;
  std::optional<SceneObjectCachePool> pool;
  Ref<SelectionElement> lastSelection;
  int selectingIndex = -1;
  bool cancelable = false;
};

// A label with one button for each choice. It closes only through a choice.
class PanelSelectionsConfirm final : public UIPanel {
  ENGINE_CLASS(PanelSelectionsConfirm)

  using Selection = std::pair<MLString, std::function<void()>>;

  void InitContent(const MLString& label, const std::vector<Selection>& selections);
  void InitContent(const MLString& label, const std::vector<MLString>& options,
                   std::function<void(int)> onSelect);

  Ref<Label> text;
  Ref<Button> buttonTemplate;
  Ref<UIRect> buttonLayoutRoot;

 protected:
  void OnInit() override;

 private:
  std::vector<Ref<Button>> buttons;
};

}  // namespace game
