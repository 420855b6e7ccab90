/*
 * Connects a role to its sprite: it starts animations, answers their events with effects, sounds,
 * particles and trails, and keeps the icons of passive effects in step. InitAfterSkeleton hooks
 * OnAnimationPlay to the sprite, so that a newly started animation removes the effects the
 * previous one had added. These are held in effectsInAnimation, which AnimationTriggerEffect fills
 * and AnimationTriggerEffectEnd thins out. The icons live in buffIconDict, keyed by effect status,
 * and are checked against the passive controller.
 */
#include "engine/animation/keyframes.h"
#include "engine/particles/particle_system.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/effects/passive_controller.h"
#include "game/fx/audio/audio_manager.h"
#include "game/roles/role/role_entity.h"
#include "game/ui/run/hud/buff_icon.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

void DestroyIcon(const BuffIcon* icon) {
  if (icon) Destroy(&icon->Object());
}

}  // namespace

SkeletonSprite* RoleEntity::GetSkeletonSprite() const { return GetSpriteController().As<SkeletonSprite>(); }

void RoleEntity::InitAfterSkeleton() {
  if (ObjectSprite* sprite = GetSpriteController()) {
    // The sprite keeps this callback, so it holds a Ref and tests it, in case the role is gone or
    // no longer mounted when an animation starts.
    sprite->OnAnimationPlay = [self = Ref(this)](const AnimationChange& change) {
      if (self && self->IsMounted()) self->OnAnimationPlay(change);
    };
  }
  SetDefaultAttackTrailSuffix();
  InitShootPoses();
}

ObjectAnimation RoleEntity::CurrentAnimation() const {
  const ObjectSprite* sprite = GetSpriteController();
  return sprite ? sprite->CurrentAnimation() : ObjectAnimation::None;
}

// Returns the track the animation runs on, or -1 without a sprite.
int RoleEntity::PlayAnimation(ObjectAnimation animation, const PlayOptions& options) {
  ObjectSprite* sprite = GetSpriteController();
  return sprite ? sprite->PlayAnimation(animation, options) : -1;
}

void RoleEntity::ClearAnimation(ObjectAnimation animation, float blendTime) {
  if (ObjectSprite* sprite = GetSpriteController()) sprite->ClearAnimation(animation, blendTime);
}

void RoleEntity::PlayComboAnimation(const WeaponComboSetting& combo, float animationSpeed) {
  const std::string attack = combo.GetAttackAnimationName();
  if (!combo.havePreAnimation) {
    PlayAnimation(ObjectAnimation::Attack, {.name = attack, .speed = animationSpeed});
  } else if (ObjectSprite* sprite = GetSpriteController()) {
    sprite->PlayAnimationSeries(
        ObjectAnimation::Attack,
        {.start = combo.GetPreAnimationName(), .name = attack, .noMix = true, .speed = animationSpeed});
  }
}

void RoleEntity::GotoIdle() {
  if (!IsDead()) PlayAnimation(ObjectAnimation::Idle);
}

// Hurt goes before stun: while that effect lasts, the stun animation is not started.
void RoleEntity::GotoStun() {
  if (!IsDead() && !HaveEffect(EffectTypeNew::Hurt))
    PlayAnimation(ObjectAnimation::Stun, {.loop = AnimationLoop::Loop});
}

void RoleEntity::OnAnimationEvent(const AnimationEventInfo& event) {
  if (OnTrailEvent(event)) return;
  const bool beyondAnimation = event.HasTag(AnimationEventTag::BeyondAnimation);
  switch (event.eventType) {
    case AnimationEvent::Effect: return AnimationTriggerEffect(event.eventData, beyondAnimation);
    case AnimationEvent::EffectEnd: return AnimationTriggerEffectEnd(event.eventData, beyondAnimation);
    case AnimationEvent::Sfx:
      // A name that is no AudioUseType becomes None instead of failing.
      AudioManager::PlayRandomSfx(
          ParseEnum<AudioUseType>(event.eventData.stringValue).value_or(AudioUseType::None), Position2D(),
          event.eventData.floatValue);
      return;
    case AnimationEvent::ExtraAttackReady: return PlayParticleGoes(ObjectPropertyKey::GoExtraAttackReady);
    case AnimationEvent::ExtraAttackArea:
      StopParticleGoes(ObjectPropertyKey::GoExtraAttackReady);
      return PlayParticleGoes(ObjectPropertyKey::GoExtraAttackArea);
    case AnimationEvent::ExtraAttackAreaEnd: return StopParticleGoes(ObjectPropertyKey::GoExtraAttackArea);
    default: return;
  }
}

void RoleEntity::OnAnimationComplete(ObjectAnimation animation, std::string_view name, int /*track*/) {
  switch (animation) {
    case ObjectAnimation::Walk: return ClearAnimation(ObjectAnimation::WalkFast);
    case ObjectAnimation::Attack:
      // Idle starts before OnAttackEnd, so that it can't replace an animation that OnAttackEnd
      // starts.
      PlayAnimation(ObjectAnimation::Idle);
      return OnAttackEnd(/*fromAnimation=*/true);
    case ObjectAnimation::Hurt: return ContinueHurtChain(name);
    case ObjectAnimation::Die:
      if (deadEffectType == DeadEffectType::FadeOut) AddEffect(EffectId::EnemyDeadFadeOut);
      if (deadEffectType == DeadEffectType::DestroyAtEnd) DestroyThis();
      return;
    default: return;
  }
}

