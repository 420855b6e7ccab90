#pragma once

#include <deque>

#include "game/foundation/singleton.h"
#include "game/input/bindings/input_setting.h"
#include "game/input/controller/action_record.h"

namespace engine {
class Gamepad;
}

namespace game {

class UIPanel;

class CustomInputDeviceProfile;
class GameTestInputDevice;
class GamepadDevice;
class InputDeviceBase;
class InputHintButton;
class KeyboardDevice;

// Down fires when a press begins, Click when it ends, and Hold when it has lasted long enough.
enum class CmdListenerType { Down, Click, Hold };

enum class RebindResult {
  Succeed,
  SucceedReplace,
  Canceled,
  CanceledReplace,
  OccupiedByBuiltinKeys,
  Error = 15
};

// Owns the input devices, picks the one in use, and once a frame turns its input into a record for each
// command of the current set. Readers poll those and consume what they act on, so one press drives one
// action.
class InputController final : public SingletonComponentAlter<InputController> {
  ENGINE_CLASS(InputController)

  using ActionRecord = game::ActionRecord;
  using CmdListenerType = game::CmdListenerType;
  using RebindResult = game::RebindResult;
  using SettingSave = InputSettingSave;

  static constexpr float afkJudgeTime = 69;  // Seconds, as are the next four.
  static constexpr float MouseDropTime = 3;
  static constexpr float MouseSleepTime = 3;
  static constexpr float HoldStartTime = 0.2f;
  static constexpr float HoldTime = 0.5f;
  static constexpr float CmdListenerPressDownProgress = 0.5f;
  static constexpr float MinVibrateValue = 0.05f;

  // ---- Commands. One that the current set lacks reads as untouched.

  // An unconsumed press: of this frame, or with a `time`, of the last so many seconds.
  bool GetCmdDown(InputCmd cmd, float time = 0) const;
  bool GetCmdUp(InputCmd cmd, float time = 0) const;
  // Held in this frame and the last.
  bool GetCmdStayPressing(InputCmd cmd) const;
  bool GetCmdPressDownOrPressing(InputCmd cmd) const;
  // Seconds since the latest press or release; -1 once that is consumed.
  float GetCmdDownTime(InputCmd cmd) const;
  float GetCmdUpTime(InputCmd cmd) const;
  // Seconds in its present state, held or not.
  float GetCmdRealDownTime(InputCmd cmd) const;
  // 2 while held beyond `holdTime`, 1 on release, else 0. Both consume.
  int GetCmdClickOrHold(InputCmd cmd, float holdTime);
  // On a keyboard, `includeSame` also consumes the commands that share a key with it.
  void ConsumeCmd(InputCmd cmd, bool includeSame = true);
  void ConsumeCmdUp(InputCmd cmd);

  Vec2 GetAxis(InputCmd axis) const;
  Vec2 GetAxisDirection(InputCmd axis, float deadZone) const;
  Vec2 GetAxisOutOfDeadZone(InputCmd axis, float deadZone) const;
  Vec2 GetAxisL() const { return GetAxis(InputCmd::AxisLeft); }
  Vec2 GetAxisR() const { return GetAxis(InputCmd::AxisRight); }
  bool GetAxisLPressing() const { return GetAxisL() != Vec2(); }
  // Pushed in this frame: that way, or any way.
  bool GetAxisDown(InputCmd axis, CmdAxisDirection direction = CmdAxisDirection::None) const;

  // Good until the next call.
  const std::vector<InputCmd>& GetCurrentUnconsumedCmds();
  void ClearAllCmds();
  // With true, whatever is held now fires nothing until it is pressed again.
  void ClearAllStatuses(bool defaultState) { CurrentStatus().ResetRecords(defaultState); }

  InputSet CurrentSet() const { return currentSet; }
  InputSetStatus& CurrentStatus() { return currentSet == InputSet::Game ? gameStatus : uiStatus; }
  const InputSetStatus& CurrentStatus() const { return currentSet == InputSet::Game ? gameStatus : uiStatus; }
  // Buttons that are held do not carry over into the new set.
  void ChangeInputSet(InputSet set);

