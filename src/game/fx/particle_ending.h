#pragma once

#include "game/prelude.h"

namespace game {

// Lets the particles at and below its object finish before the object is switched off.
class ParticleEnding final : public Component {
  ENGINE_CLASS(ParticleEnding)

  void End();

 private:
  Routine DeactivateWhenDone();
};

}  // namespace game
