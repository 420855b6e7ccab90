/*
 * Carries out the scalar, vector, angle and colour operations that are not inline. No function
 * keeps state between calls; SmoothDamp hands its state back through the caller's velocity. Angle
 * and hue wrapping go through Repeat, and turning between angles goes through DeltaAngle. Vector
 * rotation and RotationZ build on DirectionOf. ToEuler undoes the turn order of FromEuler, so the
 * two must change together.
 */
#include "engine/core/maths.h"

#include <glm/gtc/noise.hpp>

namespace engine {
namespace {

constexpr float kTinyLength = 1e-5f;

template <class Vector>
Vector NormalizedOrZero(Vector v) {
  const float length = Length(v);
  return length > kTinyLength ? v / length : Vector(0);
}

template <class Vector>
Vector StepTowards(Vector current, Vector target, float maxStep) {
  const float distance = Distance(current, target);
  // The zero test matters when maxStep is negative: equal points would otherwise reach the
  // division by zero. A negative step moves away from the target.
  return distance == 0 || distance <= maxStep ? target : current + (target - current) / distance * maxStep;
}

float WrapDegrees(double radians) {
  const auto degrees = static_cast<float>(radians * (180 / std::numbers::pi));
  const float wrapped = degrees < 0 ? degrees + 360 : degrees;
  // A tiny negative angle such as -1e-9 rounds to exactly 360 once 360 is added, so it must become
  // 0 to stay below 360.
  return wrapped >= 360 ? 0 : wrapped + 0.0f;  // Adding zero turns -0 into 0.
}

std::optional<Color> NamedColor(std::string_view name) {
  static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
      {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},    {"cyan", 0x00ffff},
      {"gray", 0x808080},   {"green", 0x00ff00},  {"grey", 0x808080},     {"magenta", 0xff00ff},
      {"orange", 0xff8000}, {"purple", 0xa020f0}, {"red", 0xff0000},      {"silver", 0xc0c0c0},
      {"white", 0xffffff},  {"yellow", 0xffff00}, {"lightblue", 0xadd8e6}};
  if (name == "clear") return Color::Clear();
  for (const auto& [known, rgb] : kNamed) {
    if (known == name) return Color::FromBytes(rgb >> 16, rgb >> 8 & 0xff, rgb & 0xff);
  }
  return std::nullopt;
}

}  // namespace

int64_t TruncateToInt64(double value) {
  // 2^63 is exact as a double while the largest int64_t is not, and converting a double outside
  // the range is undefined, so both ends are tested before the cast.
  constexpr double kLimit = 0x1p63;
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  return value <= -kLimit ? std::numeric_limits<int64_t>::min() : static_cast<int64_t>(value);
}

bool Approximately(float a, float b) {
  const float tolerance = 1e-6f * std::max(std::abs(a), std::abs(b));
  // The tolerance is relative: about 0.001 near 1000. The floor of a few denormal steps lets 0
  // equal 0, which the strict comparison would refuse with a tolerance of 0.
  return std::abs(b - a) < std::max(tolerance, 8 * std::numeric_limits<float>::denorm_min());
}

float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  return LerpUnclamped(a, b, t * t * (3 - 2 * t));
}

float MoveTowards(float current, float target, float maxStep) {
  return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  const float frequency = 2 / std::max(smoothTime, 1e-4f);
  const float decay = std::exp(-frequency * deltaTime);
  const float offset = current - target;
  // This is the exact solution of the spring for a fixed target, so one long step matches several
  // short ones but for rounding. The drift needs the old velocity and must be computed before the
  // next line overwrites it.
  const float drift = (velocity + frequency * offset) * deltaTime;
  velocity = (velocity - frequency * drift) * decay;
  return target + (offset + drift) * decay;
}

float Repeat(float value, float length) {
  // Rounding down makes negative values wrap upwards: -30 with length 360 gives 330. The clamp
  // catches rounding just past either end. A length of zero gives NaN.
  return Clamp(value - std::floor(value / length) * length, 0, length);
}
// With length 3, a value of 4 has passed the top by 1 and comes back as 2.
float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }
float Noise(float x, float y) { return Clamp01(glm::perlin(Vec2(x, y)) * 0.5f + 0.5f); }

float DeltaAngle(float from, float to) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20.
  const float turn = Repeat(to - from, 360);
  return turn > 180 ? turn - 360 : turn;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxStep) {
  const float turn = DeltaAngle(current, target);
  // Within reach the target is returned as given, not as current + turn: from 350 to 10 with a
  // step of 30 gives 10, not 370.
  return std::abs(turn) < maxStep ? target : MoveTowards(current, current + turn, maxStep);
}

