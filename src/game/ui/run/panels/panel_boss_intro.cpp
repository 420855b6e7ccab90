/*
 * Plays a timed boss title: the bars grow and the banner fades in, they hold, and then both go
 * back. OnOpen fills in the texts, hides the HUD and starts Play, which closes the panel; OnClose
 * brings the HUD back, however the panel came to close.
 */
#include "game/ui/run/panels/panel_boss_intro.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/foundation/ml_key_extension.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

constexpr float kSlideShare = 0.15f;  // Of the duration, for the bars and the banner to come in and go.

float Ease(float t) { return 1 - (1 - t) * (1 - t); }

}  // namespace

ENGINE_DESCRIBE(PanelBossIntro) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(monsterId, epithet, duration, nameText, epithetText, banner, bars);
}

void PanelBossIntro::OnInit() {
  UINavigationLayer& layer = CreateBaseLayer("boss intro");
  layer.ManualShowHint = true;
}

void PanelBossIntro::OnOpen() {
  if (nameText) nameText->SetText(MLString(MLKeyExtension::GetMLKey_data_monster_name_x(monsterId)).Value());
  if (epithetText) epithetText->SetText(epithet.Value());
  if (UIController* ui = UIController::Instance()) ui->SetHudHiddenForCinematic(true);
  StartRoutine(Play());
}

void PanelBossIntro::OnClose() {
  if (UIController* ui = UIController::Instance()) ui->SetHudHiddenForCinematic(false);
  UIPanel::OnClose();
}

Routine PanelBossIntro::Play() {
  // The loop overwrites the bars' sizes, so their designed heights are kept first and put back at
  // the end for the next opening. An empty entry gets 0, which keeps the indices of both lists in
  // step.
  std::vector<float> heights;
  for (const Ref<UIRect>& bar : bars) heights.push_back(bar ? bar->SizeDelta().y : 0);
  const float total = std::max(duration, 0.1f);
  const float slide = total * kSlideShare;
  for (float time = 0; time < total; time += Clock::UnscaledDeltaTime()) {
    const float in = Ease(Clamp01(time / slide));
    const float out = Ease(Clamp01((total - time) / slide));
    // The smaller curve wins: in rules at the start, out at the end. With 2.6 seconds a slide
    // lasts 0.39, so at 0.195 in is 0.75 and out is still 1.
    const float shown = std::min(in, out);
    for (size_t i = 0; i < bars.size(); ++i) {
      if (bars[i]) bars[i]->SetSizeDelta({bars[i]->SizeDelta().x, heights[i] * shown});
    }
    if (banner) banner->alpha = shown;
    co_await NextFrame();
  }
  for (size_t i = 0; i < bars.size(); ++i) {
    if (bars[i]) bars[i]->SetSizeDelta({bars[i]->SizeDelta().x, heights[i]});
  }
  Pop();
  if (auto callback = OnAnimationCompleteCallback) callback(this);
}

}  // namespace game
