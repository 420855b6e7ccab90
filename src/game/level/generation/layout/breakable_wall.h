#pragma once

#include "game/prelude.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Marks the two faces of the wall that closes a hidden room, so that they can cast shadows as real walls do.
class BreakableWall final : public Component {
  ENGINE_CLASS(BreakableWall)

 public:
  Ref<SpriteRenderer> sprite1;  // on the floor
  Ref<SpriteRenderer> sprite2;  // on top
};

}  // namespace game
