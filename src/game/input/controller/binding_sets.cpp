/*
 * Chooses the keyboard and pad layouts in use, lets the player edit them, and describes commands
 * by name, control and icon. A layout is either a shared preset or the custom set held in save,
 * and edits go to the custom set only. LoadBindings must run first, because choosing and editing
 * rely on the presets and layouts that it sets. SetKeyboardSettingById and SetGamepadSettingById
 * pass a layout to the devices, then announce and save it if asked. For hints, a device turns a
 * command into origin infos, which supply the texts and icons.
 */
#include "engine/reflect/json.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/types/saved_options.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/devices/keyboard_device.h"
#include "game/input/input_controller.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr InputCmdTarget kConfirm{InputSet::UI, InputCmd::Confirm};
constexpr InputCmdTarget kCancel{InputSet::UI, InputCmd::Cancel};

template <class Setting>
using Settings = std::vector<std::shared_ptr<const Setting>>;

// The custom set is tried first, then the presets, and an unknown id gives the first preset. A
// saved id of -12 whose custom set is gone thus falls back to the default layout. The presets must
// not be empty.
template <class Setting>
std::shared_ptr<const Setting> SettingById(const Settings<Setting>& presets,
                                           const std::shared_ptr<Setting>& custom, int id) {
  if (custom && custom->id == id) return custom;
  const auto found = std::ranges::find(presets, id, &Setting::id);
  return found == presets.end() ? presets.front() : *found;
}

template <class Setting>
void InitCustom(const Settings<Setting>& presets, std::shared_ptr<Setting>& custom) {
  if (!custom) custom = SettingById(presets, custom, 0)->Clone(MLKey::input_presetName_custom, 0);
}

template <class Setting>
Settings<Setting> PresetsAndCustom(Settings<Setting> presets, const std::shared_ptr<Setting>& custom) {
  presets.push_back(custom);
  return presets;
}

// If another layout is in use, a clone of it becomes the custom set and replaces any earlier one.
// If the custom set is in use already, it is edited in place and keeps its id. Both pointers then
// share one object, so a change through the returned reference shows in the layout in use at once.
template <class Setting>
Setting& ChangeToCustom(std::shared_ptr<const Setting>& inUse, std::shared_ptr<Setting>& custom) {
  if (inUse != custom) inUse = custom = inUse->Clone(MLKey::input_presetName_custom, 0);
  return *custom;
}

template <class T>
void Bind(BindingSetting<T>& setting, InputBindingTarget slot, SignedControl<T> value,
          bool includeConjugate) {
  setting.SetCmdBinding(slot.suiteIndex(), slot.target, value);
  const auto conjugate = InputDefines::ConjugateOf(slot.target);
  // The conjugate gets the same control in the same suite, which is why FindConflict can search
  // its set as well.
  if (includeConjugate && conjugate) setting.SetCmdBinding(slot.suiteIndex(), *conjugate, value);
}

}  // namespace

void InputController::LoadBindings() {
  defaultInputSetting =
      &Deref(ResourceManager::GetResource<InputSetting>(ResType::SettingsAsset, "DefaultInputSetting"));
  const auto& stored = SavedOptions::Options().inputBindings;
  // Copies the ids but only the pointers of the custom sets, so the migration below and later
  // edits in place act on the objects that the options hold.
  save = stored ? *stored : InputSettingSave::GetDefaultSetting();
  // Fills in commands that the custom set lacks from the default preset, before the layout goes to
  // the devices.
  if (save.customKeyboardSetting)
    save.customKeyboardSetting->MigrateTo(*defaultInputSetting->keyboardPresets.front());
  if (save.customGamepadSetting)
    save.customGamepadSetting->MigrateTo(*defaultInputSetting->gamepadPresets.front());
  // The keyboard step stays silent, so that the change is announced once, when both layouts are
  // set. It must not save either, as SaveBindings reads gamepadSetting, which is chosen only in
  // the next step.
  SetKeyboardSettingById(save.usingKeyboardSettingId, false, false);
  SetGamepadSettingById(save.usingGamepadSettingId, true, false);
}

void InputController::SaveBindings() {
  save.usingKeyboardSettingId = keyboardSetting->id;
  save.usingGamepadSettingId = gamepadSetting->id;
  SavedOptions::Options().inputBindings = std::make_shared<InputSettingSave>(save);
  SavedOptions::SaveOptions();
}

void InputController::ResetBindings(bool keyboard, bool joystick) {
  if (keyboard) keyboardSetting = defaultInputSetting->keyboardPresets.front();
  if (joystick) gamepadSetting = defaultInputSetting->gamepadPresets.front();
  // Saving comes first, because LoadBindings takes the choice back from the options and then
  // passes it to the devices. The custom sets stay in the save; only the choice returns to the
  // first preset.
  SaveBindings();
  LoadBindings();
}

