/*
 * Runs the input of one frame: it samples the devices, picks the one in use, then updates the
 * mouse, the command records, the listeners and the idle statistics, in that order.
 * ProcessRawInput() reads only currentDevice, so sampling and device choice have to come before
 * it, and the listeners after it. The device list is ordered by priority, with later additions in
 * front. The rest keeps that list in step with gamepads coming and going, and sends vibration to
 * the current device.
 */
#include "engine/platform/devices.h"
#include "engine/reflect/type.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/game_state.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/types/saved_options.h"
#include "game/input/devices/game_test_input_device.h"
#include "game/input/devices/gamepad_device.h"
#include "game/input/devices/keyboard_device.h"
#include "game/input/devices/virtual_control_device.h"
#include "game/input/input_controller.h"
#include "game/services/platform_api.h"

namespace game {
namespace {

constexpr float kDirectionThreshold = 0.5f;
// A float, so that dividing the integer option by it keeps the fraction: level 1 gives 0.333, not
// 0.
constexpr float kHighestVibrationLevel = 3;

template <class T>
T* FindDevice(const std::vector<std::shared_ptr<InputDeviceBase>>& devices) {
  for (const auto& device : devices) {
    if (T* found = dynamic_cast<T*>(device.get())) return found;
  }
  return nullptr;
}

}  // namespace

ENGINE_DESCRIBE(InputController) { type.Base<Component>(); }

void InputController::Init() {
  LoadBindings();
  keyboardDevice = std::make_shared<KeyboardDevice>(keyboardSetting);
  inputDevices = {std::make_shared<VirtualControlDevice>(), keyboardDevice};
  // Must be set before ChangeInputSet(), which updates the cursor and for that compares
  // currentDevice with keyboardDevice and reads the keyboard's setting.
  currentDevice = CommonFunctions::IsIOSorAndroid() ? inputDevices.front() : keyboardDevice;
  physicalDeviceType = currentDevice->DeviceType();
  ChangeInputSet(InputSet::Game);
  InitMouse();
  lastMousePos = Mouse::Position();

  LoadCustomProfiles();
  // Pads that are already connected are added by hand, since the subscription below is made only
  // afterwards.
  for (const auto& pad : Gamepads::All()) OnGamepadDeviceAttached(pad);
  Gamepads::OnAttached().Subscribe(this, [this](const auto& pad) { OnGamepadDeviceAttached(pad); });
  Gamepads::OnDetached().Subscribe(this, [this](const auto& pad) { OnGamepadDeviceDetached(pad); });
}

void InputController::OnLoadScene() {
  currentSet = InputSet::Game;
  changingInputSet = true;
  // Only a request: the next CheckMouse() carries it out and clears it.
  needResetMouseActive = true;
}

void InputController::OnFrame() {
  if (GameState::IsSuspending) return;
  if (!addedCustomProfiles) ReBindCustomDevices();
  const IPlatformAPI* platform = GameState::PlatformIfMade();
  const bool windowHasInput = platform && platform->WindowHasInput();
  // Taken apart from the test below: short-circuited, the last sampling was never kept while a window had
  // the keys, so the frame after one closed passed its presses on to the game.
  const bool windowHadIt = std::exchange(windowHadInput, windowHasInput);
  windowGaveInputBack = windowHadIt && !windowHasInput;
  // Covers one frame more than the window itself. If it has input in frames 1 and 2, this is true
  // in frames 1 to 3, while windowGaveInputBack is true in frame 3 alone.
  pressesAreTheWindows = windowHasInput || windowHadIt;
  const Device used = SampleDevices();
  if (used) SetCurrentInputDevice(used);
  // Written after SetCurrentInputDevice(), which needs the value of the previous frame to tell
  // whether the old device has gone quiet.
  isInputOutputting = used != nullptr;

  CheckMouse();
  ProcessRawInput();
  CheckCmdListeners();
  CheckIdle();
  if (isWaitingRebind) {
    CheckRebind();
  } else if (isWaitingMapping) {
    CheckMapping();
  }
}

InputController::Device InputController::SampleDevices() {
  Device used;
  for (const Device& device : inputDevices) {
    device->SwapInputBuffer(currentSet);
    // GetRawInput() stands first in the test so that each device is read even after one has been
    // found. When several give input in one frame, the one nearest the front wins.
    if (device->GetRawInput(currentSet) && !used) used = device;
  }
  return used;
}

void InputController::ProcessRawInput() {
  const double now = Clock::RealTime();
  const InputDeviceBase::RawInputData& raw = currentDevice->currentInput;
  const InputDeviceBase::RawInputData& before = currentDevice->lastInput;
  // In these frames a button that is down was pressed for something else, so Update() is told that
  // it was held across the change.
  const bool heldAcross = changingInputSet || pressesAreTheWindows;
  for (auto& axis : CurrentStatus().axisStatuses) {
    axis.value = raw.Axis(axis.cmd);
    for (int i = 0; i < InputDefines::kDirectionCount; ++i) {
      // Each direction is tested by itself, so a diagonal push can hold two of them at once.
      const bool pushed = Dot(axis.value, InputDefines::directionToAxis[i]) > kDirectionThreshold;
      axis.directionActions[i].Update(now, pushed, heldAcross, /*log=*/false);
    }
  }
  for (auto& [cmd, action] : CurrentStatus().buttonActions) {
    action.Update(now, raw.IsButtonDown(cmd), heldAcross || before.IsButtonInvalid(cmd), /*log=*/false);
  }
  // Cleared after both loops, so that axes and buttons see the same flag.
  changingInputSet = false;
}

void InputController::SetCurrentInputDevice(const Device& device) {
  // Comes before the early return because the pointer has to react to input from the current
  // device too, not only to a change of device.
  CheckMouseOnDeviceOutputting(*device);
  // Another device takes over only after a frame without input, so that two never fight over the hero.
  if (currentDevice && (currentDevice == device || isInputOutputting)) return;
  lastDevice = std::exchange(currentDevice, device);
  OnInputDeviceChanged();
  TryUpdateCursor();

  const InputDeviceType type = currentDevice->DeviceType();
  if (type == physicalDeviceType) return;
  OnInputDeviceClassChanged();
  // Leaves before physicalDeviceType is written, so on a desktop it still names the type that was
  // in use before the touch device.
  if (type == InputDeviceType::Virtual && !CommonFunctions::IsIOSorAndroid()) return;
  physicalDeviceType = type;
  OnPhysicalDeviceTypeChanged();
}

void InputController::AddDevice(const Device& device) {
  LogInfo("InputController: Add Device {}", device->ToString());
  // Goes in front, so the newest device wins ties in SampleDevices(). It may still not become
  // current now, if another device gave input in the last frame.
  inputDevices.insert(inputDevices.begin(), device);
  SetCurrentInputDevice(device);
}

void InputController::RemoveDevice(const Device& device) {
  std::erase(inputDevices, device);
  std::erase(_vibratingDevice, device);
  if (currentDevice == device) {
    // With no current device, SetCurrentInputDevice() skips its wait for a quiet frame, so the
    // replacement is taken at once. The removed device has already left the list and cannot be
    // chosen again.
    currentDevice = nullptr;
    // A desktop has no touch controls to fall back on, nor hints to show for them.
    const bool skipTouch =
        inputDevices.front()->DeviceType() == InputDeviceType::Virtual && !CommonFunctions::IsIOSorAndroid();
    SetCurrentInputDevice(skipTouch ? keyboardDevice : inputDevices.front());
  }
  LogInfo("InputController: Remove Device {}", device->ToString());
}

void InputController::OnGamepadDeviceAttached(const std::shared_ptr<Gamepad>& pad) {
  const Device device = std::make_shared<GamepadDevice>(pad, gamepadSetting);
  AddDevice(device);
  OnInputDeviceAttached(device.get());
}

void InputController::OnGamepadDeviceDetached(const std::shared_ptr<Gamepad>& pad) {
  const auto found = std::ranges::find_if(inputDevices, [&](const Device& device) {
    const auto* wrapper = dynamic_cast<const GamepadDevice*>(device.get());
    return wrapper && wrapper->device == pad;
  });
  // A copy of the pointer, not a reference into inputDevices, because RemoveDevice() erases that
  // element while still using its argument. It is null when no wrapper holds this pad.
  const Device device = found == inputDevices.end() ? nullptr : *found;
  OnInputDeviceDetached(device.get());
  if (device) RemoveDevice(device);
}

// On a desktop the on-screen buttons press their commands through the touch device, which is no kind of
// device there: the pad that was in hand before a press keeps its hints.
bool InputController::ShouldShowJoystickHint() const {
  return currentDevice && currentDevice->DeviceType() == InputDeviceType::Joystick;
}
bool InputController::IsUsingGamepadDevice() const {
  return dynamic_cast<GamepadDevice*>(currentDevice.get()) != nullptr;
}
GamepadDevice* InputController::GetGamepadDevice() const { return FindDevice<GamepadDevice>(inputDevices); }

GameTestInputDevice& InputController::GetGameTestInputDevice() {
  // Made on first request, so merely calling this adds a device to the list.
  if (!FindDevice<GameTestInputDevice>(inputDevices)) AddDevice(std::make_shared<GameTestInputDevice>());
  return *FindDevice<GameTestInputDevice>(inputDevices);
}

bool InputController::AnyInput() const {
  // Asks the pads directly as well, so a button on a pad that is not current also counts.
  return isInputOutputting || std::ranges::any_of(Gamepads::All(), &Gamepad::AnyButtonPressed);
}

// Rescales power in place and returns false when vibration is off. At level 2 of 3 the ceiling is
// 0.667: a power of 0.5 becomes 0.333, and 2 is cut to 0.667. Weak results are raised to
// MinVibrateValue, but 0 stays 0, so one motor can rest while the other runs.
bool InputController::CheckVibrateScale(float& power) {
  const float ceiling =
      SavedOptions::Options().GetInt(Options::Item::JoystickVibrate) / kHighestVibrationLevel;
  if (ceiling == 0 || DebugSettings::Instance().disableVibrate) return false;
  if (power != 0) {
    const float scaled = ceiling * power;
    power = scaled < MinVibrateValue ? MinVibrateValue : std::min(scaled, ceiling);
  }
  return true;
}

void InputController::TryVibrate(float intensity) {
  if (!CheckVibrateScale(intensity)) return;
  currentDevice->TryVibrateRaw(intensity);
  // Remembered once per device, so that TryStopVibration() also reaches a device that is no longer
  // current.
  if (std::ranges::find(_vibratingDevice, currentDevice) == _vibratingDevice.end())
    _vibratingDevice.push_back(currentDevice);
}

void InputController::TryVibrate(float leftMotor, float rightMotor) {
  if (!CheckVibrateScale(leftMotor) || !CheckVibrateScale(rightMotor)) return;
  currentDevice->TryVibrateRaw(leftMotor, rightMotor);
  if (std::ranges::find(_vibratingDevice, currentDevice) == _vibratingDevice.end())
    _vibratingDevice.push_back(currentDevice);
}

void InputController::TryStopVibration() {
  for (const Device& device : _vibratingDevice) device->TryStopVibrationRaw();
}

// A run of play starts with the first input and ends once there has been none for longer than
// afkJudgeTime. Each frame of the run adds to the play time of the device kind in use, including
// pauses too short to end it.
void InputController::CheckIdle() {
  const float seconds = Clock::UnscaledDeltaTime();
  idleness.lostControlTime = isInputOutputting ? 0 : idleness.lostControlTime + seconds;
  if (!idleness.isContinuousControlling) {
    // Starts a new run with the other fields back at their defaults; this frame's time is not
    // counted.
    if (isInputOutputting) idleness = {.isContinuousControlling = true};
    return;
  }
  const auto record = [](RecordItem item, float value) {
    if (GameState::HaveInited()) OnStatisticsNotice(CountNotice(item, {}, {}, value));
  };
  idleness.continuousControlTime += seconds;
  if (idleness.lostControlTime > afkJudgeTime) {
    idleness.isContinuousControlling = false;
    // The wait was counted as play until now, so it is taken off. With a limit of 30, a run at 131
    // with the last 31 idle is recorded as 100.
    idleness.continuousControlTime -= idleness.lostControlTime;
    record(RecordItem::PlayTimeContinuousAverage, idleness.continuousControlTime);
    record(RecordItem::PlayTimeContinuousMax, idleness.continuousControlTime);
  }
  record(ShouldShowJoystickHint() ? RecordItem::PlayTimeJoystick : RecordItem::PlayTimeKeyboard, seconds);
}

}  // namespace game
