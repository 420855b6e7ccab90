#pragma once

#include "game/foundation/types/bullet_types.h"
#include "game/prelude.h"

// The rows in which templates and settings give bullets their properties.

namespace game {

// Read as a float, the value counts in hundredths: 250 is 2.5.
struct BulletNumberProperty {
  ENGINE_RECORD(BulletNumberProperty)

  BulletPropertyKey key = BulletPropertyKey::None;
  int value = 0;
};

struct BulletGameObjectProperty {
  ENGINE_RECORD(BulletGameObjectProperty)

  BulletPropertyKey key = BulletPropertyKey::None;
  Ref<SceneObject> go;
};

struct BulletAssetReferenceProperty {
  ENGINE_RECORD(BulletAssetReferenceProperty)

  BulletPropertyKey key = BulletPropertyKey::None;
  AssetRef<Template> assetRef;
};

}  // namespace game
