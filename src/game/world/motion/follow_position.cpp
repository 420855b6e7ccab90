/*
 * Each late frame, copies the followed transform's position alone, leaving the object's own
 * rotation untouched.
 */
#include "game/world/motion/follow_position.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(FollowPosition) {
  type.Base<Component>();
  ENGINE_FIELDS(follow);
}

void FollowPosition::OnLateFrame() {
  if (follow) GetTransform().SetPosition(follow->Position());
}

}  // namespace game
