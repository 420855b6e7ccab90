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

// These say what an integer in a settings file stands for, so that the file can offer a hero or a talent to
// pick; in code each is the integer itself.
struct IntCharacterId {
  ENGINE_RECORD(IntCharacterId)
  IntCharacterId(int value = 0) : _value(value) {}  // NOLINT(google-explicit-constructor)
  operator int() const { return _value; }           // NOLINT(google-explicit-constructor)
  int _value = 0;
};

struct IntTalentId {
  ENGINE_RECORD(IntTalentId)
  IntTalentId(int value = 0) : _value(value) {}  // NOLINT(google-explicit-constructor)
  operator int() const { return _value; }        // NOLINT(google-explicit-constructor)
  int _value = 0;
};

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
