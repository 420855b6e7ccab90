/*
 * Casts a ray along the object's up axis each late frame while the beam is on, and stretches the
 * line and the hit effect to where it ends. Switching on or off goes through SetShown, which also
 * cancels a fade. DisablePrepare only marks the fade; OnLateFrame carries it on and then disables
 * the beam.
 */
#include "game/fx/beams/laser_beam_2d.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "engine/render/line_renderer.h"

namespace game {
namespace {

constexpr float kFlicker = 0.12f;  // Of the width.
constexpr float kFlickerSpeed = 55;

}  // namespace

ENGINE_DESCRIBE(LaserBeam2d) {
  type.Base<Component>();
  ENGINE_FIELDS(MaxLength, HitEffect, blockedBy, fadeTime);
}

void LaserBeam2d::OnCreate() {
  line = GetComponent<LineRenderer>();
  // Kept from the start, because Update overwrites the line's widths.
  if (line) width = line->endWidth;
  for (const std::string& layer : blockedBy) blockingLayers |= Layers::Mask({layer});
}

void LaserBeam2d::Enable() { SetShown(true); }

void LaserBeam2d::Disable() { SetShown(false); }

void LaserBeam2d::DisablePrepare() { isFading = true; }

void LaserBeam2d::SetShown(bool shown) {
  isOn = shown;
  isFading = false;
  strength = 1;
  if (line) line->SetEnabled(shown);
  if (HitEffect) HitEffect->SetActive(shown);
}

void LaserBeam2d::OnLateFrame() {
  if (!isOn) return;
  // With a fadeTime of 0.15, a frame of 0.03 seconds takes 0.2 off the strength; a fadeTime of
  // zero or less ends the beam in one step.
  if (isFading) strength = MoveTowards(strength, 0, fadeTime > 0 ? Clock::DeltaTime() / fadeTime : 1);
  if (strength == 0) return Disable();
  Update();
}

void LaserBeam2d::Update() {
  const Vec3 from = GetTransform().Position();
  const Vec2 direction = GetTransform().Up();
  const auto hit = Physics::Raycast(Vec2(from), direction, MaxLength, {blockingLayers, /*triggers=*/false});
  length = hit ? hit->distance : MaxLength;
  const Vec3 to = from + ToVec3(direction * length);
  if (HitEffect) HitEffect->GetTransform().SetPosition(to);
  if (!line) return;
  line->useWorldSpace = true;
  line->positions = {from, to};
  // The sine swings the width between 0.88 and 1.12 times its faded value.
  line->startWidth = line->endWidth =
      width * strength * (1 + kFlicker * std::sin(Clock::Time() * kFlickerSpeed));
}

}  // namespace game