  // ---- Devices

  InputDeviceBase* CurrentInputDevice() const { return currentDevice.get(); }
  InputDeviceBase* LastInputDevice() const { return lastDevice.get(); }
  // What hints and layouts follow. On a desktop it is never Virtual.
  InputDeviceType CurrentPhysicalDeviceType() const { return physicalDeviceType; }
  bool ShouldShowJoystickHint() const;
  bool IsUsingGamepadDevice() const;
  bool IsGamepadConnected() const { return GetGamepadDevice() != nullptr; }
  // No platform's own controller layer drives the game: it is never there, and has no settings to open.
  static bool IsSteamInputConnected() { return false; }
  static bool IsUsingSteamInputDevice() { return false; }
  static void OpenSteamInputSettings() {}
  // The newest; null without any.
  GamepadDevice* GetGamepadDevice() const;
  GameTestInputDevice& GetGameTestInputDevice();
  bool AnyInput() const;

  // While a text field has the keyboard.
  static inline bool TempDisableKeyboard = false;

  Event<> OnInputDeviceChanged;
  Event<> OnInputDeviceClassChanged;  // Also when a binding set in use changed.
  Event<> OnPhysicalDeviceTypeChanged;
  Event<InputDeviceBase*> OnInputDeviceAttached;
  Event<InputDeviceBase*> OnInputDeviceDetached;

  // ---- Listeners. Of those with one set, command and type only the latest is served. A listener ends with
  // its owner or with the scene.

  void StartListenToCmd(InputSet set, InputCmd cmd, const Referable* owner, std::function<void()> onInvoked,
                        MLString desc = {}, CmdListenerType type = CmdListenerType::Down,
                        std::function<void(float)> onProgress = {});
  void EndListenToCmd(InputSet set, InputCmd cmd, const Referable* owner,
                      CmdListenerType type = CmdListenerType::Down);
  void BindHintButtonToLiteningCmd(InputSet set, InputCmd cmd, InputHintButton* button, CmdListenerType type);
  void UnbindHintButtonToLiteningCmd(InputSet set, InputCmd cmd, InputHintButton* button,
                                     CmdListenerType type);
  void ResetCmdListener();
  // Completes a hold at once, for a click on its hint.
  void InvokeHoldInstant(InputCmd cmd);

  // ---- Binding sets

  const KeyboardSetting& CurrentKeyboardSetting() const { return *keyboardSetting; }
  const GamepadSetting& CurrentGamepadSetting() const { return *gamepadSetting; }
  void LoadBindings();
  void SaveBindings();
  // Back to the first presets. The custom sets stay stored.
  void ResetBindings(bool keyboard, bool joystick);
  // An unknown id gives the first preset.
  std::shared_ptr<const KeyboardSetting> GetKeyboardSettingById(int id) const;
  std::shared_ptr<const GamepadSetting> GetGamepadSettingById(int id) const;
  void SetKeyboardSettingById(int id, bool invokeEvent = true, bool saveNow = true);
  void SetGamepadSettingById(int id, bool invokeEvent = true, bool saveNow = true);
  // The presets, then the custom set.
  // The built-in layouts, then the custom one, made first when there is none.
  std::vector<std::shared_ptr<const KeyboardSetting>> GetKeyboardSettings();
  std::vector<std::shared_ptr<const GamepadSetting>> GetGamepadSettings();
  // 0 for the custom set, else the preset's id plus 1.
  int UsingKeyboardPresetIndex() const { return keyboardSetting->id < 0 ? 0 : keyboardSetting->id + 1; }
  int UsingJoystickPresetIndex() const { return gamepadSetting->id < 0 ? 0 : gamepadSetting->id + 1; }

  void SetMouseControlDirection(bool enable);
  bool IsCurrentGamepadSwappedConfirmCancel() const;
  void SetCurrentGamepadSwapConfirmCancel(bool swap);

