#pragma once

#include "game/prelude.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Recolours the particles at and below its object, so that one hit effect serves every hero's colour.
class MaterialHueShift final : public Component {
  ENGINE_CLASS(MaterialHueShift)

  // The particles take the colour's hue and keep their own saturation and brightness.
  void SetColor(Color color);
  void Clear();

  void OnCreate() override;

 private:
  std::vector<std::pair<Ref<ParticleSystem>, Color>> authored;
};

}  // namespace game
