#include "game/foundation/helpers/geometry.h"

namespace game::CommonFunctions {
namespace {

constexpr float kRadToDegrees = 57.29578f;
constexpr float kDegreesToRad = 0.017453292f;
constexpr float kMinStep = 0.01f;

// The angle in degrees at `origin` from the direction towards `direction` to `point`: negative when `point`
// lies clockwise of it, 0 when either vector has no length.
float SideValue(Vec3 origin, Vec3 direction, Vec3 point) {
  const Vec3 toPoint = point - origin;
  const Vec3 toDirection = direction - origin;
  const float lengths = Length(toPoint) * Length(toDirection);
  if (lengths < 1e-15f) return 0;
  const float cosine = std::clamp(glm::dot(toPoint, toDirection) / lengths, -1.f, 1.f);
  const float angle = std::acos(cosine) * kRadToDegrees;
  return glm::cross(toPoint, toDirection).z < 0 ? -angle : angle;
}

bool OnBothSides(float a, float b) {
  return (a < ANGLE_EQUAL_RANGE && b > -ANGLE_EQUAL_RANGE) ||
         (a > -ANGLE_EQUAL_RANGE && b < ANGLE_EQUAL_RANGE);
}

}  // namespace

int Modulo(int a, int b) {
  if (b == 0) return a;
  if (b == -1) return 0;
  const int r = a % b;
  return r < 0 ? r + std::abs(b) : r;
}

float Modulo(float a, float b) {
  const float r = std::fmod(a, b);
  if (r >= 0) return r;
  return b > 0 ? r + b : r - b;
}

float ProjectVectorLen(Vec2 a, Vec2 b) { return Dot(a, b) / Length(a); }

Vec2 AverageVector2(std::span<const Vec2> vectors) {
  Vec2 sum{};
  for (const Vec2& v : vectors) sum += v;
  return sum / static_cast<float>(vectors.size());
}

float AngleOfTriangle(float a, float b, float c) {
  if (c >= a + b) return 180;
  if (a >= b + c || b >= a + c) return 0;
  return std::acos((a * a + b * b - c * c) / (2 * a * b)) * kRadToDegrees;
}

float EdgeOfTriangle(float b, float c, float angle) {
  const float t = angle * kDegreesToRad;
  if (b >= c && std::cos(t) < 0) return 0;
  const float h = std::sin(t) * b;
  if (c < h) return 0;
  return std::cos(t) * b + std::sqrt(c * c - h * h);
}

Vec2 GetCollider2DCrossPoint(const Bounds& a, const Bounds& b) {
  const Vec2 low = glm::max(a.Min(), b.Min());
  const Vec2 high = glm::min(a.Max(), b.Max());
  return (low + high) / 2.f;
}

Rect Extend(const Rect& rect, float extension) { return rect.Grown(extension); }

float GetSpeedForTargetDistance(float drag, float targetDistance) {
  const float k = 1 - Clock::FixedStep() * drag;
  if (k <= 0) {
    LogWarning("Too large drag to move.");
    return 0;
  }
  return targetDistance / k * drag;
}

Vec3 LerpPointByPhysics(Vec3 from, Vec3 to, float maxSpeed, float acceleration, float smoothMinTime,
                        Vec3& speed) {
  const Vec3 diff = to - from;
  const float dist = Length(diff);
  const Vec3 desired = dist < maxSpeed * smoothMinTime ? diff / smoothMinTime : Normalized(diff) * maxSpeed;
  const float dt = Clock::DeltaTime();
  speed += Normalized(desired - speed) * acceleration * dt;
  Vec3 step = speed * dt;
  if (Length(step) < kMinStep) step = Normalized(step) * kMinStep;
  if (dist <= Length(step) || dist < kMinStep) {
    speed = {};
    return to;
  }
  return from + step;
}

bool IsCross(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
  if (!OnBothSides(SideValue(a0, a1, b0), SideValue(a0, a1, b1))) return false;
  return IsCrossSpecial(a0, a1, b0, b1);
}

bool IsCrossSpecial(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
  return OnBothSides(SideValue(b0, b1, a0), SideValue(b0, b1, a1));
}

Vec3 CrossPos(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
  const auto cross = [](Vec3 u, Vec3 v) { return u.x * v.y - u.y * v.x; };
  const float area0 = cross(a0 - b0, a1 - b0);
  const float area1 = cross(a0 - b1, a1 - b1);
  const float divisor = area0 - area1;
  return {(area0 * b1.x - area1 * b0.x) / divisor, (area0 * b1.y - area1 * b0.y) / divisor, 0};
}

bool IsPointInConvex(Vec2 point, std::span<const Vec2> points) {
  float sum = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 next = points[(i + 1) % points.size()];
    sum += SideValue(ToVec3(point), ToVec3(next), ToVec3(points[i]));
  }
  return std::abs(sum) > 0.01f;
}

