/*
 * Works out where the camera stands from parts that are kept apart: a centre, a size, a zoom
 * offset and the running shakes. Move, the tween of SetSize, Zoom and the late frame all end in
 * Place, which alone adds the parts up and writes the camera. Shakes never enter the centre, so
 * following goes on from a steady point and nothing drifts when they end.
 */
#include "engine/camera/follow_camera.h"

#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// Keeps the view above zero when Zoom takes away more than the size.
constexpr float kSmallestSize = 0.1f;
constexpr float kGoldenAngle = 2.39996f;  // Radians; it keeps one shake from looking like the one before.

// With a half view of 6, limits of 0 to 20 move a centre of 2 to 6. Limits of 0 to 10 cannot hold
// the view and give 5; std::clamp must not be called then, as its bounds would be crossed.
float KeepInside(float center, float halfView, float low, float high) {
  return high - low < 2 * halfView ? (low + high) / 2 : std::clamp(center, low + halfView, high - halfView);
}

}  // namespace

ENGINE_DESCRIBE(ShakePreset) { ENGINE_FIELDS(strength, duration, frequency); }

ENGINE_DESCRIBE(FollowCamera) {
  type.Base<Component>();
  ENGINE_FIELDS(target, smoothTime, ignoreTimeScale, shakePresets, constantShakePresets);
}

Camera& FollowCamera::GetCamera() const { return Deref(GetComponent<Camera>()); }

void FollowCamera::OnCreate() {
  const Vec3 position = GetTransform().Position();
  center = Vec2(position);
  startSize = size = GetCamera().HalfHeightAt(-position.z);
}

void FollowCamera::Move(float seconds) {
  if (!target) return;
  // The exponential makes the pace independent of the step length: after one smoothTime about 63%
  // of the way is done, in one step or in several.
  const float share = smoothTime > 0 ? 1 - std::exp(-seconds / smoothTime) : 1;
  MoveInstantly(glm::mix(center, WithinLimits(Vec2(target->Position())), share));
}

void FollowCamera::MoveInstantly(Vec2 position) {
  center = WithinLimits(position);
  Place();
}

Vec2 FollowCamera::WithinLimits(Vec2 point) const {
  if (!limits) return point;
  return {KeepInside(point.x, size * GetCamera().Aspect(), limits->Min().x, limits->Max().x),
          KeepInside(point.y, size, limits->Min().y, limits->Max().y)};
}

void FollowCamera::SetSize(float newSize, float seconds, Ease ease) {
  // Two tweens must not write the size at the same time.
  sizeChange.Kill();
  sizeChange = Tweens::To(*this, size, newSize, seconds, [this](float value) {
    size = value;
    // Moving to the same centre applies the limits again, since a larger view may no longer fit
    // there.
    MoveInstantly(center);
  });
  sizeChange.SetEase(ease).SetUnscaled(ignoreTimeScale);
  if (seconds <= 0) sizeChange.Complete();
}

void FollowCamera::Zoom(float amount) {
  zoomOffset += amount;
  Place();
}

void FollowCamera::Shake(int preset) {
  if (preset < 0 || preset >= std::ssize(shakePresets)) return;
  shakes.push_back({.preset = shakePresets[preset],
                    .phase = static_cast<float>(++shakeCount) * kGoldenAngle,
                    .secondsLeft = shakePresets[preset].duration});
}

void FollowCamera::StopShaking() { shakes.clear(); }

void FollowCamera::StartConstantShake(int preset) {
  if (preset < 0 || preset >= std::ssize(constantShakePresets)) return;
  constantShake = RunningShake{.preset = constantShakePresets[preset], .secondsLeft = std::nullopt};
}

void FollowCamera::StopConstantShake(float fadeSeconds) {
  if (!constantShake || constantShake->secondsLeft) return;
  // Changes the running copy, not the preset. Both values start equal, so Offset fades from full
  // strength: with a fade of 0.5 seconds, half is left after 0.25.
  constantShake->secondsLeft = constantShake->preset.duration = fadeSeconds;
}

Vec2 FollowCamera::RunningShake::Offset() const {
  const float left = secondsLeft && preset.duration > 0 ? *secondsLeft / preset.duration : 1;
  const float turn = age * preset.frequency * kPi;
  // The two axes beat against each other, which reads as a rattle rather than a circle.
  return preset.strength * left * Vec2(std::cos(turn + phase), std::sin(1.37f * turn + phase));
}

void FollowCamera::AdvanceShakes(float seconds) {
  const auto advanceAndIsOver = [seconds](RunningShake& shake) {
    shake.age += seconds;
    return shake.secondsLeft && (*shake.secondsLeft -= seconds) <= 0;
  };
  // Backwards, so that erasing one does not skip the next.
  for (size_t i = shakes.size(); i-- > 0;) {
    if (advanceAndIsOver(shakes[i])) shakes.erase(shakes.begin() + static_cast<ptrdiff_t>(i));
  }
  if (constantShake && advanceAndIsOver(*constantShake)) constantShake.reset();
}

void FollowCamera::OnLateFrame() {
  // After StopShaking no shake is left but the camera still stands off its centre; displaced
  // brings one more Place to put it back.
  if (!IsShaking() && !displaced) return;
  AdvanceShakes(ignoreTimeScale ? Clock::UnscaledDeltaTime() : Clock::DeltaTime());
  Place();
}

void FollowCamera::Place() {
  Vec2 position = center;
  for (const RunningShake& shake : shakes) position += shake.Offset();
  if (constantShake) position += constantShake->Offset();
  displaced = IsShaking();

  Camera& camera = GetCamera();
  const float shownSize = std::max(size + zoomOffset, kSmallestSize);
  if (camera.orthographic) camera.orthographicSize = shownSize;
  // The height seen grows in step with the distance: if half of it is 0.5 at distance 1, a size of
  // 5 needs z = -10.
  const float z = camera.orthographic ? GetTransform().Position().z : -shownSize / camera.HalfHeightAt(1);
  GetTransform().SetPosition(Vec3(position, z));
}

}  // namespace engine
