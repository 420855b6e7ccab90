/*
 * Runs a panel's life cycle and owns its navigation layers. Push enters the base layer and Pop
 * leaves it; OnClose then gives back the pause that PushAndPause took. Layers come either from
 * code, usually in OnInit, or from layerSettings, which are converted the first time a layer is
 * asked for while there are none. Tab pages reuse all this but belong to a parent panel.
 */
#include "game/ui/panels/ui_panel.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "game/flow/game_controller.h"
#include "game/ui/navigation/ui_action_hints.h"
#include "game/ui/navigation/ui_navigator.h"
#include "game/ui/panels/ui_controller.h"

namespace game {

ENGINE_DESCRIBE(UIPanel) {
  type.Base<Component>();
  ENGINE_FIELDS(layerSettings, isFullCoverPanel, isDisableLowerInteract, exitButton, useGlobalUIActionHints,
                uiActionHints, transitionMode, transitionSpeed, fadeIn, fadeOut, canvasGroup);
}

void UIPanel::Init() {
  // The flag is set before OnInit runs, so a nested call to Init returns at once.
  if (std::exchange(isInited, true)) return;
  OnInit();
  if (uiActionHints) uiActionHints->Init();
  if (fadeIn || fadeOut) Group();
}

void UIPanel::Push() {
  if (!IsShowing()) BaseLayer().Enter();
}

void UIPanel::PushAndPause(bool dontResumeDirectly, bool showPlayingUI) {
  GameController* run = GameController::Instance();
  // The flag records that this panel holds a pause, so pushing it twice pauses once. Without a run
  // it stays false, and OnClose has nothing to resume.
  if (run && !std::exchange(requirePauseGame, true)) run->TryPauseGame(dontResumeDirectly, showPlayingUI);
  Push();
}

void UIPanel::PushImmediately() {
  UIController::Instance()->_tempSkipTransition = true;
  Push();
}

void UIPanel::Pop() { BaseLayer().navigator.ExitLayers(BaseLayer()); }

void UIPanel::PopImmediately() {
  // The mode is swapped just for the length of this Pop; later closings use the usual one.
  const TransitionMode usual = std::exchange(transitionMode, TransitionMode::None);
  Pop();
  transitionMode = usual;
}

void UIPanel::OnClose() {
  GameController* run = GameController::Instance();
  // The exchange comes first so that the flag is cleared even when the run is already gone.
  if (std::exchange(requirePauseGame, false) && run) run->TryResumeGame();
  // A copy is called, so the callback may replace or clear OnCloseCallback while it runs.
  if (const auto callback = OnCloseCallback) callback(this);
}

UINavigationLayer& UIPanel::GetLayer(int index) {
  if (layers.empty()) ConvertLayerSettings();
  // Throws std::out_of_range for a bad index: with three layers, 0 to 2 are valid.
  return *layers.at(index);
}

UINavigationLayer* UIPanel::GetLayer(std::string_view name) {
  if (layers.empty()) ConvertLayerSettings();
  const auto found = std::ranges::find(layers, name, &UINavigationLayer::name);
  return found == layers.end() ? nullptr : found->get();
}

// Replaces layer 0 and keeps any others. Called first, it leaves the list non-empty, so
// layerSettings are never converted.
UINavigationLayer& UIPanel::CreateBaseLayer(std::string name) {
  if (layers.empty()) layers.emplace_back();
  layers.front() = std::make_shared<UINavigationLayer>(std::move(name), this);
  return *layers.front();
}

UINavigationLayer& UIPanel::CreateLayer(std::string name) {
  // Makes sure that layer 0 exists, so that a further layer cannot become the base by accident.
  if (layers.empty()) ConvertLayerSettings();
  return *layers.emplace_back(std::make_shared<UINavigationLayer>(std::move(name), this));
}

void UIPanel::ConvertLayerSettings() {
  if (layerSettings.empty()) CreateBaseLayer(Name());
  for (const auto& setting : layerSettings)
    layers.push_back(std::make_shared<UINavigationLayer>(setting.name, this));
  // A second pass, because a setting may link to a later layer: setting 0 can name layer 2 only
  // once all are made.
  for (size_t i = 0; i < layerSettings.size(); ++i) layerSettings[i].ApplyTo(*layers[i]);
}

bool UIPanel::IsVisible() const { return Object().ActiveSelf(); }

bool UIPanel::IsShowing() const {
  const UIController* controller = UIController::Instance();
  return controller && controller->CurrentPanel() == this;
}

bool UIPanel::IsChildOf(const UIPanel* parent) const {
  return ParentPanel && (ParentPanel == parent || ParentPanel->IsChildOf(parent));
}

CanvasGroup& UIPanel::Group() {
  if (!canvasGroup) canvasGroup = &Object().GetOrAddComponent<CanvasGroup>();
  return *canvasGroup;
}

void UIPanel::SetTransparency(float alpha) {
  // Full opacity needs no group, so none is added for it. Once a group exists, each value is
  // written, 1 included.
  if (canvasGroup || alpha != 1) Group().alpha = alpha;
}

void UIPanel::SetInteractable(bool interactable) {
  if (canvasGroup || !interactable) Group().interactable = interactable;
}

void UIPanel::OnVisible(bool) { Object().SetActive(true); }

void UIPanel::OnInvisible(bool) { Object().SetActive(false); }

ENGINE_DESCRIBE(UITabPage) { type.Base<UIPanel>(); }

void UITabPage::InitPage(MenuTab* tab, UIPanel* parent) {
  isFullCoverPanel = false;
  // Set before Init so that OnInit can already reach the parent.
  ParentPanel = parent;
  Init();
  if (InitingFromTab) InitingFromTab(tab, this);
}

void UITabPage::ReturnToMainPage() {
  if (OnReturnToMainPageCallback) OnReturnToMainPageCallback(this);
}

void UITabPage::CloseParentPanel() {
  if (ParentPanel) ParentPanel->Pop();
}

ENGINE_DESCRIBE(UIPanelSetFullCover) {
  type.Base<Component>();
  ENGINE_FIELDS(panel, isFullCover);
}

void UIPanelSetFullCover::OnCreate() { panel->isFullCoverPanel = isFullCover; }

}  // namespace game
