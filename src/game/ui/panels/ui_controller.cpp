/*
 * Opens and closes panels on one stack. A panel asked for by type comes from the open ones, then
 * from the pool, then from its template; PushPanel puts it on top, and PopPanel accepts the top
 * one alone. UnusePanel returns a finished panel to the pool or destroys it. Apart from the stack,
 * a black overlay combines the darkness asked for by several usages, set at once or by a timed
 * routine.
 */
#include "game/ui/panels/ui_controller.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/ui_index.h"
#include "game/input/input_controller.h"

namespace game {
namespace {}  // namespace

ENGINE_DESCRIBE(UIController) {
  type.Base<Component>();
  ENGINE_FIELDS(initPanel);
}

UIController::UIController() {
  // The controller that lives is the one the floors below find: the singleton's own reference tests false
  // once it ends.
  SetFinder([]() -> PanelHost* { return Instance(); });
}

void UIController::OnStart() {
  if (initPanel != Panel::None) OpenPanel(initPanel);
}

UIPanel* UIController::CurrentPanel() const { return HasPanel() ? currentPanels.back().Get() : nullptr; }

UIPanel* UIController::GetOpeningPanel(Panel panelType) const {
  for (UIPanel* panel : currentPanels) {
    if (panel && panel->panelType == panelType) return panel;
  }
  return nullptr;
}

UIPanel* UIController::GetPanel(Panel panelType, Layer) {
  UIPanel* open = GetOpeningPanel(panelType);
  return open ? open : GetNewPanel(panelType);
}

UIPanel* UIController::GetPanel(UIPanel* panel) {
  if (panel) panel->Init();
  return panel;
}

UIPanel* UIController::GetNewPanel(Panel panelType) {
  auto& pool = cachedPanels[panelType];
  // Pooled panels can be destroyed from elsewhere, and their references then equal null.
  std::erase(pool, nullptr);
  if (pool.empty()) {
    UIPanel* made = GetPanel(CreatePanel(panelType, Layer::Normal));
    if (made) createdPanels.emplace_back(made);
    return made;
  }
  UIPanel* pooled = pool.back();
  pool.pop_back();
  pooled->layerType = Layer::Normal;
  // A pooled panel keeps its old place among its siblings, so it is moved to the end, where a new
  // one would be.
  pooled->GetTransform().SetAsLastSibling();
  return pooled;
}

SceneObject* UIController::GetPanelTemplate(Panel panelType) const {
  const Template* found = ResourceManager::GetResourceGO(ResType::PrefabUI, "Panel" + EnumText(panelType));
  return found ? &found->Root() : nullptr;
}

UIPanel* UIController::CreatePanel(Panel panelType, Layer layer) {
  const SceneObject* model = GetPanelTemplate(panelType);
  if (!model || !model->GetComponent<UIPanel>()) return nullptr;
  auto* panel = Instantiate(*model, {.parent = GetRoot(layer)}).GetComponent<UIPanel>();
  panel->panelType = panelType;
  panel->layerType = layer;
  return panel;
}

Transform* UIController::GetRoot(Layer layer) const {
  const UIIndex* index = UIIndex::Instance();
  if (!index) return nullptr;
  if (layer == Layer::Normal && index->rootToCreatePanel) return index->rootToCreatePanel;
  if (layer == Layer::Top && index->rootToCreateTopPanel) return index->rootToCreateTopPanel;
  return index->canvas ? &index->canvas->GetTransform() : nullptr;
}

bool UIController::PushPanel(UIPanel& panel) {
  // An open panel must not stay in the pool, or GetNewPanel could hand it out a second time.
  UsePanel(panel);
  const bool wasEmpty = !HasPanel();
  currentPanels.emplace_back(&panel);

  panel.OnOpen();
  AddTransition(panel, Transition::ActionType::Open);
  if (wasEmpty) {
    InputController::Instance()->ChangeInputSet(InputSet::UI);
    OnPanelsNotEmpty();
  }
  return true;
}

bool UIController::PopPanel(UIPanel& panel) {
  if (CurrentPanel() != &panel) {
    LogError("弹出面板不匹配 当前: {0} 要弹出: {1}", CurrentPanel() ? CurrentPanel()->Name() : "",
             panel.Name());
    return false;
  }
  // The panel leaves the stack before OnClose runs, so the callback sees the stack without it and
  // may push panels, this one included.
  currentPanels.pop_back();
  panel.OnClose();
  // Its close callback may have opened it again.
  if (std::ranges::count(currentPanels, Ref(&panel)) == 0) {
    AddTransition(panel, Transition::ActionType::Close);
  }
  if (!HasPanel()) {
    InputController::Instance()->ChangeInputSet(InputSet::Game);
    OnPanelsBecameEmpty();
  }
  return true;
}

void UIController::UsePanel(UIPanel& panel) { std::erase(cachedPanels[panel.panelType], &panel); }

void UIController::UnusePanel(UIPanel& panel) {
  // Panels that GetNewPanel did not make, such as those placed in the scene, are neither pooled
  // nor destroyed.
  if (std::ranges::count(createdPanels, Ref(&panel)) == 0) return;
  // Taking it out first keeps a panel that is returned twice from being pooled twice.
  UsePanel(panel);
  auto& pool = cachedPanels[panel.panelType];
  if (pool.size() < MaxCachedPanelsPerType) {
    pool.emplace_back(&panel);
  } else {
    std::erase(createdPanels, &panel);
    Destroy(&panel.Object());
  }
}

Image* UIController::FadeBlackImage() {
  // The overlay is made on first use, and again if it was destroyed. With no root to hold it the
  // result is null, which the caller tests.
  if (Transform* canvas = fadeBlackImage ? nullptr : GetRoot(Layer::All)) {
    fadeBlackImage = &SceneObject::Create("FadeBlackOverlay", canvas).AddComponent<Image>();
    fadeBlackImage->GetRect().Stretch();
  }
  return fadeBlackImage;
}

void UIController::SetFadeBlackAlpha(float alpha, FadeBlackUsage usage) {
  fadeBlackValues[usage] = alpha;
  float light = 1;
  // The shares of light multiply: two usages at 0.5 leave 0.25, so the overlay's alpha is 0.75. A
  // usage at 0 changes nothing.
  for (const auto& [user, darkness] : fadeBlackValues) light *= 1 - darkness;
  if (Image* overlay = FadeBlackImage()) {
    overlay->color = Color::Black().WithAlpha(1 - light);
    overlay->Object().SetActive(light != 1);
  }
}

void UIController::PlayFadeBlack(bool fadeInBlack, FadeBlackUsage usage, float time, Callback onFinish) {
  StartRoutine(FadeBlack(fadeInBlack, usage, time, std::move(onFinish)));
}

Routine UIController::FadeBlack(bool fadeInBlack, FadeBlackUsage usage, float time, Callback onFinish) {
  const float to = fadeInBlack ? 1 : 0;
  const double start = Clock::RealTime();
  // Real time keeps the fade running while the game is paused. With time at zero or less the loop
  // is skipped, and with it the division by time.
  while (time > 0 && Clock::RealTime() - start <= time) {
    SetFadeBlackAlpha(Lerp(1 - to, to, static_cast<float>(Clock::RealTime() - start) / time), usage);
    co_await NextFrame();
  }
  // The last frame in the loop may fall short of the end, so the exact value is set before
  // onFinish runs.
  SetFadeBlackAlpha(to, usage);
  if (onFinish) onFinish();
}

}  // namespace game
