// The hero's three updates: they read the input, keep the state timers, and advance whatever the state is
// doing. Each gate of the frame update ends it for this frame.
#include "engine/core/clock.h"
#include "game/ai/commander/ai_commander.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/role_rows.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_frame_steps.h"
#include "game/player/player_items.h"
#include "game/player/player_life_cycle.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_pair.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "game/world/manager/objects_manager.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "generated/ml_key.h"

namespace game {
namespace {

using hero::IsZero;
using hero::LevelTime;

constexpr float kStickDeadZone = 0.3f;
constexpr float kComboPreHintLead = 0.3f;
constexpr float kThrowedWeaponCatchDistance = 1;
constexpr int kChangeAttackSpeedIndex = 2;

// The states that ControlStep handles. Attack, Roll, Skill and ShiftOutAttack have steps of their
// own in FrameUpdate, and a state in neither group gets no step there.
bool IsControlState(RoleState state) {
  switch (state) {
    case RoleState::Idle:
    case RoleState::Walk:
    case RoleState::Defend:
    case RoleState::AttackPre:
    case RoleState::AttackCharge:
    case RoleState::Transform:
    case RoleState::WeaponBack: return true;
    default: return false;
  }
}

bool IsFlyingBack(const BulletEntity& bullet) {
  return bullet.State == BulletState::FlyBack || bullet.State == BulletState::FlyBackEnding;
}

}  // namespace

// True ends the frame update. A paused run stops everything, TestWeapon included, while a hero's
// own pause still lets UpdateIgnoringSelfPause run. Having no run counts as paused, though
// TestWeapon has been called by then.
bool PlayerEntity::CheckPause() {
  if (const RunContext* run = RunContext::Current(); run && run->Paused()) return true;
  TestWeapon();
  if (IsPause()) {
    UpdateIgnoringSelfPause();
    return true;
  }
  const RunContext* run = RunContext::Current();
  return !run || run->BeforeGamePhase();
}

// The order of the gates decides what goes on while the hero cannot act. Hurt protection and the
// base update run even for a dead hero; data, cooldowns, special energy and summons go on under
// stun or frost, but stop while a skill target is being chosen. State timers, input and the
// state's own step need every gate passed.
void PlayerEntity::FrameUpdate() {
  if (CheckPause()) return;
  UpdateHurtProtect();
  RoleEntity::FrameUpdate();
  if (IsDead()) {
    CheckDead();
    return;
  }
  if (isSelectingSkillTarget) {
    CheckSkillSelectingTarget();
    return;
  }
  const float dt = DeltaTime;
  data->Update(dt);
  CheckSkillCD(dt);
  CheckSpecialEnergy(dt);
  CheckSummons();
  PlayerPassiveController& effects = Effects();
  // Tested before Stun, so a hero with both effects does not get to the stun recovery check.
  if (effects.HaveEffect(EffectTypeNew::Uncontrollable)) return;
  if (effects.HaveEffect(EffectTypeNew::Stun)) {
    CheckStunRecover();
    return;
  }
  if (CheckFrozen()) return;
  // A copy lives for copyDuration of level time: started at 12 with a duration of 5, it is
  // destroyed in the first frame past 17.
  if (IsAi && LevelTime() > lifeCycle->copyStartTime + lifeCycle->copyDuration) {
    DestroyThis(/*immediately=*/false);
    return;
  }
  // Recovery checks for a follow-up action only; the state timers stand still and the input is not
  // read.
  if (IsInRecovery()) {
    CheckActionInState(_status, false, /*isInRecovery=*/true, false);
    return;
  }

  // True only in the frame in which the timer runs out. With 0.01 left and dt 0.016, it drops to
  // -0.006 and timeUp is set; the next frame skips the block because the timer is no longer above
  // 0. A state entered with 0 or less therefore never times out here.
  bool timeUp = false;
  if (stateLeftTime > 0) {
    stateLeftTime -= dt;
    timeUp = stateLeftTime <= 0;
  }
  statePassedTime += dt;

  if (_status != RoleState::Skill) frameSteps->CheckThrowedWeaponBack();
  // Has to come before the switch, because the steps turn and move the hero by the directions it
  // writes.
  frameSteps->ReadControl();
  CheckPetSkillAttack();

  // The status is read only now, so if the calls above changed the state, the new one is stepped
  // in this same frame.
  switch (_status) {
    case RoleState::Attack: frameSteps->AttackStep(dt); break;
    case RoleState::Roll: dodge->RollTick(dt, timeUp); break;
    case RoleState::Skill: frameSteps->SkillStep(timeUp); break;
    case RoleState::ShiftOutAttack: frameSteps->ShiftOutAttackStep(); break;
    default:
      if (IsControlState(_status)) frameSteps->ControlStep(dt);
      break;
  }

  // The status is read again, as the step may have changed it. For a resting or uncontrolled hero
  // both calls are skipped, and its near enemies stay as they were.
  if (!data->IsRest() && IsControlling()) {
    CheckActionInState(_status, isCurrentStateEnding, false, isCurrentAttackEnding);
    UpdateNearInfos();
  }
  if (AttackRecord record = GetCurrentAttackStatus()) {
    // Held in a local shared_ptr so that the raw pointer given to the effects stays valid for the
    // whole call. It is null when nothing is equipped.
    const std::shared_ptr<ItemData> weapon = data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
    effects.ProcessEffects(EffectTiming::ActionProcessing,
                           {.target = FacingTarget.Get(),
                            .checkEquip = weapon.get(),
                            .action = IsBackup ? AttackActionType::Support : record->type});
  }
}

// Fills the directions that this frame's steps read, from the commander or from the player. They
// are zeroed before the commander's update, so nothing is left over from the last frame if it
// gives no order.
void PlayerFrameSteps::ReadControl() {
  if (hero.commander) {
    hero.targetDirection = hero.controllVelocity = hero.controllMoveDirection = Vec2(0);
    hero.commander->Update();
    return;
  }
  const InputController& input = *InputController::TryCreateInstance();
  // The same dead zone of 0.3 applies to both sticks.
  hero.controllMoveDirection = hero.GetAxisLRemoveDeadZone(kStickDeadZone);
  hero.controllFaceDirection = input.IsUsingMouseControlDirection()
                                   ? GameFunctions::GetMousePlayerDirection()
                                   : hero.GetAxisRRemoveDeadZone(kStickDeadZone);
  hero.controllVelocity = hero.controllMoveDirection * hero.MaxMoveSpeed();
  // Aiming wins over walking: with no face direction, the hero targets the way it moves.
  hero.targetDirection =
      IsZero(hero.controllFaceDirection) ? hero.controllMoveDirection : hero.controllFaceDirection;
  // Follows the directions, so the lock is refreshed against this frame's input. A hero under a
  // commander returns earlier and does not get here.
  hero.lockOn->RefreshLock();
}

// Turns the hero, runs the state's own timers, then looks for a new action and last for a walk.
// The status is tested afresh at each part because the calls between may change it.
void PlayerFrameSteps::ControlStep(float dt) {
  const bool winding = hero._status == RoleState::AttackPre || hero._status == RoleState::AttackCharge;
  // The first try that succeeds ends the chain. The aim goes first; while an attack is winding up,
  // the lock target beats the walking direction, and in other states the walking direction beats
  // the lock target.
  if (!hero.TryFaceToControlFaceDirection() && !(winding && hero.TryFaceToLockingTarget(false)) &&
      !hero.TryFaceToControlDirection(/*immediate=*/false)) {
    hero.TryFaceToLockingTarget(false);
  }
  if (!hero.IsBackup && hero.IsControlling()) hero.itemUse->CheckInteractWithObject();
  bool moveBlocked = false;
  if (hero._status == RoleState::Defend) {
    hero.CheckCharacterSpecialAction(0.2f);
    // A negative speed on the defend skill means no walking: -1 blocks the move, while 0 or a
    // missing parameter lets it through.
    moveBlocked = hero.usingDefendSkillState && hero.usingDefendSkillState->Data() &&
                  hero.usingDefendSkillState->Data()->HasParam(SkillParameter::ControlMoveSpeed) &&
                  hero.usingDefendSkillState->GetFloat(SkillParameter::ControlMoveSpeed) < 0;
  }
  if (hero._status == RoleState::Walk) {
    hero.walkStateTime += dt;
    hero.UpdateWalkAnimation(RoleState::None);
  }
  if (hero._status == RoleState::AttackCharge) {
    hero.attackState->ChargeTick(dt);
  } else if (hero._status == RoleState::AttackPre) {
    hero.attackState->chargePreTime += dt;
  }
  // The charge tick may have let the attack go; then neither an action nor a walk may start over
  // it. A commander's hero stops here as well, since its orders came in ReadControl.
  if (hero.commander || hero._status == RoleState::Attack) return;
  // Idle is passed whatever the control state is, so the same actions are looked up from all of
  // them. Walking is tried only when no action started.
  const bool started = hero.CheckActionInState(RoleState::Idle);
  if (!started && !moveBlocked) hero.CheckMove();
}

// A laser is handled whole in its own block and leaves early. Other weapons turn, then work out
// the walking speed during the attack, then deal with a released button and the combo hint.
void PlayerFrameSteps::AttackStep(float dt) {
  const OneWeaponTypeSetting* weapon = hero.CurrentWeaponSetting();
  if (!weapon) return;
  const InputController& input = *InputController::TryCreateInstance();
  const InputCmd held = hero.AttackCmd();
  if (weapon->isLaser) {
    // Comes before the button test, so a laser that has already ended is not ended again on
    // release.
    if (hero.ammo->IsLaserEnd()) return;
    if (!input.GetCmdStayPressing(held)) {
      hero.EndLaser();
      return;
    }
    if (!hero.TryFaceToControlDirection(false)) hero.TryFaceToLockingTarget(false);
    hero.ammo->LaserTick(dt, *weapon);
    return;
  }

  // A ranged weapon can have a melee combo. Such a combo does not snap to the target at once and
  // does not turn as an automatic weapon does below.
  const bool meleeCombo =
      hero.currentUsingCombo && GameFunctions::IsMeleeDamage(hero.currentUsingCombo->damageType);
  if (weapon->isRanged && !meleeCombo && !hero.isShootOut && !hero.currentKeepDirection) {
    hero.TryFaceToControlOrLockingTarget(/*immediate=*/true);
  }
  // Later sources override earlier ones: the weapon, then a non-zero combo speed, then a
  // ChangeAttack effect. A weapon value of 0.5 with a combo value of -1 gives 0, and an effect
  // whose third value is 0.8 then makes it 0.8. A combo value of 0 means that the weapon's stands.
  float speed = weapon->moveSpeedAttacking;
  if (hero.IsAttacking() && hero.currentUsingCombo && hero.currentUsingCombo->controlMoveSpeed != 0) {
    if (hero.currentUsingCombo->controlMoveSpeed < 0) {
      speed = 0;
    } else {
      if (hero.currentUsingCombo->faceToControlDirection) hero.TryFaceToControlDirection(false);
      speed = hero.currentUsingCombo->controlMoveSpeed;
    }
  }
  // A ChangeAttack effect whose data holds too few values leaves the speed alone.
  if (EffectStatus* change = hero.Effects().FindOneEffectByType(EffectTypeNew::ChangeAttack)) {
    const std::vector<float>& reserved = change->data->reserveFloatArray;
    if (reserved.size() > kChangeAttackSpeedIndex) speed = reserved[kChangeAttackSpeedIndex];
  }
  // The speed is a factor on controllVelocity, which ReadControl has already multiplied by the
  // maximum move speed: a factor of 0.5 on a velocity of 6 gives 3. At 0 the target velocity is
  // not written, so the attack's motion is left alone.
  if (speed > 0) {
    // Zeroed, not skipped, so that the lines below actively stop the hero and clear the walking
    // animation.
    if (hero.attackState->currentAttackWalkDisable) hero.controllVelocity = Vec2(0);
    hero.SetTargetVelocity(speed * hero.controllVelocity, DragType::NoDrag, AccType::Replace);
    if (!hero.attackState->isAttackFaced && !hero.attackState->currentAttackWalkDisable)
      hero.TryFaceToControlOrLockingTarget(false);
    if (IsZero(hero.controllVelocity)) {
      hero.ClearAnimation(ObjectAnimation::WalkUp, 0.3f);
    } else {
      hero.PlayAnimation(ObjectAnimation::WalkUp);
    }
  }
  if (hero.CanWeaponAutoAttack()) {
    if (speed <= 0 && (!hero.lockOn->lockingTarget || IsZero(hero.targetDirection)) && !meleeCombo) {
      hero.TryFaceToControlDirection(false);
    }
    if (!input.GetCmdStayPressing(held)) {
      hero.EndLoopAttack(/*showNoBullets=*/false, /*immediately=*/false);
      if (hero.isShootOut && weapon->isKeepBullet) {
        // Walks a copy, since destroying a bullet can change controllingBullets during the loop.
        for (const Ref<BulletEntity>& bullet : std::vector(hero.controllingBullets)) {
          if (bullet && !bullet->IsTrash()) bullet->DestroyThis(false);
        }
      }
    }
  }
  ObjectSprite* sprite = hero.SpriteController();
  // Shows the hint up to 0.3 before the press is due: with the press at 1.0 and the animation at
  // 0.72, 0.28 is left and the hint appears. A press time of 0 or less means that none is awaited.
  if (hero.attackState->nextWaitComboPressTime > 0 && sprite &&
      hero.attackState->nextWaitComboPressTime - sprite->GetCurrentAnimationTime(0) <= kComboPreHintLead) {
    hero.TryShowComboPreHint(hero.attackState->nextWaitComboHintIndex);
  }
}

// Finishes a shift-in, checks the skill, and goes idle when the state's time is up.
// CheckUsingSkill can end the skill, hence the null tests on usingSkill after it.
void PlayerFrameSteps::SkillStep(bool timeUp) {
  // Runs once per shift-in, after ShiftTime has passed; isShiftShowCollider is set inside to keep
  // it from repeating.
  if (hero.pairState->isShiftingIn && hero.statePassedTime >= PlayerEntity::ShiftTime &&
      !hero.pairState->isShiftShowCollider) {
    hero.pairState->isShiftShowCollider = true;
    const CharacterData* character = hero.characterData();
    const ShiftInMoveType move = character ? character->shiftInMove : ShiftInMoveType::None;
    // The move comes before the collider is shown, so that the collider appears at the landing
    // place and not on the way to it.
    if (move != ShiftInMoveType::None) hero.MoveTo(hero.pairState->shiftInToPos);
    hero.Show(ShowPart::Collider);
    if (move == ShiftInMoveType::Move && hero.usingSkillNum == PlayerEntity::SkillNumShiftIn) {
      hero.SetTargetVelocity(hero.Up() * PlayerEntity::ShiftSpeed, DragType::Slide, AccType::Replace);
    } else if (move == ShiftInMoveType::MoveAndStop) {
      hero.SetTargetVelocity(Vec2(0), DragType::Default, AccType::Replace);
    }
  }
  hero.CheckUsingSkill();
  if (hero.skillRun->isAnimationInLoop && hero.skillRun->animationLoopMaxTime > 0) {
    // A skill that stops time counts its loop in unscaled time; scaled time would slow or halt the
    // very loop that has to end it.
    const bool timeStop = hero.usingSkill && hero.usingSkill->HasFlag(SkillFlag::TimeStop);
    hero.skillRun->animationLoopPassedTime +=
        timeStop ? engine::Clock::UnscaledDeltaTime() : engine::Clock::DeltaTime();
  }
  if (timeUp) {
    // The skill's bullets are dealt with before GotoIdle, while the hero is still in the Skill
    // state.
    hero.TryDestroySkillControllingBullets();
    hero.GotoIdle();
    return;
  }
  // The check above may have ended the skill; then there is nothing to aim, but the specials still wait.
  if (hero.usingSkill && hero.usingSkill->HasAction(SkillActionFlag::Cast) && !hero.isShootOut &&
      !hero.currentKeepDirection && !hero.skillRun->isSkillTargetSelected) {
    hero.TryFaceToControlOrLockingTarget(/*immediate=*/true);
  }
  hero.CheckSpecialAction(0.2f);
  hero.CheckCharacterSpecialAction(0.2f);
}

// Lets the hero that shifted out finish when its partner's part is over: the backup skill is
// ending, its state or attack is ending, or the partner has begun to charge. It only raises the
// flag, which FrameUpdate hands to CheckActionInState later in the same frame.
void PlayerFrameSteps::ShiftOutAttackStep() {
  const PlayerEntity* partner = hero.Partner();
  if (!partner) return;
  const bool partnerEnding = partner->SubStatus == PlayerSubState::EndingBackupSkill ||
                             (partner->SubStatus == PlayerSubState::UsingBackupSkill &&
                              (partner->isCurrentStateEnding || partner->isCurrentAttackEnding)) ||
                             partner->_status == RoleState::AttackCharge;
  if (partnerEnding) hero.isCurrentStateEnding = true;
}

// Thrown weapons come back to the hand only all together.
void PlayerFrameSteps::CheckThrowedWeaponBack() {
  // Counts the thrown weapons in flight and those close enough to catch. With three thrown and two
  // within reach, 2 is not 3 and nothing is caught yet. One marked FollowCaster adds to the total
  // but not to those back.
  int total = 0;
  int back = 0;
  // A copy, because CheckUsingSkill inside the loop may change the hero's bullet list.
  for (const Ref<BulletEntity>& bullet : std::vector(hero.controllingBullets)) {
    if (!bullet || !hero.ammo->HasBulletInfo(bullet) ||
        !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) {
      continue;
    }
    ++total;
    if (IsFlyingBack(*bullet)) {
      if (Distance(bullet->Position2D(), hero.Position2D()) < kThrowedWeaponCatchDistance &&
          !bullet->HaveStaticFlag(BulletStaticFlag::FollowCaster)) {
        ++back;
      }
    } else if (const BulletInfo* info = hero.ammo->FindBulletInfo(bullet.Get()); info && info->fromSkill) {
      // A weapon still on its way out has the skill that threw it checked, even though the hero is
      // in another state by now.
      hero.CheckUsingSkill(info->fromSkill);
    }
  }
  // The first test covers the case of no thrown weapon, where 0 equals 0 would otherwise pass.
  if (back < 1 || back != total) return;
  for (const Ref<BulletEntity>& bullet : std::vector(hero.controllingBullets)) {
    if (!bullet || !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) continue;
    const BulletInfo* info = hero.ammo->FindBulletInfo(bullet.Get());
    if (!info || !info->fromSkill) continue;
    // Keeps its own hold on the skill, since the bullet's info may not outlast DestroyThis, and
    // the skill is made usable again after it.
    const SkillPtr skill = info->fromSkill;
    bullet->DestroyThis(false);
    hero.IsMpLocking = false;
    skill->IsUsable = true;
    hero.WeaponBack();
  }
  // Done after the loop, which works on a copy. It also clears empty entries and thrown weapons
  // that the loop passed over for want of a skill.
  std::erase_if(hero.controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return !bullet || bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon);
  });
}

