/*
 * Runs the callbacks bound to selections and commands, and ties those bindings to on-screen
 * buttons. An action's kind decides which arguments its callback receives, and its sound falls
 * back to the default of whatever runs it. A binding adds hold progress, with one looping sound
 * shared by all bindings, and may run a different action when its hold button is worked by
 * pointer.
 */
#include "game/ui/navigation/ui_action.h"

#include "game/fx/audio/audio_manager.h"
#include "game/fx/audio/audio_use_type_extensions.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

constexpr float kHoldSoundFade = 0.3f;

// UIDefault gives way to the caller's default, which may itself be None and so silent.
void PlaySound(AudioUseType sound, AudioUseType defaultSound) {
  if (sound == AudioUseType::UIDefault) sound = defaultSound;
  if (sound != AudioUseType::None) AudioManager::Play2dSfx(sound);
}

}  // namespace

std::optional<PlayingSound> InputCmdAction::holdingAudio;

UIAction UIAction::OpenPanel(PanelType panelType) {
  return [panelType] { UIController::Instance()->OpenPanel(panelType); };
}

// The argument is stored as exactly an InputCmd, which the any_cast in Func_SendCmd requires;
// another type would throw there.
UIAction UIAction::SendCmd(InputCmd cmd) { return UIAction(WithObject(&Func_SendCmd), cmd); }

void UIAction::Func_SendCmd(const std::any& cmd) {
  UINavigationSystem::Instance().Navigator.SimulateInputCmd(std::any_cast<InputCmd>(cmd), false, 0);
}

UIAction& UIAction::Desc(MLString text) {
  description = std::move(text);
  return *this;
}

UIAction& UIAction::Sound(AudioUseType type) {
  sound = type;
  return *this;
}

void UIAction::ResetAction(std::function<void()> callback) { action = NoArg(std::move(callback)); }

// Without an element the callback is given a null control, so callbacks that take a control must
// accept null.
Selectable* UIAction::ControlOf(UINavigationElement* element) {
  return element ? element->selectable.Get() : nullptr;
}

namespace {

// An empty callback of the right kind calls nothing.
template <class F, class... Args>
void CallIfSet(const F& callback, Args&&... arguments) {
  if (callback) callback(std::forward<Args>(arguments)...);
}

}  // namespace

void UIAction::Invoke(UINavigationElement* element, bool playSound, AudioUseType defaultSound) const {
  const AudioUseType ownSound = sound;
  // Copies: the callback may replace or destroy this action.
  const Callback callback = action;
  const std::any object = obj;
  switch (type) {
    case ActionType::Action_NoArg: CallIfSet(std::get<NoArg>(callback)); break;
    case ActionType::Action_Selecting:
      CallIfSet(std::get<WithSelecting>(callback), ControlOf(element));
      break;
    case ActionType::Action_SelectingElement: CallIfSet(std::get<WithElement>(callback), element); break;
    case ActionType::Action_Object:
    case ActionType::Action_GenericObject: CallIfSet(std::get<WithObject>(callback), object); break;
    case ActionType::Action_Selecting_Object:
      CallIfSet(std::get<WithSelectingObject>(callback), ControlOf(element), object);
      break;
    case ActionType::Action_SelectingElement_Object:
      CallIfSet(std::get<WithElementObject>(callback), element, object);
      break;
    // An action without a kind runs nothing, but its sound below can still play.
    default: break;
  }
  // Played from the copy taken at the top, as no member may be read once the callback has run.
  if (playSound) PlaySound(ownSound, defaultSound);
}

void UIAction::TryPlaySound(AudioUseType defaultSound) const { PlaySound(sound, defaultSound); }

InputCmdAction::InputCmdAction(InputCmd cmd, std::optional<UIAction> action, bool inheritable,
                               ProgressCallback onProgress)
    : cmd(cmd), inheritable(inheritable), action(std::move(action)), onProgress(std::move(onProgress)) {}

void InputCmdAction::BindClickButton(InputCmdButton* button) {
  cmdButton = button;
  HasSpecificHintButton = true;
  if (auto* hint = dynamic_cast<InputHintButton*>(button)) {
    hint->SetCmd(cmd, /*hold=*/false, action ? action->description : MLString());
  } else {
    button->SetCmd(cmd);
  }
}

void InputCmdAction::BindHoldButton(InputHintButton* button, bool pointerClickAsHold,
                                    std::optional<UIAction> clickAction) {
  hintButton = button;
  button->clickAsHold = pointerClickAsHold;
  // The click action is dropped when clicks do not count as holds; a click action set earlier then
  // stays.
  if (clickAction && pointerClickAsHold) pointerClickAction = std::move(clickAction);
  HasSpecificHintButton = true;
  button->SetCmd(cmd, /*hold=*/true, action ? action->description : MLString());
}

void InputCmdAction::BindClickConfirmMessage(MLString message) {
  // The outer callback captures `this`, so the binding must stay at its address while the click
  // action can run. It reads `action` only when the click comes. The dialog's callback holds its
  // own copies of the action and command, so answering does not depend on the binding.
  pointerClickAction = UIAction(
      UIAction::WithElementObject([this](UINavigationElement* element, const std::any& asked) {
        UIController::Instance()->ShowConfirmDialogML(
            std::any_cast<MLString>(asked), [confirmed = action, cmd = cmd, element = Ref(element)] {
              if (confirmed)
                confirmed->Invoke(element, /*playSound=*/true, AudioUseTypeExtensions::GetDefaultSound(cmd));
            });
      }),
      std::move(message));
}

void InputCmdAction::BindHoldButtonWithConfirmMsg(InputHintButton* button, bool pointerClickAsHold,
                                                  MLString message) {
  BindHoldButton(button, pointerClickAsHold);
  if (message.IsSet()) BindClickConfirmMessage(std::move(message));
}

void InputCmdAction::TryInvokeAction(UINavigationElement* element, bool isSimulated) const {
  if (!action) return;
  // The click action needs both a simulated input and a bound hold button; a real hold runs
  // `action` directly. With no `action` nothing runs, even when a click action is set.
  const UIAction& chosen = isSimulated && hintButton && pointerClickAction ? *pointerClickAction : *action;
  chosen.Invoke(element, /*playSound=*/true, AudioUseTypeExtensions::GetDefaultSound(cmd));
}

void InputCmdAction::TryInvokeProgress(float value) const {
  // A value of 0.2 starts the loop if none is playing, 0.4 leaves it running, and 0 fades it out.
  // The progress callback gets the value in each case, including the 0 that ends the hold.
  if (value <= 0) {
    StopHoldSound();
  } else if (!holdingAudio) {
    holdingAudio = AudioManager::PlayRandom2dSfx(AudioUseType::UIHold, /*volume=*/0, /*id=*/0, /*loop=*/true);
  }
  if (onProgress) onProgress(value);
}

void InputCmdAction::StopHoldSound() {
  // Emptied as it is read, so a repeated stop does nothing and the next hold can start a new
  // sound.
  if (const auto sound = std::exchange(holdingAudio, std::nullopt))
    AudioManager::StopSfx(*sound, kHoldSoundFade);
}

}  // namespace game
