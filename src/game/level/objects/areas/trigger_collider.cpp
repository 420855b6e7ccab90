/*
 * Turns raw physics contacts into callbacks, one for the controlled player entering a trigger and
 * one for solid collisions with a wall area.
 */
#include "game/level/objects/areas/trigger_collider.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "game/level/objects/level_access.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(TriggerCollider) {
  type.Base<Component>();
  ENGINE_FIELD(onceEnter);
}

ENGINE_DESCRIBE(CollideWallArea) { type.Base<Component>(); }

void TriggerCollider::SetActive(bool active) { Deref(GetComponent<Collider>()).SetEnabled(active); }

void TriggerCollider::OnContact(const Contact& contact) {
  // A contact may arrive with the collider switched off, so that is checked here as well.
  if (contact.phase != ContactPhase::Enter || !contact.self->IsEnabled() || !OnPlayerEnter) return;
  const PlayerEntity* player = LevelAccess::PlayerOf(*contact.other);
  if (player == nullptr || !player->IsControlling() || player->IsBackup) return;
  OnPlayerEnter();
  // This comes after the callback, so with onceEnter set the collider ends up off even if the
  // callback switched it on.
  if (onceEnter) SetActive(false);
}

void CollideWallArea::OnContact(const Contact& contact) {
  if (contact.phase == ContactPhase::Enter && !contact.isTrigger) OnCollide(*this);
}

}  // namespace game
