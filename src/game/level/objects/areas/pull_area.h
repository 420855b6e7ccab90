#pragma once

#include "game/foundation/types/battle_types.h"

namespace game {

// Drags the roles of other teams towards its centre while they are in its trigger.
class PullArea final : public Component {
  ENGINE_CLASS(PullArea)

  ENGINE_NESTED_ENUM(PullType, None, ToCenter);

  void OnContact(const Contact& contact) override;

  Team team = Team::Enemy;
  PullType pullType = PullType::None;
  float pullVeclocity = 0;    // at the centre
  float pullVelocityFar = 0;  // at `farDistance`; 0 for the same everywhere
  float farDistance = 20;
};

}  // namespace game
