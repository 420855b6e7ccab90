/*
 * Registers the hero's view and its shield marker for reflection, and ties both to PlayerEntity:
 * the view makes one as its logic half, while the shield looks one up among its parents when it
 * starts.
 */
#include "game/player/views/player.h"

#include "engine/reflect/type.h"
#include "game/player/player_entity.h"

namespace game {

ENGINE_DESCRIBE(Player) {
  type.Base<RoleController>();
  ENGINE_FIELDS(rollAttackMoveSpeed, swingSfxPos, lightDynamicPoint, lightForUnitPoint, CameraTargetSpeedMult,
                CameraSmoothAcceleration, CameraSmoothTargetTime, CameraSmoothMaxSpeedRatio,
                CameraSmoothMaxAhead, CameraTargetAheadStop, CameraTargetMaxDis);
}

ENGINE_DESCRIBE(PlayerShield) {
  type.Base<Component>();
  ENGINE_FIELD(damageReduce);
}

PlayerEntity* Player::Entity() const { return entity.As<PlayerEntity>(); }

std::unique_ptr<RenderEntity> Player::CreateEntity() { return std::make_unique<PlayerEntity>(); }

void PlayerShield::OnStart() { player = FindEntityInParent<PlayerEntity>(this); }

}  // namespace game
