/*
 * Shows how far loading has come, along with a waiting text and a mask over the screen. The
 * loading panel keeps one progress value: the setters store it, and OnFrame draws it as slider,
 * percentage and icon.
 */
#include "game/ui/panels/panel_loading.h"

#include "engine/reflect/type.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"

namespace game {
namespace {

// Loading makes for long frames; the icon must not jump with them.
constexpr float kLongestIconStep = 1.f / 30;

// Cuts off instead of rounding: 0.999 gives 99, so 100 has to wait for the end.
int WholePercent(float fraction) { return TruncateToInt(fraction * 100); }

}  // namespace

ENGINE_DESCRIBE(PanelLoading) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(progressText, tipText, loadingIcon, slider, iconFlashTime, iconFlashGradient, iconFill,
                iconFillStart, iconFillEnd);
}

void PanelLoading::OnInit() {
  CreateBaseLayer("loading");
  uiStatuses = GetComponent<UIStatuses>();
}

void PanelLoading::OnOpen() {
  Object().SetActive(true);
  tipText->SetText("Tip: 长按攻击键 蓄力攻击 会有意想不到的效果");
  SetProgress(0);
  // Draws the reset at once, so the panel does not open with the numbers of the last load.
  OnFrame();
}

void PanelLoading::SetTotalSteps(int steps) {
  currentStep = 0;
  value = 0;
  totalStep = steps;
  if (slider) slider->SetValue(0);
}

void PanelLoading::SetProgressStep(float step) {
  currentStep = step;
  // With 4 steps in all, step 1 gives 0.25. Without any steps the progress is 0, which avoids a
  // division by zero.
  SetProgress(totalStep > 0 ? currentStep / static_cast<float>(totalStep) : 0);
}

// Steps beyond the total are held at 1. Progress may also fall; that is not logged, but
// percentages reached again afterwards are.
void PanelLoading::SetProgress(float percent) {
  percent = std::min(percent, 1.f);
  value = percent;
  if (WholePercent(percent) > WholePercent(_lastPercent)) LogInfo("SetProgress {}", percent);
  _lastPercent = percent;
}

void PanelLoading::SetUIStatus(UIStatusType type) {
  if (uiStatuses) uiStatuses->SetStatus(type);
}

void PanelLoading::OnFrame() {
  if (slider) slider->SetValue(value);
  progressText->SetText(fmt::format("{}%", WholePercent(value)));
  AnimateIcon();
}

// The icon either fills or flashes. When filling from 0.2 to 0.6, half the progress shows 0.4, and
// the end shows it whole.
void PanelLoading::AnimateIcon() {
  loadingIcon->fillAmount = iconFill && value < 1 ? Lerp(iconFillStart, iconFillEnd, value) : 1;
  // After the end, flashing goes on until the icon is opaque, so it does not stop half faded.
  if (iconFill || (value >= 1 && loadingIcon->color.a >= 1)) return;
  iconCurrentTime += std::min(Clock::UnscaledDeltaTime(), kLongestIconStep);
  // The time wraps around the gradient: with a flash time of 2, second 5 falls on its middle, 0.5.
  loadingIcon->color = iconFlashGradient.Evaluate(Repeat(iconCurrentTime / iconFlashTime, 1));
}

ENGINE_DESCRIBE(PanelWaiting) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(text);
}

void PanelWaiting::Init(const std::string& str) { text->SetText(str); }

ENGINE_DESCRIBE(PanelBlockMask) {
  type.Base<UIPanel>();
  ENGINE_FIELDS(background);
}

void PanelBlockMask::OnInit() {
  // The panels below stay visible through the mask.
  isFullCoverPanel = false;
  CreateBaseLayer("block mask");
}

void PanelBlockMask::Init(float maskAlpha, bool) { background->SetAlpha(maskAlpha); }

ENGINE_DESCRIBE(PanelSimple) { type.Base<UIPanel>(); }

}  // namespace game
