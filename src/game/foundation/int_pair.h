#pragma once

#include "game/foundation/int_vector2.h"

namespace game {

// Two integers used as one key.
struct IntPair {
  ENGINE_RECORD(IntPair)
  int a = 0;
  int b = 0;
  auto operator<=>(const IntPair&) const = default;
};

// Three integers used as one key.
struct Int3 {
  ENGINE_RECORD(Int3)
  int a = 0;
  int b = 0;
  int c = 0;
  auto operator<=>(const Int3&) const = default;
};

// These say what an integer in a settings file stands for.
using IntCharacterId = int;
using IntTalentId = int;

}  // namespace game

template <>
struct std::hash<game::IntPair> {
  size_t operator()(game::IntPair p) const { return game::HashPair(p.a, p.b); }
};

template <>
struct std::hash<game::Int3> {
  size_t operator()(game::Int3 p) const {
    return game::HashPair(static_cast<int>(game::HashPair(p.a, p.b)), p.c);
  }
};
