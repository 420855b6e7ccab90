/*
 * Turns what an enemy's animations report into game effects: events become hidden parts, sounds,
 * shakes, ready effects and light, and the end of a clip drives death, waking and turning. The
 * base class hears of each event and each end first; the commander gets events right after it, but
 * ends only after the handling here. Parts hidden by an event are noted in hideInAnimation and
 * shown again when the animation's effects are cleared. A self-light event starts a fade towards
 * the next such event, which CheckSelfLight advances by the time it is given.
 */
#include "engine/animation/keyframes.h"
#include "engine/render/renderer.h"
#include "game/ai/commander/ai_commander.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/run_context.h"
#include "game/fx/audio/audio_manager.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/ui/run/hud/enemy_statuses.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr float kNoSelfLightFade = 0.5f;  // what the fade's times read while the light stays

}  // namespace

void EnemyEntity::OnAnimationEvent(const AnimationEventInfo& event) {
  RoleEntity::OnAnimationEvent(event);
  if (usingAiCommander) usingAiCommander->OnAnimationEvent(event);
  // The base class and the commander hear the event even while the enemy is unmounted; the
  // reactions below run only for a mounted one.
  if (!IsMounted()) return;
  switch (event.eventType) {
    // From here the blow counts as released: ResistsKnockBack refuses unforced pushes while Attack
    // plays, until HurtInterupt or BeenParried clears the flag.
    case AnimationEvent::Attack: StatusData().isAttackOut = true; return;
    case AnimationEvent::Hide: return ShowPartByEvent(event, ShowPart::Collider, false);
    case AnimationEvent::HideAll: return ShowPartByEvent(event, ShowPart::All, false);
    case AnimationEvent::HideRenderer: return ShowPartByEvent(event, ShowPart::Renderer, false);
    case AnimationEvent::Show: return ShowPartByEvent(event, ShowPart::Collider, true);
    case AnimationEvent::ShowAll:
    case AnimationEvent::ShowRenderer: return ShowPartByEvent(event, ShowPart::All, true);
    case AnimationEvent::FocusDisable: return Hide(ShowPart::FocusOnly);
    case AnimationEvent::FocusEnable: return Show(ShowPart::FocusOnly);
    case AnimationEvent::FootStep: return PlayFootStep(event);
    case AnimationEvent::HitGround:
      return PlaySoundAtBone(AudioUseType::EnemyHitGround, "_HitGround", event.eventData.floatValue);
    case AnimationEvent::HideEffects: return ShowMonsterLiveEffects(false);
    case AnimationEvent::ShowReadyEffect: return ShowReadyAttackEffect(event.eventData.stringValue);
    case AnimationEvent::SelfLight: return StartSelfLight(event.eventData.floatValue);
    // Every type without a case above goes here, and ShakeScreenByEvent ignores those that are no
    // shake.
    default: return ShakeScreenByEvent(event.eventType);
  }
}

void EnemyEntity::ShakeScreenByEvent(AnimationEvent type) {
  // Outside a level nothing shakes, nor sounds, nor remembers a shake begun.
  if (!RunContext::Current()) return;
  if (type == AnimationEvent::Shake || type == AnimationEvent::StepShake) {
    OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
  } else if (type == AnimationEvent::ShakeLarge) {
    OnFightFeedback(ShakeNotice{ShakeNotice::Kind::L});
    AudioManager::PlayRandomSfx(AudioUseType::ExplosionM, Position2D());
  } else if (type == AnimationEvent::ShakeBegin || type == AnimationEvent::ShakeEnd) {
    // Kept so that Die can stop a constant shake whose ShakeEnd the death cut off.
    hasShakeBegin = type == AnimationEvent::ShakeBegin;
    OnFightFeedback(ShakeNotice{hasShakeBegin ? ShakeNotice::Kind::Constant : ShakeNotice::Kind::Stop});
  }
}

void EnemyEntity::ShowPartByEvent(const AnimationEventInfo& event, ShowPart parts, bool show) {
  show ? Show(parts) : Hide(parts);
  // Hidden parts join the mask and shown ones leave it, so ClearEffectsCreatedByAnimation restores
  // what is still hidden. A BeyondAnimation event stays out of the mask, and what it hides is not
  // restored on its account.
  if (!event.HasTag(AnimationEventTag::BeyondAnimation))
    show ? hideInAnimation &= ~parts : hideInAnimation |= parts;
}

void EnemyEntity::PlayFootStep(const AnimationEventInfo& event) {
  const AudioUseType sound = PrefabInstance().stepAudio;
  const std::string_view foot = event.Word(1);
  // The foot may be empty, "L" or "R"; another word makes no sound. "L" plays at the bone
  // "_FootStepL", an empty word at "_FootStep".
  if (sound == AudioUseType::None || !(foot.empty() || foot == "L" || foot == "R")) return;
  PlaySoundAtBone(sound, fmt::format("_FootStep{}", foot), event.eventData.floatValue);
}

// Without a skeleton or a bone to anchor it, the sound still plays, at the enemy's own position.
void EnemyEntity::PlaySoundAtBone(AudioUseType sound, std::string_view bone, float volume) {
  SkeletonSprite* sprite = GetSkeletonSprite();
  const Transform* anchor = sprite ? sprite->FindAndCreateBoneTrans(bone) : nullptr;
  AudioManager::PlayRandomSfx(sound, anchor ? anchor->Position2D() : Position2D(), volume);
}

