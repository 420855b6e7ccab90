#pragma once

#include "game/foundation/types/effect_types.h"
#include "game/prelude.h"

namespace game {

// The generator places a template that carries this only when the player has a talent of that type.
class MetaUnlockObject final : public Component {
  ENGINE_CLASS(MetaUnlockObject)

  EffectSubType unlockType{};
};

}  // namespace game
