#pragma once

#include "game/prelude.h"

namespace game {

// The base of every entry of a weighted random pick.
struct WeightObject {
  ENGINE_RECORD(WeightObject)

  int weight = 0;

  // Negative, zero or positive as this entry is lighter than, as heavy as or heavier than the other.
  int CompareTo(const WeightObject& other) const { return (weight > other.weight) - (weight < other.weight); }
};

struct WeightInt : WeightObject {
  ENGINE_RECORD(WeightInt)

  int value = 0;

  WeightInt() = default;
  WeightInt(int value, int weight) : WeightObject{weight}, value(value) {}
};

template <class T>
struct WeightT : WeightObject {
  T value{};

  WeightT() = default;
  WeightT(T value, int weight) : WeightObject{weight}, value(std::move(value)) {}
};

}  // namespace game
