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

// What a selected element or a command does, with the hint that describes it and the sound that it makes. It
// is made from any callable that takes nothing, the selected control or the selected element.
class UIAction {
 public:
  UIAction() = default;
  template <std::invocable F>
  UIAction(F callback) : action([callback](UINavigationElement*) mutable { callback(); }) {}
  template <std::invocable<Selectable*> F>
  UIAction(F callback) : action([callback](UINavigationElement* element) { callback(ControlOf(element)); }) {}
  template <std::invocable<UINavigationElement*> F>
  UIAction(F callback) : action(std::move(callback)) {}

  static UIAction Empty() { return {}; }
  template <class F, class T>
  static UIAction ArgT(F callback, T argument) {
    return [callback, argument] { callback(argument); };
  }
  static UIAction OpenPanel(PanelType panelType);
  static UIAction SendCmd(InputCmd cmd);

  UIAction& Desc(MLString text);
  UIAction& LConfirm() { return Desc(MLString::Confirm); }
  UIAction& Sound(AudioUseType type);
  UIAction& NoSound() { return Sound(AudioUseType::None); }
  void ResetAction(std::function<void()> callback);

  // The callback may replace or destroy this action.
  void Invoke(UINavigationElement* element, bool playSound,
              AudioUseType defaultSound = AudioUseType::None) const;
  void TryPlaySound(AudioUseType defaultSound) const;

  MLString description;
  AudioUseType sound = AudioUseType::UIDefault;  // UIDefault: the usual sound of whatever runs it

 private:
  static Selectable* ControlOf(UINavigationElement* element);

  std::function<void(UINavigationElement*)> action;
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
  bool HasSpecificHintButton = false;  // so the hint bar leaves it out
};

}  // namespace game
