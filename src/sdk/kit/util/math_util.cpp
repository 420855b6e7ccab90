#include "sdk/kit/util/math_util.h"

#include <cmath>

#include "engine/core/clock.h"

namespace sdk {
namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

float Squared(float value) { return value * value; }

}  // namespace

int64_t MathUtil::NowMillisecond() { return engine::Clock::LocalNow().ticks / 10000; }

uint64_t MathUtil::GetTimeNow() {
  const engine::DateTime local = engine::Clock::LocalNow();
  const double milliseconds = double(local.ticks - engine::DateTime::kUnixEpochTicks) /
                              double(engine::DateTime::kTicksPerSecond / 1000);
  return static_cast<uint64_t>(std::round(milliseconds));
}

uint32_t MathUtil::getIntegerSomeBit(uint32_t value, int n1, int n2) {
  const uint32_t s = static_cast<uint32_t>(32 - n2) % 32;
  return (value & (0xFFFFFFFFu >> (n1 & 31)) & (0xFFFFFFFFu << s)) >> s;
}

uint32_t MathUtil::getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2) {
  const uint32_t s = static_cast<uint32_t>(32 - n2) % 32;
  return (value & (0xFFFFFFFFu << (n1 & 31)) & (0xFFFFFFFFu >> s)) >> (n1 & 31);
}

uint64_t MathUtil::getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2) {
  const uint64_t s = static_cast<uint64_t>(64 - n2) % 64;
  return (value & (~uint64_t{0} << (n1 & 63)) & (~uint64_t{0} >> s)) >> (n1 & 63);
}

uint32_t MathUtil::getUint64SomeBit(uint64_t value, int n1, int n2) {
  const uint64_t s = static_cast<uint64_t>(64 - n2) % 64;
  return static_cast<uint32_t>((value & (~uint64_t{0} >> (n1 & 63)) & (~uint64_t{0} << s)) >> s);
}

bool MathUtil::GetBit(uint32_t mask, int index) { return (mask >> (static_cast<uint32_t>(index) % 32)) & 1u; }

void MathUtil::SetBit(uint32_t& mask, int index) { mask |= 1u << (static_cast<uint32_t>(index) % 32); }

float MathUtil::DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2) {
  return std::sqrt(Squared(x2 - x1) + Squared(y2 - y1));
}

float MathUtil::EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  return x2 * y1 - x1 * y2 + (x1 - x2) * y + (y2 - y1) * x;
}

float MathUtil::DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  const double length = std::sqrt(double(Squared(x1 - x2)) + double(Squared(y2 - y1)));
  return static_cast<float>(std::abs(EvaluatePointToLine(x, y, x1, y1, x2, y2)) / length);
}

bool MathUtil::IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3,
                                 float y3) {
  const float d1 = EvaluatePointToLine(x, y, x1, y1, x2, y2);
  const float d2 = EvaluatePointToLine(x, y, x2, y2, x3, y3);
  const float d3 = EvaluatePointToLine(x, y, x3, y3, x1, y1);
  // All three signs must agree; with only two pairs tested, a point beyond a vertex could pass.
  return !(d1 * d2 < 0 || d2 * d3 < 0 || d1 * d3 < 0);
}

bool MathUtil::IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2) {
  const glm::vec2 start(x1, y1);
  const glm::vec2 centre(x, y);
  const float length = DistanceBetweenTwoPoints(x1, y1, x2, y2);
  glm::vec2 nearest = start;
  // A segment of length 0 has no direction: its one point is the nearest.
  if (length > 0) {
    const glm::vec2 direction = (glm::vec2(x2, y2) - start) / length;
    const float t = glm::dot(centre - start, direction);
    if (t >= length) {
      nearest = {x2, y2};
    } else if (t > 0) {
      nearest = start + t * direction;
    }
  }
  return Squared(centre.x - nearest.x) + Squared(centre.y - nearest.y) <= r * r;
}

bool MathUtil::IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1,
                                          float x2, float y2) {
  const float h1 = DistanceBetweenTwoPoints(x0, y0, x1, y1);
  const float h2 = DistanceBetweenTwoPoints(x0, y0, x2, y2);
  const float a = DistanceFromPointToLine(x, y, x0, y0, x1, y1);
  const float b = DistanceFromPointToLine(x, y, x0, y0, x2, y2);
  if (a > h2 + r || b > h1 + r) return false;
  if (a <= h2 || b <= h1) return true;
  return Squared(a - h2) + Squared(b - h1) <= r * r;
}

bool MathUtil::IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2,
                                    float theta) {
  const glm::vec2 apex(x1, y1);
  const glm::vec2 axis(x2 - x1, y2 - y1);
  const float radius = std::sqrt(Squared(axis.x) + Squared(axis.y));
  if (Squared(x - x1) + Squared(y - y1) > Squared(radius + r)) return false;
  const auto turned = [&](float angle) {
    return apex + glm::vec2(axis.x * std::cos(angle) - axis.y * std::sin(angle),
                            axis.x * std::sin(angle) + axis.y * std::cos(angle));
  };
  const glm::vec2 a = turned(theta / 2);
  const glm::vec2 b = turned(-theta / 2);
  if (EvaluatePointToLine(x, y, x1, y1, a.x, a.y) >= 0 && EvaluatePointToLine(x, y, b.x, b.y, x1, y1) >= 0) {
    return true;
  }
  return IsCircleIntersectLineSeg(x, y, r, x1, y1, a.x, a.y) ||
         IsCircleIntersectLineSeg(x, y, r, x1, y1, b.x, b.y);
}

bool MathUtil::isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2) {
  const double distance = std::sqrt(double(x2 - x1) * double(x2 - x1) + double(y2 - y1) * double(y2 - y1));
  return distance <= double(r1) + double(r2);
}

float MathUtil::Vec2ToAngle(glm::vec2 v) { return std::atan2(v.y, v.x) * kDegreesPerRadian; }

glm::vec2 MathUtil::AngleToVec2(float angle) {
  const float a = angle * kRadiansPerDegree;
  return {std::cos(a), std::sin(a)};
}

}  // namespace sdk
