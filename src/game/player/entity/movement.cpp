// Walking from the stick, with a gentle speed-up on long walks far from enemies, the directional walk
// animations, the facing operations, and moves that jump the hero somewhere.
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/layers.h"
#include "engine/tween/tween.h"
#include "game/ai/commander/ai_commander.h"
#include "game/coop/multiplayer_role_syncer.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/settings/game_const.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/fx/skeleton_cloak_processor.h"
#include "game/input/input_controller.h"
#include "game/player/entity/hero_clock.h"
#include "game/player/player_attack_state.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_lock_on.h"
#include "game/player/player_surroundings.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/motion/speed_controller.h"
#include "game/world/motion/stuck_avoiding_manager.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {
namespace {

using hero::IsZero;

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

ObjectAnimation UpperBodyOf(ObjectAnimation walk) {
  switch (walk) {
    case ObjectAnimation::Walk: return ObjectAnimation::WalkUp;
    case ObjectAnimation::Walk_L: return ObjectAnimation::WalkUp_L;
    case ObjectAnimation::Walk_R: return ObjectAnimation::WalkUp_R;
    case ObjectAnimation::Walk_B: return ObjectAnimation::WalkUp_B;
    default: return walk;
  }
}

// Held into the side of a wall or a prop, the hero slips round its corner when the opening beside it is at
// most this many times her size aside, instead of stopping dead on the wall: a player steers for the
// opening beside her, not for the last pixels of the wall. That reaches a corridor's mouth from half a cell
// off its side. A head-on push steers as well as one a little aslant.
constexpr float kMostSlip = 2.75f;
constexpr float kSlipStep = 0.1f;  // the sides are tried this much further aside each time
// Where the way she walks is wide, a wall met head-on that ends within half its width, and at most this many
// times her size aside, is slipped round as well: a corridor that steps aside by a tile leads her on under
// each step instead of stopping her there. The width is the floor's span along the wall at her centre.
constexpr float kMostJog = 7.5f;
constexpr float kJogStep = 0.25f;  // beyond the near slip the sides are tried in coarser steps
constexpr float kBlockedWithin = 0.25f;
constexpr float kSlipHeadOn = 0.8f;  // the cosine between the push and the wall's face, at least
// Casts are made with a body this much smaller than hers: pushed into a wall over a long frame, as on a slow
// machine, hers ends up a little inside it, and a cast that starts inside a wall tells nothing of the way.
constexpr float kCastShare = 0.9f;
constexpr float kAside = 45;          // degrees
constexpr float kCornerProbe = 0.2f;  // how far aside the face is looked at, in shares of the cast
constexpr float kSameFace = 0.995f;   // the cosine between the normals of one flat face, at least

// Whether what she meets just ahead is a corner or a round obstacle rather than a flat face: its face turns
// away on both sides of the point met.
bool MeetsACorner(Vec2 at, float cast, Vec2 ahead, Vec2 face, float reach, const QueryFilter& solid) {
  const float probe = cast * kCornerProbe;
  Vec2 normals[2];
  for (int i = 0; i < 2; ++i) {
    const Vec2 aside = face * (i == 0 ? 1.f : -1.f);
    if (Physics::CircleCast(at, cast, aside, probe, solid)) return false;
    const auto hit = Physics::CircleCast(at + aside * probe, cast, ahead, reach, solid);
    if (!hit) return false;  // an opening, which the slip finds
    normals[i] = hit->normal;
  }
  return Dot(normals[0], normals[1]) < kSameFace;
}

Vec2 SlipRoundCorner(const PlayerEntity& hero, Vec2 velocity) {
  const float speed = Length(velocity);
  const float radius = hero.Size();
  if (speed <= 0 || radius <= 0) return velocity;
  const QueryFilter solid{Layers::Mask({"Wall", "Object"}), /*triggers=*/false};
  const Vec2 ahead = velocity / speed;
  const float cast = radius * kCastShare;
  const float back = radius - cast;  // what the smaller body leaves out on each side
  const Vec2 at = hero.Position2D();
  const auto blocker = Physics::CircleCast(at, cast, ahead, radius * kBlockedWithin + back, solid);
  if (!blocker || Dot(blocker->normal, -ahead) < kSlipHeadOn) return velocity;
  const Vec2 face(-blocker->normal.y, blocker->normal.x);
  if (MeetsACorner(at, cast, ahead, face, radius + back, solid)) {
    // Met on its corner, or on the round of a jar, the obstacle falls away on both sides: she goes half aside
    // towards the side of it she is on, at the share of her speed that goes that way, and slides round it.
    const Vec2 off = blocker->normal - Dot(blocker->normal, ahead) * ahead;
    const Vec2 side = face * (Dot(off, face) < 0 ? -1.f : 1.f);
    const Vec2 way = Rotated(ahead, Cross(ahead, side) > 0 ? kAside : -kAside);
    return way * (speed * std::cos(glm::radians(kAside)));
  }
  // The nearer side that opens, moving along the face.
  const float first = Dot(face, ahead) >= 0 ? 1.f : -1.f;
  float width = 0;
  for (const float side : {1.f, -1.f}) {
    const auto wall = Physics::Raycast(at, face * side, radius * kMostJog * 2, solid);
    width += wall ? wall->distance : radius * kMostJog * 2;
  }
  const float reach = std::max(radius * kMostSlip, std::min(width / 2, radius * kMostJog));
  for (float shift = radius * kSlipStep; shift <= reach + 1e-4f;
       shift += radius * (shift < radius * kMostSlip ? kSlipStep : kJogStep)) {
    for (const float side : {first, -first}) {
      const Vec2 aside = face * side;
      if (Physics::CircleCast(at, cast, aside, shift + back, solid)) continue;
      if (!Physics::CircleCast(at + aside * shift, cast, ahead, radius + back, solid)) return aside * speed;
    }
  }
  // A flat face met head-on, or an inside corner: she stops.
  return velocity;
}

}  // namespace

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

