/*
 * Moves focus and commands through a stack of navigation layers, opening and closing panels as the
 * stack changes. EnterLayer and ExitLayer change the stack before they call the layers' handlers,
 * so a handler may itself enter or exit layers, and the code after it looks at the stack afresh.
 * Real and simulated commands both become presses and meet in Dispatch, which tries the focused
 * element first and then the layers from the top down. A hold spans several calls, with its
 * binding kept in `holding` until it completes, is released or the stack changes.
 */
#include "game/ui/navigation/ui_navigator.h"

#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/ui_index.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/ui/navigation/input_cmd_button.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

// Just above kClickWindow, so that where a hold is bound, a simulated release with this time
// cancels it without also clicking.
constexpr float kJustAfterClickWindow = 0.21f;
constexpr size_t kLinkSearchStarts = 3;
constexpr int kLinkSearchDepth = 3;

bool IsTracing() { return DebugSettings::Instance().debugUINavigator; }

// By value: the handler may replace itself.
void CallHandler(const UINavigationLayer& layer, std::string_view name, std::function<void()> handler) {
  if (IsTracing()) LogInfo("{}: {}", layer.name, name);
  if (handler) handler();
}

// Appends the linked layers that lead to the target, the target first.
bool SearchPathToLayer(const UINavigationLayer& from, UINavigationLayer& target, int maxDepth,
                       std::vector<Ref<UINavigationLayer>>& path) {
  if (std::ranges::count(from.linkLayers, Ref(&target)) > 0) {
    path.emplace_back(&target);
    return true;
  }
  // With a limit of 3 the target may be at most three links away; the limit also ends the search
  // where links form a cycle.
  if (maxDepth <= 1) return false;
  for (UINavigationLayer* next : from.linkLayers) {
    if (!next || !SearchPathToLayer(*next, target, maxDepth - 1, path)) continue;
    // Added while unwinding: for links A to B to C, a search from A for C leaves {C, B}, and A
    // itself is not in it.
    path.emplace_back(next);
    return true;
  }
  return false;
}

std::string NameOf(const UINavigationElement* element) {
  return element && element->selectable ? element->selectable->Name() : "";
}

void PlaySelectionSound(const UINavigationElement& element) {
  if (element.onSelectedAction) return element.onSelectedAction->TryPlaySound(AudioUseType::UISelect);
  const auto* sounding = element.selectable.As<ISelectable>();
  if (sounding && sounding->SelectedSound() != AudioUseType::UIDefault)
    AudioManager::Play2dSfx(sounding->SelectedSound());
}

}  // namespace

int UINavigator::IndexOf(const UINavigationLayer& layer) const {
  // Searches from the top and ends at -1 when the layer is absent, which Contains relies on.
  int index = static_cast<int>(layerStack.size()) - 1;
  while (index >= 0 && layerStack[index].get() != &layer) --index;
  return index;
}

UINavigationLayer& UINavigator::GetPreviousLayer(int step) const {
  // Needs at least step + 2 layers; with fewer, the unsigned index wraps round and at() throws.
  return *layerStack.at(layerStack.size() - 2 - step);
}

UIPanel* UINavigator::GetPreviousPanel(int step) const {
  for (size_t i = layerStack.size(); i-- > 0;) {
    // Counts layers, not distinct panels: with panels A, B, B, C from the bottom up, steps 1 and 2
    // both give B and step 3 gives A.
    if (layerStack[i]->panel != layerStack.back()->panel && --step == 0) return layerStack[i]->panel;
  }
  return nullptr;
}

void UINavigator::EnterLayer(UINavigationLayer& layer) {
  CancelHold();
  const auto entered = layer.shared_from_this();
  const auto previous = HasLayer() ? layerStack.back() : nullptr;
  layerStack.push_back(entered);
  if (layer.panel && (!previous || previous->panel != layer.panel))
    UIController::Instance()->PushPanel(*layer.panel);
  if (previous) CallHandler(*previous, "onLeave", previous->onLeave);
  CallHandler(layer, "onEnter", layer.onEnter);
  // CurrentLayer() rather than `layer`, because onLeave or onEnter may already have changed the
  // top.
  UpdateLayerHints(CurrentLayer(), previous.get());
  PrintStack();
  if (Contains(layer)) CallHandler(layer, "onEntered", layer.onEntered);
}

