/*
 * Reports trigger contacts with attack areas whose object's tag contains "Enemy", by default just
 * the first one.
 */
#include "game/combat/attack_detect_trigger.h"

#include "engine/physics/physics.h"
#include "engine/reflect/type.h"
#include "game/combat/attack_area.h"

namespace game {

ENGINE_DESCRIBE(AttackDetectTrigger) {
  type.Base<Component>();
  ENGINE_FIELDS(invokeOnce);
}

void AttackDetectTrigger::OnContact(const Contact& contact) {
  if (!contact.isTrigger || contact.phase == ContactPhase::Exit || (invokeOnce && haveInvoke)) return;
  auto* area = contact.other->GetComponent<AttackArea>();
  if (!area || area->Object().tag.find("Enemy") == std::string::npos) return;
  if (OnContactAttackArea) OnContactAttackArea(*this, *area);
  // Set even when no callback is installed, so such a contact also uses up an invokeOnce probe.
  haveInvoke = true;
}

}  // namespace game
