// What a hero shows of itself beside its sprite: its light, and the refusal last shown over it, so that a
// held button does not stack the same words.
#pragma once

#include <optional>
#include <string>

#include "game/prelude.h"

namespace game {

class RenderEntity;

struct PlayerDisplay {
  struct FailMessage {
    std::string text;
    float shownAt = 0;  // unscaled seconds
  };

  Ref<RenderEntity> roleLight;
  std::optional<FailMessage> lastFailMessage;
};

}  // namespace game