void UINavigator::ExitLayer() {
  if (!HasLayer()) return LogError("UI层已空.");
  CancelHold();
  // This copy keeps the layer alive for its onExit after the stack has let go of it.
  const auto removed = layerStack.back();
  layerStack.pop_back();
  const auto newTop = HasLayer() ? layerStack.back() : nullptr;
  if (!newTop) UIEvents::Select(nullptr);
  // While a scene unloads, its panels may go after their controller.
  UIController* ui = UIController::Instance();
  if (ui && removed->panel && (!newTop || newTop->panel != removed->panel)) ui->PopPanel(*removed->panel);
  // The panel's close callback may have opened another, or this one again.
  if (!Contains(*removed)) CallHandler(*removed, "onExit", removed->onExit);
  UpdateLayerHints(CurrentLayer(), removed.get());
  // Skipped if the callbacks above put another layer on top, since the lower one has not really
  // come back.
  if (newTop && newTop->IsTopLayer()) CallHandler(*newTop, "onReturn", newTop->onReturn);
  PrintStack();
}

void UINavigator::ExitLayer(UINavigationLayer& layer) {
  if (HasLayer() && !layer.IsTopLayer()) {
    return LogError("UINavigator: 正在退出的Layer({})不是当前Layer({}).", layer.name, CurrentLayer()->name);
  }
  ExitLayer();
}

// Stops once the lowest of those layers has gone, so that a panel which its closing opens stays open.
void UINavigator::ExitDownTo(size_t count) {
  if (layerStack.size() <= count) return;
  const auto lowest = layerStack[count];
  while (layerStack.size() > count && layerStack[count] == lowest) {
    // Worked out before the exit, because handlers run by ExitLayer may push layers and change the
    // size.
    const bool isLast = layerStack.size() == count + 1;
    ExitLayer();
    if (isLast) return;
  }
}

void UINavigator::ExitLayers(UINavigationLayer& layer) {
  // The layer's index equals the number of layers below it, so just those are kept.
  if (Contains(layer)) ExitDownTo(IndexOf(layer));
}

void UINavigator::ExitPanel() {
  size_t count = layerStack.size();
  while (count > 0 && layerStack[count - 1]->panel == layerStack.back()->panel) --count;
  ExitDownTo(count);
}

void UINavigator::SwitchLayer(UINavigationLayer& layer) {
  // Exiting first means that a layer which is its panel's only one closes the panel, even if the
  // next layer opens the same panel again.
  ExitLayer();
  EnterLayer(layer);
}

void UINavigator::ClearLayers() {
  while (HasLayer()) ExitLayer();
}

void UINavigator::Reset() {
  // Dropped without CancelHold, which would call back into a binding and a hint button of the
  // scene that has gone.
  holding.reset();
  InputCmdAction::StopHoldSound();
  layerStack.clear();
  OnTryInvokeElementAction = {};
  OnTryInvokeCmdAction = {};
  if (const UIIndex* index = UIIndex::Instance(); index && index->uiActionHints)
    index->uiActionHints->SetVisible(false);
}

bool UINavigator::GoToLayer(UINavigationLayer& target) {
  if (Contains(target)) {
    ExitDownTo(IndexOf(target) + 1);
    return true;
  }
  // Starts from the top layer and then from the two below it, so the nearest layer with a route
  // wins.
  for (size_t above = 0; above < std::min(kLinkSearchStarts, layerStack.size()); ++above) {
    std::vector<Ref<UINavigationLayer>> path;
    if (!SearchPathToLayer(*layerStack[layerStack.size() - 1 - above], target, kLinkSearchDepth, path))
      continue;
    ExitDownTo(layerStack.size() - above);
    // The path has the target first, so walking it backwards enters the intermediate layers in
    // order and the target last.
    for (auto step = path.rbegin(); step != path.rend(); ++step) EnterLayer(**step);
    return true;
  }
  LogWarning("无法寻路到被点击UI所在层");
  return false;
}

void UINavigator::PrintStack() const {
  if (!IsTracing()) return;
  std::string line = "Layer Stack: ";
  for (const auto& layer : layerStack) line += layer->name + " -> ";
  LogInfo("{}", line);
}

