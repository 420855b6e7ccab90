#include "engine/platform/devices.h"
#include "engine/ui/controls/text_field.h"
#include "game/flow/game.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/services/platform_api.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// In the order of an axis's direction records.
constexpr MoveDirection kDirections[] = {MoveDirection::Up, MoveDirection::Down, MoveDirection::Left,
                                         MoveDirection::Right};

// Whether a direction acts in this frame: on its press, and then again and again while it is held.
bool Fires(const InputController::ActionRecord& record, float& nextTime) {
  if (record.IsTurnActive()) {
    nextTime = UINavigationSystem::axisRepeatPrepareTime;
    return true;
  }
  if (!record.IsStayActive() || record.StayActiveTime() < nextTime) return false;
  nextTime += UINavigationSystem::axisRepeatTime;
  return true;
}

TextField* SelectedField() {
  return UIEvents::Selected() ? UIEvents::Selected()->GetComponent<TextField>() : nullptr;
}

// The selected field takes the keys while it is typed into, and the Enter that ends the typing with them.
bool FieldHasTheKeys(const TextField* field) {
  return field && (field->IsTyping() || field->KeyEndedTypingNow());
}

// Cancel, from Escape or a pad, leaves a field that is typed into as it leaves any other control: it ends
// the typing and goes on to the screen, which closes as it always does. Backspace, which Cancel also has,
// stays the field's.
bool CancelLeavesTheField(const std::vector<InputCmd>& cmds) {
  return std::ranges::find(cmds, InputCmd::Cancel) != cmds.end() &&
         !Keyboard::WentDownOrRepeated(KeyCode::Backspace);
}

}  // namespace

UINavigationSystem& UINavigationSystem::Instance() {
  static UINavigationSystem system;
  return system;
}

void UINavigationSystem::OnLoadScene() {
  const UIIndex* index = UIIndex::Instance();
  if (!index) return;
  if (index->uiActionHints) index->uiActionHints->Init();
  if (DebugSettings::Instance().enableUICursorHint && !index->uiCursorHint) UICursorHint::Create();
  auto& deviceChanged = InputController::Instance()->OnPhysicalDeviceTypeChanged;
  deviceChanged.Unsubscribe(this);
  deviceChanged.Subscribe(this, [this] { Navigator.TryUpdateDirectionHints(); });
}

void UINavigationSystem::Update() {
  UpdatePageHints();
  InputController* input = InputController::Instance();
  if (!Enable || !input || input->CurrentSet() != InputSet::UI) return;
  // Consumed, so that a key still held once the typing has ended (the Enter that ended it) acts on nothing.
  if (TextField* field = SelectedField(); FieldHasTheKeys(field)) {
    if (!CancelLeavesTheField(input->GetCurrentUnconsumedCmds())) return input->ClearAllCmds();
    field->EndTyping();
    Navigator.OnInputCmds({InputCmd::Cancel});
    return input->ClearAllCmds();
  }
  // A platform window that had the keys selected its own buttons; once it closes, the screen under it
  // shows its focus again at once, unless the player has the mouse in hand.
  if (input->WindowGaveInputBack() && !input->IsMouseInHand()) {
    if (UINavigationLayer* top = Navigator.CurrentLayer()) top->ReselectCurrentElement();
  }
  // First, so that a command which an on-screen button pressed goes to that button, which the press has
  // selected, and not to the control that had the focus before.
  Navigator.UpdateSyncEventSystem();
  UpdateDirections();
  UpdateScroll();
  const auto& cmds = input->GetCurrentUnconsumedCmds();
  if (!cmds.empty() && Navigator.OnInputCmds(cmds)) input->ClearAllCmds();
}

// A platform's page over the screen has the keys: the bar says only what closes it (and a click on that
// hint does), and gives the screen's own hints back once the page has gone.
void UINavigationSystem::UpdatePageHints() {
  const IPlatformAPI* platform = Game::PlatformIfMade();
  const bool page = platform && platform->PageShowing();
  UIActionHints* bar = UINavigator::GetLayerPanelUIActionHints(Navigator.CurrentLayer());
  if (!bar) return;
  if (!page) {
    if (std::exchange(pageHints, false)) Navigator.UpdateUIActionHints();
    return;
  }
  const InputCmdActionBinding close = InputCmdActionBinding::UICmd(InputCmd::Cancel);
  const std::vector<UIActionHints::HintInfo>& shown = bar->Hints();
  if (pageHints && bar->Visible() && shown.size() == 1 && shown.front().target == close) return;
  pageHints = true;
  bar->ClearAllHints();
  if (InputHintButton* button = bar->AddHint(close, MLString(MLKey::policy_dialog_close))) {
    button->SetCallbackDirectly([](InputCmdButton*) {
      if (IPlatformAPI* shown = Game::PlatformIfMade()) shown->ClosePages();
    });
  }
  bar->SortHints();
  bar->SetVisible(true);
}

void UINavigationSystem::UpdateDirections() {
  const auto& axis = *InputController::Instance()->CurrentStatus().Axis(InputCmd::SystemAxis);
  for (size_t i = 0; i < std::size(kDirections); ++i) {
    const auto& record = axis.directionActions[i];
    if (!record.consumedTurnActive && Fires(record, axisCmdNextInvokeTime[i]))
      return Navigator.OnDirectionCmd(kDirections[i]);
  }
}

void UINavigationSystem::UpdateScroll() {
  InputController& input = *InputController::Instance();
  if (input.GetAxis(InputCmd::SystemScroll) == Vec2(0)) return;
  const auto& axis = *input.CurrentStatus().Axis(InputCmd::SystemScroll);
  Vec2i step(0);
  for (size_t i = 0; i < std::size(kDirections) && step == Vec2i(0); ++i) {
    if (Fires(axis.directionActions[i], scrollCmdNextInvokeTime[i])) step = InputDefines::directionToAxis[i];
  }
  Navigator.OnScrollCmd(axis.value, step);
}

void UINavigationSystem::SimulateCmd(InputCmd cmd, bool isHoldEnd) {
  if (Enable) Navigator.SimulateInputCmd(cmd, isHoldEnd);
}

void UINavigationSystem::SimulateCmd(InputCmd cmd, float holdTime) {
  if (Enable) Navigator.SimulateInputCmd(cmd, /*isHoldEnd=*/false, holdTime);
}

}  // namespace game
