/*
 * Handles roles that touch, that are caught by another and that are knocked back. Trigger contacts
 * fill rolesTouching; CheckTouchingStatuses then pushes the role away from those that block it and
 * forgets those no longer reported. BeenKnockBack starts a flight, TrackKnockBack measures it, and
 * OnCollisionEnterOrStay calls OnKnockBackToWall if the flight meets a wall. The tracking has to
 * run between start and collision, since a flight without measured distance doesn't count.
 */
#include "engine/physics/contact.h"

#include "engine/physics/collider.h"
#include "game/effects/passive_controller.h"
#include "game/foundation/game_functions.h"
#include "game/roles/role/role_entity.h"
#include "game/world/motion/speed_controller.h"

namespace game {
namespace {

constexpr int UntouchingFramesEffecting = 0;
// A reported touch sets the count to 0 and a check raises it by 1: the check after a touch pushes,
// the next one without a touch doesn't, and takes the count to 2, where the entry is removed.
constexpr int UntouchingFramesToRemove = 2;

// Team-mates are patient with each other: their push starts late and grows slowly.
constexpr float BlockPushSpeedTimeStart = 0.3f;
constexpr float BlockPushSpeedTimeToMax = 2;
constexpr float BlockPushSpeed = 2;
constexpr float BlockPushWeightRatioThreshold = 0.501f;
constexpr float BlockPushWeightRatioMax = 2;
constexpr float BlockPushOverlapRatioThreshold = 0.1f;

constexpr float KnockBackToWallSpeedMin = 2;  // squared
constexpr float KnockBackToWallAngularSpeedMin = 90;
constexpr float kInstantMovePerSpeed = 0.1f;

bool IgnoresBlocking(const RoleEntity& role) {
  return role.HaveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock) ||
         role.HaveStaticFlag(ObjectStaticFlag::IgnoreRoleBlock);
}

}  // namespace

void RoleEntity::OnTriggerEnterOrStay(Collider& other) {
  // The callback is copied before the call, because it may lead to ReleaseCatchedBy, which clears
  // the member while it would still be running. If it returns true, the contact is used up.
  if (const auto offer = isCatched ? OnTriggerEnterOrStayPassToCatcher : nullptr;
      offer && offer(*this, other))
    return;
  if (IgnoresBlocking(*this)) return;
  const SceneObjectType kind = GameFunctions::GetGameObjectType(&other);
  const bool isRole = kind == SceneObjectType::Player || kind == SceneObjectType::Enemy;
  RoleEntity* otherRole =
      isRole || kind == SceneObjectType::Object ? FindEntityInParent<RoleEntity>(&other) : nullptr;
  if (!otherRole || otherRole == this) return;
  // Objects are listed as touching but don't block; roles block only at the same Float value.
  const bool blocks =
      isRole && !IgnoresBlocking(*otherRole) &&
      otherRole->GetPropertyInt(ObjectPropertyKey::Float) == GetPropertyInt(ObjectPropertyKey::Float);
  TryAddToTouchingList(other, otherRole, blocks);
}

void RoleEntity::TryAddToTouchingList(Collider&, RoleEntity* otherRole, bool isSameHeight) {
  if (!otherRole) return;
  const auto known =
      std::ranges::find_if(rolesTouching, [&](const auto& touch) { return touch.otherRole == otherRole; });
  if (known != rolesTouching.end()) {
    known->untouchFrames = 0;
  } else {
    // isBlocking is settled at the first touch and kept for as long as the entry lasts.
    rolesTouching.push_back({.otherRole = otherRole, .isBlocking = isSameHeight});
  }
}

bool RoleEntity::IsContactingOther(const RoleEntity* otherRole) const {
  return otherRole &&
         std::ranges::any_of(rolesTouching, [&](const auto& touch) { return touch.otherRole == otherRole; });
}

void RoleEntity::CheckTouchingStatuses() {
  if (rolesTouching.empty()) return;
  const bool yields = !IsDead() && !HaveStaticFlag(ObjectStaticFlag::NoMove) &&
                      !HaveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  tmpRolesTouchingToRemove.clear();
  for (RoleTouchingStatus& touch : rolesTouching) {
    if (!touch.otherRole || touch.otherRole->IsDead() || touch.otherRole->IsTrash()) {
      // Entries are collected here and erased after the loop, since erasing now would invalidate
      // the iteration.
      tmpRolesTouchingToRemove.push_back(touch.otherRole);
      continue;
    }
    const bool pushes = yields && touch.isBlocking && touch.untouchFrames <= UntouchingFramesEffecting;
    touch.pushingV = pushes ? BlockingPush(touch) : Vec2(0);
    if (touch.pushingV != Vec2(0))
      GetSpeedController().SetOutterVelocity(touch.pushingV, SetVelocityMode::Max);
    ++touch.untouchFrames;
    touch.touchTime += Clock::DeltaTime();
    if (touch.untouchFrames >= UntouchingFramesToRemove) tmpRolesTouchingToRemove.push_back(touch.otherRole);
  }
  for (const Ref<RoleEntity>& gone : tmpRolesTouchingToRemove)
    std::erase_if(rolesTouching, [&](const RoleTouchingStatus& touch) { return touch.otherRole == gone; });
}

