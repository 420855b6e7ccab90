/*
 * Registers the skeleton view and its hint records for reflection, and makes the logic entity that
 * belongs to the view, set to the Trash pool level.
 */
#include "game/player/player_skeleton.h"

#include "engine/reflect/type.h"
#include "game/world/entity/render_entity.h"

namespace game {

ENGINE_DESCRIBE(PlayerSkeleton::WeaponHintPoint) { ENGINE_FIELDS(weapon, index, num); }

ENGINE_DESCRIBE(PlayerSkeleton) {
  type.Base<RenderObject>();
  ENGINE_FIELDS(weaponHints);
}

ENGINE_DESCRIBE(PlayerSkeletonEntity) { type.Base<RenderEntity>(); }

std::unique_ptr<RenderEntity> PlayerSkeleton::CreateEntity() {
  auto body = std::make_unique<PlayerSkeletonEntity>();
  body->SetPoolLevel(PoolLevel::Trash);
  return body;
}

}  // namespace game
