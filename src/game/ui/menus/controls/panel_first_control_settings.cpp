/*
 * Puts the question of the input device before the settings page for that device, and reports when
 * the player is done. TryShowAsync opens the panel and returns a task that onComplete finishes.
 * Confirming a type hides the question and pushes the matching page, and the two pages can swap
 * with each other through callbacks set in OnInit. Finishing, skipping and choosing SteamInput all
 * end in OnFinished, which saves the answer, closes the panel and completes the task.
 */
#include "game/ui/menus/controls/panel_first_control_settings.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/input/input_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/controls/panel_options_control_settings.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelFirstControlSettings) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(panelSelectInputType, inputTypeButtons, panelGamepadSettings, panelKeyboardSettings);
}

Task<> PanelFirstControlSettings::TryShowAsync() {
  // The debug switch brings the question up even when the saved data says it was answered.
  if (!DebugSettings::Instance().forceShowFirstInputSettings && UserDataManager::UserData().haveConfigInput)
    return {};
  auto& panel =
      Deref(UIController::Instance()->GetPanel<PanelFirstControlSettings>(PanelType::FirstControlSettings));
  const TaskSource<> finished;
  // The callback keeps its own copy of the source, as the local one is gone once this function
  // returns. It is set before Push, so no finish can come ahead of it.
  panel.onComplete = [finished] { finished.Complete(); };
  panel.Push();
  return finished.GetTask();
}

void PanelFirstControlSettings::OnInit() {
  // The page calls these callbacks without testing them, so they must be set before it takes
  // input.
  panelGamepadSettings->onSwitchFirstSetting = [this] { GamepadToKeyboardSettings(); };
  panelGamepadSettings->onFinishedFirstSetting = [this] { OnFinished(); };
  panelKeyboardSettings->onSwitchFirstSetting = [this] { KeyboardToGamepadSettings(); };
  panelKeyboardSettings->onFinishedFirstSetting = [this] { OnFinished(); };
  for (PanelOptionsControlSettings* page : {panelGamepadSettings, panelKeyboardSettings})
    page->InitPage(nullptr, this);

  UINavigationLayer& layer = CreateBaseLayer("first control settings");
  layer.ManualShowHint = true;
  // Selecting a type only marks it; confirming, or clicking it, goes on with the type last selected.
  for (const auto& [kind, button] : inputTypeButtons) {
    if (UINavigationElement* element = layer.BindElement(button, std::nullopt))
      element->onSelectedAction = UIAction([this, kind] { OnSelectInputTypeButton(kind); });
  }
  layer.BindCmd(InputCmd::Confirm, [this] { OnConfirmInputType(); });
  layer.BindCmd(InputCmd::Action2, [this] { OnSkipSetting(); }, MLKey::ui_firstControlSettings_skip);
  // Entering the layer puts the question back and hides both pages.
  layer.onEnter = [this] { PresentInputTypeSettings(); };
}

void PanelFirstControlSettings::OnSelectInputTypeButton(InputType type) {
  for (const auto& [kind, button] : inputTypeButtons) {
    // A missing button, or one without UIStatuses, is passed over; the type is still stored below.
    if (auto* statuses = button ? button->GetComponent<UIStatuses>() : nullptr)
      statuses->SetStatus(kind == type ? UIStatusType::Selected : UIStatusType::Default);
  }
  selectedInputType = type;
}

void PanelFirstControlSettings::OnConfirmInputType() {
  switch (selectedInputType) {
    // This is also the initial value, so confirming before any type was selected finishes without
    // showing a page.
    case InputType::SteamInput: return OnFinished();
    case InputType::Gamepad: Show(panelSelectInputType, false); return PresentGamepadSettings();
    case InputType::Keyboard: Show(panelSelectInputType, false); return PresentKeyboardSettings();
  }
}

void PanelFirstControlSettings::OnSkipSetting() { OnFinished(); }

void PanelFirstControlSettings::PresentInputTypeSettings() {
  Show(panelGamepadSettings, false);
  Show(panelKeyboardSettings, false);
  Show(panelSelectInputType, true);
  const bool hasPad = InputController::Instance()->ShouldShowJoystickHint();
  // Both types must be present in inputTypeButtons, since at() fails on a missing key. A player
  // with a pad starts on Gamepad, others on Keyboard.
  BaseLayer().SetDefaultSelection(
      inputTypeButtons.at(hasPad ? InputType::Gamepad : InputType::Keyboard).Get());
}

void PanelFirstControlSettings::PresentGamepadSettings() { panelGamepadSettings->Push(); }

void PanelFirstControlSettings::PresentKeyboardSettings() { panelKeyboardSettings->Push(); }

void PanelFirstControlSettings::PresentSteamInputSettings() { OnFinished(); }

// The page in use is popped before the other is pushed, so that the two do not pile up.
void PanelFirstControlSettings::GamepadToKeyboardSettings() {
  panelGamepadSettings->Pop();
  PresentKeyboardSettings();
}

void PanelFirstControlSettings::KeyboardToGamepadSettings() {
  panelKeyboardSettings->Pop();
  PresentGamepadSettings();
}

void PanelFirstControlSettings::OnFinished() {
  // Skipping comes through here as well, so a skipped question also counts as answered and is not
  // put again at the next start.
  UserDataManager::UserData().haveConfigInput = true;
  UserDataManager::SaveUserData();
  Pop();
  // Emptying the member before the call means that a second finish completes nothing, and a
  // callback that opens the panel again does not lose its new onComplete.
  if (const auto complete = std::exchange(onComplete, {})) complete();
}

}  // namespace game
