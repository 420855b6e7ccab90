// What a boss's animations tell its AI beyond an ordinary monster's: the hands attack, swallowing, chewing
// and spitting a hero, the split in two, the camera, time and introduction, and phase changes.

#include "engine/animation/keyframes.h"
#include "engine/tween/tween.h"
#include "game/ai/boss/ai_commander_boss.h"
#include "game/ai/boss/boss_entity.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/managers.h"
#include "game/foundation/run_control.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

constexpr float kPercent = 100;
constexpr float kDefaultZoom = 1.5f;
constexpr float kDefaultSeconds = 1;
constexpr float kDefaultSlowScale = 0.5f;
constexpr float kSwallowSeconds = 0.5f;
constexpr int kChewDamage = 10;
constexpr float kSpitSpeed = 25;
constexpr float kRollAgainChance = 0.5f;

// Zero and negative numbers count as not given.
float PositiveOr(float value, float fallback) { return value > 0 ? value : fallback; }

}  // namespace

// Null when the enemy is gone or is not a BossEntity, so callers check the result.
BossEntity* AiCommanderBoss::Boss() const { return dynamic_cast<BossEntity*>(enemy.Get()); }

void AiCommanderBoss::RealOnAnimationEvent(const AnimationEventInfo& event) {
  AiCommander::OnAnimationEvent(event);
  const int intValue = event.eventData.intValue;
  // Biting and chewing need a victim that is alive and still in the scene. BossSpit does not use
  // this pointer: TrySpitEatingTarget makes its own check, which lets a dead victim be spat out
  // too.
  RoleEntity* victim =
      eatingTarget && !eatingTarget->IsTrash() && !eatingTarget->IsDead() ? eatingTarget.Get() : nullptr;
  switch (event.type) {
    case AnimationEvent::HandsOut:
      // Only the values 0 and 3 change the state; other numbers on this event do nothing here.
      if (intValue == 0) GotoBossAttackState(BossAttackState::Boss1HandsForward);
      if (intValue == 3) GotoBossAttackState(BossAttackState::Boss1HandsEnding);
      break;
    case AnimationEvent::BossShutMouth:
      if (!victim) break;
      victim->GotoIdle();
      // The victim stays hidden until TrySpitEatingTarget shows it again.
      victim->Hide(ShowPart::All);
      AudioManager::PlayRandomSfx(AudioUseType::Boss2Bite, Position());
      break;
    case AnimationEvent::BossChew:
      if (!victim) break;
      {
        // TakeDamage takes the amount by reference and may change it, so each chew starts from a
        // fresh copy of 10.
        int damage = kChewDamage;
        victim->TakeDamage(damage, {.showHurt = true});
      }
      AudioManager::PlayRandomSfx(AudioUseType::Boss2Chew, Position());
      break;
    case AnimationEvent::BossSpit: TrySpitEatingTarget(); break;
    case AnimationEvent::BossZoom:
    case AnimationEvent::BossZoomEnd:
    case AnimationEvent::BossCameraLook:
    case AnimationEvent::BossCameraCenter:
    case AnimationEvent::BossCameraLose:
    case AnimationEvent::BossTimeSlow:
    case AnimationEvent::BossIntro: OnCameraEvent(event); break;
    case AnimationEvent::Split: Split(); break;
    case AnimationEvent::ChangePhase: OnChangePhaseEvent(); break;
    case AnimationEvent::ShakeGround:
      OnFightFeedback(ShakeNotice{ShakeNotice::Kind::M});
      AudioManager::PlayRandomSfx(AudioUseType::Boss2Shake, Position());
      break;
    default: break;
  }
}