std::shared_ptr<const KeyboardSetting> InputController::GetKeyboardSettingById(int id) const {
  return SettingById(defaultInputSetting->keyboardPresets, save.customKeyboardSetting, id);
}

std::shared_ptr<const GamepadSetting> InputController::GetGamepadSettingById(int id) const {
  return SettingById(defaultInputSetting->gamepadPresets, save.customGamepadSetting, id);
}

void InputController::SetKeyboardSettingById(int id, bool invokeEvent, bool saveNow) {
  keyboardSetting = GetKeyboardSettingById(id);
  if (keyboardDevice) keyboardDevice->LoadSetting(keyboardSetting);
  AnnounceBindings(invokeEvent, saveNow);
}

void InputController::SetGamepadSettingById(int id, bool invokeEvent, bool saveNow) {
  gamepadSetting = GetGamepadSettingById(id);
  for (const Device& device : inputDevices) {
    if (auto* pad = dynamic_cast<GamepadDevice*>(device.get())) pad->LoadSetting(gamepadSetting);
  }
  AnnounceBindings(invokeEvent, saveNow);
}

void InputController::AnnounceBindings(bool invokeEvent, bool saveNow) {
  if (invokeEvent && !inputDevices.empty()) {
    OnInputDeviceClassChanged();
    OnPhysicalDeviceTypeChanged();
  }
  if (saveNow) SaveBindings();
}

void InputController::InitCustomKeyboardSetting() {
  InitCustom(defaultInputSetting->keyboardPresets, save.customKeyboardSetting);
}
void InputController::InitCustomGamepadSetting() {
  InitCustom(defaultInputSetting->gamepadPresets, save.customGamepadSetting);
}
Settings<KeyboardSetting> InputController::GetKeyboardSettings() {
  // The custom set is created here if need be, so the list ends with it and not with a null.
  InitCustomKeyboardSetting();
  return PresetsAndCustom(defaultInputSetting->keyboardPresets, save.customKeyboardSetting);
}
Settings<GamepadSetting> InputController::GetGamepadSettings() {
  InitCustomGamepadSetting();
  return PresetsAndCustom(defaultInputSetting->gamepadPresets, save.customGamepadSetting);
}
KeyboardSetting& InputController::ChangeToCustomKeyboardSetting() {
  return ChangeToCustom(keyboardSetting, save.customKeyboardSetting);
}
GamepadSetting& InputController::ChangeToCustomGamepadSetting() {
  return ChangeToCustom(gamepadSetting, save.customGamepadSetting);
}

// Aiming belongs to a layout, so turning it makes the layout in use a custom one.
void InputController::SetMouseControlDirection(bool enable) {
  KeyboardSetting& custom = ChangeToCustomKeyboardSetting();
  custom.mouseControlDirection = enable;
  SetKeyboardSettingById(custom.id, true, true);
}

// Only a full swap in the primary suite counts. With Action2 on confirm but something other than
// Action1 on cancel, the answer is false.
bool InputController::IsCurrentGamepadSwappedConfirmCancel() const {
  return gamepadSetting->GetCmdBindingNoSign(0, kConfirm) == GamepadControl::Action2 &&
         gamepadSetting->GetCmdBindingNoSign(0, kCancel) == GamepadControl::Action1;
}

// Both commands are written, so the pair stays complete: with swap, cancel gets Action1 and
// confirm gets Action2, which is what IsCurrentGamepadSwappedConfirmCancel tests. Suite 1 keeps
// its controls.
void InputController::SetCurrentGamepadSwapConfirmCancel(bool swap) {
  GamepadSetting& custom = ChangeToCustomGamepadSetting();
  custom.SetCmdBinding(0, swap ? kCancel : kConfirm, {GamepadControl::Action1});
  custom.SetCmdBinding(0, swap ? kConfirm : kCancel, {GamepadControl::Action2});
  SetGamepadSettingById(custom.id);
}

KeyCode InputController::GetKeyboardCmdBinding(InputBindingTarget slot) const {
  return keyboardSetting->GetCmdBindingNoSign(slot.suiteIndex(), slot.target);
}
SignedControl<GamepadControl> InputController::GetGamepadCmdBinding(InputBindingTarget slot) const {
  return gamepadSetting->GetCmdBinding(slot.suiteIndex(), slot.target);
}

void InputController::SetKeyboardCmdBinding(InputBindingTarget slot, KeyCode key, bool includeConjugate) {
  Bind<KeyCode>(ChangeToCustomKeyboardSetting(), slot, {key}, includeConjugate);
}

void InputController::SetGamepadCmdBinding(InputBindingTarget slot, SignedControl<GamepadControl> control,
                                           bool includeConjugate) {
  Bind(ChangeToCustomGamepadSetting(), slot, control, includeConjugate);
}

