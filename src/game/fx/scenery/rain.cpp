#include "game/fx/scenery/rain.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "game/level/generation/map/map_data.h"
#include "game/level/objects/level_access.h"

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

void Rain::OnLateFrame() {
  const MapData* map = LevelAccess::Map();
  if (!map) return;
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) {
    system->EndParticlesWhere([map](Vec3 position) { return map->IsFloor(Vec2(position)); });
  }
}

}  // namespace game
