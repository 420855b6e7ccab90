#include "game/services/screens/panel_ad.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/button.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/ad_helper.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/show.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kFastSkipSeconds = 1;

}  // namespace

ENGINE_DESCRIBE(PanelAd) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(loadingIndicator);
}

void PanelAd::OnInit() {
  isFullCoverPanel = false;
  UINavigationLayer& layer = CreateBaseLayer("AD");
  layer.BindExitLayerCmd(InputCmd::Cancel, MLString::Cancel);
  layer.BindVirtualElement(exitButton.Get(), [this] { Pop(); });
  layer.onEntered = [this] {
    BaseLayer().DefaultEnteredAction();
    StartShowing();
  };
}

bool PanelAd::Init(AdScene adScene, std::function<void(bool)> onEnd) {
  // The one panel serves one view at a time: replacing the callback would leave the first view's caller
  // waiting for ever.
  if (reportPending) return false;
  UIPanel::Init();
  scene = adScene;
  callback = std::move(onEnd);
  completed = false;
  reportPending = true;
  return true;
}

void PanelAd::StartShowing() {
  if (completed || loading.IsRunning()) return;
  if (AdHelper::CanShow(scene)) return ShowAd();
  loading = StartRoutine(LoadAndShow());
}

Routine PanelAd::LoadAndShow() {
  Show(loadingIndicator.Get(), true);
  if (DebugSettings::Instance().adDebugFastSkip) {
    co_await RealSeconds(kFastSkipSeconds);
    Show(loadingIndicator.Get(), false);
    OnCompleted();
    co_return;
  }
  // As long as the panel stays open: the player may always leave it. The agent drops a load asked for
  // too soon after another, and a dropped load never comes: each look asks for it again.
  AdHelper::Preload(scene);
  while (!AdHelper::CanShow(scene)) {
    co_await RealSeconds(CheckLoadedInterval);
    if (!AdHelper::CanShow(scene)) AdHelper::Preload(scene);
  }
  ShowAd();
}

void PanelAd::ShowAd() {
  Show(loadingIndicator.Get(), false);
  // The agent answers after a frame or more: by then the panel may be gone.
  const Ref<PanelAd> self(this);
  AdHelper::Show(
      scene,
      [self] {
        if (self) self->OnCompleted();
      },
      {},
      [self] {
        if (self && self->IsShowing()) self->Pop();
      });
}

void PanelAd::OnCompleted() {
  completed = true;
  Report(true);
}

void PanelAd::Report(bool watched) {
  reportPending = false;
  std::function<void(bool)> answer = std::exchange(callback, nullptr);
  if (IsShowing()) Pop();
  if (answer) answer(watched);
}

void PanelAd::OnClose() {
  loading.Stop();
  Show(loadingIndicator.Get(), false);
  UIPanel::OnClose();
  if (completed || !reportPending) return;
  completed = true;
  if (UIController* ui = UIController::Instance())
    ui->ShowSimpleMessageML(MLString(MLKey::ui_ad_message_failed));
  Report(false);
}

}  // namespace game