  KeyCode GetKeyboardCmdBinding(InputBindingTarget slot) const;
  SignedControl<GamepadControl> GetGamepadCmdBinding(InputBindingTarget slot) const;
  // A preset in use is first copied over the custom set.
  void SetKeyboardCmdBinding(InputBindingTarget slot, KeyCode key, bool includeConjugate);
  // True when no other slot holds the control with that sign; otherwise false, with the slot that does.
  template <class T>
  static bool CheckBindingConflict(const BindingSetting<T>& setting, InputBindingTarget binding, T keycode,
                                   int analogSign, bool includeConjugate,
                                   InputBindingTarget& conflictBinding) {
    const std::optional<InputBindingTarget> conflict =
        setting.FindConflict(binding, {keycode, analogSign}, includeConjugate);
    conflictBinding = conflict.value_or(InputBindingTarget{});
    return !conflict;
  }
  void SetGamepadCmdBinding(InputBindingTarget slot, SignedControl<GamepadControl> control,
                            bool includeConjugate);

  // ---- Rebinding

  using RebindCallback = std::function<void(InputBindingTarget, RebindResult)>;
  // Gets the slot that is in the way, and a function to answer whether the two shall swap.
  using ConflictCallback = std::function<void(InputBindingTarget, std::function<void(bool)>)>;

  // Waits for the next key or control; the Start command cancels.
  void BeginRebind(InputBindingTarget slot, RebindCallback onComplete, ConflictCallback onConflict);
  void EndRebind(RebindResult result);
  bool IsWaitingRebind() const { return isWaitingRebind; }
  // The slot that held the captured key in the last rebinding that met one; what a swap changed.

  // ---- Names and icons. A set of None stands for the command's own.

  static std::string GetCmdName(InputCmdTarget target, bool includeConjugate = false);
  static std::string GetSetName(InputSet set);
  // The controls bound to it on the device in use; empty when there is nothing to show. The list is
  // `tempList`, or without one a list of the controller's that the next call fills again.
  const std::vector<InputOriginInfo>& GetCmdBindingOriginInfos(
      InputCmd cmd, CmdAxisDirection direction = CmdAxisDirection::None, InputSet set = InputSet::None,
      std::vector<InputOriginInfo>* tempList = nullptr) const;
  // One key for each direction on a keyboard; the whole axis elsewhere.
  std::vector<InputOriginInfo> GetCmdDirsBindingOriginInfos(InputCmd cmd,
                                                            std::span<const CmdAxisDirection> directions,
                                                            InputSet set = InputSet::None) const;
  std::vector<InputOriginInfo> GetGamepadCmdBindingOriginInfos(InputCmd cmd, CmdAxisDirection direction,
                                                               GamepadDeviceStyle style) const;
  std::string GetCmdBindingDescription(InputCmd cmd, CmdAxisDirection direction = CmdAxisDirection::None,
                                       InputSet set = InputSet::None) const;
  std::string GetCmdButtonName(InputCmd cmd, InputSet set = InputSet::None) const;
  const Sprite* GetCmdButtonIcon(InputCmd cmd, InputSet set = InputSet::None) const;

  // ---- Gamepads without a profile

  using MappingCallback = std::function<void(GamepadControl, RebindResult)>;
  // The control, and what confirms the mapping in spite of the conflict.
  using MappingConflictCallback = std::function<void(GamepadControl, std::function<void()>)>;

  bool CanCustomUnknownGamepad() const { return true; }
  bool HaveUnknownGamepad() const;
  // Offers, once for each start of the program, to map it. `onReturn` runs when the player is done with that.
  bool TryShowUnknownGamepadMessage(std::function<void()> onReturn);
  // The player's answer to that offer; yes opens the mapping panel over the paused game.
  void OnConfirmMapUnknownGamepad(bool yes);
  void OnGamepadMappingReturn(UIPanel* panel);
  // These three can replace a pad's GamepadDevice: ask for it again afterwards.
  void ReBindCustomDevices();
  void UnsetCustomDevices();
  void UnsetKnownDevice(const Gamepad& pad);

