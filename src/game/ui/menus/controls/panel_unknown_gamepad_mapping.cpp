/*
 * Walks a connected pad from style choice to mapping. Entering the layer looks for a profile and
 * opens either the style page or the picture of the pad. From there a queue of controls is worked
 * through: StartSequence fills it, OnFrame calls Step once the frame in toStep has passed, Step
 * starts a capture, and its callback OnMappingComplete sets toStep for the next one.
 * FinishSequence ends the device's mapping and falls back to picking by hand. Custom profiles are
 * unbound on entry and bound again by RealEnter or OnClose.
 */
#include "game/ui/menus/controls/panel_unknown_gamepad_mapping.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/ml_key_extension.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using MLKeyExtension::GetValue;

InputController& Input() { return *InputController::Instance(); }

// The panel is tested again after the wait, since it may be gone by the time the player dismisses
// the message.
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
  // Selecting a style only marks it; confirming, or clicking it, maps the pad in that style.
  for (int i = 0; i < std::ssize(inputTypeButtons); ++i) {
    // Button i stands for style value i + 1, so the first gives 1 and Unknown has no button. The
    // order of inputTypeButtons must follow the enum.
    if (UINavigationElement* element = layer.BindElement(inputTypeButtons[i], std::nullopt)) {
      element->onSelectedAction =
          UIAction([this, style = static_cast<GamepadStyle>(i + 1)] { OnSelectStyleButton(style); });
    }
  }
  layer.ManualShowHint = true;
  if (CommonFunctions::IsIOSorAndroid()) {
    layer.BindCmd(InputCmd::Cancel, [this] { Pop(); });
  } else {
    layer.BindCmd(InputCmd::Cancel, [this] { Pop(); }, MLString::Return);
  }
  layer.onEntered = [this] { OnEnter(); };
}

// The message is still open when this returns null and the panel closes later, so callers must
// stop at once.
GamepadDevice* PanelUnknownGamepadMapping::RequirePad() {
  GamepadDevice* pad = Input().GetGamepadDevice();
  if (!pad) TellAndClose(this, MLKey::ui_options_unknownGamepad_noDevice);
  return pad;
}

// The pad is looked up again after its profile is taken away, so callers get the current one. The
// first lookup stays silent, which leaves the message to RequirePad.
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
  // With custom profiles unbound, the IsKnown test below tells whether the pad is known without
  // them. RealEnter binds them again and repeats the test to find a saved one.
  Input().UnsetCustomDevices();
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  textDeviceName->SetText(ReplaceAll(pad->device->Name(), "\"", ""));
  if (!pad->device->IsKnown()) return RealEnter();

  UIController::Instance()->ShowConfirmDialogML(MLKey::ui_options_unknownGamepad_knownConfirm,
                                                [this](bool remap) {
                                                  if (!remap) return Pop();
                                                  // The pad may have been unplugged while the question
                                                  // was open, so it is fetched anew instead of using
                                                  // the earlier pointer.
                                                  if (RequireRawPad()) SwitchToSelectStyle();
                                                });
}

void PanelUnknownGamepadMapping::RealEnter() {
  Input().ReBindCustomDevices();
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  if (!pad->device->IsKnown()) return SwitchToSelectStyle();
  const GamepadStyle saved = pad->GetGamepadStyle();
  selectedStyle = saved == GamepadStyle::Unknown ? GamepadStyle::Xbox : saved;
  ShowMapping(/*manual=*/true);
}

// The order matters: ending a capture can run OnMappingComplete, which sets toStep again.
// Resetting first would let the stopped sequence go on.
void PanelUnknownGamepadMapping::StopSequence() {
  if (Input().IsWaitingMapping()) Input().EndMapping(RebindResult::Canceled);
  toStep.reset();
}

