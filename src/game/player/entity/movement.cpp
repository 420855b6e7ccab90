// Walking from the stick, with a gentle speed-up on long walks far from enemies, the directional walk
// animations, the facing operations, and moves that jump the hero somewhere.
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "engine/tween/tween.h"
#include "game/ai/commander/ai_commander.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/coop/multiplayer_role_syncer.h"
#include "game/foundation/run_context.h"
#include "game/fx/skeleton_cloak_processor.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_surroundings.h"
#include "game/roles/role/stuck_avoiding_manager.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using hero::IsZero;

// These four values shape the long-walk speed-up. Once walkStateTime reaches 2, the multiplier
// surroundings->speedingUp climbs from 1 to 1.5 at 1 per unit of dt, so the full climb takes 0.5,
// and the way back down takes as long.
constexpr float SpeedingUpAfterTime = 2;
constexpr float SpeedingUpAcc = 1;
constexpr float MaxSpeedingUp = 1.5f;
constexpr float MinSpeedingUp = 1;
constexpr float kWalkClearBlend = 0.1f;
constexpr float kWalkSideClearBlend = 0.3f;
constexpr float kShakePeriod = 0.05f;
constexpr float kShakeDistance = 0.3f;
constexpr int kShakeVibrato = 10;
constexpr int kDestroyOnArrival = 9999;

// States that CheckMove leaves alone whether the stick is pushed or released. In the others a
// released stick leads to GotoIdle and a pushed one to Walk, so a state missing from this list is
// cut short by movement.
bool KeepsStateWhileStill(RoleState state) {
  switch (state) {
    case RoleState::Defend:
    case RoleState::Parry:
    case RoleState::AttackPre:
    case RoleState::AttackCharge:
    case RoleState::Transform:
    case RoleState::WeaponBack: return true;
    default: return false;
  }
}

// Gate for UpdateWalkAnimation, and deliberately not the same list as KeepsStateWhileStill: Parry
// and WeaponBack survive movement but show no walk animation.
bool ShowsWalking(RoleState state) {
  switch (state) {
    case RoleState::Walk:
    case RoleState::Defend:
    case RoleState::AttackPre:
    case RoleState::AttackCharge:
    case RoleState::Skill:
    case RoleState::Transform: return true;
    default: return false;
  }
}

// Swaps a main walk animation for its WalkUp counterpart, used when the state is not Walk itself.
// Other animations pass through unchanged.
ObjectAnimation UpperBodyOf(ObjectAnimation walk) {
  switch (walk) {
    case ObjectAnimation::Walk: return ObjectAnimation::WalkUp;
    case ObjectAnimation::Walk_L: return ObjectAnimation::WalkUp_L;
    case ObjectAnimation::Walk_R: return ObjectAnimation::WalkUp_R;
    case ObjectAnimation::Walk_B: return ObjectAnimation::WalkUp_B;
    default: return walk;
  }
}

}  // namespace

// The factors multiply: a base of 5 on a zombie with a weapon factor of 1.2 gives 5 * 0.5 * 1.2 =
// 3. A weapon or stealth factor of zero or less counts as unset and is skipped, so it cannot
// freeze the hero. The long-walk multiplier is not part of this; CheckMove applies it separately.
float PlayerEntity::MaxMoveSpeed() {
  float speed = data->MoveSpeed();
  if (isZombie) speed *= 0.5f;
  if (const OneWeaponTypeSetting* weapon = CurrentWeaponSetting(); weapon && weapon->moveSpeed > 0) {
    speed *= weapon->moveSpeed;
  }
  if (EffectStatus* stealth = Effects().FindOneEffectByType(EffectTypeNew::Stealth)) {
    const float ratio = stealth->GetFloat(EffectParameter::EffectRatio);
    if (ratio > 0) speed *= ratio;
  }
  return speed;
}

