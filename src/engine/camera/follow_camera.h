#pragma once

#include <optional>
#include <vector>

#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {

class Camera;

struct ShakePreset {
  ENGINE_RECORD(ShakePreset)

  float strength = 0.2f;  // world units
  float duration = 0.25f;
  float frequency = 24;  // swings a second
};

// Keeps the Camera of its object over a target. It follows only when told to Move, so that its owner can
// keep it in step with physics; zooms and shakes run by themselves.
//
// A size is half the height of what the camera shows of the plane z = 0. A perspective camera zooms by
// changing its distance.
class FollowCamera final : public Component {
  ENGINE_CLASS(FollowCamera)

  Camera& GetCamera() const;

  // Closes in on the target, over about `smoothTime`.
  void Move(float seconds);
  void MoveInstantly(Vec2 position);
  // Where it looks, apart from shaking.
  Vec2 Position() const { return center; }

  float StartSize() const { return startSize; }
  float Size() const { return size; }
  // Replaces a change of size that is still running.
  void SetSize(float newSize, float seconds = 0, Ease ease = Ease::InOutSine);
  // Adds to the size at once, on top of whatever SetSize is doing; the caller takes it back again.
  void Zoom(float amount);

  // An index without a preset does nothing.
  void Shake(int preset);
  void StopShaking();
  void StartConstantShake(int preset = 0);
  void StopConstantShake(float fadeSeconds);
  bool IsShaking() const { return !shakes.empty() || constantShake; }

  void OnCreate() override;
  void OnLateFrame() override;

  Ref<Transform> target;
  float smoothTime = 0.08f;
  std::optional<Rect> limits;    // The view stays inside; one that is too large is centred on it.
  bool ignoreTimeScale = false;  // for zooms and shakes
  std::vector<ShakePreset> shakePresets = {{0.16f, 0.22f, 22}, {0.3f, 0.36f, 20}, {0.08f, 0.15f, 26}};
  std::vector<ShakePreset> constantShakePresets = {{0.07f, 0, 18}};

 private:
  struct RunningShake {
    Vec2 Offset() const;

    ShakePreset preset;
    float phase = 0;
    float age = 0;
    std::optional<float> secondsLeft;  // None: it goes on at full strength.
  };

  Vec2 WithinLimits(Vec2 point) const;
  void AdvanceShakes(float seconds);
  void Place();

  Vec2 center{0};
  float startSize = 1;
  float size = 1;
  float zoomOffset = 0;
  Tween sizeChange;
  std::vector<RunningShake> shakes;
  std::optional<RunningShake> constantShake;
  int shakeCount = 0;
  bool displaced = false;
};

}  // namespace engine
