#pragma once

#include "engine/ui/controls/selectable.h"
#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/panel_type.h"
#include "game/prelude.h"

namespace game {

class InputCmdButton;
class InputHintButton;
class UINavigationElement;
struct PlayingSound;

// What a selected element or a command does, with the hint that describes it and the sound that it makes. Its
// kind says what its callback is given: nothing, the selected control or element, or a fixed object with or
// without them.
class UIAction {
 public:
  ENGINE_NESTED_ENUM(ActionType, Action_None = 0, Action_NoArg = 1, Action_Selecting = 2,
                     Action_SelectingElement = 3, Action_Object = 4, Action_GenericObject = 5,
                     Action_Selecting_Object = 10, Action_SelectingElement_Object = 11);

  using NoArg = std::function<void()>;
  using WithSelecting = std::function<void(Selectable*)>;
  using WithElement = std::function<void(UINavigationElement*)>;
  using WithObject = std::function<void(const std::any&)>;
  using WithSelectingObject = std::function<void(Selectable*, const std::any&)>;
  using WithElementObject = std::function<void(UINavigationElement*, const std::any&)>;
  using Callback = std::variant<std::monostate, NoArg, WithSelecting, WithElement, WithObject,
                                WithSelectingObject, WithElementObject>;

  UIAction() = default;
  template <std::invocable F>
  UIAction(F callback) : type(ActionType::Action_NoArg), action(NoArg(std::move(callback))) {}
  template <std::invocable<Selectable*> F>
  UIAction(F callback) : type(ActionType::Action_Selecting), action(WithSelecting(std::move(callback))) {}
  template <std::invocable<UINavigationElement*> F>
  UIAction(F callback)
      : type(ActionType::Action_SelectingElement), action(WithElement(std::move(callback))) {}
  UIAction(WithObject callback, std::any object)
      : type(ActionType::Action_Object), action(std::move(callback)), obj(std::move(object)) {}
  UIAction(WithSelectingObject callback, std::any object)
      : type(ActionType::Action_Selecting_Object), action(std::move(callback)), obj(std::move(object)) {}
  UIAction(WithElementObject callback, std::any object)
      : type(ActionType::Action_SelectingElement_Object),
        action(std::move(callback)),
        obj(std::move(object)) {}

  static UIAction Empty() { return {}; }
  template <class F, class T>
  static UIAction ArgT(F callback, T argument) {
    UIAction made([callback](const std::any& object) { callback(std::any_cast<T>(object)); },
                  std::move(argument));
    made.type = ActionType::Action_GenericObject;
    return made;
  }
  static UIAction OpenPanel(PanelType panelType);
  static UIAction SendCmd(InputCmd cmd);

  UIAction& Desc(MLString text);
  UIAction& LConfirm() { return Desc(MLString::Confirm); }
  UIAction& Sound(AudioUseType type);
  UIAction& NoSound() { return Sound(AudioUseType::None); }
  // The kind stays: the new callback must fit it.
  void ResetAction(std::function<void()> callback);

  const MLString& Description() const { return description; }
  AudioUseType SoundEffect() const { return sound; }
  void SetSoundEffect(AudioUseType type) { sound = type; }

  // The callback may replace or destroy this action. A callback that does not fit the kind throws.
  void Invoke(UINavigationElement* element, bool playSound,
              AudioUseType defaultSound = AudioUseType::None) const;
  void TryPlaySound(AudioUseType defaultSound) const;

  ActionType type = ActionType::Action_None;
  Callback action;
  std::any obj;
  MLString description;
  AudioUseType sound = AudioUseType::UIDefault;  // UIDefault: the usual sound of whatever runs it

 private:
  static Selectable* ControlOf(UINavigationElement* element);
  static void Func_SendCmd(const std::any& cmd);
};

// One entry of a layer's table of clicks or of holds, with the on-screen button that stands for it.
class InputCmdAction {
 public:
  using ProgressCallback = std::function<void(float)>;

  InputCmdAction(InputCmd cmd, std::optional<UIAction> action, bool inheritable,
                 ProgressCallback onProgress = {});

  void BindClickButton(InputCmdButton* button);
  // With `pointerClickAsHold` a click on the button completes the hold, and runs `clickAction` when there is
  // one.
  void BindHoldButton(InputHintButton* button, bool pointerClickAsHold = true,
                      std::optional<UIAction> clickAction = {});
  // A click on the hold button asks this question first.
  void BindClickConfirmMessage(MLString message);
  void BindHoldButtonWithConfirmMsg(InputHintButton* button, bool pointerClickAsHold, MLString message);

  void TryInvokeAction(UINavigationElement* element, bool isSimulated) const;
  // 0 ends the hold.
  void TryInvokeProgress(float value) const;
  // One hold sound is shared by all bindings.
  static void StopHoldSound();

  const InputCmd cmd;
  const bool inheritable;  // the layers above may use it
  std::optional<UIAction> action;
  Ref<InputCmdButton> cmdButton;
  Ref<InputHintButton> hintButton;
  ProgressCallback onProgress;
  std::optional<UIAction> pointerClickAction;
  bool HasSpecificHintButton = false;               // so the hint bar leaves it out
  static std::optional<PlayingSound> holdingAudio;  // the looping hold sound
};

}  // namespace game
