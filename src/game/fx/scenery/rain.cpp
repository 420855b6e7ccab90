#include "game/fx/scenery/rain.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"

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

namespace game {

// A drop or a splash that comes to be over a floor, born there or blown there, ends before it is drawn.
void Rain::OnEnable() {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true)) {
    system->endWhere = [](Vec3 position) {
      const RunContext* run = RunContext::Current();
      const MapData* map = run ? run->Map() : nullptr;
      return map && map->IsFloor(Vec2(position));
    };
  }
}

}  // namespace game
