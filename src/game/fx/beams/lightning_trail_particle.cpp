/*
 * Draws a jagged line whose head runs from start to end over travelTime and which then fades over
 * fadeTime. The age is both clock and switch: Init sets it, OnFrame advances it and clears it
 * after the fade, and OnDisable drops it along with a callback still waiting.
 */
#include "game/fx/beams/lightning_trail_particle.h"

#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"

namespace game {
namespace {

constexpr int kMostSegments = 64;

}  // namespace

ENGINE_DESCRIBE(LightningTrailParticle) {
  type.Base<Component>();
  ENGINE_FIELDS(travelTime, fadeTime, segmentLength, jitter, unscaledTime);
}

void LightningTrailParticle::Init(Vec2 from, Vec2 to) {
  start = from;
  end = to;
  // A travelling bolt keeps its age, while a fading one returns to full alpha: with a travelTime
  // of 0.1, an age of 0.2 becomes 0.1.
  age = std::min(age.value_or(0), travelTime);
  Redraw();
}

void LightningTrailParticle::OnFrame() {
  if (!age) return;
  *age += unscaledTime ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
  // Redraw reads the age, so it has to come before the reset below.
  Redraw();
  const bool hasArrived = *age >= travelTime;
  // Cleared ahead of the callback, so that a bolt which the callback starts with Init is not wiped
  // out.
  if (*age >= travelTime + fadeTime) age.reset();
  if (hasArrived && OnLightningEnd) std::exchange(OnLightningEnd, nullptr)();
}

void LightningTrailParticle::OnDisable() {
  age.reset();
  OnLightningEnd = nullptr;
  for (LineRenderer* line : GetComponentsInChildren<LineRenderer>(/*includeInactive=*/true))
    line->positions.clear();
}

void LightningTrailParticle::Redraw() {
  const Vec2 head = Lerp(start, end, travelTime > 0 ? *age / travelTime : 1);
  const Vec2 side = Perpendicular(Normalized(end - start));
  // At least one segment, as the loop divides by the count. A length of 2 at 0.45 per segment
  // gives 5.
  const int segments = Clamp(CeilToInt(Distance(start, head) / segmentLength), 1, kMostSegments);
  const float alpha = 1 - InverseLerp(travelTime, travelTime + fadeTime, *age);
  for (LineRenderer* line : GetComponentsInChildren<LineRenderer>()) {
    line->useWorldSpace = true;
    line->startColor.a = line->endColor.a = alpha;
    line->positions.clear();
    for (int i = 0; i <= segments; ++i) {
      // Both ends stay exact; only the inner points stray sideways, anew at each redraw.
      const float stray = i == 0 || i == segments ? 0 : Random::Looks().Range(-jitter, jitter);
      line->positions.push_back(ToVec3(Lerp(start, head, static_cast<float>(i) / segments) + side * stray));
    }
  }
}

}  // namespace game