std::string InputController::GetCmdName(InputCmdTarget target, bool includeConjugate) {
  using namespace MLKeyExtension;
  if (target.set == InputSet::None) target.set = InputDefines::GetInputSet(target.cmd);
  std::string name = TextOr(GetMLKey_input_actionName_x_x(target.set, target.cmd), "");
  // Each language puts the direction where it reads naturally: "Move up", "向上移动".
  if (target.direction != CmdAxisDirection::None) {
    const std::string direction = TextOr(GetMLKey_input_direction_x(target.direction), "");
    // The fallback puts the action first, so "Move" and "up" give "Move up".
    const std::string phrase = TextOr(GetKey(MLKey::input_direction_withAction), "{0} {1}");
    name = FormatText(phrase, name, direction);
  }
  const auto conjugate = InputDefines::ConjugateOf(target);
  return includeConjugate && conjugate ? name + "/" + GetCmdName(*conjugate) : name;
}

std::string InputController::GetSetName(InputSet set) {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_input_setName_x(set), "");
}

// A touch on the screen does not take the hints away from the keys or the pad.
const InputDeviceBase* InputController::DeviceToDescribe() const {
  const auto isTouch = [](const Device& device) { return device->DeviceType() == InputDeviceType::Virtual; };
  // A touch gives way to lastDevice if there is one. If a touch device is still left, it is
  // described only on iOS and Android; elsewhere the result is null and the hints come out empty.
  const Device& device = isTouch(currentDevice) && lastDevice ? lastDevice : currentDevice;
  return isTouch(device) && !CommonFunctions::IsIOSorAndroid() ? nullptr : device.get();
}

// Without tempList the result lives in originInfoTempList, which the next such call clears and
// refills, so copy what you need before asking again. The list is emptied before the checks, so a
// call without a command or a device to describe does not return the former answer.
const std::vector<InputOriginInfo>& InputController::GetCmdBindingOriginInfos(
    InputCmd cmd, CmdAxisDirection direction, InputSet set, std::vector<InputOriginInfo>* tempList) const {
  if (set == InputSet::None) set = InputDefines::GetInputSet(cmd);
  std::vector<InputOriginInfo>& infos = tempList ? *tempList : originInfoTempList;
  infos.clear();
  const InputDeviceBase* device = DeviceToDescribe();
  if (device && cmd != InputCmd::None && set != InputSet::None)
    device->GetOriginInfos({set, cmd, direction}, infos);
  return infos;
}

std::vector<InputOriginInfo> InputController::GetCmdDirsBindingOriginInfos(
    InputCmd cmd, std::span<const CmdAxisDirection> directions, InputSet set) const {
  const InputDeviceType type = currentDevice ? currentDevice->DeviceType() : InputDeviceType::Virtual;
  // A pad or a touch gets the infos of the axis as a whole, not one for each direction.
  if (type == InputDeviceType::Joystick || type == InputDeviceType::Virtual || directions.empty())
    return GetCmdBindingOriginInfos(cmd, CmdAxisDirection::None, set);
  std::vector<InputOriginInfo> infos;
  for (const CmdAxisDirection direction : directions) {
    const auto& bound = GetCmdBindingOriginInfos(cmd, direction, set);
    // Each direction yields one info, in the order asked, with EmptyBinding holding the place of
    // an unbound one. Four directions with two unbound still give four infos. The front is copied
    // before the next turn reuses the shared list.
    infos.push_back(bound.empty() ? InputOriginInfo::EmptyBinding() : bound.front());
  }
  return infos;
}

std::vector<InputOriginInfo> InputController::GetGamepadCmdBindingOriginInfos(
    InputCmd cmd, CmdAxisDirection direction, GamepadDeviceStyle style) const {
  std::vector<InputOriginInfo> infos;
  // Goes by the style passed in and the layout in use, so it asks no connected device.
  GamepadDevice::GetStyleOriginInfos(*gamepadSetting, style, {InputDefines::GetInputSet(cmd), cmd, direction},
                                     infos);
  return infos;
}

std::string InputController::GetCmdBindingDescription(InputCmd cmd, CmdAxisDirection direction,
                                                      InputSet set) const {
  std::vector<std::string> descriptions;
  for (const InputOriginInfo& info : GetCmdBindingOriginInfos(cmd, direction, set))
    descriptions.push_back(info.description);
  return Join(descriptions, "/");
}

// Only the first binding is named, and an unbound command gives an empty string.
std::string InputController::GetCmdButtonName(InputCmd cmd, InputSet set) const {
  const auto& infos = GetCmdBindingOriginInfos(cmd, CmdAxisDirection::None, set);
  return infos.empty() ? "" : infos.front().description;
}

const Sprite* InputController::GetCmdButtonIcon(InputCmd cmd, InputSet set) const {
  const auto& infos = GetCmdBindingOriginInfos(cmd, CmdAxisDirection::None, set);
  return infos.empty() ? nullptr : infos.front().icon;
}

}  // namespace game
