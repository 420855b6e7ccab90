#pragma once

#include "game/data/settings/progression_settings.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
}  // namespace engine

namespace game {

// The account's experience bar, which fills level by level and names each award on the way.
class GameProgressionPopup final : public Component {
  ENGINE_CLASS(GameProgressionPopup)

  // At once. On the border between two levels, `isLevelFullExp` shows the lower one as full.
  void SetProgression(ExperienceInfo exp, bool isLevelFullExp = false);
  void Show(ExperienceInfo from, ExperienceInfo to, bool isWin, std::function<void()> onAnimationFinished);

  bool isAllFinished = false;
  bool showInOutAnimation = false;  // Fades in before, and out after.
  Ref<Image> bar;
  Ref<Label> levelText, expText, awardText;
  Ref<CanvasGroup> group;

 protected:
  void OnEnable() override;

 private:
  // A count asked for while the popup is hidden, or cut off by hiding it, runs once it shows: whoever
  // waits for its end (the run's end screen, for its way on) must not wait for ever.
  struct Count {
    ExperienceInfo from, to;
    std::function<void()> onFinished;
  };
  void StartCount();

  Routine Animate(ExperienceInfo from, ExperienceInfo to);
  Routine Fill(int from, int to);
  Routine Fade(float from, float to);

  std::optional<Count> count;
};

}  // namespace game
