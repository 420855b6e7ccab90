// What the level's markers and weather keep: the arrows that point at the pets, and the rain.
#pragma once

#include "game/prelude.h"

namespace game {

class PlayerDirection;
class Rain;

struct MarkersState {
  std::vector<Ref<PlayerDirection>> petDirections;
  Ref<Rain> rain;
};

}  // namespace game
