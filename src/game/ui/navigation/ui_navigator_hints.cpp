// How the navigator keeps the hint bars in step with its stack.

#include "game/foundation/common_functions.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_panel.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// A command that a higher layer binds is answered there, so only its hint shows.
void AddBindingHints(const UINavigationLayer& layer, UIActionHints& bar, std::vector<InputCmd>& clicks,
                     std::vector<InputCmd>& holds) {
  const auto isHinted = [&](std::vector<InputCmd>& seen, InputCmd cmd, const InputCmdAction& binding) {
    // Returns before the command is marked as seen, so a binding that is not inheritable does not
    // hide the hint of one further down.
    if (!layer.IsTopLayer() && !binding.inheritable) return false;
    if (std::ranges::find(seen, cmd) != seen.end()) return false;
    // Marked before the description is checked: a higher binding without a hint still answers the
    // command, so the lower layer's hint must not show.
    seen.push_back(cmd);
    return binding.action && binding.action->description.IsSet() && !binding.HasSpecificHintButton;
  };
  for (const auto& [cmd, click] : layer.CmdActions()) {
    if (isHinted(clicks, cmd, *click))
      bar.AddHint(InputCmdActionBinding::UICmd(cmd), click->action->description);
  }
  for (const auto& [cmd, hold] : layer.HoldCmdActions()) {
    // Kept on the binding so that ProcessHolding and CancelHold can show the hold's progress on
    // this button.
    if (isHinted(holds, cmd, *hold))
      hold->hintButton = bar.AddHint(InputCmdActionBinding::UIHoldCmd(cmd), hold->action->description);
  }
}

void SetSelectionHint(UIActionHints& bar, const UINavigationElement* selection) {
  // Without a selection this passes InputCmd::None and an empty text, which replace what the last
  // selection showed.
  bar.SetSelectingActionHint(
      InputCmdActionBinding::UICmd(selection ? selection->cmd : InputCmd::None),
      selection && selection->uiBindingAction ? selection->uiBindingAction->description : MLString());
}

void AddDirectionHints(const UINavigationLayer& layer, UIActionHints& bar) {
  constexpr std::pair<MoveDirection, CmdAxisDirection> kDirections[] = {
      {MoveDirection::Left, CmdAxisDirection::Left},
      {MoveDirection::Right, CmdAxisDirection::Right},
      {MoveDirection::Up, CmdAxisDirection::Up},
      {MoveDirection::Down, CmdAxisDirection::Down}};
  const MLString text = MLKey::input_actionName_ui_systemaxis;
  const bool isGamepad = InputController::Instance()->ShouldShowJoystickHint();
  // Phones and tablets have no direction keys to name, so they get these hints only while gamepad
  // hints are shown.
  if (!isGamepad && CommonFunctions::IsIOSorAndroid()) return;
  for (const auto& [move, direction] : kDirections) {
    if (!layer.CheckCursor(move)) continue;
    bar.AddHint(
        InputCmdActionBinding::UICmdDir(InputCmd::SystemAxis, isGamepad ? CmdAxisDirection::None : direction),
        text);
    if (isGamepad) return;  // One stick stands for all four.
  }
}

void UpdateCursorHint(const UINavigationLayer& layer, const UINavigationElement* selection) {
  UICursorHint* hint = UIIndex::Instance() ? UIIndex::Instance()->uiCursorHint.Get() : nullptr;
  if (!hint) return;
  // Hidden as well when the focused control has been destroyed, since there is nothing to place
  // the arrows around.
  if (!selection || !selection->selectable || !layer.ShowHint()) return hint->Hide();
  hint->ShowDirection(*selection->selectable, layer.CheckCursor(MoveDirection::Left),
                      layer.CheckCursor(MoveDirection::Up), layer.CheckCursor(MoveDirection::Right),
                      layer.CheckCursor(MoveDirection::Down));
}

}  // namespace