void AiCommanderBoss::OnCameraEvent(const AnimationEventInfo& event) {
  RunControl* controller = RunControl::Current();
  BossEntity* boss = Boss();
  const int intValue = event.eventData.intValue;
  const float floatValue = event.eventData.floatValue;
  switch (event.type) {
    case AnimationEvent::BossZoom: {
      if (!controller) break;
      // The number is a percentage: 150 gives 1.5 and zooms out, 80 gives 0.8 and zooms in, and
      // anything below 1 falls back to 1.5.
      const float scale = intValue < 1 ? kDefaultZoom : static_cast<float>(intValue) / kPercent;
      const float duration = PositiveOr(floatValue, kDefaultSeconds);
      if (scale > 1) {
        controller->CameraTryZoomOut(scale, duration, /*isTemporary=*/true);
      } else {
        controller->CameraTryZoomIn(scale, duration, /*isTemporary=*/true);
      }
      break;
    }
    case AnimationEvent::BossZoomEnd:
      if (controller) controller->CameraZoomEnd(PositiveOr(floatValue, kDefaultSeconds));
      break;
    case AnimationEvent::BossCameraLook:
      if (boss) boss->ShouldBeFocus = true;
      break;
    case AnimationEvent::BossCameraCenter:
      if (boss) boss->ShouldBeFocusCenter = true;
      break;
    case AnimationEvent::BossCameraLose:
      // Losing the camera clears both flags, while BossCameraLook sets only the first and leaves
      // the centring as it was.
      if (boss) boss->ShouldBeFocus = boss->ShouldBeFocusCenter = false;
      break;
    case AnimationEvent::BossTimeSlow: {
      // Also a percentage: 30 slows time to 0.3, and below 1 the default of 0.5 is used.
      const float scale = intValue < 1 ? kDefaultSlowScale : static_cast<float>(intValue) / kPercent;
      OnFightFeedback(TimeSlowNotice{TimeSlowType::GameProcess, scale,
                                     PositiveOr(floatValue, kDefaultSeconds), TimeSlowMode::OverrideAll,
                                     /*ignorePlayerTeam=*/false});
      break;
    }
    case AnimationEvent::BossIntro:
      if (controller) controller->ShowBossIntro();
      break;
    default: break;
  }
}

void AiCommanderBoss::OnChangePhaseEvent() {
  if (IsAttacking()) {
    // Phase changes count attacks from 1, so index 2 looks for attackId 3. During an attack only
    // the attack's changes are tried, never those of the AI state.
    const int attackId = currentAttackIndex + 1;
    TryChangePhase([attackId](const BossPhaseChange& change) {
      return change.attackId == attackId && change.isByAnimationEvent;
    });
    return;
  }
  const AIState state = GetStatus();
  // Idle is also the value of a change that names no state, so matching on it would pick up
  // changes meant for health or for attacks.
  if (state == AIState::Idle) return;
  TryChangePhase(
      [state](const BossPhaseChange& change) { return change.ai == state && change.isByAnimationEvent; });
}

void AiCommanderBoss::RealOnAnimationEnd(ObjectAnimation animation) {
  switch (animation) {
    case ObjectAnimation::Roll:
      // The first roll to end leads into ContinueRoll, which moves rollStep to 2; the end of the
      // animation played there then closes the state.
      if (rollStep == 1) {
        ContinueRoll();
      } else {
        SetCondition(AICondition::EndOfTime);
      }
      break;
    case ObjectAnimation::Angry:
    case ObjectAnimation::RandomAngry: SetCondition(AICondition::EndOfTime); break;
    case ObjectAnimation::Split:
      SetCondition(AICondition::EndOfTime);
      Show(ShowPart::All);
      break;
    // The animations handled above do not reach the base handler.
    default: AiCommander::OnAnimationEnd(animation); break;
  }
}

// Half the time the boss rolls on with its roll's own speed.
void AiCommanderBoss::ContinueRoll() {
  // Set before the next animation starts, because that one is a Roll as well and its end must not
  // come back here.
  rollStep = 2;
  if (!role) return;
  if (Random::Range(0.0f, 1.0f) < kRollAgainChance) {
    const AiSetting* setting = aiStatusData->currentAiSetting.get();
    // A setting without a positive speed leaves the velocity alone, but the boss still plays
    // Roll04.
    if (setting && setting->speed > 0) {
      role->SetTargetVelocity(role->Direction() * setting->speed, DragType::Slide, AccType::Replace);
    }
    role->PlayAnimation(ObjectAnimation::Roll, {.name = "Roll04", .noMix = true});
  } else {
    role->PlayAnimation(ObjectAnimation::Roll, {.name = "Roll01", .noMix = true});
  }
}

// Without a copy made, the boss has still split.
void AiCommanderBoss::Split() {
  // Set before the early returns below, so it holds even when there is no generator or the spawn
  // fails.
  splitted = true;
  Managers* managers = Managers::Instance();
  LevelGeneratorNew* generator = managers ? managers->levelGenNew.Get() : nullptr;
  BossEntity* self = Boss();
  if (!generator || !self) return;
  Enemy* view = generator->GenOneEnemy(EnemySpawn{
      .position = self->Position(), .prefabInfo = self->prefabInfo, .monsterData = self->monsterData});
  auto* copy = GetEntity<BossEntity>(view);
  if (!copy) return;
  copy->FaceDirection(self->Up(), {.immediate = true});
  // The copy's own commander takes on the phase, the animation and a share of the potions. It may
  // be null, and the copy then goes on without them.
  if (copy->aiCommanderBoss) copy->aiCommanderBoss->SetAsSplitting(self, splittingCreatePhase);
  // The copy gets the health the boss has left, not a full bar: with 400 remaining, both fight on
  // with 400.
  copy->SetHp(self->Hp());
  if (RunControl* controller = RunControl::Current()) controller->AddBoss(copy);
  copy->ShouldBeFocus = true;
  OnHudNotice(BossAddedNotice{*copy, /*isSplit=*/true});
}