  void BeginUnknownMappingForCurrentDevice(GamepadStyle style, const Gamepad& pad, bool isManual);
  // Waits for the raw button or analog that shall drive `target`.
  // `onConflict` is kept for the mapping panel; the controller never calls it.
  void BeginUnknownMapping(GamepadControl target, MappingCallback onComplete,
                           MappingConflictCallback onConflict = {});
  void SetGamepadMapping(GamepadControl target, GamepadControl source, int analogSign);
  void EndMapping(RebindResult result);
  bool IsWaitingMapping() const { return isWaitingMapping; }
  // The profile being edited; null before the first mapping.
  CustomInputDeviceProfile* MappingDeviceProfile() const { return mappingDeviceProfile.get(); }
  void EndUnknownMappingForCurrentDevice();
  // Forgets the profile being edited, whichever pad is given.
  void DeleteCurrentDeviceMapping(const Gamepad* currentDevice);
  void TryReportMappingInfo() const;
  static std::string GetFileNameForDeviceMapping(std::string_view deviceName);

  // ---- Vibration, scaled by the player's option

  void TryVibrate(float intensity);
  void TryVibrate(float leftMotor, float rightMotor);
  void TryStopVibration();
  // Scales `power` by the player's option; false when vibration is off. A power of 0 stays 0.
  static bool CheckVibrateScale(float& power);

  // ---- The mouse pointer shows while the mouse is used, and hides a while after another device took over.

  enum class MouseState { Off, Droping, Showing, Using };

  bool IsUsingMouse() const { return mouseState >= MouseState::Showing; }
  bool IsUsingMouseRecent() const { return mouseState != MouseState::Off; }
  // The mouse moved or clicked since a key, a pad or a finger was last used; a key that aims with the
  // mouse keeps the pointer showing, but is no mouse in hand.
  bool IsMouseInHand() const { return mouseState == MouseState::Using; }
  bool IsUsingMouseControlDirection() const;
  void SetMouseState(MouseState state);
  // A window of the platform gave the keys back to the game in this frame's sampling.
  bool WindowGaveInputBack() const { return windowGaveInputBack; }
  void TryUpdateCursor() const;
  void InitMouse();
  void InitMouseOnLoadScene();
  void CheckMouseOnDeviceChanged() const;

 protected:
  InstanceMode Mode() const override { return InstanceMode::HoldFirst; }
  void Init() override;
  void OnLoadScene() override;

 private:
  struct CmdListenerCallBacks {
    AnyRef owner;
    std::function<void()> onInvoked;
    std::function<void(float)> onProgress;
    MLString desc;
  };

  struct CmdListenerInfo {
    // Null without any whose owner is still there.
    const CmdListenerCallBacks* Latest() const;
    InputHintButton* LatestButton() const;

    InputSet set;
    InputCmd cmd;
    CmdListenerType type;
    std::vector<CmdListenerCallBacks> callbacks{};
    std::vector<Ref<InputHintButton>> hintButtons{};
  };

  struct Idleness {
    bool isContinuousControlling = false;
    float lostControlTime = 0;
    float continuousControlTime = 0;
  };

  using Device = std::shared_ptr<InputDeviceBase>;

  int HookOrder() const override { return -1000; }
  void OnFrame() override;
  Device SampleDevices();
  void ProcessRawInput();
  void SetCurrentInputDevice(const Device& device);
  void AddDevice(const Device& device);
  void RemoveDevice(const Device& device);
  void OnGamepadDeviceAttached(const std::shared_ptr<Gamepad>& pad);
  void OnGamepadDeviceDetached(const std::shared_ptr<Gamepad>& pad);
  void CheckIdle();

  CmdListenerInfo* FindCmdListenerInfo(InputSet set, InputCmd cmd, CmdListenerType type);
  CmdListenerInfo& GetCmdListenerInfo(InputSet set, InputCmd cmd, CmdListenerType type);
  static void UpdateHintButtons(const CmdListenerInfo& info);
  void CheckCmdListeners();
  void CheckHoldListener(const CmdListenerInfo& info, ActionRecord& record);
  void CheckPressListener(const CmdListenerInfo& info, ActionRecord& record);