bool UINavigator::OnInputCmds(const std::vector<InputCmd>& cmds) {
  InputController& input = *InputController::Instance();
  std::vector<Press> presses;
  for (const InputCmd cmd : cmds) {
    // False means a release; its down time then tells a click from an abandoned hold.
    const bool isDown = input.GetCmdStayPressing(cmd) || input.GetCmdDown(cmd);
    presses.push_back({cmd, isDown, input.GetCmdDownTime(cmd), /*isSimulated=*/false});
  }
  return Dispatch(presses);
}

bool UINavigator::SimulateInputCmd(InputCmd cmd, bool isHoldEnd, float holdTime) {
  // A hold end reports 0.7 and so completes the hold, a negative time gives a release at 0.21, and
  // the default 0 gives a release short enough to click.
  const float downTime = isHoldEnd ? kHoldTime : holdTime < 0 ? kJustAfterClickWindow : holdTime;
  return Dispatch({{cmd, isHoldEnd || holdTime > 0, downTime, /*isSimulated=*/true}});
}

bool UINavigator::Dispatch(const std::vector<Press>& presses) {
  if (!HasLayer()) return false;
  for (const Press& press : presses) {
    if (TryInvokeElement(press.cmd)) return true;
  }
  // A copy, because actions may enter or exit layers while this loop runs.
  const auto layers = layerStack;
  for (size_t i = layers.size(); i-- > 0;) {
    for (const Press& press : presses) {
      const Outcome outcome = ProcessOneInputCmd(*layers[i], i + 1 == layers.size(), press);
      // Handled stops the search but returns false, so the caller leaves the commands in place and
      // a running hold can go on in the next frame.
      if (outcome != Outcome::Ignored) return outcome == Outcome::Consumed;
    }
    if (!layers[i]->InheritLowerLayerCmd) break;
  }
  return false;
}

bool UINavigator::TryInvokeElement(InputCmd cmd) {
  UINavigationElement* selection = CurrentLayer()->Selecting();
  if (!selection || selection->cmd != cmd || !selection->uiBindingAction) return false;
  // Keeps the element alive while the filter and the action run, even if they remove its layer.
  const auto element = selection->shared_from_this();
  const auto isAllowed = OnTryInvokeElementAction;
  if (!isAllowed || isAllowed(selection, cmd)) {
    element->uiBindingAction->Invoke(selection, /*playSound=*/true, AudioUseType::UIConfirm);
  }
  // Used up even when the filter refused, so the command does not fall through to the layers' own
  // bindings.
  return true;
}

UINavigator::Outcome UINavigator::ProcessOneInputCmd(UINavigationLayer& layer, bool isTopLayer,
                                                     const Press& press) {
  if (const auto isAllowed = OnTryInvokeCmdAction; isAllowed && !isAllowed(press.cmd))
    return Outcome::Consumed;
  const auto usable = [isTopLayer](std::shared_ptr<InputCmdAction> binding) {
    return binding && binding->action && (isTopLayer || binding->inheritable) ? binding : nullptr;
  };
  const auto hold = usable(layer.TryGetHoldCmdAction(press.cmd));
  const auto click = usable(layer.TryGetCmdAction(press.cmd));
  if (!hold && !click) return Outcome::Ignored;

  // Recorded on a release too, so that CancelHold below resets this binding's progress and hint
  // button.
  if (hold) holding = hold;
  if (hold && press.isDown) return ProcessHolding(layer, *hold, click != nullptr, press);
  if (hold) CancelHold();
  // With both bound, a release after 0.1 s clicks and one after 0.3 s does nothing more; without a
  // hold, the down time does not matter.
  if (click && (!hold || press.downTime < kClickWindow))
    click->TryInvokeAction(layer.Selecting(), press.isSimulated);
  return Outcome::Consumed;
}

UINavigator::Outcome UINavigator::ProcessHolding(UINavigationLayer& layer, InputCmdAction& hold,
                                                 bool hasClick, const Press& press) {
  // With a click bound, progress starts only after the click window: 0.45 s gives (0.45 - 0.2) /
  // (0.7 - 0.2) = 0.5. Without one, 0.35 s gives 0.5.
  const float progress = InverseLerp(hasClick ? kClickWindow : 0, kHoldTime, press.downTime);
  if (progress <= 0) return Outcome::Handled;
  hold.TryInvokeProgress(progress);
  if (hold.hintButton) hold.hintButton->OnHolding(progress);
  if (press.downTime < kHoldTime) return Outcome::Handled;

  // Cleared before the action, which may change the stack; CancelHold would otherwise report this
  // finished hold as cancelled.
  holding.reset();
  if (hold.hintButton) hold.hintButton->OnHoldUp(/*isDone=*/true);
  hold.TryInvokeAction(layer.Selecting(), press.isSimulated);
  hold.TryInvokeProgress(0);
  return Outcome::Consumed;
}

