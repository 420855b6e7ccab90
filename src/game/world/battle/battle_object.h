#pragma once

#include "game/foundation/types/battle_types.h"
#include "game/world/entity/render_object.h"

namespace engine {
class RigidBody;
}

namespace game {

// The view of anything that fights or can be hit.
class BattleObject : public RenderObject {
  ENGINE_CLASS(BattleObject)

  std::unique_ptr<RenderEntity> CreateEntity() override;
  void OnCreate() override;

  ObjectStaticFlag staticFlags = ObjectStaticFlag::None;
  float weight = 1;
  Team team = Team::Undefined;

  Ref<RigidBody> physicsBody;  // Its object's, if it has one.
  // As in the template, since death changes both.
  float backupShadowOffset = 0;
};

}  // namespace game