void PanelUnknownGamepadMapping::SwitchToSelectStyle() {
  StopSequence();
  Show(panelRealMapping, false);
  Show(panelSelectInputType, true);
  UINavigationLayer& layer = BaseLayer();
  if (!inputTypeButtons.empty()) layer.SetDefaultSelection(inputTypeButtons.front().Get());
  selectedStyle = GamepadStyle::Xbox;
  layer.RebindCmd(InputCmd::Confirm, UIAction([this] { OnConfirmGamepadStyle(); }).Desc(MLKey::ctrl_confirm));
  // These belong to the picture page and would otherwise still act on a hidden map.
  for (const InputCmd cmd : {InputCmd::Action1, InputCmd::Action2, InputCmd::Next, InputCmd::Last})
    layer.RemoveCmd(cmd);
  layer.SelectElement(layer.DefaultSelection(), /*isUserSelect=*/false);
}

void PanelUnknownGamepadMapping::OnSelectStyleButton(GamepadStyle style) {
  for (int i = 0; i < std::ssize(inputTypeButtons); ++i) {
    auto* statuses = inputTypeButtons[i] ? inputTypeButtons[i]->GetComponent<UIStatuses>() : nullptr;
    const bool chosen = static_cast<GamepadStyle>(i + 1) == style;
    if (statuses) statuses->SetStatus(chosen ? UIStatusType::Selected : UIStatusType::Default);
  }
  selectedStyle = style;
}

void PanelUnknownGamepadMapping::OnConfirmGamepadStyle() { ShowMapping(/*manual=*/false); }

void PanelUnknownGamepadMapping::ShowMapping(bool manual) {
  Show(panelSelectInputType, false);
  Show(panelRealMapping, true);
  // Until here a choice lives in selectedStyle alone; the map and the mapping calls below use
  // gamepadStyle.
  gamepadStyle = selectedStyle;
  if (GamepadBindingMap::Provide(gamepadBindingMap, gamepadStyle, panelRealMapping->GetTransform())) {
    gamepadBindingMap->OnSelectControlInfo.Subscribe(
        this, [this](const GamepadBindingMap::ControlInfo& picked) { OnClickManualMap(picked); });
  }
  UINavigationLayer& layer = BaseLayer();
  layer.BindCmd(
      InputCmd::Action1, [this] { SwitchToSelectStyle(); }, MLKey::ui_options_unknowngamepad_selectStyle);
  layer.BindCmd(InputCmd::Action2, [this] { SwitchMode(); }, MLKey::ui_options_unknownGamepad_switchMode);
  layer.BindCmd(InputCmd::Last, [this] { DeleteMapping(); }, MLKey::ui_options_unknownGamepad_delete);
  // Confirm still holds the style page's action, which would restart the step by step run from the
  // picture.
  layer.RemoveCmd(InputCmd::Confirm);
  manual ? SwitchToManual() : StartStepByStep();
}

void PanelUnknownGamepadMapping::SwitchMode() { isManual ? StartStepByStep() : SwitchToManual(); }

// A whole stick or pad becomes a run of captures, five for LeftStick and four for DPad; anything
// else is a run of one.
void PanelUnknownGamepadMapping::OnClickManualMap(const GamepadBindingMap::ControlInfo& picked) {
  const std::vector<GamepadControl>* whole = FindValue(metaTypeToMappingTypes, picked.metaType);
  manualMappingMeta = picked.metaType;
  manualMappingType = whole ? GamepadControl::None : picked.key;
  if (!RequireRawPad()) return;
  StartSequence(whole ? *whole : std::vector{manualMappingType});
}

void PanelUnknownGamepadMapping::StartStepByStep() {
  StopSequence();
  isManual = false;
  gamepadBindingMap->PresentMapping();
  const GamepadDevice* pad = RequireRawPad();
  if (!pad) return;
  Input().BeginUnknownMappingForCurrentDevice(gamepadStyle, *pad->device, /*isManual=*/false);
  StartSequence(gamepadBindingMap->GetControlTypes());
  BaseLayer().RebindCmd(
      InputCmd::Next, UIAction([this] { SkipCurrentButton(); }).Desc(MLKey::ui_options_unknowngamepad_skip));
}

