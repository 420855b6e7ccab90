/*
 * Runs a visual effect from its start to its destruction and carries its progress through a save.
 * SkillEffect is the view with the template's values, and SkillEffectEntity owns the changing
 * status. Init takes over a saved status, and OnStart either resumes from it or applies the
 * template's time, angle and stain rule. FrameUpdate counts the time down: the first expiry starts
 * the fade, the second destroys the entity.
 */
#include "game/fx/skill_effect.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "game/fx/scenery/blood_manager.h"
#include "game/fx/skill_effect_entity.h"

namespace game {

namespace {

constexpr float kLongestCatchUp = 5;  // Seconds that loaded particles are run forward at most.

}  // namespace

ENGINE_DESCRIBE(SkillEffect) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(particle, isTimeLimit, time, destroyTime, minScale, maxScale, randomScale, randomRotation,
                keepRotation, alignToPrevEffect, isBloodStain);
}

ENGINE_DESCRIBE(SkillEffectStatusData) {
  ENGINE_FIELD(currentScale).Key(0);
  ENGINE_FIELD(state).Key(1);
  ENGINE_FIELD(currentStateTime).Key(2);
  ENGINE_FIELD(currentTime).Key(3);
  ENGINE_FIELD(isParticlePaused).Key(4);
  ENGINE_FIELD(particleTime).Key(5);
}

ENGINE_DESCRIBE(SkillEffectStatus) {
  type.Base<RenderObjectStatus>().Tag("IRenderObjectStatus", 5);
  ENGINE_FIELD(statusData).Key(4);
}

ENGINE_DESCRIBE(SkillEffectEntity) { type.Base<RenderEntity>(); }

void SkillEffect::OnCreate() {
  RenderObject::OnCreate();
  if (!particle) particle = GetComponentInChildren<ParticleSystem>();
  initialScale = GetTransform().LocalScale();
}

std::unique_ptr<RenderEntity> SkillEffect::CreateEntity() {
  auto entity = std::make_unique<SkillEffectEntity>();
  if (isBloodStain) entity->ObjectType = RenderObjectType::BloodStain;
  return entity;
}

SkillEffectEntity::SkillEffectEntity() {
  ObjectType = RenderObjectType::Effect;
  // Off the screen it must still run out, or it would play when the hero came by.
  SetPoolLevel(PoolLevel::Trash);
}

SkillEffect& SkillEffectEntity::View() const { return Deref(GetObjOrPrefabInstance<SkillEffect>()); }

// Null while no view is mounted or the view has no particles, so callers have to check.
ParticleSystem* SkillEffectEntity::Particle() const { return IsMounted() ? View().particle.Get() : nullptr; }

void SkillEffectEntity::Init(const RenderObjectStatus* loadingStatus) {
  RenderEntity::Init(loadingStatus);
  const auto* saved = dynamic_cast<const SkillEffectStatus*>(loadingStatus);
  isLoaded = saved != nullptr;
  if (saved) status = saved->statusData;
}

std::shared_ptr<RenderObjectStatus> SkillEffectEntity::GetSaveStatus(
    std::shared_ptr<RenderObjectStatus> saving) {
  const auto saved = GivenOrNew<SkillEffectStatus>(saving);
  // The particles' progress lives in the view; without one, the values last held in the status are
  // saved.
  if (const ParticleSystem* particle = Particle()) {
    status.isParticlePaused = particle->IsPaused();
    status.particleTime = particle->Time();
  }
  saved->statusData = status;
  return RenderEntity::GetSaveStatus(saved);
}

void SkillEffectEntity::MountObj(RenderObject& view, bool applyStatus) {
  // The tint and strength are kept in the entity, so a newly mounted view has to be given them.
  RenderEntity::MountObj(view, applyStatus);
  ShowLook();
}

