// Every change of a hero's state runs here: the clean-up of the state that is left, the timers, the set-up
// of the new state, and a last step for the state that was left. A set-up may change the state again; the
// inner change runs whole, and the outer one then finishes with its own two states.
#include "game/ai/commander/ai_commander.h"
#include "game/combat/attack_area.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/run_context.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

constexpr float kStateLogSeconds = 4;
// Used when Walk is the state being left; from other states the walk layers are cleared with a
// blend of 0.
constexpr float kWalkClearBlend = 0.1f;

// These three animations may outlast the state that began them, so GotoIdle and the Idle set-up
// let them play on instead of putting the Idle animation over them.
bool IsAttackOrSkillOrRoll(ObjectAnimation animation) {
  return animation == ObjectAnimation::Attack || animation == ObjectAnimation::Skill ||
         animation == ObjectAnimation::Roll;
}

// With no current run the time reads 0.
float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

}  // namespace

// A call with the state the hero is already in is a re-entry: the same steps run with different
// false, and each case decides how much of its work it repeats. A negative time leaves
// stateLeftTime as it was.
void PlayerEntity::GotoState(RoleState toState, bool /*interupt*/, float time) {
  const RoleState fromState = _status;
  const bool different = toState != fromState;
  isStateChanging = true;
  // Runs while _status still holds the old state, so that code called from the clean-up sees the
  // hero as not yet changed.
  BeforeStateChange(fromState, toState, different);
  if (different) {
    _status = toState;
    isStateChanging = false;
  }
  isCurrentStateEnding = false;
  if (time >= 0) stateLeftTime = time;
  statePassedTime = 0;
  currentKeepDirection = false;
  // By now _status and the timers belong to the new state, so a nested GotoState from here starts
  // from a consistent hero. If that nested call moves on from Idle to Attack, _status no longer
  // equals toState and the last step is told that it was superseded.
  AfterStateChangeTo(toState, different);
  // Entering may have started another action at once (a buffered press answered on entering Idle); the
  // clean-up of the state left then must not undo it.
  AfterStateChangeFrom(fromState, different, /*superseded=*/_status != toState);
  // The state asked for is logged, not the current one. After a nested change the inner state
  // therefore appears in the log before the outer one.
  DebugSettings::Instance().Log(Name(), std::string(DescribeEnum(toState).name), kStateLogSeconds);
}

// A hero already in Idle does not re-enter the state, so the timers stay and no waiting action is
// looked up; at most the animation is corrected.
void PlayerEntity::GotoIdle() {
  if (_status != RoleState::Idle) {
    GotoState(RoleState::Idle);
  } else {
    const ObjectAnimation current = CurrentAnimation();
    if (!IsAttackOrSkillOrRoll(current) && current != ObjectAnimation::Idle &&
        current != ObjectAnimation::Walk) {
      PlayAnimation(ObjectAnimation::Idle);
    }
  }
  // Told in both branches, even when the state did not change, because the commander may hold an
  // order of its own to drop.
  if (aiCommander) aiCommander->OnInterruptToIdle();
}

