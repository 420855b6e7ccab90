#pragma once

#include "game/foundation/graph_searcher.h"

namespace game {

// Tolerant comparisons and geometry in the x-y plane.
namespace CommonFunctions {

inline constexpr float EQUAL_RANGE = 0.001f;
inline constexpr float ANGLE_EQUAL_RANGE = 0.001f;  // degrees

// Clockwise from straight up.
inline constexpr std::array<IntVector2, 4> Near4PointAdd = {{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}};
inline constexpr std::array<IntVector2, 8> Near8PointAdd = {
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

inline bool Less(float a, float b) { return a < b - EQUAL_RANGE; }
inline bool Greater(float a, float b) { return a > b + EQUAL_RANGE; }
inline bool Equal(float a, float b) { return std::abs(a - b) <= EQUAL_RANGE; }
inline bool Equal(Vec2 a, Vec2 b) { return Equal(a.x, b.x) && Equal(a.y, b.y); }
inline bool EqualXY(Vec3 a, Vec3 b) { return Equal(a.x, b.x) && Equal(a.y, b.y); }
inline bool EqualXYZ(Vec3 a, Vec3 b) { return EqualXY(a, b) && Equal(a.z, b.z); }
inline bool EqualWithAccuracy(float a, float b, float accuracy) { return std::abs(a - b) < accuracy; }
inline bool NotSameSignZero(float a, float b) { return (a > 0) != (b > 0) || (a < 0) != (b < 0); }
// Remainders that are never negative. The integer form gives `a` back for a divisor of 0.
int Modulo(int a, int b);
float Modulo(float a, float b);

// The length of b along a.
float ProjectVectorLen(Vec2 a, Vec2 b);
Vec2 AverageVector2(std::span<const Vec2> vectors);
// In degrees, opposite side c.
float AngleOfTriangle(float a, float b, float c);
// The side that meets side b at the angle, which lies opposite side c; 0 when there is no such triangle.
float EdgeOfTriangle(float b, float c, float angle);
// The middle of the overlap of two colliders' bounds, or of the gap between them.
Vec2 GetCollider2DCrossPoint(const Bounds& a, const Bounds& b);
Rect Extend(const Rect& rect, float extension);
// The speed at which a body with this drag must start in order to coast the distance.
float GetSpeedForTargetDistance(float drag, float targetDistance);
// One frame of an approach that accelerates, keeps under a top speed and eases in.
Vec3 LerpPointByPhysics(Vec3 from, Vec3 to, float maxSpeed, float acceleration, float smoothMinTime,
                        Vec3& speed);

// Whether the two segments cross or touch.
bool IsCross(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);
// Whether segment a crosses or touches the whole line through b.
bool IsCrossSpecial(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);
// Where the two lines meet; not finite when they are parallel.
Vec3 CrossPos(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1);
// Works for concave polygons too.
bool IsPointInConvex(Vec2 point, std::span<const Vec2> points);
// Clockwise from the leftmost point, without collinear points.
std::vector<Vec2> ComputeConvexHull(std::vector<Vec2> points);

struct GridSearch {
  GraphEdgeType edge = GraphEdgeType::Near4;
  std::function<bool(const Graph2dNode&)>
      checkNearNode;  // May this cell be entered? Start cells are not asked.
  std::function<void(IntVector2)> visitNode;
  int maxDepth = 0;  // 0 for no limit
};

// The cells reached, in breadth-first order, appended to `ret` (never cleared) or to a new list. The
// callbacks must not start another search.
std::deque<Graph2dNode>& Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                    GraphEdgeType edge,
                                    const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                    const std::function<void(IntVector2)>& visitNode, int maxDepth,
                                    std::deque<Graph2dNode>& ret);
std::deque<Graph2dNode> Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                   GraphEdgeType edge,
                                   const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                   const std::function<void(IntVector2)>& visitNode, int maxDepth);
std::deque<Graph2dNode>& Graph2dBfs(int width, int height, IntVector2 startPoint, GraphEdgeType edge,
                                    const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                    const std::function<void(IntVector2)>& visitNode, int maxDepth,
                                    std::deque<Graph2dNode>& ret);
std::deque<Graph2dNode> Graph2dBfs(int width, int height, IntVector2 startPoint, GraphEdgeType edge,
                                   const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                   const std::function<void(IntVector2)>& visitNode, int maxDepth);
// The same with the search's settings together.
std::deque<Graph2dNode> Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                   const GridSearch& search);
std::deque<Graph2dNode> Graph2dBfs(int width, int height, IntVector2 startPoint, const GridSearch& search);
void MovePoints(std::vector<IntVector2>& points, IntVector2 movement);

}  // namespace CommonFunctions

}  // namespace game
