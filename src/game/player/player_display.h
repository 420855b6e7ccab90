// What a hero shows of itself beside its sprite: its light.
#pragma once

#include "game/prelude.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

struct PlayerDisplay {
  Ref<SpriteRenderer> roleLightSprite;
};

}  // namespace game
