#pragma once

#include "game/prelude.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// A picture that fades in and out, such as a logo at start-up.
class UIShowImage final : public Component {
  ENGINE_CLASS(UIShowImage)

  enum class StepType { Off, FadeIn, Normal, FadeOut };
  using Callback = std::function<void(UIShowImage*)>;

  void FadeIn(Callback onComplete = {});
  void FadeOut(Callback onComplete = {});
  Task<> FadeInAsync();
  Task<> FadeOutAsync();

  bool autoShow = false;
  float fadeInTime = 0.3f;
  float fadeStayTime = 0.5f;  // how long its owner keeps it shown
  float fadeOutTime = 0.3f;
  float fullAlpha = 1;
  Ref<CanvasGroup> canvasGroup;
  // Those of the last fade in and out.
  Callback OnFadeInComplete;
  Callback OnFadeOutComplete;
  StepType Step = StepType::Off;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  CanvasGroup& Group();
  void FadeTo(float alpha, float time, StepType reached, const Callback& onComplete);
};

// The black fade between scenes.
class SceneTransitionOverlay {
 public:
  static constexpr float DefaultFadeTime = 0.8f;

  // The overlay goes at the latest a second after the fade.
  static void DoFade(float from, float to, float time, std::function<void()> onFinished = {},
                     bool destroyOnFinished = false);
};

}  // namespace game
