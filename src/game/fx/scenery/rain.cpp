#include "game/fx/scenery/rain.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(Rain) {
  type.Base<Component>();
  ENGINE_FIELDS(height);
}

void Rain::End() {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
    system->StopEmitting(/*withChildren=*/false);
}

}  // namespace game
