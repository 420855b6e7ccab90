/*
 * Lets a plate fire arrow traps when a character steps on it. A contact marks the plate as
 * occupied and, if it isn't down yet, triggers its traps; the fixed step clears the mark again, so
 * contacts have to keep coming to hold the plate down. A triggered trap nocks its arrows, waits,
 * and looses them in random order.
 */
#include "game/level/objects/traps/floor_botton.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "game/combat/bullets/bullet_entity.h"
#include "game/level/objects/traps/trap_entity.h"
#include "game/roles/role/role_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kMuzzleDistance = 0.3f;
constexpr float kArrowSpacing = 0.64f / 3;

// No role casts a trap's arrow, so its own hit area says how much it hurts.
DamageResult HitWithArrow(AttackArea* area, BulletEntity& arrow, Collider& collider) {
  auto* victim = FindEntityInParent<RoleEntity>(&collider);
  if (!victim || !area) return DamageResult::Pass;
  int damage = area->powerValue;
  return victim->TakeDamage(damage, {.attacker = arrow.mountedSceneObject, .attackArea = area});
}

}  // namespace

ENGINE_DESCRIBE(WallArrowTrap) {
  type.Base<Component>();
  ENGINE_FIELDS(arrowTemplate, direction, prepare);
}

ENGINE_DESCRIBE(FloorBotton) {
  type.Base<Component>();
  ENGINE_FIELD(traps);
}

void WallArrowTrap::Trigger() {
  if (!running) StartRoutine(Volley());
}

void WallArrowTrap::NockArrows() {
  // Arrows of a volley that was cut short are still waiting and are destroyed; those in flight are
  // left alone. The list is emptied first.
  for (const Ref<BulletEntity>& unfired : std::exchange(bullets, {})) {
    if (unfired && (unfired->State == BulletState::None || unfired->State == BulletState::Ready))
      unfired->DestroyThis();
  }
  direction = Normalized(direction);
  for (const float side : {-1.0f, 0.0f, 1.0f}) {
    const Vec2 position = GetTransform().Position2D() + direction * kMuzzleDistance +
                          Perpendicular(direction) * (side * kArrowSpacing);
    auto* arrow = GetEntity<BulletEntity>(ObjectsManager::Instance()->CreateObject(
        arrowTemplate, ToVec3(position), {.rotation = RotationZ(SignedAngle({0, 1}, direction))}));
    if (!arrow) continue;
    arrow->SetTeam(Team::Enemy);
    arrow->OnHitCollider = HitWithArrow;
    bullets.emplace(bullets.begin() + Random::Range(0, static_cast<int>(bullets.size())), arrow);
  }
}

Routine WallArrowTrap::Volley() {
  // Holds off a second volley, which would replace the list that the loop below walks across its
  // waits.
  running = true;
  NockArrows();
  co_await Seconds(prepare);
  for (const Ref<BulletEntity>& arrow : bullets) {
    // With prepare at 0.5 the first arrow goes about 0.5 to 0.67 seconds after the trigger, the
    // last by about 1.
    co_await Seconds(Random::Range(0.0f, prepare / 3));
    if (arrow && !arrow->IsTrash()) arrow->Go(false);
  }
  running = false;
  co_await NextFrame();
}

void FloorBotton::OnCreate() { animator = GetComponent<Animator>(); }

bool FloorBotton::IsPressed() const { return animator->IsInState("Pressed"); }

void FloorBotton::OnFixedStep() {
  // Reads and clears the mark in one go; without a contact since the last step the plate comes up.
  if (!std::exchange(isAnythingOn, false)) animator->Play("Idle");
}

void FloorBotton::OnContact(const Contact& contact) {
  if (contact.phase == ContactPhase::Exit || !IsCharacterCollider(*contact.other)) return;
  isAnythingOn = true;
  if (IsPressed()) return;
  animator->Play("Pressed");
  for (const Ref<WallArrowTrap>& trap : traps) {
    trap->Object().SetActive(true);
    trap->Trigger();
  }
}

}  // namespace game
