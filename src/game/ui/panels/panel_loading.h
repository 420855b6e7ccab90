#pragma once

#include "engine/core/curve.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/panels/ui_panel.h"

namespace engine {
class Image;
class Label;
class Slider;
}  // namespace engine

namespace game {

// Covers the screen while a level is built, and shows how far that has come.
class PanelLoading final : public UIPanel {
  ENGINE_CLASS(PanelLoading)

  void SetTotalSteps(int steps);
  void Step(float delta = 1) { SetProgressStep(currentStep + delta); }
  void SetProgressStep(float step);
  void SetProgress(float percent);
  float Progress() const { return value; }
  void SetUIStatus(UIStatusType type);

  void OnOpen() override;

  Ref<Label> progressText;
  Ref<Label> tipText;
  Ref<Image> loadingIcon;
  Ref<Slider> slider;
  float iconFlashTime = 1;
  Gradient iconFlashGradient;
  bool iconFill = false;  // the icon fills up instead of flashing
  float iconFillStart = 0;
  float iconFillEnd = 1;

 protected:
  void OnInit() override;
  void OnFrame() override;

 private:
  void AnimateIcon();

  Ref<UIStatuses> uiStatuses;
  float iconCurrentTime = 0;
  int totalStep = 0;
  float currentStep = 0;
  float value = 0;
  float _lastPercent = 0;  // the progress last set, to log each new whole percent once
};

// Says what the game is waiting for.
class PanelWaiting final : public UIPanel {
  ENGINE_CLASS(PanelWaiting)

  using UIPanel::Init;
  void Init(const std::string& str);

  Ref<Label> text;

 protected:
  void OnInit() override { CreateBaseLayer("waiting"); }
};

// Dims the screen and swallows all input.
class PanelBlockMask final : public UIPanel {
  ENGINE_CLASS(PanelBlockMask)

  using UIPanel::Init;
  // The mask shows no loading animation of its own, whatever `showLoadingAnimation` asks.
  void Init(float maskAlpha, bool showLoadingAnimation = false);

  Ref<Image> background;

 protected:
  void OnInit() override;
};

// A panel that is wholly described by its template.
class PanelSimple final : public UIPanel {
  ENGINE_CLASS(PanelSimple)
};

}  // namespace game
