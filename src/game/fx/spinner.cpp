/*
 * Describes the component and its speed for reflection; the turning is inline in the class.
 */
#include "game/fx/spinner.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(Spinner) {
  type.Base<Component>();
  ENGINE_FIELDS(speed);
}

}  // namespace game
