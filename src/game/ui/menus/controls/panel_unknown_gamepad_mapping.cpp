#include "game/ui/menus/controls/panel_unknown_gamepad_mapping.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/ml_key_extension.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/input_controller.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using MLKeyExtension::GetValue;

InputController& Input() { return *InputController::Instance(); }

Task<> TellAndClose(Ref<UIPanel> panel, MLKey message) {
  co_await UIController::Instance()->ShowMessageDialogAsync(GetValue(message));
  if (panel) panel->Pop();
}

}  // namespace

ENGINE_DESCRIBE(PanelUnknownGamepadMapping) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(textDeviceName, panelSelectInputType, panelRealMapping, inputTypeButtons);
}

void PanelUnknownGamepadMapping::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("unknown gamepad mapping");
  layer.ManualShowHint = true;
  layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, MLString::Return);
  layer.onEntered = [this] { OnEnter(); };
}

GamepadDevice* PanelUnknownGamepadMapping::RequirePad() {
  GamepadDevice* pad = Input().GetGamepadDevice();
  if (!pad) TellAndClose(this, MLKey::ui_options_unknownGamepad_noDevice);
  return pad;
}

GamepadDevice* PanelUnknownGamepadMapping::RequireRawPad() {
  const GamepadDevice* pad = Input().GetGamepadDevice();
  if (pad && pad->device->IsKnown()) Input().UnsetKnownDevice(*pad->device);
  return RequirePad();
}

void PanelUnknownGamepadMapping::OnEnter() {
  hasDirty = isDirty = false;
  Show(panelSelectInputType, false);
  Show(panelRealMapping, false);
  textDeviceName->SetText("-");
  Input().UnsetCustomDevices();
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  textDeviceName->SetText(ReplaceAll(pad->device->Name(), "\"", ""));
  if (!pad->device->IsKnown()) return RealEnter();

  UIController::Instance()->ShowConfirmDialogML(MLKey::ui_options_unknownGamepad_knownConfirm,
                                                [this](bool remap) {
                                                  if (!remap) return Pop();
                                                  if (RequireRawPad()) SwitchToSelectStyle();
                                                });
}

void PanelUnknownGamepadMapping::RealEnter() {
  Input().ReBindCustomDevices();
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  if (!pad->device->IsKnown()) return SwitchToSelectStyle();
  const GamepadStyle saved = pad->GetGamepadStyle();
  ShowMapping(saved == GamepadStyle::Unknown ? GamepadStyle::Xbox : saved, /*manual=*/true);
}

void PanelUnknownGamepadMapping::StopSequence() {
  if (Input().IsWaitingMapping()) Input().EndMapping(RebindResult::Canceled);
  toStep.reset();
}

