#pragma once

#include "game/foundation/types/battle_types.h"
#include "game/foundation/types/bullet_properties.h"
#include "game/foundation/types/role_properties.h"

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