// Returns true only when a walking velocity was set. The blink check comes first so that the stick
// cannot move the hero during it. Both early exits also let the speed-up decay, so it does not
// survive a stop at full strength.
bool PlayerEntity::CheckMove() {
  const float dt = DeltaTime;
  if (dodge->IsRollBlinking()) {
    TrySpeedDown(dt);
    SetTargetVelocity(Vec2(0), DragType::NoDrag, AccType::Replace);
    return false;
  }
  if (IsZero(controllVelocity)) {
    TrySpeedDown(dt);
    SetTargetVelocity(controllVelocity, DragType::NoDrag, AccType::Replace);
    if (KeepsStateWhileStill(_status)) {
      UpdateWalkAnimation(_status, /*isClear=*/true, /*isUpper=*/false, Vec2(0));
    } else {
      GotoIdle();
    }
    return false;
  }
  // Without a current run there is no speed-up, and the null check must stay ahead of BossLevel().
  if (walkStateTime >= SpeedingUpAfterTime && surroundings->nearSpeedUpEnemyCount == 0 &&
      RunContext::Current() && !RunContext::Current()->BossLevel()) {
    TrySpeedUp(dt);
  } else {
    // Only a nearby enemy restarts the walk timer, so the full wait applies again once the enemies
    // are gone. Being in a boss level merely blocks the speed-up and leaves the timer as it is.
    if (surroundings->nearSpeedUpEnemyCount > 0) walkStateTime = 0;
    TrySpeedDown(dt);
  }
  // A hero already in Walk takes neither branch, so this method does not touch its animation.
  if (KeepsStateWhileStill(_status)) {
    UpdateWalkAnimation(_status, /*isClear=*/false, /*isUpper=*/true, controllVelocity);
  } else if (_status != RoleState::Walk) {
    GotoState(RoleState::Walk);
  }
  // The multipliers stack: a stick velocity of length 4 with speedingUp at 1.25 gives 5, and a
  // charge factor of 0.5 then brings it to 2.5.
  Vec2 velocity = controllVelocity * surroundings->speedingUp;
  if (_status == RoleState::AttackPre || _status == RoleState::AttackCharge) {
    EffectStatus* slow =
        Effects().TryTriggerTopEffectByType(EffectTypeNew::ChargeMoveSpeed, EffectParameter::EffectValue);
    // The effect's value replaces the game constant instead of multiplying with it.
    velocity *= slow ? slow->GetFloat(EffectParameter::EffectValue)
                     : DataManager::Instance().gameConst->ChargeAttackMoveSpeed;
  }
  SetTargetVelocity(velocity, DragType::NoDrag, AccType::Replace);
  return true;
}

void PlayerEntity::TrySpeedUp(float dt) {
  // This runs again on every call while the speed-up lasts; the stored handle is what keeps it to
  // one effect object.
  if (!surroundings->speedingUpEffect) {
    if (data->IsRest()) LogInfo("{} rest SpeedUpEffect {}", Name(), DescribeEnum(_status).name);
    LogInfo("{} SpeedUpEffect {}", Name(), DescribeEnum(_status).name);
    surroundings->speedingUpEffect = CreateEffectObject({ResType::PrefabOtherEffect, "SpeedUpEffect"},
                                                        Position(), mountedTransform.Get(), Quat(1, 0, 0, 0));
  }
  // The clamp stops a long frame from overshooting: 1.49 with a dt of 0.02 would reach 1.51 and is
  // held at 1.5.
  if (surroundings->speedingUp < MaxSpeedingUp)
    surroundings->speedingUp = std::min(surroundings->speedingUp + dt * SpeedingUpAcc, MaxSpeedingUp);
  IsSpeedingUp = true;
}

// The effect and the IsSpeedingUp flag go at once, while the multiplier sinks gradually towards 1.
// The hero can therefore still be faster than normal for a moment after the flag is cleared.
void PlayerEntity::TrySpeedDown(float dt) {
  if (surroundings->speedingUpEffect) {
    DestroyEffect(surroundings->speedingUpEffect.Get());
    // The handle must be cleared, or TrySpeedUp would take the effect as still present and not
    // create a new one.
    surroundings->speedingUpEffect = nullptr;
  }
  if (surroundings->speedingUp > MinSpeedingUp)
    surroundings->speedingUp = std::max(surroundings->speedingUp - dt * SpeedingUpAcc, MinSpeedingUp);
  IsSpeedingUp = false;
}

