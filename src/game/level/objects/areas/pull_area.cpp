/*
 * Sets the outer velocity of roles from other teams on each stay contact with the trigger, unless
 * they resist being pulled.
 */
#include "game/level/objects/areas/pull_area.h"

#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/reflect/type.h"
#include "game/roles/role/role_entity.h"

namespace game {

ENGINE_DESCRIBE(PullArea) {
  type.Base<Component>();
  ENGINE_FIELDS(team, pullType, pullVeclocity, pullVelocityFar, farDistance);
}

void PullArea::OnContact(const Contact& contact) {
  if (contact.phase != ContactPhase::Stay || !contact.isTrigger) return;
  auto* role = FindEntityInParent<RoleEntity>(contact.other);
  if (role == nullptr || role->team == team || role->ResistPullOrPush()) return;
  const Vec3 toCenter = GetTransform().Position() - role->Position();
  // Any other pull type gives a zero velocity, which still replaces the role's outer one.
  const Vec2 direction = pullType == PullType::ToCenter ? Vec2(Normalized(toCenter)) : Vec2(0);
  const bool varies = pullVelocityFar > 0 && farDistance > 0;
  // With 2 at the centre, 6 far off and farDistance 20, a role 10 away gets 4.
  const float speed =
      varies ? Lerp(pullVeclocity, pullVelocityFar, Length(toCenter) / farDistance) : pullVeclocity;
  role->SetOutterVelocity(direction * speed, SetVelocityMode::Replace);
}

}  // namespace game