std::vector<Vec2> ComputeConvexHull(std::vector<Vec2> points) {
  std::ranges::sort(points, [](Vec2 a, Vec2 b) { return a.x == b.x ? a.y < b.y : a.x < b.x; });
  // Both chains grow on one list from the last point: the lower one at its back, the upper one at its front.
  std::deque<Vec2> hull;
  int lower = 0;
  int upper = 0;
  for (auto p = points.rbegin(); p != points.rend(); ++p) {
    while (lower > 1) {
      const Vec2 last = hull.back();
      const Vec2 before = hull[hull.size() - 2];
      if (Cross(last - before, *p - last) < 0) break;
      hull.pop_back();
      --lower;
    }
    hull.push_back(*p);
    while (upper > 1) {
      const Vec2 first = hull.front();
      const Vec2 after = hull[1];
      if (Cross(first - after, *p - first) > 0) break;
      hull.pop_front();
      --upper;
    }
    if (upper > 0) hull.push_front(*p);
    ++lower;
    ++upper;
  }
  if (!hull.empty()) hull.pop_back();
  return {hull.begin(), hull.end()};
}

// The search's cells carry the stamp of the search that entered them, so the grid is never cleared. The
// grid is indexed [x, y]; an empty one has not been made yet.
namespace {
struct GraphVisited {
  std::vector<int> cells;
  int width = 0;
  int height = 0;
};
GraphVisited _graphVisited;
int _graphSeq = 0;
std::deque<Graph2dNode> _graphBfsQueue;
}  // namespace

std::deque<Graph2dNode>& Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                    GraphEdgeType edge,
                                    const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                    const std::function<void(IntVector2)>& visitNode, int maxDepth,
                                    std::deque<Graph2dNode>& ret) {
  constexpr int kMaxStamp = 99'999'999;
  _graphSeq = (_graphSeq + 1) % kMaxStamp + 1;
  if (_graphVisited.cells.empty() || _graphVisited.width < width || _graphVisited.height < height) {
    _graphVisited.width = width;
    _graphVisited.height = height;
    _graphVisited.cells.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
  }
  _graphBfsQueue.clear();
  const int seq = _graphSeq;
  const auto stamp = [&](IntVector2 cell) -> int& {
    return _graphVisited.cells[static_cast<size_t>(cell.x) * _graphVisited.height + cell.y];
  };
  const auto inside = [&](IntVector2 cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height;
  };

  for (const IntVector2 start : startPoints) {
    if (!inside(start)) continue;
    stamp(start) = seq;
    _graphBfsQueue.push_back({start, 0, nullptr});
  }
  const std::span<const IntVector2> offsets =
      edge == GraphEdgeType::Near4 ? std::span<const IntVector2>(Near4PointAdd) : Near8PointAdd;
  const int64_t loopLimit = int64_t{width} * height;
  int64_t count = 0;
  while (!_graphBfsQueue.empty()) {
    // A predecessor points into the result, whose nodes never move while it grows at the back.
    ret.push_back(_graphBfsQueue.front());
    _graphBfsQueue.pop_front();
    const Graph2dNode& node = ret.back();
    stamp(node.point) = seq;
    if (visitNode) visitNode(node.point);
    if (++count > loopLimit) {
      LogError("LoopBug {} {} {}", count, width, height);
      return ret;
    }
    if (maxDepth >= 1 && node.depth >= maxDepth) continue;
    for (const IntVector2 offset : offsets) {
      const IntVector2 cell = node.point + offset;
      if (!inside(cell) || stamp(cell) == seq) continue;
      const Graph2dNode candidate{cell, node.depth + 1, &node};
      if (checkNearNode && !checkNearNode(candidate)) continue;
      stamp(cell) = seq;
      _graphBfsQueue.push_back(candidate);
    }
  }
  return ret;
}

std::deque<Graph2dNode> Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                   GraphEdgeType edge,
                                   const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                   const std::function<void(IntVector2)>& visitNode, int maxDepth) {
  std::deque<Graph2dNode> ret;
  Graph2dBfs(width, height, startPoints, edge, checkNearNode, visitNode, maxDepth, ret);
  return ret;
}

std::deque<Graph2dNode>& Graph2dBfs(int width, int height, IntVector2 startPoint, GraphEdgeType edge,
                                    const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                    const std::function<void(IntVector2)>& visitNode, int maxDepth,
                                    std::deque<Graph2dNode>& ret) {
  return Graph2dBfs(width, height, std::span(&startPoint, 1), edge, checkNearNode, visitNode, maxDepth, ret);
}

std::deque<Graph2dNode> Graph2dBfs(int width, int height, IntVector2 startPoint, GraphEdgeType edge,
                                   const std::function<bool(const Graph2dNode&)>& checkNearNode,
                                   const std::function<void(IntVector2)>& visitNode, int maxDepth) {
  return Graph2dBfs(width, height, std::span(&startPoint, 1), edge, checkNearNode, visitNode, maxDepth);
}

std::deque<Graph2dNode> Graph2dBfs(int width, int height, std::span<const IntVector2> startPoints,
                                   const GridSearch& search) {
  return Graph2dBfs(width, height, startPoints, search.edge, search.checkNearNode, search.visitNode,
                    search.maxDepth);
}

std::deque<Graph2dNode> Graph2dBfs(int width, int height, IntVector2 startPoint, const GridSearch& search) {
  return Graph2dBfs(width, height, std::span(&startPoint, 1), search);
}

void MovePoints(std::vector<IntVector2>& points, IntVector2 movement) {
  for (IntVector2& point : points) point += movement;
}

}  // namespace game::CommonFunctions
