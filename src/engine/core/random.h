#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/core/maths.h"

namespace engine {

// A xorshift generator of four words. Reversed bounds are safe in every range.
class RandomGenerator {
 public:
  // The generator's four words.
  struct State {
    uint32_t s0 = 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    uint32_t s3 = 0;
    bool operator==(const State&) const = default;
  };

  // Out of line, so that only one file builds the script's container.
  explicit RandomGenerator(int seed = 0);

  void Seed(int seed);
  const State& GetState() const { return state; }
  void SetState(const State& words);

  uint32_t NextWord();
  // Excludes `max`; equal bounds give that bound.
  int Range(int min, int max);
  // Includes both ends.
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }
  Vec2 InsideUnitCircle();

  // For tests: the next ranges answer these values, kept within their bounds, and leave the state alone.
  void Script(std::initializer_list<double> draws);
  size_t ScriptedDrawsLeft() const { return script.size(); }

 private:
  double TakeScripted();

  State state;
  std::deque<double> script;
};

// The game's generator. Whatever can change play draws from it, in a fixed order: never put two draws in one
// argument list or on both sides of an operator.
class Random {
 public:
  static RandomGenerator& Game();
  // For looks and sound, which may draw as they please.
  static RandomGenerator& Looks();

  static int Range(int min, int max) { return Game().Range(min, max); }
  static float Range(float min, float max) { return Game().Range(min, max); }
  static float Value() { return Game().Value(); }
  static Vec2 InsideUnitCircle() { return Game().InsideUnitCircle(); }
  static void Seed(int seed) { Game().Seed(seed); }
  static RandomGenerator::State GetState() { return Game().GetState(); }
  static void SetState(const RandomGenerator::State& state) { Game().SetState(state); }

  // 36 characters with hyphens, from a generator of its own.
  static std::string NewGuid();

 private:
  friend class Application;
  static void SeedAll(const RandomGenerator::State& entropy);
};

}  // namespace engine