// A return inside the switch ends the whole step, so neither the message to the other players nor
// the clearing of the walk layers follows. A break goes on to both, unless the state is merely
// re-entered.
void PlayerEntity::BeforeStateChange(RoleState fromState, RoleState toState, bool different) {
  isCurrentAttackEnding = false;
  bool keepWalkLayers = false;
  bool toSync = false;
  switch (fromState) {
    case RoleState::Walk:
      if (!different) return;
      walkStateTime = 0;
      // The walk layers stay through AttackPre, and through AttackCharge after it. They are
      // cleared at the change to Attack or to another state.
      keepWalkLayers = toState == RoleState::AttackPre;
      break;
    case RoleState::Defend:
      // An effect already marked as trash is not destroyed a second time; the reference is dropped
      // in either case.
      if (skillRun->skillCastingEffect && !skillRun->skillCastingEffect->IsTrash())
        DestroyEffect(skillRun->skillCastingEffect.Get());
      skillRun->skillCastingEffect = nullptr;
      // Parry takes over the list of attackers and the defend skill: its set-up turns the hero to
      // the first attacker in that list. Clearing them here would leave it no one to face.
      if (toState == RoleState::Parry) {
        if (!different) return;
        toSync = true;
        break;
      }
      defence->parryingAttackers.clear();
      usingDefendSkillState = nullptr;
      break;
    case RoleState::Parry:
      defence->parryingAttackers.clear();
      defence->isParryingStartMakeDamage = false;
      usingDefendSkillState = nullptr;
      break;
    case RoleState::AttackPre:
      // Charging and attacking go on using the readied bullet, so it is kept for them. Other ways
      // out of AttackPre give it up.
      if (toState == RoleState::AttackCharge || toState == RoleState::Attack) {
        if (!different) return;
        keepWalkLayers = toState == RoleState::AttackCharge;
        toSync = true;
        break;
      }
      TryEndBulletReady(-1);
      break;
    case RoleState::AttackCharge:
      if (!different) return;
      if (attackState->chargeEffect) DestroyEffect(attackState->chargeEffect.Get());
      attackState->chargeEffect = nullptr;
      // The pause is keyed by the state that asked for it, so resuming lifts the charge's own
      // pause and names no other reason.
      if (SpriteController()) SpriteController()->ResumeAnimation(PauseReason(RoleState::AttackCharge));
      if (toState != RoleState::Attack) TryEndBulletReady(-1);
      EndChargeEffect(/*ignoreAudio=*/false);
      break;
    case RoleState::Attack:
      // An attack that follows an attack passes through this clean-up too, since different is not
      // tested here. A change to AttackCharge skips it and keeps the combo hints, the attack id
      // and the trails.
      if (toState != RoleState::AttackCharge) {
        isCurrentAttackEnding = false;
        attackState->isCurrentAttackNextHeavy = false;
        TryEndSpecialChangeAttack(-1);
        EndLastComboPreHints();
        CheckFirstAttackIdEnd(/*excludeCurrent=*/false);
        // The flag is taken off only if the attack's movement was recorded, and the record is
        // reset with it so that the next attack starts without one.
        if (isAttackMoved) {
          RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
          isAttackMoved = false;
        }
        // Re-entering Attack lets a running laser continue; leaving the state ends it.
        if (different) EndLaser();
        EndAllTrails(/*includeSkillUp=*/false);
      }
      ReleaseCatching(nullptr, /*includeAttack=*/true);
      break;
    case RoleState::Roll:
      // The effects and OnRollEnd run for each finished roll, also when one roll follows another.
      // What comes after the check below is for leaving the state, so a chained roll keeps its
      // usingSkill and its invincibility.
      if (GetPassiveController()) Effects().ProcessEffects(EffectTiming::AfterRoll);
      dodge->OnRollEnd();
      if (!different) return;
      usingSkill = {};
      canBeHurt = true;
      StopMove();
      if (dodge->IsRollBlinking()) dodge->EndRollBlinking(nullptr);
      ClearRollInvincible();
      if (dodge->DisarmRollAttackArea()) CheckFirstAttackIdEnd(/*excludeCurrent=*/false);
      break;
    case RoleState::Skill:
      // A roll can also run as a skill in the Skill state. It has to set off the same AfterRoll
      // effects as the Roll state does.
      if (usingSkillNum == SkillNumRoll && GetPassiveController()) {
        Effects().ProcessEffects(EffectTiming::AfterRoll);
      }
      EndSkillState();
      EndAllTrails(/*includeSkillUp=*/false);
      EndAllSkillTimeSlows();
      break;
    case RoleState::ShiftOutAttack:
      if (different) {
        if (toState == RoleState::Idle) TrySetLastAttackEndTimeOnShiftingOut();
        // Lifts the pause that the set-up of ShiftOutAttack put on the sprite. Without it the
        // animation would stay frozen under that reason.
        if (SpriteController()) SpriteController()->ResumeAnimation(PauseReason(RoleState::ShiftOutAttack));
        ShiftInFromAttack();
      }
      break;
    default: break;
  }

  if (!toSync) {
    if (toState == RoleState::ShiftOutAttack && different) pairState->lastShiftOutTime = LevelTime();
    if (!different) return;
  }
  // Just the states listed in simplySyncState are sent, as the number of the state, and only when
  // a multiplayer syncer exists. The message goes out before _status is written.
  if (std::ranges::find(simplySyncState, toState) != simplySyncState.end() && multiplayer) {
    multiplayer->DoSomething(MessageMainGame::RoleActionType::GoState, static_cast<int>(toState));
  }
  if (!keepWalkLayers) {
    const float blend = fromState == RoleState::Walk ? kWalkClearBlend : 0;
    ClearAnimation(ObjectAnimation::WalkUp, blend);
    ClearAnimation(ObjectAnimation::Walk_LF, blend);
  }
}

