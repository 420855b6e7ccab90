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

// The dialog behind UIController's messages and questions. Its buttons show the commands that answer it.
class PanelConfirmCmdOnly final : public UIPanel {
  ENGINE_CLASS(PanelConfirmCmdOnly)

  void ShowMessage(const std::string& richMsg, std::function<void(bool)> onConfirm,
                   std::function<void()> onConfirmYes, std::function<void()> onConfirmNo, bool isHoldConfirm,
                   bool withoutNoButton, const MLString& yesText, const MLString& noText);
  void ShowMessageAsMultipleButtons(const std::string& richMsg);
  // `onPress` closes the dialog itself, when it should.
  void AddButton(const MLString& desc, InputCmd inputCmd, std::function<void()> onPress, bool isHold = false);
  void ClearMultipleButtons();
  void Close(bool yes);

  Ref<Label> text;  // an older message line, hidden while a message shows
  Ref<Label> textRich;
  Ref<Button> buttonBg;
  Ref<InputHintButton> noButton, yesButton, holdYesButton;
  AssetRef<Template> buttonTemplate;
  Ref<Transform> buttonCreateRoot;
  Ref<Transform> buttonCreateUpRoot;  // takes the first line of custom buttons when there is a second
  int buttonCountPerLine = 3;
  int buttonCountPerLineLongLanguage = 3;
  std::function<void(bool)> onConfirm;
  std::function<void()> onConfirmYes;
  std::function<void()> onConfirmNo;
  std::vector<Ref<InputHintButton>> multiButtons;
  int multiButtonsUsingCount = 0;

 protected:
  void OnInit() override;

 private:
  InputHintButton* MakeButton(bool isHold, const MLString& desc);
  void ShowText(const std::string& richMsg);

  // What the custom buttons bound, which goes with them: a key of an earlier dialog must not answer a later.
  std::vector<std::pair<InputCmd, bool>> multiButtonCmds;  // the command, and whether it is held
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