Vec2 Normalized(Vec2 v) { return NormalizedOrZero(v); }
Vec3 Normalized(Vec3 v) { return NormalizedOrZero(v); }
bool Approximately(Vec2 a, Vec2 b) { return LengthSquared(a - b) < Square(kTinyLength); }
bool Approximately(Vec3 a, Vec3 b) { return LengthSquared(a - b) < Square(kTinyLength); }
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) { return StepTowards(current, target, maxStep); }
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) { return StepTowards(current, target, maxStep); }

Vec2 ClampLength(Vec2 v, float maxLength) {
  // A zero vector is never longer than the limit, so it is never divided by its length.
  return LengthSquared(v) > Square(maxLength) ? v / Length(v) * maxLength : v;
}

// The normal must have unit length: (1, -1) against (0, 1) gives (1, 1).
Vec2 Reflect(Vec2 direction, Vec2 normal) { return direction - 2 * Dot(direction, normal) * normal; }

Vec2 Rotated(Vec2 v, float degrees) {
  const Vec2 axis = DirectionOf(degrees);
  return v.x * axis + v.y * Perpendicular(axis);
}

Vec2 DirectionOf(float degrees) { return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)}; }
float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) * kRadToDeg; }
float Angle(Vec2 from, Vec2 to) { return std::abs(SignedAngle(from, to)); }

float SignedAngle(Vec2 from, Vec2 to) {
  if (LengthSquared(from) * LengthSquared(to) < 1e-30f) return 0;
  // Both parts carry the same product of lengths, so neither vector need be normalized. Adding
  // zero turns -0 into 0, so (-1, 0) to (1, 0) gives 180 rather than -180.
  return AngleOf({Dot(from, to), Cross(from, to) + 0.0f});
}

Quat RotationZ(float degrees) {
  const Vec2 half = DirectionOf(degrees / 2);
  return {half.x, 0, 0, half.y};
}

Quat FromEuler(Vec3 degrees) {
  return glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0)) *
         glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0)) * RotationZ(degrees.z);
}

Vec3 ToEuler(const Quat& rotation) {
  const double w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
  const float aboutZ = WrapDegrees(std::atan2(2 * (x * y + w * z), w * w - x * x + y * y - z * z));
  if (x == 0 && y == 0) return {0, 0, aboutZ};
  // Rounding can push the sine just past 1, where asin gives NaN, hence the clamp. As asin spans
  // only -90 to 90, Euler angles (120, 0, 0) come back as (60, 180, 180), the same orientation.
  return {WrapDegrees(std::asin(Clamp(2 * (w * x - y * z), -1, 1))),
          WrapDegrees(std::atan2(2 * (x * z + w * y), w * w - x * x - y * y + z * z)), aboutZ};
}

std::optional<Color> Color::Parse(std::string_view text) {
  if (const auto named = NamedColor(text)) return named;
  if (text.starts_with('#')) text.remove_prefix(1);
  const size_t digitsEach = text.size() == 3 || text.size() == 4 ? 1 : 2;
  if (digitsEach == 2 && text.size() != 6 && text.size() != 8) return std::nullopt;

  std::array<unsigned, 4> channels{0, 0, 0, 255};
  for (size_t i = 0; i * digitsEach < text.size(); ++i) {
    const char* first = text.data() + i * digitsEach;
    // Parsing stops at the first character that is not a hexadecimal digit, so "1g" ends early and
    // is refused.
    if (std::from_chars(first, first + digitsEach, channels[i], 16).ptr != first + digitsEach)
      return std::nullopt;
    // Doubles the digit: 8 becomes 0x88 and f becomes 0xff.
    if (digitsEach == 1) channels[i] *= 0x11;
  }
  return FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

Color Color::FromHsv(Vec3 hsv, float alpha) {
  const auto channel = [&](float sector) {
    // For hue 0, k is 5, 3 and 1 for red, green and blue, so red keeps the full value and the
    // others drop to value * (1 - saturation).
    const float k = Repeat(sector + hsv.x * 6, 6);
    return hsv.z * (1 - hsv.y * Clamp01(std::min(k, 4 - k)));
  };
  return {channel(5), channel(3), channel(1), alpha};
}

Vec3 Color::ToHsv() const {
  const float value = std::max({r, g, b});
  const float chroma = value - std::min({r, g, b});
  if (chroma <= 0 || value <= 0) return {0, 0, value};
  const float sector = value == r   ? (g - b) / chroma
                       : value == g ? 2 + (b - r) / chroma
                                    : 4 + (r - g) / chroma;
  // Hues between magenta and red start out negative: (1, 0, 0.5) has sector -0.5, which wraps to
  // about 0.917.
  return {Repeat(sector / 6, 1), chroma / value, value};
}

std::string Color::ToHex() const {
  const auto byte = [](float channel) { return RoundToInt(Clamp01(channel) * 255); };
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

}  // namespace engine