Vec2 RoleEntity::BlockingPush(const RoleTouchingStatus& touch) const {
  const RoleEntity& other = *touch.otherRole;
  const Vec2 away = Position2D() - other.Position2D();
  const float size = Size();
  // Measured in the role's own size: two roles of size 1 at a distance of 1.5 overlap by 0.5.
  const float overlap = (other.Size() + size - Length(away)) / size;
  const float weightRatio = Weight() > 0 ? other.Weight() / Weight() : BlockPushWeightRatioMax;
  // A role with twice the weight of the other isn't moved by it, the ratio being 0.5. The negated
  // test also rejects an overlap that is not a number, as sizes and a distance of 0 would give.
  if (!(overlap > BlockPushOverlapRatioThreshold) || weightRatio <= BlockPushWeightRatioThreshold)
    return {0, 0};

  // For a team-mate this is 0 up to 0.3 seconds, 0.5 at 1.3 and 1 from 2.3 on; others get the full
  // push at once.
  const float patience =
      other.team == team ? Clamp01((touch.touchTime - BlockPushSpeedTimeStart) / BlockPushSpeedTimeToMax) : 1;
  const float speed = Length(other.GetWillingVelocity()) / 2 + BlockPushSpeed;
  return Normalized(away) *
         (std::min(overlap, 1.f) * patience * std::min(weightRatio, BlockPushWeightRatioMax) * speed);
}

void RoleEntity::CatchedByOther(std::function<bool(RoleEntity&, Collider&)> passToCatcher) {
  isCatched = true;
  if (!HaveEffect(EffectTypeNew::Hurt)) AddHurtEffect({});
  OnTriggerEnterOrStayPassToCatcher = std::move(passToCatcher);
}

void RoleEntity::ReleaseCatchedBy() {
  isCatched = false;
  OnTriggerEnterOrStayPassToCatcher = nullptr;
  if (RigidBody* body = PhysicsBody()) body->SetVelocity({0, 0});
}

void RoleEntity::BeenKnockBack(SceneObject* attacker, const KnockBack& knock) {
  if (!attacker || HaveStaticFlag(ObjectStaticFlag::NoMove) || HaveProperty(ObjectPropertyKey::AlwaysMove))
    return;
  if (knock.showHurt) {
    tmpCurrentAttacker = attacker;
    AddHurtEffect({.power = 0, .level = 2, .attacker = attacker});
  }
  const float speed = knock.speed != 0 ? knock.speed : GetPropertyFloat(ObjectPropertyKey::DieMoveSpeed);
  // A zero direction means straight away from the attacker. A given one is not normalized here, so
  // its length scales both the move and the speed.
  const Vec2 direction = Approximately(knock.direction, Vec2(0))
                             ? Normalized(Position2D() - attacker->GetTransform().Position2D())
                             : knock.direction;
  GetSpeedController().StopMove(/*isSelfOnly=*/true, /*force=*/true);
  if (knock.instanceMove > 0) MoveInstant(direction * knock.instanceMove);
  GetSpeedController().SetOutterVelocity(direction * speed);

  isInKnockBack = true;
  currentKnockBackVelocity = {0, 0};
  // Starting at the minimum keeps OnCollisionEnterOrStay from reacting until TrackKnockBack has
  // counted some flight.
  currentKnockBackDistance = KnockBackToWallDistanceMin;
  if (knock.onKnockBackToWall) OnKnockBackToWall = knock.onKnockBackToWall;
}

void RoleEntity::KnockBackByCurrentAttacker(float speed) {
  // The flag is noted for removal only if it was added here, so CheckHurtRecover leaves alone one
  // that the role already had.
  if (!HaveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock)) {
    AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
    shouldResetRoleBlockAfterHurt = true;
  }
  BeenKnockBack(tmpCurrentAttacker, {.speed = speed, .instanceMove = speed * kInstantMovePerSpeed});
}

void RoleEntity::CheckHurtRecover() {
  if (!shouldResetRoleBlockAfterHurt || HaveEffect(EffectTypeNew::Hurt)) return;
  shouldResetRoleBlockAfterHurt = false;
  RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
}

// It counts as knocked back for as long as it flies straight on and only slows down.
void RoleEntity::TrackKnockBack() {
  const Vec2 velocity(GetSpeedController().GetVelocity());
  // A distance below 0 marks a flight not yet measured, whose first velocity becomes the one to
  // compare with.
  if (currentKnockBackDistance < 0) {
    currentKnockBackDistance = 0;
    currentKnockBackVelocity = velocity;
  }
  // The limit is squared, so the flight ends below a speed of about 1.41. Speeding up ends it too,
  // as does a change of course of more than 1.8 degrees in a fixed step of 0.02 seconds.
  if (LengthSquared(velocity) < KnockBackToWallSpeedMin ||
      LengthSquared(velocity) > LengthSquared(currentKnockBackVelocity) ||
      engine::Angle(velocity, currentKnockBackVelocity) > KnockBackToWallAngularSpeedMin * FixedDeltaTime) {
    isInKnockBack = false;
    OnKnockBackToWall = nullptr;
    return;
  }
  currentKnockBackDistance += Length(velocity) * FixedDeltaTime;
  currentKnockBackVelocity = velocity;
}

void RoleEntity::OnCollisionEnterOrStay(const Contact& contact) {
  if (!OnKnockBackToWall || !isInKnockBack || currentKnockBackDistance <= KnockBackToWallDistanceMin) return;
  if (GameFunctions::GetGameObjectType(contact.other) != SceneObjectType::Wall) return;
  // The member is emptied before the call, so a further contact can't run the same callback twice.
  std::exchange(OnKnockBackToWall, nullptr)(*this, contact);
  isInKnockBack = false;
}

void RoleEntity::OnKnockBackOtherToWall(RoleEntity& other, const Contact&) {
  CheckPassiveController().ProcessEffects(EffectTiming::KnockBackOtherToWall,
                                          {.target = &other, .attacker = mountedSceneObject});
}

}  // namespace game
