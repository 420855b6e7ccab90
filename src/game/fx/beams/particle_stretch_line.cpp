/*
 * Emits particles evenly along a segment, with every active system below the object laying its own
 * row.
 */
#include "game/fx/beams/particle_stretch_line.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(ParticleStretchLine) {
  type.Base<Component>();
  ENGINE_FIELDS(particlesPerUnit);
}

void ParticleStretchLine::SetLine(Vec2 start, Vec2 end, float fade) {
  // Two units at 6 per unit and a fade of 0.5 give 6; a count of zero skips the loop and its
  // division.
  const int count = CeilToInt(Distance(start, end) * particlesPerUnit * fade);
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) {
    for (int i = 0; i < std::min(count, system->maxParticles); ++i) {
      // The half step centres each particle in its share: 4 of them sit at 1/8, 3/8, 5/8 and 7/8.
      const Vec2 point = Lerp(start, end, (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
      system->EmitAt(ToVec3(system->GetTransform().InverseTransformPoint(point)));
    }
  }
}

}  // namespace game