  // A copy of the first layout, when there is no custom one yet; not saved by itself.
  void InitCustomKeyboardSetting();
  void InitCustomGamepadSetting();
  KeyboardSetting& ChangeToCustomKeyboardSetting();
  GamepadSetting& ChangeToCustomGamepadSetting();
  void AnnounceBindings(bool invokeEvent, bool saveNow);
  void CheckRebind();
  void CheckKeyboardRebind();
  void CheckGamepadRebind();
  void OnRebindConflict(InputBindingTarget conflictSlot);
  void OnConfirmRebindConflict(bool replace);
  const InputDeviceBase* DeviceToDescribe() const;

  void LoadCustomProfiles();
  void CheckMapping();
  void FinishMappingPass();

  void CheckMouse();
  void CheckMouseOnDeviceOutputting(const InputDeviceBase& device);
  static void SetMouseInputActive(bool enable);

  InputSet currentSet = InputSet::Game;
  bool changingInputSet = false;
  // A window of the platform had the keys at the last sampling. A press that begins while one has them, or
  // in the frame after (the window may have closed on it earlier in the frame), is the window's.
  bool windowHadInput = false;
  bool pressesAreTheWindows = false;
  bool windowGaveInputBack = false;
  InputSetStatus gameStatus{InputSet::Game};
  InputSetStatus uiStatus{InputSet::UI};
  std::vector<InputCmd> currentUnconsumedCmds;
  mutable std::vector<InputOriginInfo> originInfoTempList;

  std::vector<Device> inputDevices;  // The first with input wins: newest gamepad first, keyboard last.
  std::shared_ptr<KeyboardDevice> keyboardDevice;
  Device currentDevice;
  Device lastDevice;
  InputDeviceType physicalDeviceType = InputDeviceType::None;
  bool isInputOutputting = false;
  std::vector<Device> _vibratingDevice;

  std::deque<CmdListenerInfo> cmdListeners;  // Only ever appended to, so callbacks cannot move an entry.
  // The entries that the frame's check walks, taken before any of their callbacks runs; kept, so that the
  // check allocates nothing.
  std::vector<const CmdListenerInfo*> tmpHoldList;
  std::vector<const CmdListenerInfo*> tmpDownList;

  const InputSetting* defaultInputSetting = nullptr;
  InputSettingSave save;
  std::shared_ptr<const KeyboardSetting> keyboardSetting;
  std::shared_ptr<const GamepadSetting> gamepadSetting;
  std::vector<std::shared_ptr<CustomInputDeviceProfile>> customProfiles;
  bool addedCustomProfiles = false;  // handed to the gamepads

  std::vector<KeyCode> allKeyCodes;  // in their declared order, once a rebind has asked
  // A rebind that waits for a key or a button.
  bool isWaitingRebind = false;
  InputBindingTarget bindingTarget{};
  RebindCallback onRebindComplete;
  ConflictCallback onRebindConflict;
  InputBindingTarget conflictBindingTarget{};
  KeyCode conflictKeyCode = KeyCode::None;
  SignedControl<GamepadControl> conflictGamepadKey{};

  // A mapping of an unknown gamepad's controls that waits for one.
  bool isWaitingMapping = false;
  GamepadControl mappingTarget = GamepadControl::None;
  MappingCallback onMappingComplete;
  MappingConflictCallback onMappingConflict;
  std::shared_ptr<CustomInputDeviceProfile> mappingDeviceProfile;
  bool hasShowedUnknownGamepadMessage = false;
  std::function<void()> onShowUnknownGamepadMessageReturn;

  MouseState mouseState = MouseState::Off;
  float mouseSleepTimer = 0;
  Vec2 lastMousePos{};
  bool needResetMouseActive = false;
  Idleness idleness;
};

}  // namespace game