// The state is already in force here. Re-entry does nothing for Walk and does not restart the Idle
// animation, while Defend, Parry and most others run their set-up again.
void PlayerEntity::AfterStateChangeTo(RoleState state, bool different) {
  switch (state) {
    case RoleState::Idle: {
      if (IsBackup && SubStatus == PlayerSubState::UsingBackupSkill && !isCurrentStateEnding &&
          !isCurrentAttackEnding) {
        StartEndingBackupSkill(/*isByEndEvent=*/false);
      }
      // An attack, skill or roll animation, or a recovery, is left to finish although the state is
      // already Idle.
      if (different && !IsAttackOrSkillOrRoll(CurrentAnimation()) && !IsInRecovery()) {
        PlayAnimation(ObjectAnimation::Idle);
      }
      // Kept as the last step of Idle because it may start another action and change the state;
      // anything placed after it could act on a hero who is no longer idle.
      CheckActionInState(RoleState::Idle);
      break;
    }
    case RoleState::Walk:
      if (different) {
        walkStateTime = 0;
        UpdateWalkAnimation(_status);
      }
      break;
    case RoleState::Defend:
      // The state is still entered; a zombie only goes without the animation, the effect and the
      // reset of the parry data.
      if (isZombie) break;
      LogInfo("Goto defend");
      defence->parryingAttackers.clear();
      defence->isParryingStartMakeDamage = false;
      PlayAnimation(ObjectAnimation::Defend);
      ShowDefendReadyEffect();
      break;
    case RoleState::Parry: {
      if (isZombie) break;
      StopMove();
      // The attacker's object may be gone while its blow was being parried; then it carries no enemy.
      if (!defence->parryingAttackers.empty()) {
        auto* enemy = FindEntityInParent<EnemyEntity>(defence->parryingAttackers.front().Get());
        if (enemy) FaceToAttackTarget(enemy, /*immediate=*/true);
      }
      StartNewAttackId(AttackActionType::CharacterSpecial, SkillNumCharacterSpecial);
      PlayAnimation(ObjectAnimation::Parry);
      break;
    }
    case RoleState::AttackCharge: attackState->SetUpCharge(); break;
    case RoleState::Roll:
      // A roll started by a skill brings that skill along. The dodge's own roll skill fills in
      // only when none is set, and it must be there before OnRollStart.
      if (!usingSkill) usingSkill = dodge->UsingRollSkill();
      dodge->OnRollStart();
      break;
    case RoleState::RollAttack: dodge->RollAttack(); break;
    case RoleState::SpecialAttack: SpecialAttack(); break;
    case RoleState::Transform:
      TryTransformToDefaultForm();
      PlayAnimation(ObjectAnimation::Transform);
      break;
    case RoleState::ShiftOutAttack:
      // Held until the state is left, where BeforeStateChange resumes the sprite with the same
      // reason.
      if (SpriteController()) SpriteController()->PauseAnimation(PauseReason(RoleState::ShiftOutAttack));
      StopMove();
      StopRotate();
      break;
    case RoleState::WeaponBack:
      // The prefix is set before WeaponBack is played, so that the current weapon's prefix is in
      // place when the animation starts.
      if (skeletonSprite && CurrentWeaponSetting()) {
        skeletonSprite->animationPrefix = CurrentWeaponSetting()->animationPrefix;
      }
      PlayAnimation(ObjectAnimation::WeaponBack);
      break;
    case RoleState::Revive: {
      ObjectSprite* sprite = SpriteController();
      // Three cases: a hero showing Die gets the Revive animation, one already showing Revive is
      // left alone, and one showing anything else, or without a sprite, goes straight to Idle
      // through a nested change.
      if (sprite && sprite->IsPlaying(ObjectAnimation::Die)) {
        PlayAnimation(ObjectAnimation::Revive);
      } else if (!sprite || !sprite->IsPlaying(ObjectAnimation::Revive)) {
        GotoIdle();
      }
      break;
    }
    default: break;
  }
}