bool PlayerEntity::CheckMove() {
  const float dt = DeltaTime;
  if (dodge->isRollBlinking) {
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
  if (walkStateTime >= SpeedingUpAfterTime && surroundings->nearSpeedUpEnemyCount == 0 &&
      GameController::Instance() && !GameController::isBossLevel()) {
    TrySpeedUp(dt);
  } else {
    if (surroundings->nearSpeedUpEnemyCount > 0) walkStateTime = 0;
    TrySpeedDown(dt);
  }
  if (KeepsStateWhileStill(_status)) {
    UpdateWalkAnimation(_status, /*isClear=*/false, /*isUpper=*/true, controllVelocity);
  } else if (_status != RoleState::Walk) {
    GotoState(RoleState::Walk);
  }
  Vec2 velocity = controllVelocity * surroundings->speedingUp;
  if (_status == RoleState::AttackPre || _status == RoleState::AttackCharge) {
    EffectStatus* slow =
        Effects().TryTriggerTopEffectByType(EffectTypeNew::ChargeMoveSpeed, EffectParameter::EffectValue);
    velocity *= slow ? slow->GetFloat(EffectParameter::EffectValue) : Game::Const().ChargeAttackMoveSpeed;
  }
  SetTargetVelocity(SlipRoundCorner(*this, velocity), DragType::NoDrag, AccType::Replace);
  return true;
}

void PlayerEntity::TrySpeedUp(float dt) {
  if (!surroundings->speedingUpEffect) {
    if (data->IsRest()) LogInfo("{} rest SpeedUpEffect {}", Name(), DescribeEnum(_status).name);
    LogInfo("{} SpeedUpEffect {}", Name(), DescribeEnum(_status).name);
    surroundings->speedingUpEffect = CreateEffectObject({ResType::PrefabOtherEffect, "SpeedUpEffect"},
                                                        Position(), mountedTransform.Get(), Quat(1, 0, 0, 0));
  }
  if (surroundings->speedingUp < MaxSpeedingUp)
    surroundings->speedingUp = std::min(surroundings->speedingUp + dt * SpeedingUpAcc, MaxSpeedingUp);
  IsSpeedingUp = true;
}

void PlayerEntity::TrySpeedDown(float dt) {
  if (surroundings->speedingUpEffect) {
    DestroyEffect(surroundings->speedingUpEffect.Get());
    surroundings->speedingUpEffect = nullptr;
  }
  if (surroundings->speedingUp > MinSpeedingUp)
    surroundings->speedingUp = std::max(surroundings->speedingUp - dt * SpeedingUpAcc, MinSpeedingUp);
  IsSpeedingUp = false;
}

void PlayerEntity::UpdateWalkAnimation(RoleState state, bool isClear, bool isUpper, Vec2 velocity) {
  if (state == RoleState::None) state = _status;
  if (!isUpper) velocity = GetWillingVelocity();
  if (!ShowsWalking(state)) return;
  ObjectAnimation main = ObjectAnimation::Walk;
  ObjectAnimation side = ObjectAnimation::None;
  float weight = 0;
  if (!IsZero(velocity)) {
    const Vec2 up = Up();
    float angle = ::game::Angle(velocity, up);
    if (velocity.y * up.x - velocity.x * up.y < 0) angle = -angle;
    float relative = angle;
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
    weight = std::min(1.f, std::abs(relative / 45));
    const bool forward = main == ObjectAnimation::Walk;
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
  if (weight == 0) {
    ClearAnimation(ObjectAnimation::Walk_LF, kWalkSideClearBlend);
  } else if (side != ObjectAnimation::None) {
    PlayAnimation(side, {.alpha = weight});
  }
}

void PlayerEntity::SetTargetVelocity(Vec2 velocity, DragType dragType, AccType accType, float duration) {
  RoleEntity::SetTargetVelocity(velocity, dragType, accType, duration);
  if (multiplayer) multiplayer->Moving(GetVelocity(), Position2D());
}

void PlayerEntity::SetTargetVelocityNoSync(Vec2 velocity, DragType dragType) {
  RoleEntity::SetTargetVelocity(velocity, dragType, AccType::Default, 0);
}

void PlayerEntity::SetContinueVelocity(Vec2 velocity) {
  SetTargetVelocity(velocity, DragType::NoDrag, AccType::Replace, 0);
}

void PlayerEntity::MoveInstant(Vec2 offset) {
  const float length = Length(offset);
  const Vec2 from = Position2D();
  const Vec2 direction = length > 1e-5f ? offset / length : Vec2(0);
  if (const auto hit = Physics::CircleCast(from, Size(), direction, length, Layers::Mask({"Wall"}))) {
    offset = hit->centroid - from;
  }
  MoveTo(from + offset);
}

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

Vec2 PlayerEntity::GetAxisLRemoveDeadZone(float deadZone) const {
  return IsCopy() ? Vec2(0) : Game::Input().GetAxisOutOfDeadZone(InputCmd::AxisLeft, deadZone);
}

Vec2 PlayerEntity::GetAxisRRemoveDeadZone(float deadZone) const {
  return IsCopy() ? Vec2(0) : Game::Input().GetAxisOutOfDeadZone(InputCmd::AxisRight, deadZone);
}

bool PlayerEntity::TryFaceToControlFaceDirection() {
  if (commander || IsZero(controllFaceDirection)) return false;
  FaceDirection(controllFaceDirection, {.immediate = true});
  return true;
}

bool PlayerEntity::TryFaceToControlDirection(bool immediate) {
  if (commander) return false;
  const Vec2 direction = IsZero(controllFaceDirection) ? controllMoveDirection : controllFaceDirection;
  if (IsZero(direction)) return false;
  FaceDirection(direction, {.immediate = immediate});
  return true;
}

bool PlayerEntity::TryFaceToForwardTarget(bool immediate, bool includeObj) {
  if (!lockOn->lockingTarget) return false;
  if (!includeObj && lockOn->lockingObj && lockOn->lockingTarget.Get() == lockOn->lockingObj.Get())
    return false;
  if (IsZero(targetDirection) || !lockOn->isCurrentLockingForward) return false;
  FaceToAttackTarget(lockOn->lockingTarget.Get(), immediate, -1);
  return true;
}

void PlayerEntity::SetPosition(Vec2 position) {
  RoleEntity::SetPosition(position);
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/true, /*dontSmooth=*/true);
  if (skeletonSprite) skeletonSprite->ResetTrail();
}

void PlayerEntity::SetPositionSmoothCamera(Vec2 position) {
  const Vec2 from = Position2D();
  RoleEntity::SetPosition(position);
  if (IsCameraFocusing()) UpdateCameraRealTarget(/*force=*/true, /*dontSmooth=*/false);
  if (skeletonSprite) skeletonSprite->StartTrail(from);
}

void PlayerEntity::AfterSetPosition() {
  RoleEntity::AfterSetPosition();
  std::vector<Collider*> found;
  Physics::OverlapCircleAll(Position2D(), 2 * Size(), Layers::Mask({"Object"}), found);
  for (Collider* collider : found) TryHitDestroyable(*collider, kDestroyOnArrival);
  if (auto* cloth = GetViewComponentInChildren<SkeletonCloakProcessor>()) cloth->ResetClothesStatus();
}

void PlayerEntity::RequestAvoidStuckingInWall() {
  if (StuckAvoidingManager* manager = StuckAvoidingManager::Instance()) {
    manager->RequestCheckStuckEveryFrame(*this, CheckLevel::Ray);
  }
}

void PlayerEntity::AvoidStuckingInWall(CheckLevel checkLevel) {
  if (!GameController::IsBeforeGamePhase()) RoleEntity::AvoidStuckingInWall(checkLevel);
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
  if (count > 0 && time == 0) time = count * kShakePeriod - kShakePeriod / 2;
  Transform& transform = sprite->GetTransform();
  const Vec3 local = transform.InverseTransformDirection(ToVec3(direction));
  punchPosTweener.Complete();
  punchPosTweener =
      Tweens::PunchPosition(transform, local * kShakeDistance, time, kShakeVibrato, /*elasticity=*/0);
  co_await NextFrame();
}

}  // namespace game
