/*
 * Stops the particle systems from emitting, waits until none of them is alive, and only then
 * switches the object off, so that particles already out can finish.
 */
#include "game/fx/particle_ending.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(ParticleEnding) { type.Base<Component>(); }

void ParticleEnding::End() {
  // The list already includes nested systems, so each is stopped singly.
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>())
    system->StopEmitting(/*withChildren=*/false);
  // A repeated End replaces the earlier wait instead of adding a second.
  StopAllRoutines();
  StartRoutine(DeactivateWhenDone());
}

Routine ParticleEnding::DeactivateWhenDone() {
  const auto isAlive = [](const ParticleSystem* system) { return system->IsAlive(/*withChildren=*/false); };
  while (std::ranges::any_of(GetComponentsInChildren<ParticleSystem>(), isAlive)) co_await NextFrame();
  Object().SetActive(false);
}

}  // namespace game