// The profile is kept here, and is taken away once a control is picked. FinishSequence also comes
// through here, so the device's mapping is begun again for further picks.
void PanelUnknownGamepadMapping::SwitchToManual() {
  StopSequence();
  isManual = true;
  BaseLayer().RemoveCmd(InputCmd::Next);
  const GamepadDevice* pad = RequirePad();
  if (!pad) return;
  gamepadBindingMap->PresentAsManualMapping(pad->device);
  Input().BeginUnknownMappingForCurrentDevice(gamepadStyle, *pad->device, /*isManual=*/true);
}

// Started in frame 100, the first Step runs in frame 101, because OnFrame wants a later frame than
// toStep.
void PanelUnknownGamepadMapping::StartSequence(std::vector<GamepadControl> controls) {
  controlTypes = std::move(controls);
  stepIndex = 0;
  toStep = Clock::FrameCount();
}

void PanelUnknownGamepadMapping::OnFrame() {
  if (toStep && *toStep < Clock::FrameCount()) Step();
}

// Clearing toStep keeps OnFrame quiet while a capture waits. The index moves on before the
// capture, so a skipped control is not asked for again. With four controls the fifth call
// finishes.
void PanelUnknownGamepadMapping::Step() {
  toStep.reset();
  if (stepIndex == controlTypes.size()) return FinishSequence();
  const GamepadControl control = controlTypes[stepIndex++];
  gamepadBindingMap->PresentMapping();
  gamepadBindingMap->ShowMappingHint(control);
  Input().BeginUnknownMapping(control, [self = Ref(this)](GamepadControl mapped, RebindResult result) {
    if (self) self->OnMappingComplete(mapped, result);
  });
}

// A control mapped in frame 100 lets the next Step run in 101, a canceled one in 102.
void PanelUnknownGamepadMapping::OnMappingComplete(GamepadControl /*control*/, RebindResult result) {
  hasDirty = isDirty = true;
  // The press that skipped must be over before the next capture begins.
  toStep = Clock::FrameCount() + (result == RebindResult::Canceled ? 1 : 0);
}

// Nothing advances here; the canceled result reaches OnMappingComplete, which schedules the next
// step.
void PanelUnknownGamepadMapping::SkipCurrentButton() { Input().EndMapping(RebindResult::Canceled); }

void PanelUnknownGamepadMapping::FinishSequence() {
  gamepadBindingMap->EndShowingHint();
  Input().EndUnknownMappingForCurrentDevice();
  isDirty = false;
  // Must be read before SwitchToManual sets it. Hand-picked controls end without a message.
  if (!isManual)
    UIController::Instance()->ShowMessageDialog(GetValue(MLKey::ui_options_unknowngamepad_finishMessage));
  SwitchToManual();
}

void PanelUnknownGamepadMapping::DeleteMapping() {
  UIController::Instance()->ShowConfirmDialogML(MLKey::ui_options_unknownGamepad_deleteAsk, [this] {
    StopSequence();
    // Cleared after StopSequence, whose cancel can set it, so that OnClose does not end the
    // mapping again after the deletion.
    isDirty = false;
    const GamepadDevice* pad = Input().GetGamepadDevice();
    Input().DeleteCurrentDeviceMapping(pad ? pad->device.get() : nullptr);
    TellAndClose(this, MLKey::ui_options_unknownGamepad_deleteFinished);
  });
}

// A run left halfway is ended before custom profiles are bound again, which also undoes the
// unbinding in OnEnter.
void PanelUnknownGamepadMapping::OnClose() {
  StopSequence();
  if (isDirty) Input().EndUnknownMappingForCurrentDevice();
  if (hasDirty) Input().TryReportMappingInfo();
  Input().ReBindCustomDevices();
  UIPanel::OnClose();
}

}  // namespace game