// Runs on the copy's commander, with `from` the boss that split. A null `from` skips the potions
// and the matching of animation times, but the phase and state are still set.
void AiCommanderBoss::SetAsSplitting(BossEntity* from, BossPhase newPhase) {
  if (role) role->AddDynamicFlag(ObjectDynamicFlag::BossSplit);
  if (BossEntity* self = Boss(); self && from) self->SetSplitFrom(*from);
  SetPhase(newPhase);
  PlayAnimation(ObjectAnimation::Split, true);
  const ObjectSprite* fromSprite = from ? from->GetSpriteController().Get() : nullptr;
  // Must follow PlayAnimation, since it moves the animation now playing. It brings the copy to the
  // moment the other boss has reached, so the two split in step.
  if (sprite && fromSprite) sprite->AnimationGotoTime(fromSprite->GetCurrentAnimationTime(0), 0);
  GotoAiState(AIState::BossSplitCreate);
}

bool AiCommanderBoss::OnProcessTriggerObject(AttackArea* fromArea, BulletEntity* fromBullet,
                                             BattleEntity* other) {
  const AttackSetting* setting = currentAttackSetting.get();
  auto* victim = dynamic_cast<RoleEntity*>(other);
  // A hero is swallowed only by an attack area, not a bullet, and only while an Eat attack is
  // pulling. Swallow moves eatStep on to Eat, so a second hero touched afterwards gets the
  // ordinary handling.
  if (IsAttacking() && setting && setting->type == AttackType::Eat && eatStep == EatStep::Pull && fromArea &&
      !fromBullet && victim) {
    Swallow(*victim);
    return true;
  }
  return AiCommander::OnProcessTriggerObject(fromArea, fromBullet, other);
}

// An attack that names no swallowing animation swallows without one.
void AiCommanderBoss::Swallow(RoleEntity& victim) {
  // The caller has checked that there is a current attack; it must not be null here.
  const AttackSetting& setting = *currentAttackSetting;
  DestroyHoldingBullets();
  victim.GotoIdle();
  // Starts a drag that TrySpitEatingTarget ends with BeenDragEnd.
  victim.BeenDrag(0);
  const Vec3 from = victim.Position();
  // The attack's first shoot point serves as the mouth, with the victim's own z kept so that only
  // x and y are pulled in.
  const Vec3 mouth = ToVec3(GetShootPointPos(setting, 0), from.z);
  // Slides the victim from where it stood to the mouth in half a second; at progress 0.5 it is
  // halfway. The victim may be gone before the end, so the reference is tested at each step.
  Tweens::Run(victim, kSwallowSeconds, [target = Ref(&victim), from, mouth](float progress) {
    if (target) target->MoveTo(from + (mouth - from) * progress);
  });
  eatingTarget = &victim;
  eatStep = EatStep::Eat;
  if (!setting.animationsOther.empty() && role) {
    role->PlayAnimation(ObjectAnimation::Attack, {.name = setting.animationsOther.front()});
  }
}

// Spat out at the attack's second shoot point; with no attack under way, at the boss's own.
void AiCommanderBoss::TrySpitEatingTarget() {
  RoleEntity* victim = eatingTarget && !eatingTarget->IsTrash() ? eatingTarget.Get() : nullptr;
  // Cleared before anything else, so a second spit event finds no one and does nothing.
  eatingTarget = nullptr;
  if (!victim) return;
  // An empty setting stands in when no attack is under way, since GetShootPointPos needs one to
  // read.
  static const AttackSetting kNoAttack;
  const Vec2 spitPoint = GetShootPointPos(currentAttackSetting ? *currentAttackSetting : kNoAttack, 1);
  victim->MoveTo(spitPoint);
  // Undoes the hiding done when the mouth shut.
  victim->Show(ShowPart::All);
  // The drag from Swallow is ended before the victim is thrown the way the boss faces.
  victim->BeenDragEnd();
  victim->BeenKnockBack(nullptr,
                        {.isForce = true, .speed = kSpitSpeed, .showHurt = true, .direction = Facing()});
  eatStep = EatStep::End;
  AudioManager::PlayRandomSfx(AudioUseType::Boss2Spit, Position());
}

}  // namespace game
