#pragma once

#include "game/roles/views/role_controller.h"

namespace game {

class PlayerEntity;

// The view of a hero, with the settings of the camera that follows it.
class Player : public RoleController {
  ENGINE_CLASS(Player)

  PlayerEntity* Entity() const;
  std::unique_ptr<RenderEntity> CreateEntity() override;

  float rollAttackMoveSpeed = 0;
  Ref<Transform> swingSfxPos;
  Ref<Transform> lightDynamicPoint;
  Ref<Transform> lightForUnitPoint;

  float CameraTargetSpeedMult = 0.25f;  // The camera looks ahead by the velocity times this.
  float CameraSmoothAcceleration = 1;
  float CameraSmoothTargetTime = 0.5f;
  float CameraSmoothMaxSpeedRatio = 2;
  float CameraSmoothMaxAhead = 5;
  float CameraTargetAheadStop = 0.95f;  // What each update keeps of the lead once the hero has stopped.
  Vec2 CameraTargetMaxDis{8, 5};
};

// Marks the shield on a hero's skeleton.
class PlayerShield final : public Component {
  ENGINE_CLASS(PlayerShield)

  void OnStart() override;

  float damageReduce = 0.7f;
  Ref<PlayerEntity> player;
};

}  // namespace game