void RoleEntity::OnAnimationPlay(const AnimationChange& change) {
  ClearEffectsCreatedByAnimation(change.track, change.oldAnimation);
}

// Statuses are listed without their track, so a start on any track ends them all, while the main
// trails end only with track 0.
void RoleEntity::ClearEffectsCreatedByAnimation(int track, ObjectAnimation) {
  if (track == 0) EndMainTrails();
  // A removal may start an animation, and so come back here.
  for (EffectStatus* status : std::exchange(effectsInAnimation, {})) {
    // Removing one effect may already have ended another of the list, so each is checked just
    // before its own removal.
    if (CheckPassiveController().IsActive(status)) CheckPassiveController().RemoveEffect(status);
  }
}

// A positive intValue is an effect id and wins over stringValue, which names a prefab to place at
// the sprite. With neither, nothing happens.
void RoleEntity::AnimationTriggerEffect(const TimedEvent& event, bool isBeyondAnimation) {
  if (event.intValue > 0) {
    EffectStatus* status = AddEffect(event.intValue);
    // An effect tagged BeyondAnimation is left off the list, so the next animation doesn't remove
    // it.
    if (status && !isBeyondAnimation) effectsInAnimation.emplace_back(status);
  } else if (!event.stringValue.empty()) {
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, event.stringValue,
                                             GetSpriteController()->GetTransform().Position());
  }
}

void RoleEntity::AnimationTriggerEffectEnd(const TimedEvent& event, bool isBeyondAnimation) {
  if (event.intValue < 1) return;
  RemoveEffect(event.intValue);
  if (isBeyondAnimation) return;
  // Entries with this id are dropped, and with them those whose status is already gone.
  std::erase_if(effectsInAnimation,
                [&](const auto& status) { return !status || status->data->id == event.intValue; });
}

void RoleEntity::PlayParticleGoes(ObjectPropertyKey key) {
  for (SceneObject* object : GetPropertyGameObjects(key)) {
    if (!object) continue;
    object->SetActive(true);
    if (auto* particles = object->GetComponent<ParticleSystem>()) {
      // Stopping first ends an emission still in progress, so that a repeated event starts over.
      particles->StopEmitting();
      particles->Play();
    }
  }
}

void RoleEntity::StopParticleGoes(ObjectPropertyKey key) {
  for (SceneObject* object : GetPropertyGameObjects(key)) {
    if (!object) continue;
    object->SetActive(false);
    if (auto* particles = object->GetComponent<ParticleSystem>()) particles->StopEmitting();
  }
}

const std::vector<Ref<Transform>>& RoleEntity::GetShootPoints() const {
  // Gives the returned reference something to refer to when there are no points; being static, it
  // outlives the call.
  static const std::vector<Ref<Transform>> none;
  SkeletonSprite* sprite = GetSkeletonSprite();
  const SkeletonSprite::Anchors* points = sprite ? sprite->FindAndCreateShootPoses() : nullptr;
  return points ? *points : none;
}

Transform* RoleEntity::GetReadyEffectPoint() const {
  SkeletonSprite* sprite = GetSkeletonSprite();
  return sprite ? sprite->FindAndCreateReadyEffectPos() : nullptr;
}

// Works in two passes: the first adds, updates or drops icons for the effects the controller
// lists, the second removes the icons of effects no longer active, which the first may not meet.
void RoleEntity::CheckPassiveIcons() {
  const ObjPassiveController& engine = CheckPassiveController();
  for (EffectStatus* status : engine.GetAllEffects()) {
    if (status) CheckOnePassiveIcon(*status);
  }
  buffIconDict.EraseIf([&](const auto& entry) {
    if (engine.IsActive(entry.first)) return false;
    DestroyIcon(entry.second);
    return true;
  });
}

// Returns whether the effect should show an icon; a new one with nothing to show gives false and
// gets no entry.
bool RoleEntity::CheckOnePassiveIcon(EffectStatus& status) {
  const auto entry = buffIconDict.empty() ? buffIconDict.end() : buffIconDict.find(&status);
  const bool wanted = status.data->showIcon && !status.IsEnd;
  if (entry == buffIconDict.end()) {
    if (!wanted || !status.GetIconForStatusUI()) return false;
    buffIconDict.insert_or_assign(&status, ShowEffectIcon(status));
  } else if (!wanted) {
    DestroyIcon(entry->second);
    buffIconDict.erase(&status);
  } else if (entry->second) {
    // An entry with a null icon stays, which keeps ShowEffectIcon from being called again for this
    // status.
    entry->second->UpdateStatus(status);
  }
  return wanted;
}

void RoleEntity::ClearPassiveIcons() {
  for (const auto& [status, icon] : buffIconDict) DestroyIcon(icon);
  buffIconDict.clear();
}

void RoleEntity::RebuildPassiveIcons() {
  ClearPassiveIcons();
  CheckPassiveIcons();
}

}  // namespace game
