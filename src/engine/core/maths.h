// Vectors come from glm; this adds what a 2D game asks of them. Angles are in degrees, counter-clockwise.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// All start as zero, and a Quat or a matrix as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kFloatMax = std::numeric_limits<float>::max();
inline constexpr int kIntMax = std::numeric_limits<int>::max();
inline constexpr int kIntMin = std::numeric_limits<int>::min();

// The one way from a float to an integer: towards zero, saturating, and 0 for what is not a number.
constexpr int TruncateToInt(double value) {
  if (value != value) return 0;
  return value >= kIntMax ? kIntMax : value <= kIntMin ? kIntMin : static_cast<int>(value);
}
int64_t TruncateToInt64(double value);
inline int FloorToInt(double value) { return TruncateToInt(std::floor(value)); }
inline int CeilToInt(double value) { return TruncateToInt(std::ceil(value)); }
// Halves go to the even neighbour.
inline int RoundToInt(double value) { return TruncateToInt(std::nearbyint(value)); }
inline float Round(float value) { return std::nearbyint(value); }

// Unlike std::clamp it is defined for reversed bounds: the lower one is tested first.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
  return value < low ? low : value > high ? high : value;
}
constexpr float Clamp01(float value) { return Clamp(value, 0, 1); }
constexpr float Square(float value) { return value * value; }
// 1 for zero too.
constexpr float Sign(float value) { return value >= 0 ? 1 : -1; }
bool Approximately(float a, float b);

// Lerp and InverseLerp keep to the ends.
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
constexpr float InverseLerp(float a, float b, float v) { return a == b ? 0 : Clamp01((v - a) / (b - a)); }
float SmoothStep(float a, float b, float t);
float MoveTowards(float current, float target, float maxStep);
// Eases towards a target like a critically damped spring; `velocity` is its state between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Wraps into [0, length].
float Repeat(float value, float length);
float PingPong(float value, float length);
// Smooth noise in [0, 1].
float Noise(float x, float y);

// The shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxStep);

inline Vec3 ToVec3(Vec2 v, float z = 0) { return {v.x, v.y, z}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float LengthSquared(Vec2 v) { return Dot(v, v); }
inline float LengthSquared(Vec3 v) { return glm::dot(v, v); }
inline float Length(Vec2 v) { return std::sqrt(LengthSquared(v)); }
inline float Length(Vec3 v) { return std::sqrt(LengthSquared(v)); }
inline float Distance(Vec2 a, Vec2 b) { return Length(a - b); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
// A quarter turn counter-clockwise.
inline Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
// Zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 v);
Vec3 Normalized(Vec3 v);
// Equal but for rounding: less than 1e-5 apart.
bool Approximately(Vec2 a, Vec2 b);
bool Approximately(Vec3 a, Vec3 b);
inline bool IsFinite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * Clamp01(t); }
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);
Vec2 ClampLength(Vec2 v, float maxLength);
Vec2 Reflect(Vec2 direction, Vec2 normal);
Vec2 Rotated(Vec2 v, float degrees);
// The unit vector at an angle from the x axis, and the reverse.
Vec2 DirectionOf(float degrees);
float AngleOf(Vec2 v);
// In [0, 180] and [-180, 180]; 0 when either vector is zero.
float Angle(Vec2 from, Vec2 to);
float SignedAngle(Vec2 from, Vec2 to);

Quat RotationZ(float degrees);
// Turns about z, then x, then y.
Quat FromEuler(Vec3 degrees);
// Each angle is in [0, 360).
Vec3 ToEuler(const Quat& rotation);

// Channels may exceed 1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  // A common name, or 3, 4, 6 or 8 hexadecimal digits with or without '#'.
  static std::optional<Color> Parse(std::string_view text);
  // Hue, saturation and value, each in [0, 1].
  static Color FromHsv(Vec3 hsv, float alpha = 1);
  Vec3 ToHsv() const;
  // "RRGGBBAA".
  std::string ToHex() const;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  bool operator==(const Color&) const = default;
};

constexpr Color Lerp(Color a, Color b, float t) { return a + (b - a) * Clamp01(t); }

// A rectangle by its lower left corner and size. It holds its lower and left edges, not the others.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  static Rect FromCenter(Vec2 center, Vec2 size) {
    return FromMinMax(center - size / 2.f, center + size / 2.f);
  }

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool Overlaps(const Rect& o) const {
    return o.x < x + width && x < o.x + o.width && o.y < y + height && y < o.y + o.height;
  }
  Rect Grown(float margin) const { return {x - margin, y - margin, width + 2 * margin, height + 2 * margin}; }
  bool operator==(const Rect&) const = default;
};

// An upright box in the plane by its centre and half size. It holds all its edges.
struct Bounds {
  Vec2 center{};
  Vec2 extents{};

  static Bounds FromMinMax(Vec2 min, Vec2 max) { return {(min + max) / 2.f, (max - min) / 2.f}; }

  Vec2 Min() const { return center - extents; }
  Vec2 Max() const { return center + extents; }
  Vec2 Size() const { return extents * 2.f; }
  Vec2 ClosestPoint(Vec2 p) const { return glm::min(glm::max(p, Min()), Max()); }
  bool Contains(Vec2 p) const { return Intersects({p, {}}); }
  bool Intersects(const Bounds& o) const {
    return std::abs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::abs(center.y - o.center.y) <= extents.y + o.extents.y;
  }
  void Encapsulate(Vec2 p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
  void Encapsulate(const Bounds& o) {
    *this = FromMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max()));
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
