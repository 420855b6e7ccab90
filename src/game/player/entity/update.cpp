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
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/game_functions.h"
#include "game/input/input_controller.h"
#include "game/player/entity/crowd_outline.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_ammunition.h"
#include "game/player/player_animation_events.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_defence.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_items.h"
#include "game/player/player_pair.h"
#include "game/player/player_skill_run.h"
#include "game/roles/player_shift_controller.h"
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

bool PlayerEntity::CheckPause() {
  if (const GameController* controller = GameController::Instance(); controller && controller->IsPause)
    return true;
  TestWeapon();
  if (IsPause()) {
    UpdateIgnoringSelfPause();
    return true;
  }
  return GameController::IsBeforeGamePhase();
}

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
  if (effects.HaveEffect(EffectTypeNew::Uncontrollable)) return;
  if (effects.HaveEffect(EffectTypeNew::Stun)) {
    CheckStunRecover();
    return;
  }
  if (CheckFrozen()) return;
  if (IsAi && LevelTime() > copyStartTime + copyDuration) {
    DestroyThis(/*immediately=*/false);
    return;
  }
  if (IsInRecovery()) {
    CheckActionInState(_status, false, /*isInRecovery=*/true, false);
    return;
  }

  bool timeUp = false;
  if (stateLeftTime > 0) {
    stateLeftTime -= dt;
    timeUp = stateLeftTime <= 0;
  }
  statePassedTime += dt;

  if (_status != RoleState::Skill) CheckThrowedWeaponBack();
  ReadControl();
  CheckPetSkillAttack();

  switch (_status) {
    case RoleState::Attack: AttackStep(dt); break;
    case RoleState::Roll: dodge->RollTick(dt, timeUp); break;
    case RoleState::Skill: SkillStep(timeUp); break;
    case RoleState::ShiftOutAttack: ShiftOutAttackStep(); break;
    default:
      if (IsControlState(_status)) ControlStep(dt);
      break;
  }

  if (!data->IsRest() && IsControlling()) {
    CheckActionInState(_status, isCurrentStateEnding, false, isCurrentAttackEnding);
    UpdateNearInfos();
  }
  if (AttackRecord record = GetCurrentAttackStatus()) {
    const std::shared_ptr<ItemData> weapon = data->Equipping() ? data->Equipping()->CurrentWeapon() : nullptr;
    effects.ProcessEffects(EffectTiming::ActionProcessing,
                           {.target = FacingTarget.Get(),
                            .checkEquip = weapon.get(),
                            .action = IsBackup ? AttackActionType::Support : record->type});
  }
}

void PlayerEntity::ReadControl() {
  if (commander) {
    targetDirection = controllVelocity = controllMoveDirection = Vec2(0);
    commander->Update();
    return;
  }
  const InputController& input = Game::Input();
  controllMoveDirection = GetAxisLRemoveDeadZone(kStickDeadZone);
  controllFaceDirection = input.IsUsingMouseControlDirection() ? GameFunctions::GetMousePlayerDirection()
                                                               : GetAxisRRemoveDeadZone(kStickDeadZone);
  controllVelocity = controllMoveDirection * MaxMoveSpeed();
  targetDirection = IsZero(controllFaceDirection) ? controllMoveDirection : controllFaceDirection;
  RefreshLock();
  // Alone, the switch has no one to switch to, and the call no one to call (unless the hero has a second
  // skill of its own on that key): a press says so rather than nothing.
  if (!IsBackup && shifter && shifter->IsSingle &&
      (input.GetCmdDown(InputCmd::Shift) || (input.GetCmdDown(InputCmd::Support) && !GetSecondSkill())))
    ShowFailMessageML(MLKey::game_battle_noPartner);
}

void PlayerEntity::ControlStep(float dt) {
  const bool winding = _status == RoleState::AttackPre || _status == RoleState::AttackCharge;
  if (!TryFaceToControlFaceDirection() && !(winding && TryFaceToLockingTarget(false)) &&
      !TryFaceToControlDirection(/*immediate=*/false)) {
    TryFaceToLockingTarget(false);
  }
  if (!IsBackup && IsControlling()) itemUse->CheckInteractWithObject();
  bool moveBlocked = false;
  if (_status == RoleState::Defend) {
    CheckCharacterSpecialAction(0.2f);
    moveBlocked = usingDefendSkillState && usingDefendSkillState->Data() &&
                  usingDefendSkillState->Data()->HasParam(SkillParameter::ControlMoveSpeed) &&
                  usingDefendSkillState->GetFloat(SkillParameter::ControlMoveSpeed) < 0;
  }
  if (_status == RoleState::Walk) {
    walkStateTime += dt;
    UpdateWalkAnimation(RoleState::None);
  }
  if (_status == RoleState::AttackCharge) {
    ChargeTick(dt);
  } else if (_status == RoleState::AttackPre) {
    attackState->chargePreTime += dt;
  }
  if (commander || _status == RoleState::Attack) return;
  const bool started = CheckActionInState(RoleState::Idle);
  if (!started && !moveBlocked) CheckMove();
}

