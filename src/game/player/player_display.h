// What a hero shows of itself beside its sprite: its light.
#pragma once

#include "game/prelude.h"

namespace game {

class RenderEntity;

struct PlayerDisplay {
  Ref<RenderEntity> roleLight;
};

}  // namespace game
