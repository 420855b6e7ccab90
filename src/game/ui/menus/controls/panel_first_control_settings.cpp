#include "game/ui/menus/controls/panel_first_control_settings.h"

#include "engine/core/preferences.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "game/devtools/debug_settings.h"
#include "game/input/input_controller.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menus/controls/panel_options_control_settings.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(PanelFirstControlSettings) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(panelSelectInputType, inputTypeButtons, panelGamepadSettings, panelKeyboardSettings);
}

namespace {

// The controls belong to the device: an account signed in on it later is not asked again.
constexpr std::string_view kControlsChosenOnDevice = "_FirstControlsChosen";

}  // namespace

Task<> PanelFirstControlSettings::TryShowAsync() {
  const bool chosen =
      UserDataManager::UserData().haveConfigInput || Preferences::GetInt(kControlsChosenOnDevice) != 0;
  if (chosen && !DebugSettings::Instance().forceShowFirstInputSettings) return {};
  auto& panel =
      Deref(UIController::Instance()->GetPanel<PanelFirstControlSettings>(PanelType::FirstControlSettings));
  const TaskSource<> finished;
  panel.onComplete = [finished] { finished.Complete(); };
  panel.Push();
  return finished.GetTask();
}

void PanelFirstControlSettings::OnInit() {
  for (PanelOptionsControlSettings* page : {panelGamepadSettings, panelKeyboardSettings}) {
    page->onSwitchFirstSetting = [this, page] {
      page->Pop();
      PresentSettings(page->isKeyboard ? InputType::Gamepad : InputType::Keyboard);
    };
    page->onFinishedFirstSetting = [this] { OnFinished(); };
    page->InitPage(nullptr, this);
  }

  UINavigationLayer& layer = CreateBaseLayer("first control settings");
  layer.ManualShowHint = true;
  for (const auto& [kind, button] : inputTypeButtons) {
    layer.BindElement(button, UIAction([this, kind] { PresentSettings(kind); }).LConfirm());
  }
  layer.BindCmd(InputCmd::Action2, [this] { OnFinished(); }, MLKey::ui_firstControlSettings_skip);
  layer.onEnter = [this] { PresentInputTypeSettings(); };
}

void PanelFirstControlSettings::PresentInputTypeSettings() {
  Show(panelGamepadSettings, false);
  Show(panelKeyboardSettings, false);
  Show(panelSelectInputType, true);
  const bool hasPad = InputController::Instance()->ShouldShowJoystickHint();
  BaseLayer().SetDefaultSelection(
      inputTypeButtons.at(hasPad ? InputType::Gamepad : InputType::Keyboard).Get());
}

void PanelFirstControlSettings::PresentSettings(InputType kind) {
  Show(panelSelectInputType, false);
  (kind == InputType::Gamepad ? panelGamepadSettings : panelKeyboardSettings)->Push();
}

void PanelFirstControlSettings::OnFinished() {
  UserDataManager::UserData().haveConfigInput = true;
  UserDataManager::SaveUserData();
  // The device keeps the choice too, even a skipped one: progress started afresh need not ask again.
  if (InputController* input = InputController::Instance()) input->SaveBindings();
  Preferences::SetInt(kControlsChosenOnDevice, 1);
  Preferences::Save();
  Pop();
  if (const auto complete = std::exchange(onComplete, {})) complete();
}

}  // namespace game
