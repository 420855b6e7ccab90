#pragma once

#include "game/prelude.h"

namespace game {

// Scatters the particle systems below its object along a segment, as the trace of an instant shot.
class ParticleStretchLine final : public Component {
  ENGINE_CLASS(ParticleStretchLine)

  // `fade` from 0 to 1 thins the trace.
  void SetLine(Vec2 start, Vec2 end, float fade = 1);

  float particlesPerUnit = 6;
};

}  // namespace game
