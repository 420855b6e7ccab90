// What an AI does while an attack runs: it turns at the attack's speed and brakes past its target, faces and
// dashes, ends looping attacks, moves as the attack says, calls back a thrown weapon and forgets dead
// summons.

#include "engine/core/clock.h"
#include "game/ai/commander/ai_commander.h"
#include "game/ai/commander/ai_context.h"
#include "game/combat/attack_setting.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/sprite/object_sprite.h"

namespace game {
namespace {

// A started dash slower than this no longer hits: ProcessAiWaitAttack then switches the attack
// collider off.
constexpr float kDashColliderOffSpeed = 2;
constexpr float kSkillSpinSpeed = 1440;  // degrees a second

// Zero counts as -1, so a rotation gets a side even when the target is straight ahead.
float Sign(float value) { return value > 0 ? 1.0f : -1.0f; }

}  // namespace

void AiCommander::ProcessAiWaitAttack() {
  // The local copy keeps the whole pass on one setting, even if a call below clears or replaces
  // currentAttackSetting.
  const AttackSettingPtr current = currentAttackSetting;
  if (!current || !role) return;
  const AttackSetting& setting = *current;
  AiStatusData& status = *aiStatusData;
  // A role that has not launched yet is slow too, so without dashStarted the collider would go off
  // before the dash.
  if (setting.speed > 0 && status.dashStarted && Length(role->GetVelocity()) < kDashColliderOffSpeed &&
      callbacks.SetAttackColliderEnable) {
    callbacks.SetAttackColliderEnable(false);
  }
  CheckAttackMove(/*isOnEvent=*/false, 0, DragType::Default);
  CheckAttackSfx();
  if (enemy && CanAttackRotate()) {
    RotateDuringAttack(setting);
  } else if (enemy && CanAttackFace()) {
    FaceDuringAttack(setting);
  }
  if (status.isAiStateTimeEnd) DestroyHoldingBullets();
  EndAttackLoops(setting);
  // Both times run on the state's clock: a flash begun at 0.5 with a pause of 0.3 resumes the
  // animation from 0.8 on.
  if (setting.subType == SubAttackType::UltraSkill && ultraSkillFlashStartTime > 0 &&
      status.aiStatePassTime >= ultraSkillFlashStartTime + UltraSkillFlashPauseDuration && sprite) {
    sprite->ResumeAnimation();
  }
  if (isSkillRotating) role->SetAngle(role->Angle() + kSkillSpinSpeed * Clock::DeltaTime());
}

// Runs as a cycle over several frames: None picks a side, RotateTo speeds up towards it,
// RotateBrake slows to a stop and hands back to None. The side is kept for the whole cycle, so the
// role sweeps past its target instead of tracking it.
void AiCommander::RotateDuringAttack(const AttackSetting& setting) {
  RoleEntity& self = *role;
  const float frameTime = Clock::DeltaTime();
  switch (attackRotateStatus) {
    case AttackRotateState::None: {
      FindTarget();
      const BattleEntity* target = Target();
      if (!target) return;
      attackRotateDirection = Sign(SignedAngle(self.Up(), target->Position2D() - Position()));
      attackRotateSpeed =
          attackRotateDirection * (setting.rotateStartSpeed != 0 ? setting.rotateStartSpeed : 1);
      attackRotateStatus = AttackRotateState::RotateTo;
      return;
    }
    case AttackRotateState::RotateTo: {
      SpeedUpAttackRotation(setting);
      const BattleEntity* target = Target();
      if (setting.rotateLocking && target) {
        const float toTarget = SignedAngle(self.Up(), target->Position2D() - Position());
        // A changed sign means the target has been passed. With direction 1 and a locking angle of
        // 20, an angle of -10 still turns on, while -25 ends the sweep.
        if (Sign(toTarget) != attackRotateDirection && std::abs(toTarget) >= setting.rotateLockingAngle) {
          // Braking without a deceleration would not slow the turn, so the cycle restarts at once
          // and picks a new side on the next call.
          if (setting.rotateAcc <= 0) {
            attackRotateStatus = AttackRotateState::None;
            return;
          }
          attackRotateStatus = AttackRotateState::RotateBrake;
        }
      }
      break;
    }
    case AttackRotateState::RotateBrake: {
      // Works on the size of the speed and puts the side back afterwards: -90 with rotateAcc 300
      // and a frame of 0.1 becomes 60, then -60.
      const float slower = std::abs(attackRotateSpeed) - setting.rotateAcc * frameTime;
      if (slower <= 0) {
        attackRotateSpeed = 0;
        attackRotateStatus = AttackRotateState::None;
        self.StopRotate();
        return;
      }
      attackRotateSpeed = attackRotateDirection * slower;
      break;
    }
  }
  const Vec2 turned = Rotated(self.Up(), attackRotateSpeed * frameTime);
  self.FaceDirection(turned, {.immediate = true});
}

void AiCommander::SpeedUpAttackRotation(const AttackSetting& setting) {
  const float magnitude = std::abs(attackRotateSpeed);
  if (magnitude >= setting.rotateSpeed) return;
  // Without rotateAcc the top speed serves as acceleration: with rotateSpeed 90, a start of 1
  // reaches 46 after half a second.
  const float acceleration = setting.rotateAcc != 0 ? setting.rotateAcc : setting.rotateSpeed;
  const float faster = std::min(magnitude + Clock::DeltaTime() * acceleration, setting.rotateSpeed);
  attackRotateSpeed = attackRotateDirection * faster;
}

void AiCommander::FaceDuringAttack(const AttackSetting& setting) {
  BattleEntity* target = Target();
  if (!target) return;
  const bool isDash = setting.type == AttackType::Dash;
  // Until the dash starts the role does not turn here. Afterwards it faces the target first and
  // then renews its velocity along the new facing, which makes the dash follow the target.
  if (isDash && !aiStatusData->dashStarted) return;
  FaceToTarget(target);
  if (isDash) role->SetTargetVelocity(role->Up() * setting.speed, DragType::Default, AccType::Replace);
}

// False without a sprite, which lets EndAttackLoops call the sprite after this test alone.
bool AiCommander::IsAnimationLooping() const {
  return sprite && (sprite->IsCurrentAnimationLoop() || sprite->IsCurrentInEventLoop());
}

void AiCommander::EndAttackLoops(const AttackSetting& setting) {
  const AiStatusData& status = *aiStatusData;
  // The list is also empty before anything has been summoned, so isSummonDone has to hold as well.
  if (setting.type == AttackType::Summon && isSummonDone && summonRoles.empty() && IsAnimationLooping()) {
    sprite->BreakLoop();
    LogInfo("End summon fast {}", status.aiStatePassTime);
  }
  if (setting.loopTime > 0 && status.aiStatePassTime >= setting.loopTime && IsAnimationLooping()) {
    sprite->BreakLoop();
    DestroyHoldingBullets();
    repeatAttackSfxTime = repeatAttackSfxInterval = -1;
  }
}

// A walking attack whose target has gone stands still.
bool AiCommander::CheckAttackMove(bool isOnEvent, float speed, DragType dragType) {
  if (!role) return false;
  RoleEntity& self = *role;
  const AttackSetting* setting = currentAttackSetting.get();
  // Calls from an animation event skip these gates. The call made each frame goes on only for a
  // walking attack or for a started dash that keeps its speed.
  if (!isOnEvent) {
    if (setting && setting->moveAttacking) {
      const BattleEntity* target = Target();
      if (!target) return false;
      if (self.HaveProperty(ObjectPropertyKey::DontTurnToAttack)) self.SetKeepFaceToDireciton(true);
      const float maxSpeed = self.GetMaxMoveSpeed();
      // The speed is passed as a share of the role's maximum: 2 out of 4 gives 0.5. The zero test
      // also avoids a division by zero.
      const float mult = setting->speed == 0 || maxSpeed == 0 ? 0 : setting->speed / maxSpeed;
      self.SetTargetPos(target->Position2D(), DragType::Default, mult);
      return true;
    }
    if (!(aiStatusData->dashStarted && setting && setting->keepSpeed)) return false;
  }
  // Zero means the caller gave no speed: the Attack state's own comes first, then, for an enemy,
  // the attack's. If it is still zero, the velocity is left alone.
  if (speed == 0) {
    if (const AiSettingPtr* attackState = aiSetting.Find(AIState::Attack);
        attackState && (*attackState)->speed) {
      speed = (*attackState)->speed;
    } else if (enemy && setting && setting->speed >= 0) {
      speed = setting->speed;
    }
  }
  if (speed == 0) return false;
  const Vec2 direction = self.Up();
  self.SetTargetVelocity(direction * speed, dragType, AccType::Replace);
  if (isOnEvent || self.HaveProperty(ObjectPropertyKey::DontTurnToAttack)) {
    self.FaceDirection(direction, {.immediate = true});
  }
  return true;
}

// Only a check-only call can return true; the others act on the result and return false.
bool AiCommander::CheckWeaponOut(bool isCheckOnly) {
  // Counted before the state is looked at, so the timeout also runs during states that return
  // early below.
  if (IsWeaponThrowOut()) weaponThrowedTimePassed += Clock::DeltaTime();
  const bool fake = role && role->HaveProperty(ObjectPropertyKey::FakeWeaponOut);
  switch (GetStatus()) {
    case AIState::Idle:
    case AIState::WalkToTarget:
    case AIState::KeepWalk:
    case AIState::Patrol:
    case AIState::Wait: break;
    case AIState::RealAttack:
      if (fake) break;
      return false;
    default: return false;
  }
  if (!IsWeaponThrowOut()) return false;
  // The timeout ends the wait for a weapon that does not return. For a faked throw the call also
  // destroys weapons that are back, even when only checking.
  bool back = AreThrownWeaponsBack(fake) || weaponThrowedTimePassed > WeaponThrowedTimeOut;
  if (isCheckOnly) return back;
  if (!fake) {
    if (back) GotoAiState(AIState::WeaponBack, -1);
    return false;
  }
  std::erase_if(throwingWeapons,
                [](const Ref<BulletEntity>& weapon) { return !weapon || weapon->IsTrash(); });
  if (throwingWeapons.empty() && GetStatus() != AIState::RealAttack) SetIsWeaponThrowOut(false);
  return false;
}

// A faked throw visits every weapon and puts away those that are back; a real one stops at the first that
// is still out.
bool AiCommander::AreThrownWeaponsBack(bool isFake) {
  if (throwingWeapons.empty()) return true;
  bool back = true;
  // Iterates over a copy, so a change to throwingWeapons while a bullet is destroyed cannot upset
  // the loop.
  const std::vector<Ref<BulletEntity>> weapons = throwingWeapons;
  for (const Ref<BulletEntity>& weapon : weapons) {
    back = IsThrownWeaponBack(weapon);
    if (!isFake) {
      if (!back) return false;
      continue;
    }
    if (back && weapon && !weapon->IsTrash()) weapon->DestroyBullet();
  }
  return back;
}

bool AiCommander::IsThrownWeaponBack(BulletEntity* weapon) const {
  if (!weapon || weapon->IsTrash()) return true;
  switch (weapon->State) {
    case BulletState::FollowCaster:
    case BulletState::FlyBack: {
      const Vec3 toRole = role ? role->Position() - weapon->Position() : Vec3{};
      if (role && Length(toRole) <= role->Size()) return true;
      // A negative product means the weapon flies away from the role, having overshot it:
      // direction (1, 0) with the role at offset (-3, 0) gives -3. Trace bullets are exempt and
      // have to come within the role's size.
      const bool movesAway = Dot(weapon->GetDirection(), Vec2(toRole)) < 0;
      return movesAway && !weapon->HaveStaticFlag(BulletStaticFlag::Trace);
    }
    default: return weapon->State == BulletState::FlyBackEnding;
  }
}

// EndAttackLoops waits for this list to become empty before it cuts a summoning attack short.
void AiCommander::CheckSummons() {
  std::erase_if(summonRoles, [](const Ref<EnemyEntity>& summon) {
    return !summon || summon->IsTrash() || summon->IsDead();
  });
}

}  // namespace game