void EnemyEntity::OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) {
  RoleEntity::OnAnimationComplete(animation, name, track);
  switch (animation) {
    case ObjectAnimation::Die:
      // The exchange lets only the first end of a death through, so a repeated one neither renders
      // it nor drops again. The flag has to be set before SpriteRenderDie, whose override holds
      // the base call back until then. Die leaves the drop to this place for enemies with
      // RealDeadOnAnimationEnd.
      if (!std::exchange(StatusData().isDeadAnimationEnd, true) &&
          HaveProperty(ObjectPropertyKey::RealDeadOnAnimationEnd)) {
        SpriteRenderDie(/*immediately=*/false);
        TryDrop();
      }
      break;
    case ObjectAnimation::Awake: FinishWaking(); break;
    case ObjectAnimation::WeaponBack:
      if (usingAiCommander) usingAiCommander->OnWeaponBackAnimationEnd();
      break;
    case ObjectAnimation::TurnLeft:
    case ObjectAnimation::TurnRight:
    case ObjectAnimation::TurnLeftUp:
    case ObjectAnimation::TurnRightUp: TryEndCurrentTurnCycle(); break;
    default: break;
  }
  // Comes last, so the commander finds the state already updated, for example isDeadAnimationEnd
  // set.
  if (usingAiCommander) usingAiCommander->OnAnimationEnd(animation);
}

void EnemyEntity::OnAnimationPlay(const AnimationChange& change) {
  // An attack on another track does not count as a new one. The flag falls before the base class
  // runs, so anything that triggers already sees the attack as unfinished.
  if (change.track == 0 && change.newAnimation == ObjectAnimation::Attack)
    StatusData().isAttackAnimationEnd = false;
  RoleEntity::OnAnimationPlay(change);
}

void EnemyEntity::ClearEffectsCreatedByAnimation(int track, ObjectAnimation animation) {
  RoleEntity::ClearEffectsCreatedByAnimation(track, animation);
  // FocusOnly alone is the mask's resting value and means there is nothing to restore. The mask is
  // already reset by the time Show runs.
  if (hideInAnimation != ShowPart::FocusOnly) Show(std::exchange(hideInAnimation, ShowPart::FocusOnly));
}

void EnemyEntity::Hide(ShowPart parts) {
  RoleEntity::Hide(parts);
  if (HasAnyFlag(parts, ShowPart::Collider)) SetHurtAreasActive(false);
  if (statusUi && HasAnyFlag(parts, ShowPart::Renderer)) statusUi->Hide();
}

void EnemyEntity::Show(ShowPart parts) {
  RoleEntity::Show(parts);
  // A dead enemy keeps its hurt areas off and its bar hidden even when a clip shows its parts
  // again.
  if (HasAnyFlag(parts, ShowPart::Collider)) SetHurtAreasActive(!IsDead());
  if (statusUi && HasAnyFlag(parts, ShowPart::Renderer) && !IsDead()) statusUi->Show();
}

// An empty name picks the default effect. Each configured point that is not null gets one effect;
// the bone is asked for only when the list itself is empty.
void EnemyEntity::ShowReadyAttackEffect(const std::string& templateName) {
  const PrefabInfo effect = templateName.empty() ? PrefabInfo(ResDefine::EnemyReadyAttack)
                                                 : PrefabInfo(ResType::PrefabOtherEffect, templateName);
  const SceneObjects& points = GetPropertyGameObjects(ObjectPropertyKey::GoReadyEffectPos);
  for (const SceneObject* point : points) {
    if (point) ObjectsManager::Instance()->CreateObject(effect, point->GetTransform().Position());
  }
  if (const Transform* bone = points.empty() ? GetReadyEffectPoint() : nullptr) {
    ObjectsManager::Instance()->CreateObject(effect, bone->Position());
  }
}

void EnemyEntity::SetSelfLight(float value) {
  // Stored even when there is no part or renderer to light, since StartSelfLight reads it back as
  // the start of the fade.
  currentSelfLight = value;
  const SceneObject* part = GetPropertyGameObject(ObjectPropertyKey::GoSelfLightUpPart);
  if (auto* renderer = part ? part->GetComponent<Renderer>() : nullptr)
    renderer->properties.SetFloat("_SelfLightAdd", value);
}

void EnemyEntity::StartSelfLight(float value) {
  const SkeletonSprite* sprite = GetSkeletonSprite();
  if (!sprite) return;
  SetSelfLight(value);
  float seconds = 0;
  // The next event's value becomes the goal and its distance in seconds the length of the fade.
  // With no next event the pointer is null, and CheckSelfLight leaves the light as it is.
  nextSelfLightEvent = sprite->FindNextEvent(AnimationEvent::SelfLight, seconds);
  nextSelfLightFrom = currentSelfLight;
  nextSelfLightTotalTime = nextSelfLightEvent ? seconds : kNoSelfLightFade;
  nextSelfLightTime = nextSelfLightEvent ? 0 : kNoSelfLightFade;
}

void EnemyEntity::CheckSelfLight(float deltaTime) {
  if (!nextSelfLightEvent) return;
  nextSelfLightTime += deltaTime;
  // A next key at the same moment is reached at once.
  const float t = nextSelfLightTotalTime > 0 ? Clamp01(nextSelfLightTime / nextSelfLightTotalTime) : 1;
  // A straight line from start to goal: from 0.2 to 1 over 2 seconds, half a second gives t = 0.25
  // and a light of 0.4.
  SetSelfLight(nextSelfLightFrom + (nextSelfLightEvent->floatValue - nextSelfLightFrom) * t);
  if (t >= 1) nextSelfLightEvent = nullptr;
}

}  // namespace game