UIActionHints* UINavigator::GetLayerPanelUIActionHints(const UINavigationLayer* layer) {
  if (!layer || !layer->panel) return nullptr;
  const UIPanel& panel = *layer->panel;
  // The global bar serves panels that ask for it, and also those without a bar of their own while
  // enableUIActionHint is on.
  const bool isGlobal =
      panel.useGlobalUIActionHints || (!panel.uiActionHints && DebugSettings::Instance().enableUIActionHint);
  // Null for a panel without a bar while that setting is off, so callers must check the result.
  if (!isGlobal) return panel.uiActionHints;
  return UIIndex::Instance() ? UIIndex::Instance()->uiActionHints.Get() : nullptr;
}

void UINavigator::UpdateUIActionHints() {
  UINavigationLayer* top = CurrentLayer();
  UIActionHints* bar = GetLayerPanelUIActionHints(top);
  if (!bar) return;
  // Clears the bar first, so the selection's hint has to be set after it, and sorting waits until
  // all hints are in.
  DisplayLayerUIActionHints(*top, *bar);
  if (top->Selecting()) SetSelectionHint(*bar, top->Selecting());
  bar->SortHints();
  bar->SetVisible(top->ShowHint());
}

void UINavigator::UpdateLayerHints(UINavigationLayer* layer, const UINavigationLayer* lastLayer) {
  UIActionHints* bar = GetLayerPanelUIActionHints(layer);
  UIActionHints* lastBar = GetLayerPanelUIActionHints(lastLayer);
  // Layers that share a bar, such as the global one, keep it visible; it is refilled below instead
  // of being hidden.
  if (lastBar && lastBar != bar) lastBar->SetVisible(false);
  if (bar && !layer->ShowHint()) return bar->SetVisible(false);
  UpdateUIActionHints();
}

void UINavigator::DisplayLayerUIActionHints(UINavigationLayer& layer, UIActionHints& bar) {
  bar.ClearAllHints();
  std::vector<InputCmd> clicks, holds;
  // Walks down and stops as Dispatch does, so the bar names commands of just those layers that can
  // receive them. Going from the top also lets the higher binding claim a command first.
  for (int i = IndexOf(layer); i >= 0; --i) {
    AddBindingHints(*layerStack[i], bar, clicks, holds);
    if (!layerStack[i]->InheritLowerLayerCmd) break;
  }
  for (const UINavigationLayer::ShownHint& hint : layer.shownHints) {
    InputHintButton* button = bar.AddHint(hint.binding, hint.description, hint.order);
    // The lambda holds its own copy of the callback, so it does not depend on the layer's
    // `shownHints` staying unchanged.
    if (button && hint.onTap) button->SetCallbackDirectly([tap = hint.onTap](InputCmdButton*) { tap(); });
  }
  // Unsorted, because UpdateUIActionHints sorts once after the selection's hint is in.
  TryUpdateDirectionHints(&layer, /*dontSort=*/true);
}

void UINavigator::TryUpdateDirectionHints(UINavigationLayer* layer, bool dontSort) {
  if (!layer) layer = CurrentLayer();
  UIActionHints* bar = GetLayerPanelUIActionHints(layer);
  if (!bar) return;
  if (layer->ManualShowDirectionHint) {
    // Removed before adding, because a change of device or selection comes here without clearing
    // the bar, and the hints would pile up.
    bar->TryRemoveHint(InputCmd::SystemAxis);
    AddDirectionHints(*layer, *bar);
  }
  if (!dontSort) bar->SortHints();
}

void UINavigator::UpdateSelectionHints(UINavigationLayer& layer, const UINavigationElement* selection) {
  // The cursor hint does not depend on a bar, so it is updated even for a layer whose panel has
  // none.
  if (DebugSettings::Instance().enableUICursorHint) UpdateCursorHint(layer, selection);
  if (UIActionHints* bar = GetLayerPanelUIActionHints(&layer)) {
    SetSelectionHint(*bar, selection);
    TryUpdateDirectionHints(&layer);
  }
}

}  // namespace game