// Runs with the physics step and stops only before the game phase; stun, frost and the other gates
// of the frame update do not apply.
void PlayerEntity::FixedStepUpdate() {
  if (const RunContext* run = RunContext::Current(); !run || run->BeforeGamePhase()) return;
  RoleEntity::FixedStepUpdate();
  lastVelocity = GetVelocity();
  // Emptied at each step, so its entries hold for one physics step only.
  defence->defendingAttack.clear();
  const Vec3 position = Position();
  // The last position borrows the current z, so the difference lies in the plane: from (1, 2) to
  // (1.5, 2) it is (0.5, 0, 0).
  frameSteps->fixedUpdateMoved = position - ToVec3(frameSteps->lastFixedUpdatePos, position.z);
  const bool catching =
      (_status == RoleState::Skill && usingSkill && usingSkill->HasFlag(SkillFlag::CollideCatch)) ||
      (currentUsingCombo && currentUsingCombo->isCatch);
  if (catching) {
    for (const Ref<RoleEntity>& caught : attackState->catchingDict) {
      if (!caught || !caught->IsMounted()) continue;
      // Caught roles are shifted by the hero's own movement since the last step, so they keep
      // their place relative to it.
      if (Ref<RigidBody> body = caught->PhysicsBody())
        body->MovePosition(caught->Position2D() + Vec2(frameSteps->fixedUpdateMoved));
    }
  }
  // Stored after the difference is taken; any earlier, the movement would come out as 0 and caught
  // roles would stay behind.
  frameSteps->lastFixedUpdatePos = Position2D();
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/false, /*dontSmooth=*/false);
  CheckBulletSpread();
  SyncShiftOutPosition(/*force=*/false);
  Effects().FixedStepUpdate();
}

