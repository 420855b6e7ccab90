#pragma once

#include <optional>
#include <vector>

#include "engine/core/maths.h"
#include "engine/reflect/described.h"

namespace engine {

// A value over time through keys in rising order, level before the first and after the last.
// In JSON: [[0, 0], [1, 1]], each key being time, value and optionally the slopes into and out of it.
struct Curve {
  ENGINE_RECORD(Curve)

  // A segment is straight unless one of its ends gives a slope.
  struct Key {
    ENGINE_RECORD(Key)
    float time = 0;
    float value = 0;
    std::optional<float> inSlope{};
    std::optional<float> outSlope{};
  };

  static Curve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }

  // 0 without keys.
  float Evaluate(float time) const;
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  std::vector<Key> keys;
};

// A colour over time. In JSON: [[0, "#fff"], [1, "#fff0"]].
struct Gradient {
  ENGINE_RECORD(Gradient)

  struct Key {
    ENGINE_RECORD(Key)
    float time = 0;
    Color color = Color::White();
  };

  // White without keys.
  Color Evaluate(float time) const;

  std::vector<Key> keys;
};

}  // namespace engine
