/*
 * Describes to the reflection layer how an entity's status, its saved record and the list of saved
 * objects are written: the first two under integer keys, the last under named ones.
 */
#include "engine/reflect/type.h"
#include "game/world/entity/persistent_render_object_data.h"
#include "game/world/sprite/sprite_status.h"

namespace game {

ENGINE_DESCRIBE(RenderObjectStatus) {
  // Keys 0 and 1 are taken here, so a derived status that continues them starts at 2.
  type.Union("IRenderObjectStatus").Tag("IRenderObjectStatus", 0);
  ENGINE_FIELD(active).Key(0);
  ENGINE_FIELD(spriteStatus).Key(1);
}

// useForPremadeObject has no key: it only steers creation in memory.
ENGINE_DESCRIBE(PersistentRenderObjectData) {
  ENGINE_FIELD(id).Key(0);
  ENGINE_FIELD(phase).Key(1);
  ENGINE_FIELD(type).Key(3);
  ENGINE_FIELD(varient).Key(4);
  ENGINE_FIELD(poolTiming).Key(5);
  ENGINE_FIELD(entityTypeName).Key(6);
  ENGINE_FIELD(prefabInfo).Key(7);
  ENGINE_FIELD(name).Key(8);
  ENGINE_FIELD(position).Key(10);
  ENGINE_FIELD(euler).Key(11);
  ENGINE_FIELD(localScale).Key(12);
  ENGINE_FIELD(isLarge).Key(16);
  ENGINE_FIELD(isLoaded).Key(17);
  ENGINE_FIELD(isSpecial).Key(18);
  ENGINE_FIELD(fromParentSubObjectIndex).Key(19);
  ENGINE_FIELD(status).Key(20);
  ENGINE_FIELD(subData).Key(22);
  ENGINE_FIELD(point).Key(23);
  ENGINE_FIELD(minPoint).Key(24);
  ENGINE_FIELD(maxPoint).Key(25);
}

ENGINE_DESCRIBE(ObjectsSaveData) {
  type.NamedKeys();
  ENGINE_FIELDS(objects, currentObjectId);
}

}  // namespace game
