#pragma once

#include <typeinfo>

namespace game {

class BattleEntity;
class RenderEntity;

// The kinds of battle entity that a fight is full of tell `AsFighter` how to reach their battle entity, each
// from its own floor, so that telling one apart costs a comparison of types rather than a cast along the
// bases. Told once, while the program starts.
class FighterKinds {
 public:
  using Cast = const BattleEntity* (*)(const RenderEntity*);

  // Answers true, so that a kind can be told in the initialiser of a constant.
  static bool Add(const std::type_info& kind, Cast cast);
  // The kind's cast, or null for a kind that was not told.
  static Cast Find(const std::type_info& kind);
};

}  // namespace game
