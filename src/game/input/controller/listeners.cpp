/*
 * Lets UI and game code register callbacks for a command instead of polling it, and keeps the
 * on-screen hint buttons labelled to match. There is one entry for each combination of input set,
 * command and listener type, holding its callbacks and buttons as stacks in which the newest takes
 * precedence. CheckCmdListeners() goes through the entries once a frame and consumes the press of
 * whatever fires, so that one press is not answered twice.
 */
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"

namespace game {

// Searches from the newest back and passes over callbacks whose owner is gone, so an older
// listener takes over again without any call. The pointer is good only until callbacks changes.
const InputController::CmdListenerCallBacks* InputController::CmdListenerInfo::Latest() const {
  const auto found = std::find_if(callbacks.rbegin(), callbacks.rend(),
                                  [](const auto& each) { return !each.owner.IsExpired(); });
  return found == callbacks.rend() ? nullptr : &*found;
}

// Looks at the last button alone, and the result is also null when that button no longer exists.
InputHintButton* InputController::CmdListenerInfo::LatestButton() const {
  return hintButtons.empty() ? nullptr : hintButtons.back().Get();
}

InputController::CmdListenerInfo* InputController::FindCmdListenerInfo(InputSet set, InputCmd cmd,
                                                                       CmdListenerType type) {
  const auto found = std::ranges::find_if(cmdListeners, [&](const auto& info) {
    return info.set == set && info.cmd == cmd && info.type == type;
  });
  return found == cmdListeners.end() ? nullptr : &*found;
}

InputController::CmdListenerInfo& InputController::GetCmdListenerInfo(InputSet set, InputCmd cmd,
                                                                      CmdListenerType type) {
  CmdListenerInfo* info = FindCmdListenerInfo(set, cmd, type);
  return info ? *info : cmdListeners.emplace_back(set, cmd, type);
}

void InputController::StartListenToCmd(InputSet set, InputCmd cmd, const Referable* owner,
                                       std::function<void()> onInvoked, MLString desc, CmdListenerType type,
                                       std::function<void(float)> onProgress) {
  CmdListenerInfo& info = GetCmdListenerInfo(set, cmd, type);
  // Nothing is checked for duplicates: an owner that registers twice has two callbacks, and
  // EndListenToCmd() removes both.
  info.callbacks.push_back({AnyRef(owner), std::move(onInvoked), std::move(onProgress), std::move(desc)});
  UpdateHintButtons(info);
}

void InputController::EndListenToCmd(InputSet set, InputCmd cmd, const Referable* owner,
                                     CmdListenerType type) {
  if (CmdListenerInfo* info = FindCmdListenerInfo(set, cmd, type)) {
    std::erase_if(info->callbacks,
                  [&](const auto& each) { return each.owner.IsExpired() || each.owner.Target() == owner; });
  }
}

void InputController::BindHintButtonToLiteningCmd(InputSet set, InputCmd cmd, InputHintButton* button,
                                                  CmdListenerType type) {
  CmdListenerInfo& info = GetCmdListenerInfo(set, cmd, type);
  // Removing it first means that binding a button again moves it to the top instead of listing it
  // twice.
  std::erase(info.hintButtons, button);
  info.hintButtons.emplace_back(button);
  UpdateHintButtons(info);
}

void InputController::UnbindHintButtonToLiteningCmd(InputSet set, InputCmd cmd, InputHintButton* button,
                                                    CmdListenerType type) {
  CmdListenerInfo& info = GetCmdListenerInfo(set, cmd, type);
  std::erase_if(info.hintButtons, [&](const Ref<InputHintButton>& each) { return !each || each == button; });
  UpdateHintButtons(info);
}

// Does nothing until there is both a live callback and a button, so the two may be registered in
// either order.
void InputController::UpdateHintButtons(const CmdListenerInfo& info) {
  if (info.Latest() && info.LatestButton())
    info.LatestButton()->SetCmd(info.cmd, info.type == CmdListenerType::Hold, info.Latest()->desc);
}

// Empties the entries but leaves them in cmdListeners, so pointers in tmpHoldList and tmpDownList
// still refer to entries if a callback calls this.
void InputController::ResetCmdListener() {
  for (CmdListenerInfo& info : cmdListeners) {
    info.callbacks.clear();
    info.hintButtons.clear();
  }
}

void InputController::InvokeHoldInstant(InputCmd cmd) {
  if (InputDefines::GetInputSet(cmd) != currentSet) return;
  // The count is taken beforehand, so entries that a callback adds are not visited in this call.
  for (size_t i = 0, count = cmdListeners.size(); i < count; ++i) {
    const CmdListenerInfo& info = cmdListeners[i];
    if (info.cmd != cmd || info.type != CmdListenerType::Hold || !info.Latest()) continue;
    // Invokes a copy, since the callback may end its own listener and so destroy the stored
    // function.
    if (const std::function<void()> invoke = info.Latest()->onInvoked) invoke();
  }
}

// Holds come first, since a hold that fires or is cancelled uses the press up.
void InputController::CheckCmdListeners() {
  // Fixed for the whole pass, so a callback that changes the input set does not bring the
  // listeners of the new set into play in the same frame.
  const InputSet set = currentSet;
  tmpHoldList.clear();
  tmpDownList.clear();
  for (const CmdListenerInfo& info : cmdListeners)
    (info.type == CmdListenerType::Hold ? tmpHoldList : tmpDownList).push_back(&info);
  for (const bool holds : {true, false}) {
    for (const CmdListenerInfo* info : holds ? tmpHoldList : tmpDownList) {
      if (info->set != set || !info->Latest()) continue;
      ActionRecord* record = CurrentStatus().Button(info->cmd);
      // Tested anew for each listener, because one that ran earlier in this pass may have consumed
      // the press. A button released in this very frame is let through, as taps and cancelled
      // holds depend on it.
      if (!record || record->consumedTurnActive || record->IsStayDeactive()) continue;
      holds ? CheckHoldListener(*info, *record) : CheckPressListener(*info, *record);
    }
  }
}

void InputController::CheckHoldListener(const CmdListenerInfo& info, ActionRecord& record) {
  const bool mayBeTap =
      std::ranges::any_of(tmpDownList, [&](const CmdListenerInfo* other) { return other->cmd == info.cmd; });
  // When the command also has a press listener, the hold starts late to leave room for a tap. With
  // HoldStartTime 0.2 and HoldTime 0.5, a press of 0.45 gives (0.45 - 0.2) / 0.5 = 0.5; without
  // the press listener it gives 0.9.
  const float progress = (record.LatestStayActiveTime() - (mayBeTap ? HoldStartTime : 0)) / HoldTime;
  // The press is left unconsumed here, so a quick release can still count as a tap in
  // CheckPressListener().
  if (progress <= 0) return;

  const CmdListenerCallBacks listener = *info.Latest();  // A copy, since it may end itself.
  const Ref<InputHintButton> button = info.LatestButton();
  if (record.IsActive()) {
    if (listener.onProgress) listener.onProgress(progress);
    if (button) button->OnHolding(progress);
    // Beyond this point the hold is either complete or was released early. Both end with the press
    // consumed.
    if (progress <= 1) return;
  }
  const bool completed = record.IsActive();
  if (button) button->OnHoldUp(completed);
  if (completed) listener.onInvoked();
  record.ConsumeTurnActive();
}

void InputController::CheckPressListener(const CmdListenerInfo& info, ActionRecord& record) {
  if (record.IsStayActive()) return;
  const CmdListenerCallBacks listener = *info.Latest();
  const CmdListenerInfo* hold = FindCmdListenerInfo(info.set, info.cmd, CmdListenerType::Hold);
  bool fires;
  if (hold && hold->Latest()) {
    // Beside a live hold the press listener waits for the release, even if it is of type Down, and
    // fires only for a short press. With HoldStartTime 0.2, a release after 0.15 fires and one
    // after 0.3 does not.
    fires = record.IsTurnDeactive() && record.PreviousStateTime() < HoldStartTime;
  } else {
    if (record.IsTurnActive() && listener.onProgress) listener.onProgress(CmdListenerPressDownProgress);
    fires = info.type == CmdListenerType::Down ? record.IsTurnActive() : record.IsTurnDeactive();
  }
  if (!fires) return;
  // Consumed before the callback runs, so code inside it that asks GetCmdDown() does not see the
  // same press.
  record.ConsumeTurnActive();
  listener.onInvoked();
}

}  // namespace game
