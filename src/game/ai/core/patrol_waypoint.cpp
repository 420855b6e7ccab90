/*
 * Registers the waypoint's three pause settings for reflection, with Component as base.
 */
#include "game/ai/core/patrol_waypoint.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(PatrolWaypoint) {
  type.Base<Component>();
  ENGINE_FIELDS(StopProbability, StopDuration, StopDurationVariation);
}

}  // namespace game
