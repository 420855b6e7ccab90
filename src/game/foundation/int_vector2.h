#pragma once

#include "game/prelude.h"

namespace game {

// A cell of a grid, or the step between two cells.
struct IntVector2 {
  ENGINE_RECORD(IntVector2)

  int x = 0;
  int y = 0;

  constexpr IntVector2() = default;
  constexpr IntVector2(int x, int y) : x(x), y(y) {}
  constexpr IntVector2(Vec2i v) : x(v.x), y(v.y) {}

  Vec2i ToVector2Int() const { return {x, y}; }
  Vec2 ToVector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  std::string ToString() const;

  constexpr auto operator<=>(const IntVector2&) const = default;
  constexpr bool Equals(IntVector2 o) const { return *this == o; }
  // For hash tables only: it may differ between runs.
  size_t GetHashCode() const;
  constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, y + o.y}; }
  constexpr IntVector2 operator-(IntVector2 o) const { return {x - o.x, y - o.y}; }
  constexpr IntVector2 operator-() const { return {-x, -y}; }
  constexpr IntVector2 operator*(int k) const { return {x * k, y * k}; }
  // Truncates toward zero. Dividing by zero gives the zero cell.
  constexpr IntVector2 operator/(int k) const { return k == 0 ? IntVector2() : IntVector2(x / k, y / k); }
  constexpr IntVector2& operator+=(IntVector2 o) { return *this = *this + o; }
  constexpr IntVector2& operator-=(IntVector2 o) { return *this = *this - o; }

  // Steps along the grid.
  static int GridDistance(IntVector2 a, IntVector2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }
  // Steps when diagonals are allowed.
  static int DimensionDistance(IntVector2 a, IntVector2 b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
  }
  static float Distance(IntVector2 a, IntVector2 b);
  static constexpr IntVector2 MaxXY(IntVector2 a, IntVector2 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  static constexpr IntVector2 MinXY(IntVector2 a, IntVector2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
  }
};

// Mixes two integers into one hash value.
constexpr size_t HashPair(int a, int b) {
  const uint64_t mixed =
      (uint64_t{static_cast<uint32_t>(a)} << 32 | static_cast<uint32_t>(b)) * 0x9E3779B97F4A7C15u;
  return mixed ^ (mixed >> 32);
}

inline size_t IntVector2::GetHashCode() const { return HashPair(x, y); }

}  // namespace game

template <>
struct std::hash<game::IntVector2> {
  size_t operator()(game::IntVector2 v) const { return v.GetHashCode(); }
};
