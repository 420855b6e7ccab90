#pragma once

#include <array>

#include "engine/core/maths.h"

namespace engine {

class Collider;

enum class ContactPhase { Enter, Stay, Exit };

// Two colliders touching, as one of them sees it. Components on the collider's object and on its body's
// object get it through OnContact after each physics step; both colliders are good for the whole call.
//
// Disabling a collider ends its contacts at the next step. Destroying one ends them without a word.
struct Contact {
  ContactPhase phase = ContactPhase::Enter;
  bool isTrigger = false;  // one of the two is a trigger: they overlap freely, and there are no points
  Collider* self = nullptr;
  Collider* other = nullptr;

  int pointCount = 0;
  std::array<Vec2, 2> points{};
  Vec2 normal{0, 0};  // from `other` towards `self`
};

}  // namespace engine