void PanelUnknownGamepadMapping::SwitchToSelectStyle() {
  StopSequence();
  Show(panelRealMapping, false);
  Show(panelSelectInputType, true);
  UINavigationLayer& layer = BaseLayer();
  layer.ClearElements();
  for (int i = 0; i < std::ssize(inputTypeButtons); ++i) {
    const auto choose = [this, style = static_cast<GamepadStyle>(i + 1)] {
      ShowMapping(style, /*manual=*/false);
    };
    layer.BindElement(inputTypeButtons[i], UIAction(choose).LConfirm());
  }
  for (const InputCmd cmd : {InputCmd::Action1, InputCmd::Action2, InputCmd::Next, InputCmd::Last})
    layer.RemoveCmd(cmd);
  layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

void PanelUnknownGamepadMapping::ShowMapping(GamepadStyle style, bool manual) {
  Show(panelSelectInputType, false);
  Show(panelRealMapping, true);
  gamepadStyle = style;
  if (GamepadBindingMap::Provide(gamepadBindingMap, style, panelRealMapping->GetTransform())) {
    gamepadBindingMap->OnSelectControlInfo.Subscribe(
        this, [this](const GamepadBindingMap::ControlInfo& picked) {
          const auto whole = GamepadBindingMap::ControlsOf(picked.metaType);
          if (!RequireRawPad()) return;
          StartSequence(whole.empty() ? std::vector{picked.key} : std::vector(whole.begin(), whole.end()));
        });
  }
  UINavigationLayer& layer = BaseLayer();
  layer.ClearElements();
  layer.BindCmd(
      InputCmd::Action1, [this] { SwitchToSelectStyle(); }, MLKey::ui_options_unknowngamepad_selectStyle);
  layer.BindCmd(
      InputCmd::Action2, [this] { isManual ? StartStepByStep() : SwitchToManual(); },
      MLKey::ui_options_unknownGamepad_switchMode);
  layer.BindCmd(InputCmd::Last, [this] { DeleteMapping(); }, MLKey::ui_options_unknownGamepad_delete);
  manual ? SwitchToManual() : StartStepByStep();
}

void PanelUnknownGamepadMapping::StartStepByStep() {
  StopSequence();
  isManual = false;
  gamepadBindingMap->PresentMapping();
  const GamepadDevice* pad = RequireRawPad();
  if (!pad) return;
  Input().BeginUnknownMappingForCurrentDevice(gamepadStyle, *pad->device, /*isManual=*/false);
  StartSequence(gamepadBindingMap->GetControlTypes());
  const auto skip = [] { Input().EndMapping(RebindResult::Canceled); };
  BaseLayer().RebindCmd(InputCmd::Next, UIAction(skip).Desc(MLKey::ui_options_unknowngamepad_skip));
}

void PanelUnknownGamepadMapping::SwitchToManual() {
  StopSequence();
  isManual = true;
  BaseLayer().RemoveCmd(InputCmd::Next);
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  gamepadBindingMap->PresentAsManualMapping(*pad->device);
  Input().BeginUnknownMappingForCurrentDevice(gamepadStyle, *pad->device, /*isManual=*/true);
}

void PanelUnknownGamepadMapping::StartSequence(std::vector<GamepadControl> controls) {
  controlTypes = std::move(controls);
  stepIndex = 0;
  toStep = Clock::FrameCount();
}

void PanelUnknownGamepadMapping::OnFrame() {
  if (toStep && *toStep < Clock::FrameCount()) Step();
}

void PanelUnknownGamepadMapping::Step() {
  toStep.reset();
  if (stepIndex == controlTypes.size()) return FinishSequence();
  const GamepadControl control = controlTypes[stepIndex++];
  gamepadBindingMap->PresentMapping();
  gamepadBindingMap->ShowMappingHint(control);
  Input().BeginUnknownMapping(control, [self = Ref(this)](GamepadControl, RebindResult result) {
    if (!self) return;
    self->hasDirty = self->isDirty = true;
    // The press that skipped must be over before the next capture begins.
    self->toStep = Clock::FrameCount() + (result == RebindResult::Canceled ? 1 : 0);
  });
}

void PanelUnknownGamepadMapping::FinishSequence() {
  gamepadBindingMap->EndShowingHint();
  Input().EndUnknownMappingForCurrentDevice();
  isDirty = false;
  if (!isManual)
    UIController::Instance()->ShowMessageDialog(GetValue(MLKey::ui_options_unknowngamepad_finishMessage));
  SwitchToManual();
}

void PanelUnknownGamepadMapping::DeleteMapping() {
  UIController::Instance()->ShowConfirmDialogML(MLKey::ui_options_unknownGamepad_deleteAsk, [this] {
    StopSequence();
    isDirty = false;
    Input().DeleteCurrentDeviceMapping();
    TellAndClose(this, MLKey::ui_options_unknownGamepad_deleteFinished);
  });
}

void PanelUnknownGamepadMapping::OnClose() {
  StopSequence();
  if (isDirty) Input().EndUnknownMappingForCurrentDevice();
  if (hasDirty) Input().TryReportMappingInfo();
  Input().ReBindCustomDevices();
  UIPanel::OnClose();
}

}  // namespace game
