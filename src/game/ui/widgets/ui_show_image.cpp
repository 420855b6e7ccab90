/*
 * Fades things in and out by tweening their alpha. UIShowImage drives a canvas group through its
 * steps, and both directions share one tween helper that reports the end through a callback; the
 * async forms wrap that callback in a task. The scene overlay is separate: it builds a temporary
 * black canvas, fades it and has it removed.
 */
#include "game/ui/widgets/ui_show_image.h"

#include "engine/reflect/type.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics/image.h"
#include "game/flow/game.h"
#include "game/flow/game_host_component.h"

namespace game {
namespace {

constexpr int kOverlaySortingOrder = 1000;
constexpr float kOverlayGrace = 1;  // seconds

}  // namespace

ENGINE_DESCRIBE(UIShowImage) {
  type.Base<Component>();
  ENGINE_FIELDS(autoShow, fadeInTime, fadeStayTime, fadeOutTime, fullAlpha, canvasGroup);
}

// Finds or adds the group on first use, so a fade does not depend on OnCreate having run.
CanvasGroup& UIShowImage::Group() {
  if (!canvasGroup) canvasGroup = &Object().GetOrAddComponent<CanvasGroup>();
  return *canvasGroup;
}

void UIShowImage::OnCreate() { Group().alpha = 0; }

void UIShowImage::OnStart() {
  if (autoShow) FadeIn();
}

void UIShowImage::FadeIn(Callback onComplete) {
  OnFadeInComplete = std::move(onComplete);
  Step = StepType::FadeIn;
  Group().alpha = 0;
  FadeTo(fullAlpha, fadeInTime, StepType::Normal, OnFadeInComplete);
}

void UIShowImage::FadeOut(Callback onComplete) {
  OnFadeOutComplete = std::move(onComplete);
  Step = StepType::FadeOut;
  // A fade still running is stopped, or both tweens would write the alpha. The new one starts from
  // the present value: interrupted at 0.4, it goes from 0.4 to 0.
  Tweens::Kill(*this);
  FadeTo(0, fadeOutTime, StepType::Off, OnFadeOutComplete);
}

void UIShowImage::FadeTo(float alpha, float time, StepType reached, const Callback& onComplete) {
  Tweens::To(*this, Group().alpha, alpha, time, [this](float value) {
    Group().alpha = value;
  }).OnComplete([this, reached, onComplete] {
    // The step is set before the callback runs, so a callback that starts the next fade does not
    // have its step overwritten.
    Step = reached;
    if (onComplete) onComplete(this);
  });
}

Task<> UIShowImage::FadeInAsync() {
  const TaskSource<> done;
  // The callback holds its own copy of the source, as the local one is gone by the time the fade
  // ends.
  FadeIn([done](UIShowImage*) { done.Complete(); });
  return done.GetTask();
}

Task<> UIShowImage::FadeOutAsync() {
  const TaskSource<> done;
  FadeOut([done](UIShowImage*) { done.Complete(); });
  return done.GetTask();
}

void SceneTransitionOverlay::DoFade(float from, float to, float time, std::function<void()> onFinished,
                                    bool destroyOnFinished) {
  SceneObject& object = SceneObject::Create("SceneTransitionOverlayCanvas");
  auto& canvas = object.AddComponent<Canvas>();
  canvas.sortingOrder = kOverlaySortingOrder;
  auto& image = SceneObject::Create("Image", &object.GetTransform()).AddComponent<Image>();
  image.GetRect().Stretch();
  image.color = Color::Black().WithAlpha(from);
  // Unscaled time keeps the fade going while game time is slowed or stopped.
  Tweens::Alpha(image, to, time)
      .SetUnscaled()
      .OnComplete([overlay = Ref(&object), onFinished = std::move(onFinished), destroyOnFinished] {
        if (onFinished) onFinished();
        // The callback above may already have removed the overlay, so the reference is tested
        // first.
        if (destroyOnFinished && overlay) Destroy(overlay.Get());
      });
  // The host is asked to remove the overlay in either case, so one that is not destroyed on
  // finishing does not stay for good: a fade of 0.5 seconds gives a delay of 1.5.
  Game::Host().DelayDestory(&object, time + kOverlayGrace);
}

}  // namespace game
