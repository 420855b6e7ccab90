/*
 * Five independent components that vary lights or move things around them, each driven by its own
 * engine callbacks and sharing no state. Those that measure movement keep the previous position
 * and replace it as they go, so their start callbacks must set it before the first step.
 */
#include "game/level/objects/lights/light_effects.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "engine/render/graphics.h"
#include "engine/render/lighting.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/resources/resource_manager.h"

namespace game {
namespace {

constexpr float kUsualDimmest = 0.8f;
constexpr float kUsualBrightest = 1.15f;

}  // namespace

ENGINE_DESCRIBE(LightAlphaBySpeed) {
  type.Base<Component>();
  ENGINE_FIELDS(speedMax, speedMin, alphaMax, alphaMin);
}

ENGINE_DESCRIBE(LightFlashing) {
  type.Base<Component>();
  ENGINE_FIELDS(minIntensity, maxIntensity, time);
}

ENGINE_DESCRIBE(RealLightPoint) {
  type.Base<Component>();
  ENGINE_FIELDS(ratio, max, center, physicsPoint);
}

ENGINE_DESCRIBE(SimpleLightSet) {
  type.Base<Component>();
  ENGINE_FIELDS(width, height, globalTexture, globalTextureSize, material);
}

ENGINE_DESCRIBE(WindForLight) {
  type.Base<Component>();
  ENGINE_FIELDS(size, destroySpeed, forceMult);
}

// Without this the first frame would measure its speed from the world's origin.
void LightAlphaBySpeed::OnStart() { lastPos = GetTransform().Position2D(); }

void LightAlphaBySpeed::OnFrame() {
  // No time has passed, so the speed would be a division by zero.
  if (Clock::DeltaTime() == 0) return;
  const Vec2 position = GetTransform().Position2D();
  const float speed = Distance(position, std::exchange(lastPos, position)) / Clock::DeltaTime();
  // The alphas are passed in reverse: alphaMax belongs to speedMin and alphaMin to speedMax. With
  // speeds from 0 to 10, a speed of 5 lands halfway between them.
  Deref(GetComponent<SpriteRenderer>()).color.a =
      Lerp(alphaMax, alphaMin, InverseLerp(speedMin, speedMax, speed));
}

void LightFlashing::OnStart() {
  light = GetComponent<Light>();
  // Limits set by hand win. Otherwise a light of intensity 2 flickers between 1.6 and 2.3.
  if (minIntensity != 0 || maxIntensity != 0) return;
  minIntensity = light->intensity * kUsualDimmest;
  maxIntensity = light->intensity * kUsualBrightest;
}

void LightFlashing::OnFrame() {
  // One change at a time: the next begins at the intensity where the last one ended, so the light
  // does not jump.
  if (tween.IsPlaying()) return;
  tween.Kill();
  const float intensity = Random::Looks().Range(minIntensity, maxIntensity);
  const float seconds = time * Random::Looks().Range(0.5f, 1.5f);
  LogInfo("{} {}", intensity, seconds);
  tween = Tweens::To(*light, light->intensity, intensity, seconds,
                     [flickering = light.Get()](float value) { flickering->intensity = value; });
}

// Runs late so that both points have made their ordinary frame moves. At 4 apart with a ratio of
// 0.5 the offset is 2, which a max of 1 shortens to 1 in the same direction.
void RealLightPoint::OnLateFrame() {
  const Vec3 offset = (physicsPoint->Position() - center->Position()) * ratio;
  GetTransform().SetPosition(center->Position() + (Length(offset) > max ? Normalized(offset) * max : offset));
}

void SimpleLightSet::OnCreate() {
  if (globalTexture.empty()) return;
  const std::shared_ptr<RenderTexture> texture =
      ResourceManager::GetTempRenderTexture(std::string(TempTextureKey), width, height);
  Graphics::Blit(*material, *texture);
  ShaderGlobals::SetTexture(globalTexture, texture);
  ShaderGlobals::SetFloat(globalTextureSize, 1);
}

// A gust that is enabled again may push the same objects once more, and does not sweep the stretch
// between its old place and its new one.
void WindForLight::OnEnable() {
  lastPos = GetTransform().Position();
  effectedObjects.clear();
}

void WindForLight::OnStart() { lastPos = GetTransform().Position(); }

void WindForLight::OnFixedStep() {
  const Vec3 position = GetTransform().Position();
  // Without movement there is no direction to turn the box to.
  if (Approximately(position, lastPos)) return;
  std::vector<Collider*> swept;
  // The box covers the whole stretch since the last step, so a fast gust skips nothing. Moving
  // from (0, 0) to (0, 2) gives a box centred on (0, 1), 2 long and not rotated.
  Physics::OverlapBoxAll((position + lastPos) / 2.0f, {size, Distance(position, lastPos)},
                         SignedAngle({0, 1}, position - lastPos), Layers::Mask({"SubLight"}), swept);
  const Vec2 velocity = Deref(GetComponent<RigidBody>()).Velocity();
  for (const Collider* collider : swept) {
    RigidBody* body = collider->GetComponent<RigidBody>();
    // The insertion succeeds only the first time, which limits each object to one push. Objects
    // without a body are not recorded.
    if (body && effectedObjects.insert(&collider->Object()).second) body->AddForce(velocity * forceMult);
  }
  if (Length(velocity) <= destroySpeed) DestroyThis();
  lastPos = position;
}

}  // namespace game
