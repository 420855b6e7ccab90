/*
 * Defines the shared Managers reference and describes the component's base and two of its fields
 * for reflection.
 */
#include "game/foundation/managers.h"

#include "engine/reflect/type.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/map_render_controller.h"

namespace game {

Ref<Managers> Managers::instance;

ENGINE_DESCRIBE(Managers) {
  type.Base<Component>();
  ENGINE_FIELDS(map, levelGenNew);
}

}  // namespace game
