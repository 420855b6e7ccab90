#pragma once

#include "game/combat/bullets/bullet_properties.h"
#include "game/roles/views/role_controller.h"
#include "game/world/battle/battle_types.h"

namespace game {

// What every enemy starts with, before its own properties.
struct CommonEnemySetting : Asset {
  ENGINE_CLASS(CommonEnemySetting)
  std::vector<RoleNumberProperty> numberProperties;
  std::vector<RoleSceneObjectProperty> gameobjectProperties;
  ObjectStaticFlag statisFlags = ObjectStaticFlag::None;
  ObjectDynamicFlag dynamicFlags = ObjectDynamicFlag::None;
};

// What every bullet starts with, before its own properties.
struct CommonBulletSetting : Asset {
  ENGINE_CLASS(CommonBulletSetting)
  std::vector<BulletNumberProperty> numberProperties;
  std::vector<BulletGameObjectProperty> gameobjectProperties;
  BulletStaticFlag staticFlags = BulletStaticFlag::None;
};

}  // namespace game
