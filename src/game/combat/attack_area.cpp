/*
 * Feeds two sources of contact into Touch: trigger events from physics, and circles tested around
 * the particles at each fixed step. Touch drops a contact when the owner says the area is not
 * running or the target was hit too recently, and otherwise calls the owner's callback. Hits that
 * the callback accepts are stamped with the physics time in lastHitObj, which later contacts are
 * measured against. For an area that follows a skeleton's box, that memory is wiped when the box
 * goes away, so CheckNewCol has to run before the memory is read.
 */
#include "game/combat/attack_area.h"

#include "engine/animation/skeleton_followers.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/data/data_manager.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/game_functions.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

// Particles past this many in the list do not hit in that step, which bounds the number of overlap
// queries.
constexpr size_t kMostHittingParticles = 100;
constexpr size_t kRoomForTargets = 4;  // an area seldom remembers more at once

}  // namespace

ENGINE_DESCRIBE(AttackArea) {
  type.Base<Component>();
  ENGINE_FIELDS(damageType, powerRatio, powerValue, pushForce, isKeepHitting, keepHittingInterval,
                reEnterHittingInterval, triggerParticle, particleTriggerDestroy, particleTriggerSizeScale,
                dontCreateRigidbody);
}

// The pointer leads into the vector, so adding, erasing or clearing entries can invalidate it.
float* AttackArea::HitMemory::Find(const Ref<BattleEntity>& target) {
  const auto found = std::ranges::find(hits, target, &Entry::first);
  return found == hits.end() ? nullptr : &found->second;
}

float& AttackArea::HitMemory::operator[](const Ref<BattleEntity>& target) {
  if (float* time = Find(target)) return *time;
  return hits.emplace_back(target, 0.f).second;
}

void AttackArea::HitMemory::erase(const Ref<BattleEntity>& target) {
  std::erase_if(hits, [&](const Entry& hit) { return hit.first == target; });
}

void AttackArea::OnCreate() {
  // Room as the view is made, so that its first hits in a fight allocate nothing.
  lastHitObj.reserve(kRoomForTargets);
  if (!dontCreateRigidbody && !GetComponent<RigidBody>()) {
    Object().AddComponent<RigidBody>().SetBodyType(BodyType::Kinematic);
  }
}

// A bullet's area follows no skeleton's box and has no particles: its hooks would find nothing to do in any
// frame, for its whole life, pooled or not.
void AttackArea::OnStart() {
  boundingBox = GetComponent<BoundingBoxFollower>();
  if (boundingBox) return;
  LeaveLateFrames();
  if (!triggerParticle) LeaveFixedSteps();
}

void AttackArea::OnFixedStep() {
  if (triggerParticle) HitWithParticles();
  CheckNewCol();
}

void AttackArea::OnContact(const Contact& contact) {
  if (!contact.isTrigger || contact.phase == ContactPhase::Exit) return;
  Touch(*contact.other, contact.phase == ContactPhase::Enter);
}

DamageType AttackArea::GetDamageType() {
  if (OnGetDamageType) return OnGetDamageType(*this);
  return damageType == DamageType::None || damageType == DamageType::All ? DamageType::Melee : damageType;
}

void AttackArea::Touch(Collider& collider, bool isEnter) {
  if (!IsRunning()) return;
  CheckNewCol();
  // Read after CheckNewCol, which may empty the memory, and before this hit is recorded. It stays
  // true for later contacts until a hit has been remembered.
  IsCurrentFirstHit = lastHitObj.empty();
  BattleEntity* target = GetRepresentObjectOfCol(collider);
  // A collider without a representing entity has no remembered time, so no interval holds it back.
  const float* lastHitTime = target ? lastHitObj.Find(target) : nullptr;
  if (lastHitTime && !MayHitAgain(collider, *lastHitTime, isEnter)) return;
  // Looks the target up again because the callback may have changed the memory. A result of None
  // records nothing, so the next contact is offered without waiting.
  if (HitCollider(collider, isEnter) != DamageResult::None && target) lastHitObj[target] = Clock::FixedTime();
}

