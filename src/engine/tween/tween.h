#pragma once

// Values that change smoothly over time.
//
//   fade = Tweens::Alpha(*sprite, 0, 0.3f).SetUnscaled().OnComplete([this] { Hide(); });
//
// Every tween belongs to a target, by which it can be paused or stopped. When the target is gone the tween
// is dropped without another call, so its callbacks may capture the target by pointer. Tweens advance once
// a frame, after frame hooks and routines, in the order in which they were made.

#include <functional>

#include "engine/core/maths.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

// A handle to a running tween. It is cheap to copy, and harmless when empty or once the tween has ended.
class Tween {
 public:
  // The default is OutQuad.
  Tween SetEase(Ease ease) const;
  // Runs in real time, whatever the time scale.
  Tween SetUnscaled(bool unscaled = true) const;
  Tween SetDelay(float seconds) const;
  Tween OnComplete(std::function<void()> callback) const;

  // Neither finished nor killed.
  bool IsActive() const;
  bool IsPlaying() const;

  void Pause() const;
  void Resume() const;
  // Stops it where it is; with `complete` it first jumps to its end and calls back.
  void Kill(bool complete = false) const;
  void Complete() const { Kill(/*complete=*/true); }

 private:
  friend class Tweens;

  uint64_t id = 0;
};

// Makes tweens and controls them by target. Those of a transform's position and scale have the transform
// as their target.
class Tweens {
 public:
  // Calls `apply` each frame with the eased progress from 0 to 1.
  static Tween Run(Referable& target, float seconds, std::function<void(float)> apply);

  static Tween To(Referable& target, float from, float to, float seconds, std::function<void(float)> set);
  static Tween To(Referable& target, Color from, Color to, float seconds, std::function<void(Color)> set);

  // For anything with a `color` member.
  template <class T>
  static Tween Tint(T& target, Color to, float seconds) {
    return To(target, target.color, to, seconds, [&target](Color color) { target.color = color; });
  }
  template <class T>
  static Tween Alpha(T& target, float to, float seconds) {
    return To(target, target.color.a, to, seconds, [&target](float alpha) { target.color.a = alpha; });
  }

  static Tween Move(Transform& transform, Vec3 to, float seconds);
  static Tween LocalMove(Transform& transform, Vec3 to, float seconds);
  static Tween LocalMoveZ(Transform& transform, float to, float seconds);
  static Tween Scale(Transform& transform, Vec3 to, float seconds);

  // Jolts by `punch` and swings back to where it started, `vibrato` swings a second. With elasticity 0 it
  // never passes the start; with 1 it swings as far to the other side.
  static Tween PunchPosition(Transform& transform, Vec3 punch, float seconds, int vibrato = 10,
                             float elasticity = 1);
  static Tween PunchScale(Transform& transform, Vec3 punch, float seconds, int vibrato = 10,
                          float elasticity = 1);

  static bool IsTweening(const Referable& target);
  static void Pause(const Referable& target);
  static void Resume(const Referable& target);
  static void TogglePause(const Referable& target);
  static void Kill(const Referable& target, bool complete = false);
  static void Complete(const Referable& target) { Kill(target, /*complete=*/true); }

  // The frame calls this.
  static void Advance(float scaledSeconds, float realSeconds);
};

}  // namespace engine