// Runs after the set-up of the new state, so superseded tells whether the hero has already moved
// on. Work that would disturb a newer action must test it.
void PlayerEntity::AfterStateChangeFrom(RoleState fromState, bool different, bool superseded) {
  switch (fromState) {
    case RoleState::Attack:
      if (IsBackup && different && shifter) shifter->BackAttackEndByBack();
      // Reset even when one attack follows another, so a release does not carry over into the next
      // attack.
      isChargeReleasing = false;
      break;
    case RoleState::ShiftOutAttack:
      if (!different) break;
      if (shifter) shifter->BackAttackEndByMain();
      // Played over an attack begun meanwhile, it would hold the hero in that attack for good: the attack
      // waits for events of its own animation.
      if (!superseded) PlayAnimation(ObjectAnimation::ShiftBack);
      CheckBulletBarActive();
      break;
    default: break;
  }
}

// The values that the charge reads while it lasts.
void PlayerAttackState::SetUpCharge() {
  PlayerPassiveController& effects = hero.Effects();
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  // The weapon must offer charge defence and the hero must not carry ChargeDefendPassive. A charge
  // paid with mana switches it off again below.
  hero.defence->_isWeaponChargeDefend = weapon && weapon->defendSetting.isChargeDefend &&
                                        !effects.HaveEffect(EffectTypeNew::ChargeDefendPassive);
  // This effect takes precedence: while it triggers, the extra level is fixed at 3 and neither
  // ChargeExtraLevel nor the free defend count is looked at.
  if (EffectStatus* mpInstead = effects.TryTriggerOneEffectByType(EffectTypeNew::ChargeMpInsteadAttack)) {
    extraChargeLevel = 3;
    extraChargeMp = mpInstead->GetFloat(EffectParameter::EffectValue);
    extraChargeTime = mpInstead->GetFloat(EffectParameter::OptionValue1);
    extraPhasePower = 0;
    extraChargeMpGained = 0;
    hero.defence->_isWeaponChargeDefend = false;
  } else {
    // The fields outlive a charge, so values from an earlier one must be cleared before the extra
    // level is worked out.
    extraChargeLevel = 0;
    extraChargeMp = 0;
    EffectStatus* extra =
        effects.TryTriggerTopEffectByType(EffectTypeNew::ChargeExtraLevel, EffectParameter::PowerRatio);
    const bool hasChargeStep = std::ranges::any_of(
        currentCombos, [](Combo combo) { return combo && combo->type == WeaponComboType::Charge; });
    if (extra && hasChargeStep && currentCombos.back()) {
      Combo last = currentCombos.back();
      extraChargeLevel = last->level + 1;
      const size_t count = currentCombos.size();
      // The extra level takes as long again as the step before it. With three or more combos
      // ending in charge times 0.5 and 1.2 it is 1.2 + 0.7 = 1.9. With fewer, or when the last but
      // one is null, the last time is doubled to 2.4.
      extraChargeTime = count >= 3 && currentCombos[count - 2]
                            ? last->chargeTime + (last->chargeTime - currentCombos[count - 2]->chargeTime)
                            : 2 * last->chargeTime;
      extraPhasePower = extra->GetFloat(EffectParameter::PowerRatio);
      LogInfo("extraChargeLevel {} {}", extraChargeLevel, extraChargeTime);
    }
    EffectStatus* freeDefend = effects.TryTriggerTopEffectByType(EffectTypeNew::ChargeDefendFreeMpCount,
                                                                 EffectParameter::EffectValue);
    hero.defence->chargeDefendFreeCount =
        freeDefend ? TruncateToInt(freeDefend->GetFloat(EffectParameter::EffectValue)) : 0;
  }
  hero.CheckChargedBefore();
  hero.ChangeCurrentAttackStatusType(AttackActionType::Charging);
}

// Judged by the animation on show, not by _status, so it still holds while an attack plays out in
// Idle. AttackPre does not count here, though it does in IsAttacking, which in turn leaves out
// skills.
bool PlayerEntity::IsAttackingOrSkill() const {
  const ObjectAnimation current = CurrentAnimation();
  return current == ObjectAnimation::Attack || current == ObjectAnimation::SpecialAttack ||
         current == ObjectAnimation::Skill;
}

bool PlayerEntity::IsAttacking() const {
  const ObjectAnimation current = CurrentAnimation();
  return current == ObjectAnimation::Attack || current == ObjectAnimation::AttackPre ||
         current == ObjectAnimation::SpecialAttack;
}

// The shifter makes the decision; a hero without one has no action to start and gets false.
bool PlayerEntity::CheckActionInState(RoleState currentState, bool isEnding, bool isInRecovery,
                                      bool isEndingAttack) {
  return shifter && shifter->CheckActionInState(*this, currentState, isEnding, isInRecovery, isEndingAttack);
}

}  // namespace game
