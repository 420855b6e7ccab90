#pragma once

#include "game/prelude.h"

namespace game {

class PlayerEntity;

// A place in the lobby where a hero waits to be chosen.
class SelectCharSpawn final : public Component {
  ENGINE_CLASS(SelectCharSpawn)

 public:
  int id = 0;  // the character; 0 or less for none
  Ref<PlayerEntity> player;
};

}  // namespace game
