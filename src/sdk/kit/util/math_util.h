// Time, bit-field and plane geometry formulas of the kit.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace sdk {

class MathUtil {
 public:
  // Local date-time in ticks of 100 ns since the year 1, divided by 10000.
  static int64_t NowMillisecond();
  // Milliseconds from 1970 to the local wall-clock time.
  static uint64_t GetTimeNow();

  // Bits n1 to n2 − 1 counted from the most significant bit, right-aligned.
  static uint32_t getIntegerSomeBit(uint32_t value, int n1, int n2);
  // Bits n1 to n2 − 1 counted from bit 0, right-aligned.
  static uint32_t getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2);
  static uint64_t getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2);
  static uint32_t getUint64SomeBit(uint64_t value, int n1, int n2);
  static bool GetBit(uint32_t mask, int index);
  static void SetBit(uint32_t& mask, int index);

  static float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2);
  // Zero on the line through the two points; its sign tells the side.
  static float EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2);
  static float DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2);
  // Points on an edge count as inside.
  static bool IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3);
  static bool IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2);
  // Against the rectangle centred on (x0, y0) whose half extents reach (x1, y1) and (x2, y2).
  static bool IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1,
                                         float x2, float y2);
  // Against the sector with apex (x1, y1), axis towards (x2, y2) and the whole opening theta in radians.
  static bool IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2,
                                   float theta);
  static bool isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2);
  // Degrees.
  static float Vec2ToAngle(glm::vec2 v);
  static glm::vec2 AngleToVec2(float angle);
};

}  // namespace sdk