// The skeleton is brought up to date first because ProcessLateEvents reads the sword tips from it.
// The skill's turning follows, so stab effects start at the angle from before this frame's turn.
void PlayerEntity::LateFrameUpdate() {
  animationEvents->LateUpdateSkeleton();
  frameSteps->ProcessLateEvents();
  if (_status == RoleState::Skill && skillRun->isSkillRotating) frameSteps->SkillRotateStep(DeltaTime);
  if (const RunContext* run = RunContext::Current(); run && run->InGamePhase()) {
    CheckBulletRecover();
    CheckSpecialSkillCdEnd();
  }
  RoleEntity::LateFrameUpdate();
  SyncShiftOutPosition(/*force=*/false);
}

// Stab effects wait until the skeleton is posed, so that they start at the tip where it is now.
void PlayerFrameSteps::ProcessLateEvents() {
  std::vector<int> tips;
  // The swap empties the shared list before any effect is created, so a tip queued in the meantime
  // waits for the next late update instead of changing the list under the loop.
  tips.swap(hero.skillRun->eventDatasForLateUpdate);
  for (int tip : tips) {
    // A tip number outside swordTips, or one whose entry is empty, is passed over without an
    // effect.
    if (tip < 0 || tip >= static_cast<int>(hero.swordTips.size()) || !hero.swordTips[tip]) continue;
    const Transform& at = *hero.swordTips[tip];
    hero.CreateEffectObject({ResType::PrefabOtherEffect, "StabEffect"}, at.Position(), nullptr,
                            at.Rotation());
  }
}

// Spends skillRotateMax as a budget of turning, which ends the skill only if isSkillRotateMax is
// set. It is tested before the turn, so the last turn may overshoot: a budget of 10 at 6 a frame
// goes to 4, then to -2, and the third frame goes idle after 12 in all.
void PlayerFrameSteps::SkillRotateStep(float dt) {
  if (hero.skillRun->isSkillRotateMax && hero.skillRun->skillRotateMax <= 0) {
    hero.GotoIdle();
    return;
  }
  const float turn = hero.skillRun->skillRotateSpeed * dt;
  Vec3 angles = hero.EulerAngles();
  angles.z += turn;
  hero.SetEulerAngles(angles);
  // The absolute value makes a turn in either direction use up the budget.
  hero.skillRun->skillRotateMax -= std::abs(turn);
}

}  // namespace game
