#pragma once

#include "game/ui/panels/ui_panel.h"

namespace game {

class PanelOptionsControlSettings;

// Asks, at the first start on a desktop, what the player plays with, and shows the controls of that device.
class PanelFirstControlSettings final : public UIPanel {
  ENGINE_CLASS(PanelFirstControlSettings)
  ENGINE_NESTED_ENUM(InputType, SteamInput = 0, Gamepad = 1, Keyboard = 2);

  // Completes at once when the player has been asked before.
  static Task<> TryShowAsync();

  Ref<SceneObject> panelSelectInputType;
  OrderedMap<InputType, Ref<Button>> inputTypeButtons;
  Ref<PanelOptionsControlSettings> panelGamepadSettings, panelKeyboardSettings;
  InputType selectedInputType = InputType::SteamInput;  // the type last selected

  // Finishes like the rest: a button of the panel's layout may offer it.
  void PresentSteamInputSettings();

 protected:
  void OnInit() override;

 private:
  void OnSelectInputTypeButton(InputType type);
  void OnConfirmInputType();
  void OnSkipSetting();
  void PresentInputTypeSettings();
  void PresentGamepadSettings();
  void PresentKeyboardSettings();
  void GamepadToKeyboardSettings();
  void KeyboardToGamepadSettings();
  void OnFinished();

  std::function<void()> onComplete;
};

}  // namespace game