bool AttackArea::MayHitAgain(Collider& collider, float lastHitTime, bool isEnter) const {
  if (!isEnter && !isKeepHitting) return false;
  // With a last hit at 10.0, a re-enter interval of 0.2 and a keep interval of 0.5, a target that
  // enters again is hit from 10.2, one that stays inside from 10.5. Entering falls back to the
  // keep interval, then to the game constant when that is 0 too.
  float interval = isEnter && reEnterHittingInterval > 0 ? reEnterHittingInterval : keepHittingInterval;
  if (isEnter && interval == 0) interval = DataManager::Instance().gameConst->AttackBoxReEnterHittingInterval;
  if (Clock::FixedTime() >= lastHitTime + interval) return true;
  // A role that begins a counter inside the attack must still get to meet it.
  RoleEntity* role = FindEntityInParent<RoleEntity>(&collider);
  return role && role->IsCounteringAttack();
}

DamageResult AttackArea::HitCollider(Collider& collider, bool /*isEnter*/) {
  // A copy, because the owner may let go of the area from inside the call.
  const auto callback = OnHitCollider;
  return callback ? callback(*this, collider) : DamageResult::None;
}

BattleEntity* AttackArea::GetRepresentObjectOfCol(Collider& collider) {
  BattleEntity* entity = FindEntityInParent<BattleEntity>(&collider);
  // A bullet represents itself whatever its scene object type; other entities count only for the
  // types listed below.
  if (dynamic_cast<BulletEntity*>(entity)) return entity;
  switch (GameFunctions::GetSceneObjectType(&collider)) {
    case SceneObjectType::Player:
    case SceneObjectType::PlayerBullet:
    case SceneObjectType::Enemy:
    case SceneObjectType::EnemyBullet:
    case SceneObjectType::Object:
    case SceneObjectType::Wall: return entity;
    default: return nullptr;
  }
}

void AttackArea::CheckNewCol() {
  if (!boundingBox) return;
  PolygonCollider* box = boundingBox->CurrentCollider();
  // A direct change from one enabled box to another keeps the memory; it is cleared when a check
  // finds no enabled box after one was on.
  if (box && box->IsEnabled()) {
    lastEnableCol = box;
  } else if (lastEnableCol) {
    Clear();
    lastEnableCol = nullptr;
  }
}

void AttackArea::HitWithParticles() {
  currentFrameParticleHits.clear();
  const LayerMask layers = Physics::LayerCollisionMask(Object().Layer());
  const float sizeScale = particleTriggerSizeScale == 0 ? 1 : particleTriggerSizeScale;
  // By index, because a hit may clear the particles.
  for (size_t i = 0;
       triggerParticle && i < std::min(triggerParticle->Particles().size(), kMostHittingParticles); ++i) {
    const Particle& particle = triggerParticle->Particles()[i];
    // Position and radius are copied out before any hit, since a hit may clear the particles and
    // leave the reference dangling.
    const Vec2 position = triggerParticle->WorldPositionOf(particle);
    const float radius = sizeScale * triggerParticle->CurrentSizeOf(particle) / 2;
    Physics::OverlapCircleAll(position, radius, layers, overlaps);
    for (Collider* collider : overlaps) {
      // Several particles may overlap one collider, but it is touched once per step. An earlier
      // hit in this loop may also have destroyed it.
      if (collider->IsExpired() || CommonFunctions::ArrayContains(currentFrameParticleHits, collider))
        continue;
      currentFrameParticleHits.emplace_back(collider);
      HasHittingPos = true;
      // The point on the circle's edge towards the collider's position: a circle at (0, 0) with
      // radius 0.5 and a collider at (3, 4) give (0.3, 0.4).
      HittingPos = position + radius * Normalized(collider->GetTransform().Position2D() - position);
      // Particles raise no enter event here, so a collider counts as entering when the previous
      // step did not touch it.
      Touch(*collider, !CommonFunctions::ArrayContains(lastFrameParticleHits, collider));
      HasHittingPos = false;
    }
  }
  // Swapping keeps the storage of both lists; the older one is cleared at the start of the next
  // step.
  std::swap(lastFrameParticleHits, currentFrameParticleHits);
}

}  // namespace game