void SkillEffectEntity::OnStart() {
  RenderEntity::OnStart();
  const SkillEffect& view = View();
  // Whoever hung it on another object makes it again after loading.
  DontSaveSelf = DontSaveSelf || IsSubObject();
  Scale(status.currentScale);
  if (isLoaded) {
    // The cap bounds the work of loading: particles saved at 12 seconds are run forward by 5. The
    // pause follows, so that they stop at the point reached.
    if (view.particle) view.particle->Simulate(std::min(status.particleTime, kLongestCatchUp));
    if (view.particle && status.isParticlePaused) view.particle->Pause();
  } else {
    if (view.isTimeLimit) status.currentStateTime = view.time;
    if (view.randomRotation) SetAngle(Random::Looks().Range(0.0f, 360.0f));
    // TryStain also counts the stain, so it is asked once, for new stains and not for loaded ones.
    // A refused stain is not removed at once: with a destroyTime of 0.4 it plays for 0.4 seconds
    // and then fades for 0.4 more.
    if (view.isBloodStain && !BloodManager::TryStain(Position2D())) SetTime(view.destroyTime);
  }
  // Taken last, so that the kept rotation includes the random angle.
  keptRotation = Rotation();
}

void SkillEffectEntity::Scale(float scale) {
  const SkillEffect& view = View();
  status.currentScale = Clamp(scale, view.minScale, view.maxScale > 0 ? view.maxScale : kInfinity);
  // The variation stays out of the status, so each call draws a new one around the clamped scale.
  // A randomScale of 0.2 gives 0.8 to 1.2 times that size.
  const float variation =
      view.randomScale > 0 ? Random::Looks().Range(-view.randomScale, view.randomScale) : 0;
  SetLocalScale(view.initialScale * status.currentScale * (1 + variation));
}

void SkillEffectEntity::SetColor(Color color) {
  tint = color;
  ShowLook();
}

void SkillEffectEntity::SetStrength(float value) {
  if (std::exchange(strength, Clamp01(value)) != strength) ShowLook();
}

void SkillEffectEntity::SetTime(float seconds) {
  // A fade that has begun keeps its own countdown, which its opacity is measured against.
  if (!IsEnding()) status.currentStateTime = seconds;
}

void SkillEffectEntity::StartDestroy(float seconds) {
  if (IsEnding() || IsTrash()) return;
  // With no active view there is nothing to fade, so the entity goes at once.
  if (!IsMounted() || !mountedSceneObject->IsActive()) return DestroyThis();
  status.state = EffectState::Ending;
  // Both start equal, so the fade begins at full opacity. Zero seconds leaves the destruction to
  // the next FrameUpdate.
  status.currentStateTime = fadeTime = seconds < 0 ? View().destroyTime : seconds;
  if (ParticleSystem* particle = Particle()) particle->StopEmitting();
}

void SkillEffectEntity::FrameUpdate() {
  status.currentTime += Clock::DeltaTime();
  // Zero means "no limit" while playing but "finished" while ending, hence the second test.
  if (status.currentStateTime > 0 || IsEnding()) {
    status.currentStateTime -= Clock::DeltaTime();
    if (status.currentStateTime <= 0) return IsEnding() ? DestroyThis() : StartDestroy();
    if (IsEnding()) ShowLook();
  } else if (HasPlayedOut()) {
    DestroyThis();
  }
}

bool SkillEffectEntity::HasPlayedOut() const {
  const ParticleSystem* particle = Particle();
  // Effects with a time limit, or without particles, do not end this way; they need a countdown or
  // a call to StartDestroy.
  return !View().isTimeLimit && particle && !particle->IsAlive();
}

void SkillEffectEntity::LateFrameUpdate() {
  if (View().keepRotation) SetRotation(keptRotation);
}

void SkillEffectEntity::ShowLook() {
  // The share of the fade still to run: 0.1 seconds left of 0.4 gives a quarter of the strength.
  // Testing fadeTime avoids a division by zero.
  const float left = IsEnding() && fadeTime > 0 ? Clamp01(status.currentStateTime / fadeTime) : 1;
  for (Renderer* renderer : GetViewComponentsInChildren<Renderer>(/*includeInactive=*/true)) {
    renderer->properties.SetColor("_Color", tint);
    renderer->properties.SetFloat("_Alpha", strength * left);
  }
}

}  // namespace game