// Picks one of four main walk animations from the angle between the velocity and the hero's Up(),
// then blends a diagonal one over it by how far the angle lies from the middle of that quarter.
// RoleState::None stands for the current state.
void PlayerEntity::UpdateWalkAnimation(RoleState state, bool isClear, bool isUpper, Vec2 velocity) {
  if (state == RoleState::None) state = _status;
  // Without isUpper the velocity argument is discarded, so the zero that CheckMove passes for a
  // still hero is not what selects the animation to clear.
  if (!isUpper) velocity = GetWillingVelocity();
  if (!ShowsWalking(state)) return;
  ObjectAnimation main = ObjectAnimation::Walk;
  ObjectAnimation side = ObjectAnimation::None;
  float weight = 0;
  if (!IsZero(velocity)) {
    const Vec2 up = Up();
    float angle = ::game::Angle(velocity, up);
    // The cross product supplies the sign, positive being to the left of Up(). With up (0, 1) and
    // velocity (1, 0) it is 0 * 0 - 1 * 1 = -1, so the angle becomes -90 and lands in Walk_R.
    if (velocity.y * up.x - velocity.x * up.y < 0) angle = -angle;
    float relative = angle;
    // Each quarter spans 90 degrees, and relative is the offset from its middle. The back quarter
    // wraps around 180, hence the absolute value: both 170 and -170 give 10.
    if (angle < -135 || angle > 135) {
      main = ObjectAnimation::Walk_B;
      relative = 180 - std::abs(angle);
    } else if (angle < -45) {
      main = ObjectAnimation::Walk_R;
      relative = angle + 90;
    } else if (angle < 45) {
      main = ObjectAnimation::Walk;
    } else {
      main = ObjectAnimation::Walk_L;
      relative = angle - 90;
    }
    // The weight is 0 in the middle of a quarter and 1 at its edge. An angle of 60 falls in Walk_L
    // with relative -30, which gives a weight of about 0.67.
    weight = std::min(1.f, std::abs(relative / 45));
    const bool forward = main == ObjectAnimation::Walk;
    // The diagonal flips outside the forward quarter: 30 degrees blends Walk_LF over Walk, while
    // 60 degrees blends Walk_RF over Walk_L.
    if ((forward && angle < 0) || (!forward && angle > 0)) {
      side = ObjectAnimation::Walk_RF;
    } else if (angle != 0) {
      side = ObjectAnimation::Walk_LF;
    }
  }
  if (state != RoleState::Walk) main = UpperBodyOf(main);
  if (isClear) {
    ClearAnimation(main, kWalkClearBlend);
    ClearAnimation(ObjectAnimation::Walk_LF, kWalkSideClearBlend);
    return;
  }
  PlayAnimation(main);
  // A zero weight means movement straight along one of the four directions, or no velocity at all,
  // so there is no diagonal to blend.
  if (weight == 0) {
    ClearAnimation(ObjectAnimation::Walk_LF, kWalkSideClearBlend);
  } else if (side != ObjectAnimation::None) {
    PlayAnimation(side, {.alpha = weight});
  }
}

void PlayerEntity::SetTargetVelocity(Vec2 velocity, DragType dragType, AccType accType, float duration) {
  // The base call goes first so that the co-op message carries the velocity as it stands after the
  // change.
  RoleEntity::SetTargetVelocity(velocity, dragType, accType, duration);
  if (multiplayer) multiplayer->Moving(GetVelocity(), Position2D());
}

// Goes straight to the base class, so this change is not reported through multiplayer.
void PlayerEntity::SetTargetVelocityNoSync(Vec2 velocity, DragType dragType) {
  RoleEntity::SetTargetVelocity(velocity, dragType, AccType::Default, 0);
}

void PlayerEntity::SetContinueVelocity(Vec2 velocity) {
  SetTargetVelocity(velocity, DragType::NoDrag, AccType::Replace, 0);
}

// Sweeps a circle of the hero's size along the offset and stops at the first wall. With size 0.5,
// a move of (5, 0) from the origin towards a wall face at x = 3 ends at (2.5, 0), because centroid
// is the circle's centre at contact. Only the Wall layer blocks the move.
void PlayerEntity::MoveInstant(Vec2 offset) {
  const float length = Length(offset);
  const Vec2 from = Position2D();
  // A nearly zero offset has no usable direction, and dividing by its length could yield invalid
  // numbers.
  const Vec2 direction = length > 1e-5f ? offset / length : Vec2(0);
  if (const auto hit = Physics::CircleCast(from, Size(), direction, length, Layers::Mask({"Wall"}))) {
    offset = hit->centroid - from;
  }
  MoveTo(from + offset);
}

// Attacks and skills count only when their own data grants a positive control speed, and an attack
// can still withdraw it through currentAttackWalkDisable.
bool PlayerEntity::IsControllingMove() const {
  switch (_status) {
    case RoleState::Walk:
    case RoleState::Defend:
    case RoleState::AttackPre:
    case RoleState::AttackCharge: return true;
    case RoleState::Attack:
      return currentUsingCombo && currentUsingCombo->controlMoveSpeed > 0 &&
             !attackState->currentAttackWalkDisable;
    case RoleState::Skill:
      return usingSkillState && usingSkillState->GetFloat(SkillParameter::ControlMoveSpeed) > 0;
    default: return false;
  }
}

bool PlayerEntity::IsCollideWithOtherRole() const {
  if (IsRolling()) return false;
  return !(usingSkill && usingSkill->HasFlag(SkillFlag::CollidePass));
}

// A copy reads a zero axis, so the local input does not steer it.
Vec2 PlayerEntity::GetAxisLRemoveDeadZone(float deadZone) const {
  return IsCopy() ? Vec2(0)
                  : InputController::TryCreateInstance()->GetAxisOutOfDeadZone(InputCmd::AxisLeft, deadZone);
}

