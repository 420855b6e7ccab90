#pragma once

#include "game/prelude.h"

namespace game {

// Stretches its object's LineRenderer through a row of bones, as the chain of a thrown hand.
class BonesChain final : public Component {
  ENGINE_CLASS(BonesChain)

  void OnLateFrame() override;

  std::vector<Ref<Transform>> bones;
  bool isShadow = false;  // A shadow lies on the floor, moved by `offset`.
  Vec3 offset{0};
};

}  // namespace game