void PlayerEntity::AttackStep(float dt) {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (!weapon) return;
  const InputController& input = Game::Input();
  const InputCmd held = AttackCmd();
  if (weapon->isLaser) {
    if (ammo->isLaserEnd) return;
    if (!input.GetCmdStayPressing(held)) {
      EndLaser();
      return;
    }
    if (!TryFaceToControlDirection(false)) TryFaceToLockingTarget(false);
    if (weapon->attackMp > 0 && std::floor(2 * (ammo->laserTime + dt)) > std::floor(2 * ammo->laserTime) &&
        !TryConsumeMp(TruncateToInt(weapon->attackMp), /*showMsg=*/true, AttackActionType::None)) {
      EndLaser();
    }
    ammo->laserTime += dt;
    return;
  }

  const bool meleeCombo = currentUsingCombo && GameFunctions::IsMeleeDamage(currentUsingCombo->damageType);
  if (weapon->isRanged && !meleeCombo && !isShootOut && !currentKeepDirection) {
    TryFaceToControlOrLockingTarget(/*immediate=*/true);
  }
  float speed = weapon->moveSpeedAttacking;
  if (IsAttacking() && currentUsingCombo && currentUsingCombo->controlMoveSpeed != 0) {
    if (currentUsingCombo->controlMoveSpeed < 0) {
      speed = 0;
    } else {
      if (currentUsingCombo->faceToControlDirection) TryFaceToControlDirection(false);
      speed = currentUsingCombo->controlMoveSpeed;
    }
  }
  // A ChangeAttack effect whose data holds too few values leaves the speed alone.
  if (EffectStatus* change = Effects().FindOneEffectByType(EffectTypeNew::ChangeAttack)) {
    const std::vector<float>& reserved = change->data->reserveFloatArray;
    if (reserved.size() > kChangeAttackSpeedIndex) speed = reserved[kChangeAttackSpeedIndex];
  }
  if (speed > 0) {
    if (attackState->currentAttackWalkDisable) controllVelocity = Vec2(0);
    SetTargetVelocity(speed * controllVelocity, DragType::NoDrag, AccType::Replace);
    if (!attackState->isAttackFaced && !attackState->currentAttackWalkDisable)
      TryFaceToControlOrLockingTarget(false);
    if (IsZero(controllVelocity)) {
      ClearAnimation(ObjectAnimation::WalkUp, 0.3f);
    } else {
      PlayAnimation(ObjectAnimation::WalkUp);
    }
  }
  if (CanWeaponAutoAttack()) {
    if (speed <= 0 && (!lockingTarget || IsZero(targetDirection)) && !meleeCombo) {
      TryFaceToControlDirection(false);
    }
    if (!input.GetCmdStayPressing(held)) {
      EndLoopAttack(/*showNoBullets=*/false, /*immediately=*/false);
      if (isShootOut && weapon->isKeepBullet) {
        for (const Ref<BulletEntity>& bullet : std::vector(controllingBullets)) {
          if (bullet && !bullet->IsTrash()) bullet->DestroyThis(false);
        }
      }
    }
  }
  ObjectSprite* sprite = SpriteController();
  if (attackState->nextWaitComboPressTime > 0 && sprite &&
      attackState->nextWaitComboPressTime - sprite->GetCurrentAnimationTime(0) <= kComboPreHintLead) {
    TryShowComboPreHint(attackState->nextWaitComboHintIndex);
  }
}

void PlayerEntity::SkillStep(bool timeUp) {
  if (pairState->isShiftingIn && statePassedTime >= ShiftTime && !pairState->isShiftShowCollider) {
    pairState->isShiftShowCollider = true;
    const CharacterData* character = characterData();
    const ShiftInMoveType move = character ? character->shiftInMove : ShiftInMoveType::None;
    if (move != ShiftInMoveType::None) MoveTo(pairState->shiftInToPos);
    Show(ShowPart::Collider);
    if (move == ShiftInMoveType::Move && usingSkillNum == SkillNumShiftIn) {
      SetTargetVelocity(Up() * ShiftSpeed, DragType::Slide, AccType::Replace);
    } else if (move == ShiftInMoveType::MoveAndStop) {
      SetTargetVelocity(Vec2(0), DragType::Default, AccType::Replace);
    }
  }
  CheckUsingSkill();
  if (skillRun->isAnimationInLoop && skillRun->animationLoopMaxTime > 0) {
    const bool timeStop = usingSkill && usingSkill->HasFlag(SkillFlag::TimeStop);
    skillRun->animationLoopPassedTime +=
        timeStop ? engine::Clock::UnscaledDeltaTime() : engine::Clock::DeltaTime();
  }
  if (timeUp) {
    TryDestroySkillControllingBullets();
    GotoIdle();
    return;
  }
  // The check above may have ended the skill; then there is nothing to aim, but the specials still wait.
  if (usingSkill && usingSkill->HasAction(SkillActionFlag::Cast) && !isShootOut && !currentKeepDirection &&
      !skillRun->isSkillTargetSelected) {
    TryFaceToControlOrLockingTarget(/*immediate=*/true);
  }
  CheckSpecialAction(0.2f);
  CheckCharacterSpecialAction(0.2f);
}

