/*
 * Remembers each particle system's colour at creation and recolours from that copy, so that
 * repeated SetColor calls do not build on one another and Clear can restore the original.
 */
#include "game/fx/material_hue_shift.h"

#include "engine/particles/particle_system.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(MaterialHueShift) { type.Base<Component>(); }

void MaterialHueShift::OnCreate() {
  for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(/*includeInactive=*/true)) {
    authored.emplace_back(system, system->color);
  }
}

void MaterialHueShift::SetColor(Color color) {
  for (const auto& [system, own] : authored) {
    // Alpha stays the system's own too; the argument's is ignored.
    if (system) system->color = Color::FromHsv({color.ToHsv().x, own.ToHsv().y, own.ToHsv().z}, own.a);
  }
}

void MaterialHueShift::Clear() {
  for (const auto& [system, own] : authored) {
    if (system) system->color = own;
  }
}

}  // namespace game
