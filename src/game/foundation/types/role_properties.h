#pragma once

#include "game/foundation/types/role_types.h"
#include "game/prelude.h"

namespace game {

// The rows of a role's template. In JSON each is a pair, such as ["MoveSpeed", 350].

struct RoleNumberProperty {
  ENGINE_RECORD(RoleNumberProperty)

  ObjectPropertyKey key = ObjectPropertyKey::None;
  int value = 0;
};

struct RoleSceneObjectProperty {
  ENGINE_RECORD(RoleSceneObjectProperty)

  ObjectPropertyKey key = ObjectPropertyKey::None;
  Ref<SceneObject> go;
};

struct RoleAssetRefProperty {
  ENGINE_RECORD(RoleAssetRefProperty)

  ObjectPropertyKey key = ObjectPropertyKey::None;
  AssetRef<Template> assetRef;
};

}  // namespace game