void PlayerEntity::ShiftOutAttackStep() {
  const PlayerEntity* partner = Partner();
  if (!partner) return;
  const bool partnerEnding = partner->SubStatus == PlayerSubState::EndingBackupSkill ||
                             (partner->SubStatus == PlayerSubState::UsingBackupSkill &&
                              (partner->isCurrentStateEnding || partner->isCurrentAttackEnding)) ||
                             partner->_status == RoleState::AttackCharge;
  if (partnerEnding) isCurrentStateEnding = true;
}

// Thrown weapons come back to the hand only all together.
void PlayerEntity::CheckThrowedWeaponBack() {
  std::erase_if(controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return !bullet || (bullet->IsTrash() && !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon));
  });
  int total = 0;
  int back = 0;
  for (const Ref<BulletEntity>& bullet : std::vector(controllingBullets)) {
    if (!bullet || !ammo->bulletsInfo.contains(bullet) ||
        !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) {
      continue;
    }
    ++total;
    if (IsFlyingBack(*bullet)) {
      if (Distance(bullet->Position2D(), Position2D()) < kThrowedWeaponCatchDistance &&
          !bullet->HaveStaticFlag(BulletStaticFlag::FollowCaster)) {
        ++back;
      }
    } else if (const BulletInfo* info = ammo->FindBulletInfo(bullet.Get()); info && info->fromSkill) {
      CheckUsingSkill(info->fromSkill);
    }
  }
  if (back < 1 || back != total) return;
  for (const Ref<BulletEntity>& bullet : std::vector(controllingBullets)) {
    if (!bullet || !bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon)) continue;
    const BulletInfo* info = ammo->FindBulletInfo(bullet.Get());
    if (!info || !info->fromSkill) continue;
    const SkillPtr skill = info->fromSkill;
    bullet->DestroyThis(false);
    IsMpLocking = false;
    skill->IsUsable = true;
    WeaponBack();
  }
  std::erase_if(controllingBullets, [](const Ref<BulletEntity>& bullet) {
    return !bullet || bullet->HaveStaticFlag(BulletStaticFlag::ThrowedWeapon);
  });
}

void PlayerEntity::FixedStepUpdate() {
  if (GameController::IsBeforeGamePhase()) return;
  RoleEntity::FixedStepUpdate();
  lastVelocity = GetVelocity();
  defence->defendingAttack.clear();
  const Vec3 position = Position();
  const Vec3 moved = position - ToVec3(lastFixedUpdatePos, position.z);
  const bool catching =
      (_status == RoleState::Skill && usingSkill && usingSkill->HasFlag(SkillFlag::CollideCatch)) ||
      (currentUsingCombo && currentUsingCombo->isCatch);
  if (catching) {
    for (const Ref<RoleEntity>& caught : attackState->caughtRoles) {
      if (!caught || !caught->IsMounted()) continue;
      if (Ref<RigidBody> body = caught->PhysicsBody()) body->MovePosition(caught->Position2D() + Vec2(moved));
    }
  }
  lastFixedUpdatePos = Position2D();
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/false, /*dontSmooth=*/false);
  CheckBulletSpread();
  SyncShiftOutPosition(/*force=*/false);
  Effects().FixedStepUpdate();
}

void PlayerEntity::LateFrameUpdate() {
  animationEvents->LateUpdateSkeleton();
  ProcessLateEvents();
  UpdateCrowdOutline(*this);
  if (_status == RoleState::Skill && skillRun->isSkillRotating) SkillRotateStep(DeltaTime);
  if (GameController::IsInGamePhase()) {
    CheckBulletRecover();
    CheckSpecialSkillCdEnd();
  }
  RoleEntity::LateFrameUpdate();
  SyncShiftOutPosition(/*force=*/false);
}

// Stab effects wait until the skeleton is posed, so that they start at the tip where it is now.
void PlayerEntity::ProcessLateEvents() {
  std::vector<int> tips;
  tips.swap(skillRun->eventDatasForLateUpdate);
  for (int tip : tips) {
    if (tip < 0 || tip >= static_cast<int>(swordTips.size()) || !swordTips[tip]) continue;
    const Transform& at = *swordTips[tip];
    CreateEffectObject({ResType::PrefabOtherEffect, "StabEffect"}, at.Position(), nullptr, at.Rotation());
  }
}

void PlayerEntity::SkillRotateStep(float dt) {
  if (skillRun->skillRotateMax && *skillRun->skillRotateMax <= 0) {
    GotoIdle();
    return;
  }
  const float turn = skillRun->skillRotateSpeed * dt;
  Vec3 angles = EulerAngles();
  angles.z += turn;
  SetEulerAngles(angles);
  if (skillRun->skillRotateMax) *skillRun->skillRotateMax -= std::abs(turn);
}

}  // namespace game