void UINavigator::CancelHold() {
  // Emptied first, so that a progress callback which changes the stack finds nothing left to
  // cancel.
  const auto hold = std::exchange(holding, nullptr);
  if (!hold) return;
  hold->TryInvokeProgress(0);
  if (hold->hintButton) hold->hintButton->OnHoldUp(/*isDone=*/false);
}

void UINavigator::OnDirectionCmd(MoveDirection direction) {
  if (!HasLayer()) return;
  const auto top = layerStack.back();
  const UINavigationElement* selection = top->Selecting();
  if (selection && !(selection->selectable && selection->selectable->IsSelected())) {
    // After the pointer took the focus away, the first press only shows it again.
    top->ReselectCurrentElement();
    // Ends the press here unless onCheckRealSelecting accepts the restored selection; then the
    // same press also moves the cursor.
    if (top->Selecting() && !(top->onCheckRealSelecting && top->onCheckRealSelecting(top->Selecting())))
      return;
  }
  top->MoveCursor(direction);
}

void UINavigator::OnScrollCmd(Vec2 value, Vec2i step) {
  if (const auto handler = HasLayer() ? CurrentLayer()->onScroll : nullptr) handler(value, step);
}

void UINavigator::OnClickElement(UINavigationElement& element) {
  const auto clicked = element.shared_from_this();
  if (!GoToLayer(*element.layer)) return;
  if (!element.forbidSelect) element.layer->SelectElement(&element, /*isUserSelect=*/false);
  // The element is now the top layer's selection, unless it forbids that, so Dispatch tries its
  // own action before any layer binding.
  SimulateInputCmd(element.cmd);
}

void UINavigator::UpdateSyncEventSystem() {
  if (!HasLayer()) return;
  UINavigationLayer& top = *CurrentLayer();
  // A focused control that was destroyed or hidden hands the focus on, so that it is never lost.
  // The focus stays on a hidden control only while nothing else in its layer is shown.
  if (const UINavigationElement* selection = top.Selecting();
      selection && !(selection->selectable && selection->selectable->Object().IsActive())) {
    UINavigationElement* fallback = top.FallbackSelection();
    // A destroyed control is given up even when the fallback is null; a hidden one only when there
    // is a fallback.
    if (!selection->selectable) {
      LogWarning("{}.Selecting.selectable () has been destroyed", top.name);
      return top.SelectElement(fallback, /*isUserSelect=*/false);
    }
    if (fallback) return top.SelectElement(fallback, /*isUserSelect=*/false);
  }
  const SceneObject* selected = UIEvents::Selected();
  if (!selected) return;
  if (selected->GetComponent<Nonselectable>()) return;
  // Looked up in the top layer only, so a selected object that belongs to a lower layer does not
  // move the focus.
  UINavigationElement* element = top.GetElement(selected->GetComponent<Selectable>());
  if (element && element != top.Selecting() && !element->forbidSelect)
    top.SelectElement(element, /*isUserSelect=*/true);
}

void UINavigator::OnSelectionChanged(UINavigationLayer& layer, UINavigationElement* selection,
                                     bool isUserSelect) {
  // Only warns; the hints, the action and the event below still follow.
  if (!layer.IsTopLayer()) {
    LogWarning(
        "选择了不是当前层({})的元素({}: {}) (可能是在Layer.Init中选择了元素, "
        "请改在onEnter中选择或者采用SetDefaultSelection)",
        HasLayer() ? CurrentLayer()->name : "", layer.name, NameOf(selection));
  }
  UpdateSelectionHints(layer, selection);
  // Silent here, because the sound is played below and only for the user's own selections.
  if (selection && selection->onSelectedAction)
    selection->onSelectedAction->Invoke(selection, /*playSound=*/false);
  if (selection && isUserSelect) PlaySelectionSound(*selection);
  onSelectionChanged(selection);
}

}  // namespace game
