#pragma once

#include "game/prelude.h"

namespace game {

// A strip of cloth that hangs from its object, usually on a bone, and swings behind it. The object's
// LineRenderer draws it.
class SkeletonCloakProcessor final : public Component {
  ENGINE_CLASS(SkeletonCloakProcessor)

  // Lets it hang straight again, as after a teleport.
  void ResetClothesStatus();

  void OnEnable() override { ResetClothesStatus(); }
  void OnLateFrame() override;

  int linkCount = 5;
  float linkLength = 0.12f;
  float stiffness = 9;  // How fast it settles behind its wearer.

 private:
  std::vector<Vec3> joints;
};

}  // namespace game
