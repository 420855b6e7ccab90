/*
 * Swaps both colours of the particle systems in a splash for the debug colours, or puts the
 * recorded ones back, depending on the debug setting. The component that Apply adds carries the
 * record from one use of the splash to the next.
 */
#include "game/fx/scenery/blood_color_setter.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"
#include "game/foundation/diagnostics/debug_settings.h"

namespace game {

using engine::ParticleSystem;

ENGINE_DESCRIBE(BloodColorSetter) { type.Base<Component>(); }

void BloodColorSetter::Apply(SceneObject& splash) {
  const DebugSettings& debug = DebugSettings::Instance();
  auto* setter = splash.GetComponent<BloodColorSetter>();
  if (!setter) {
    if (!debug.setBloodSplashColor) return;
    setter = &splash.AddComponent<BloodColorSetter>();
    // Recorded once, before the first override; recording on a later call could take the debug
    // colours for the originals.
    for (ParticleSystem* particles : splash.GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true))
      setter->originals.push_back({particles, particles->color, particles->otherColor});
  }
  for (const Original& original : setter->originals) {
    // A system whose reference has become null is passed over.
    if (!original.particles) continue;
    ParticleSystem& particles = *original.particles;
    particles.color = debug.setBloodSplashColor ? debug.bloodSplashColor1 : original.color;
    particles.otherColor = debug.setBloodSplashColor ? debug.bloodSplashColor2 : original.otherColor;
  }
}

}  // namespace game