Vec2 PlayerEntity::GetAxisRRemoveDeadZone(float deadZone) const {
  return IsCopy() ? Vec2(0)
                  : InputController::TryCreateInstance()->GetAxisOutOfDeadZone(InputCmd::AxisRight, deadZone);
}

bool PlayerEntity::TryFaceToControlFaceDirection() {
  if (commander || IsZero(controllFaceDirection)) return false;
  FaceDirection(controllFaceDirection, {.immediate = true});
  return true;
}

// The facing input wins over the movement input. A hero with a commander is refused, which leaves
// its facing to other callers.
bool PlayerEntity::TryFaceToControlDirection(bool immediate) {
  if (commander) return false;
  const Vec2 direction = IsZero(controllFaceDirection) ? controllMoveDirection : controllFaceDirection;
  if (IsZero(direction)) return false;
  FaceDirection(direction, {.immediate = immediate});
  return true;
}

bool PlayerEntity::TryFaceToForwardTarget(bool immediate, bool includeObj) {
  if (!lockOn->lockingTarget) return false;
  // When the locked target is the locked object, the caller has to opt in with includeObj.
  if (!includeObj && lockOn->lockingObj && lockOn->lockingTarget.Get() == lockOn->lockingObj.Get())
    return false;
  if (IsZero(targetDirection) || !lockOn->isCurrentLockingForward) return false;
  FaceToAttackTarget(lockOn->lockingTarget.Get(), immediate, -1);
  return true;
}

// For jumps that should look like a cut: the camera snaps and the trail is reset, so no streak is
// drawn between the two places.
void PlayerEntity::SetPosition(Vec2 position) {
  RoleEntity::SetPosition(position);
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/true, /*dontSmooth=*/true);
  if (skeletonSprite) skeletonSprite->ResetTrail();
}

// The softer counterpart of SetPosition: the camera eases over and the trail starts anew instead
// of being reset.
void PlayerEntity::SetPositionSmoothCamera(Vec2 position) {
  RoleEntity::SetPosition(position);
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/true, /*dontSmooth=*/false);
  if (skeletonSprite) skeletonSprite->StartTrail(position);
}

void PlayerEntity::AfterSetPosition() {
  RoleEntity::AfterSetPosition();
  std::vector<Collider*> found;
  // Clears destroyable objects within twice the hero's size, so that it does not arrive inside
  // one.
  Physics::OverlapCircleAll(Position2D(), 2 * Size(), Layers::Mask({"Object"}), found);
  for (Collider* collider : found) TryHitDestroyable(*collider, kDestroyOnArrival);
  if (auto* cloth = GetViewComponentInChildren<SkeletonCloakProcessor>()) cloth->ResetClothesStatus();
}

void PlayerEntity::RequestAvoidStuckingInWall() {
  if (StuckAvoidingManager* manager = StuckAvoidingManager::Instance()) {
    manager->RequestCheckStuckEveryFrame(*this, CheckLevel::Ray);
  }
}

// Does nothing without a run or before its game phase has begun.
void PlayerEntity::AvoidStuckingInWall(CheckLevel checkLevel) {
  if (const RunContext* run = RunContext::Current(); run && !run->BeforeGamePhase())
    RoleEntity::AvoidStuckingInWall(checkLevel);
}

Routine PlayerEntity::ShakeRoutine(Vec2 direction, float time, int count, bool isRealTime) {
  return ShakeCoroutine(direction, time, count, isRealTime);
}

// Only the sprite shakes, never the hero's body, and only when it hangs below the hero's own object.
Routine PlayerEntity::ShakeCoroutine(Vec2 direction, float time, int count, bool /*isRealTime*/) {
  const ObjectSprite* sprite = GetSpriteController();
  if (!sprite || mountedSceneObject == &sprite->Object()) co_return;
  direction =
      IsZero(direction) ? Rotated(Vec2(0, 1), Random::Looks().Range(0.f, 360.f)) : Normalized(direction);
  // Derives a missing time from the count: three shakes give 3 * 0.05 - 0.025 = 0.125. An explicit
  // time takes precedence.
  if (count > 0 && time == 0) time = count * kShakePeriod - kShakePeriod / 2;
  Transform& transform = sprite->GetTransform();
  const Vec3 local = transform.InverseTransformDirection(ToVec3(direction));
  // The running punch must finish first, which puts the sprite back at rest. Otherwise the new one
  // would start from a displaced position and the sprite could drift.
  punchPosTweener.Complete();
  punchPosTweener =
      Tweens::PunchPosition(transform, local * kShakeDistance, time, kShakeVibrato, /*elasticity=*/0);
  co_await NextFrame();
}

}  // namespace game
