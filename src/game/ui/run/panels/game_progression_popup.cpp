/*
 * Animates an experience bar from one value to another, level by level, and calls back at the end.
 * Show stores the request in count, and StartCount runs it as Animate, which fills one level at a
 * time and pauses on its award. The request stays in count until the animation ends, so OnEnable
 * can run it again from the beginning if hiding the popup cut it off.
 */
#include "game/ui/run/panels/game_progression_popup.h"

#include "engine/reflect/type.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "game/data/records/game_property_item.h"
#include "game/data/settings/progression_settings.h"
#include "game/foundation/types/ml_string.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr float kFillSeconds = 1.2f;  // For a whole level.
constexpr float kFadeSeconds = 0.25f;
constexpr float kAwardSeconds = 0.8f;

// A segment of zero counts as full, which also avoids dividing by it. With a level that starts at
// 100 and has a segment of 50, 120 gives 20 / 50 = 0.4.
float ShareOfLevel(int exp, const LevelInfo& level) {
  const int segment = level.SegmentExpValue();
  return segment > 0 ? Clamp01(static_cast<float>(exp - level.MinExpValue()) / segment) : 1;
}

}  // namespace

ENGINE_DESCRIBE(GameProgressionPopup) {
  type.Base<Component>();
  ENGINE_FIELDS(isAllFinished, showInOutAnimation, bar, levelText, expText, awardText, group);
}

void GameProgressionPopup::SetProgression(ExperienceInfo exp, bool isLevelFullExp) {
  LevelInfo level = exp.Level();
  // A value on the border already belongs to the upper level, where the bar would be empty. One
  // level down, the same value fills it.
  if (isLevelFullExp && level.Value > 0 && exp.Value == level.MinExpValue())
    level = LevelInfo(level.Value - 1);
  if (bar) bar->fillAmount = level.HasNextLevel() ? ShareOfLevel(exp.Value, level) : 1;
  if (levelText) levelText->SetText(level.Name());
  if (expText) {
    expText->SetText(level.HasNextLevel()
                         ? fmt::format("{} / {}", exp.Value - level.MinExpValue(), level.SegmentExpValue())
                         : std::string());
  }
}

void GameProgressionPopup::Show(ExperienceInfo from, ExperienceInfo to, bool /*isWin*/,
                                std::function<void()> onAnimationFinished) {
  StopAllRoutines();  // A count of before, still running, makes room for this one.
  // Cleared before SetActive, because activation can run OnEnable, which would start the old count
  // again.
  count.reset();
  Object().SetActive(true);
  isAllFinished = false;
  if (awardText) awardText->SetText({});
  SetProgression(from);
  count = Count{from, to, std::move(onAnimationFinished)};
  StartCount();
}

void GameProgressionPopup::OnEnable() { StartCount(); }

void GameProgressionPopup::StartCount() {
  if (!count || !Object().IsActive()) return;
  StartRoutine(Animate(count->from, count->to));
}

Routine GameProgressionPopup::Animate(ExperienceInfo from, ExperienceInfo to) {
  if (showInOutAnimation) co_await Fade(0, 1);
  int exp = from.Value;
  while (exp < to.Value) {
    const LevelInfo level = ExperienceInfo(exp).Level();
    if (!level.HasNextLevel()) break;
    const int levelEnd = std::min(level.MaxExpValue(), to.Value);
    co_await Fill(exp, levelEnd);
    exp = levelEnd;
    if (exp >= level.MaxExpValue()) {
      // A new level: name for a moment what reaching it gave, the award of the level that was left.
      const GamePropertyItem award = level.GetAward();
      // Fill left the old level shown as full; without the flag the same value now shows as the
      // start of the new one.
      SetProgression(exp);
      if (awardText && award.IsValid()) {
        awardText->SetText(
            RichTextConverter::ConvertRich(FormatText(MLString(MLKey::ui_progression_levelUp).Value(),
                                                      level.NextLevel().Name(), award.GetDescription())));
        co_await RealSeconds(kAwardSeconds);
      }
    }
  }
  SetProgression(to);
  if (showInOutAnimation) co_await Fade(1, 0);
  isAllFinished = true;
  // Moved out before the reset, so that a callback which calls Show again does not have its new
  // count erased.
  const std::function<void()> onFinished = count ? std::move(count->onFinished) : nullptr;
  count.reset();
  if (onFinished) onFinished();
}

Routine GameProgressionPopup::Fill(int from, int to) {
  const LevelInfo level = ExperienceInfo(from).Level();
  const int segment = std::max(level.SegmentExpValue(), 1);
  // The speed is per level: half a level takes 0.6 seconds. If nothing is to be filled, the time
  // is zero and the loop that divides by it is skipped.
  const float seconds = kFillSeconds * static_cast<float>(to - from) / segment;
  for (float time = 0; time < seconds; time += Clock::UnscaledDeltaTime()) {
    const int exp = from + RoundToInt(static_cast<float>(to - from) * time / seconds);
    SetProgression(exp);
    co_await NextFrame();
  }
  SetProgression(to, /*isLevelFullExp=*/true);
}

Routine GameProgressionPopup::Fade(float from, float to) {
  if (!group) co_return;
  for (float time = 0; time < kFadeSeconds; time += Clock::UnscaledDeltaTime()) {
    group->alpha = Lerp(from, to, time / kFadeSeconds);
    co_await NextFrame();
  }
  group->alpha = to;
}

}  // namespace game
