/*
 * Breaks circles, boxes, lines and areas into convex pieces of one to four points, then tests
 * them, casts against them and builds Box2D fixtures from them. Adding carries points through the
 * offset and stretch into the set's own frame and drops what is too small or too far. Place then
 * gives the pieces world boxes, which Overlaps and Cast use to skip pieces before any exact work,
 * so it must follow the last addition. CreateFixtures reads the set's own frame and the outlines
 * kept from terrain, not the pose.
 */
#include "engine/physics/detail/shape_set.h"

#include <box2d/b2_distance.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/region.h"

namespace engine {
namespace {

constexpr float kFarthest = 1e5f;
constexpr float kShortestSide = 1e-4f;
constexpr float kSmallestArea = 1e-7f;
constexpr float kTouchingDistance = 1e-6f;

// Comparisons with NaN are false, so this turns away NaN and infinity as well as far points.
bool IsUsable(Vec2 point) { return std::abs(point.x) < kFarthest && std::abs(point.y) < kFarthest; }

// Whether a point lies inside a counter-clockwise polygon, on the inner side of each of its edges.
bool Inside(b2Vec2 point, const Convex& polygon) {
  for (int i = 0; i < polygon.count; ++i) {
    const b2Vec2 from = polygon.points[i];
    if (b2Cross(polygon.points[(i + 1) % polygon.count] - from, point - from) <= 0) return false;
  }
  return true;
}

// A circle whose centre lies inside a polygon overlaps it. The distance's search finds the same, at several
// times the cost, as long as the circle is wider than the rounding of the centre's place: most of a crowd of
// bullets inside the level's areas and walls is answered so.
bool CentreInside(const Convex& circle, const b2Transform& poseCircle, const Convex& polygon,
                  const b2Transform& posePolygon) {
  return circle.count == 1 && polygon.count >= 3 && circle.radius >= b2_linearSlop &&
         Inside(b2MulT(posePolygon, b2Mul(poseCircle, circle.points[0])), polygon);
}

bool PiecesOverlap(const Convex& a, const b2Transform& poseA, const Convex& b, const b2Transform& poseB) {
  if (a.count == 1 && b.count == 1) {
    // Touching counts: radii 1 and 2 with centres 3 apart give 9 <= 9. Two circles of no radius
    // overlap only where their centres coincide.
    const float reach = a.radius + b.radius;
    return b2DistanceSquared(b2Mul(poseA, a.points[0]), b2Mul(poseB, b.points[0])) <= reach * reach;
  }
  if (CentreInside(a, poseA, b, poseB) || CentreInside(b, poseB, a, poseA)) return true;
  b2DistanceInput input;
  input.proxyA.Set(a.points.data(), a.count, a.radius);
  input.proxyB.Set(b.points.data(), b.count, b.radius);
  input.transformA = poseA;
  input.transformB = poseB;
  input.useRadii = true;
  b2SimplexCache cache{};
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance < kTouchingDistance;
}

// Keeps the nearest crossing of a ray with the parts of a rounded outline. Box2D's own shape cast stops short
// by a tolerance and cannot take a radius of zero.
struct Ray {
  void MeetCircle(b2Vec2 center, float radius) {
    const b2Vec2 fromCenter = origin - center;
    const float along = b2Dot(fromCenter, direction);
    const float aside = b2Cross(fromCenter, direction);
    // Rejects a circle of no radius, one behind the ray or one beside it, which also keeps the
    // root and the division below valid. From (-5, 0) along (1, 0), a circle of radius 1 at (0, 0)
    // has along -5 and aside 0, so it is met at 5 - 1 = 4 with the normal (-1, 0).
    if (radius <= 0 || along >= 0 || std::abs(aside) > radius) return;
    const float distance = std::max(0.f, -along - std::sqrt(radius * radius - aside * aside));
    Keep(distance, (1 / radius) * (fromCenter + distance * direction));
  }

  // Only from its right-hand side, with the side moved out by `radius`.
  void MeetSide(b2Vec2 from, b2Vec2 to, float radius) {
    b2Vec2 tangent = to - from;
    const float length = tangent.Normalize();
    const b2Vec2 outwards = b2Cross(tangent, 1.f);
    const float approach = -b2Dot(direction, outwards);
    if (approach <= 0) return;
    // The height above the side less the radius, over the speed of approach: from (0.5, -3) along
    // (0, 1) with radius 1, the side from (0, 0) to (1, 0) is met at (3 - 1) / 1 = 2.
    const float distance = (b2Dot(origin - from, outwards) - radius) / approach;
    const float along = b2Dot(origin + distance * direction - from, tangent);
    // The small allowance at both ends keeps a ray of no radius from slipping through at a sharp
    // corner, where MeetCircle finds nothing.
    if (distance >= 0 && along >= -kTouchingDistance && along <= length + kTouchingDistance) {
      Keep(distance, outwards);
    }
  }

  void Keep(float distance, b2Vec2 outwards) {
    // `reach` begins as the length of the cast and shrinks to the nearest hit, so it is both the
    // limit and the best so far.
    if (distance > reach) return;
    reach = distance;
    normal = outwards;
  }

  b2Vec2 origin;
  b2Vec2 direction;
  float reach;
  std::optional<b2Vec2> normal;
};

// Filled by hand, because b2PolygonShape::Set aborts the process on a sliver.
b2PolygonShape ToPolygon(const Convex& piece, const b2Transform& relative) {
  b2PolygonShape polygon;
  polygon.m_count = piece.count;
  for (int i = 0; i < piece.count; ++i) {
    polygon.m_vertices[i] = b2Mul(relative, piece.points[i]);
    b2Vec2 side = piece.points[(i + 1) % piece.count] - piece.points[i];
    side.Normalize();
    polygon.m_normals[i] = b2Mul(relative.q, b2Cross(side, 1.f));
    polygon.m_centroid += (1.f / piece.count) * polygon.m_vertices[i];
  }
  return polygon;
}

std::vector<b2Vec2> ToLoop(const std::vector<Vec2>& outline, const b2Transform& relative) {
  // CreateLoop asserts that neighbours lie farther apart than the slop. Each corner is held
  // against the last one kept, and the end against the start, because the loop joins those too.
  const auto tooClose = [](b2Vec2 a, b2Vec2 b) { return b2Distance(a, b) <= 2 * b2_linearSlop; };
  std::vector<b2Vec2> loop;
  for (Vec2 corner : outline) {
    const b2Vec2 point = b2Mul(relative, ToBox2D(corner));
    if (loop.empty() || !tooClose(loop.back(), point)) loop.push_back(point);
  }
  while (loop.size() > 1 && tooClose(loop.front(), loop.back())) loop.pop_back();
  return loop;
}

}  // namespace

void ShapeSet::Begin(const glm::mat2& newStretch, Vec2 newOffset) {
  stretch = newStretch;
  offset = newOffset;
  count = 0;
  many.clear();
  outlines.clear();
}

void ShapeSet::AddCircle(float radius) {
  const Vec2 center = Mapped(Vec2(0, 0));
  // A circle stays a circle under an uneven stretch and takes the longer column: lengths 2 and 3
  // make radius 1 into 3.
  radius *= std::max(glm::length(stretch[0]), glm::length(stretch[1]));
  if (!IsUsable(center) || !(radius >= 0)) return;
  AddPiece({.points = {ToBox2D(center)}, .count = 1, .radius = std::min(radius, kFarthest), .box = {}});
}

void ShapeSet::AddBox(Vec2 size) {
  const Vec2 half = glm::abs(size) / 2.f;
  std::array corners{Mapped(-half), Mapped(Vec2(half.x, -half.y)), Mapped(half),
                     Mapped(Vec2(-half.x, half.y))};
  // A mirroring stretch turns the corners clockwise, and AddQuad would drop them for their
  // negative area.
  if (glm::determinant(stretch) < 0) std::ranges::reverse(corners);
  AddQuad(corners);
}

void ShapeSet::AddLine(std::span<const Vec2> points) {
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 from = Mapped(points[i - 1]);
    const Vec2 to = Mapped(points[i]);
    if (!IsUsable(from) || !IsUsable(to) || glm::distance(from, to) < kShortestSide) continue;
    AddPiece({.points = {ToBox2D(from), ToBox2D(to)}, .count = 2, .box = {}});
  }
}

void ShapeSet::AddArea(std::span<const std::vector<Vec2>> paths) {
  const Region region(Mapped(paths));
  for (const auto& trapezoid : region.Trapezoids()) AddQuad(trapezoid);
}

void ShapeSet::AddTerrain(std::span<const std::vector<Vec2>> paths) {
  const Region region(Mapped(paths));
  for (const auto& trapezoid : region.Trapezoids()) AddQuad(trapezoid);
  // The pieces above answer Overlaps and Cast; the outlines are for CreateFixtures, which passes
  // over the pieces when there are some.
  outlines = region.Outlines();
}

std::vector<std::vector<Vec2>> ShapeSet::Mapped(std::span<const std::vector<Vec2>> paths) const {
  std::vector<std::vector<Vec2>> mapped(paths.begin(), paths.end());
  for (auto& path : mapped) {
    for (Vec2& point : path) point = Mapped(point);
  }
  return mapped;
}

void ShapeSet::AddQuad(const std::array<Vec2, 4>& corners) {
  if (!std::ranges::all_of(corners, IsUsable)) return;
  Convex piece;
  for (size_t i = 0; i < corners.size(); ++i) {
    const Vec2 next = corners[(i + 1) % corners.size()];
    // A corner too near its successor is skipped, so a trapezoid with a pointed top, (0, 0), (2,
    // 0), (1, 1), (1, 1), becomes a triangle of three points.
    if (glm::distance(corners[i], next) >= kShortestSide) piece.points[piece.count++] = ToBox2D(corners[i]);
  }
  // Half the cross product of the diagonals is the signed area, 1 for that triangle; clockwise
  // corners make it negative and are dropped.
  const float area = b2Cross(ToBox2D(corners[2] - corners[0]), ToBox2D(corners[3] - corners[1])) / 2;
  if (piece.count >= 3 && area >= kSmallestArea) AddPiece(piece);
}

void ShapeSet::AddPiece(const Convex& piece) {
  if (count == 0) {
    lone = piece;
  } else {
    // The second piece brings the first into `many`, since Pieces reads `many` alone unless the
    // count is 1.
    if (count == 1) many.push_back(lone);
    many.push_back(piece);
  }
  ++count;
}

void ShapeSet::Place(const b2Transform& newPose) {
  pose = newPose;
  box = {pose.p, pose.p};
  const std::span<Convex> pieces = Pieces();
  for (Convex& piece : pieces) {
    b2Vec2 low = b2Mul(pose, piece.points[0]);
    b2Vec2 high = low;
    for (b2Vec2 local : piece.Points().subspan(1)) {
      const b2Vec2 point = b2Mul(pose, local);
      low = b2Min(low, point);
      high = b2Max(high, point);
    }
    const b2Vec2 margin(piece.radius, piece.radius);
    piece.box = {low - margin, high + margin};
    // The first piece replaces the point at the pose, which would otherwise stretch the box of a
    // shape that lies away from it.
    if (&piece == &pieces.front()) box = piece.box;
    box.Combine(piece.box);
  }
}

void ShapeSet::Grow(float margin) {
  for (Convex& piece : Pieces()) piece.radius += margin;
  Place(pose);
}

bool ShapeSet::Overlaps(const ShapeSet& other) const {
  if (!b2TestOverlap(box, other.box)) return false;
  for (const Convex& mine : Pieces()) {
    if (!b2TestOverlap(mine.box, other.box)) continue;
    for (const Convex& theirs : other.Pieces()) {
      if (b2TestOverlap(mine.box, theirs.box) && PiecesOverlap(mine, pose, theirs, other.pose)) return true;
    }
  }
  return false;
}

std::optional<ShapeHit> ShapeSet::Cast(Vec2 origin, float radius, Vec2 direction, float distance) const {
  const Vec2 end = origin + direction * distance;
  const b2AABB path{ToBox2D(glm::min(origin, end) - radius), ToBox2D(glm::max(origin, end) + radius)};
  // The ray goes into the set's own frame, so the pieces need no transforming; a pose only turns
  // and moves, so distances hold. The boxes are in the world, and so is `path`.
  Ray ray{b2MulT(pose, ToBox2D(origin)), b2MulT(pose.q, ToBox2D(direction)), distance, std::nullopt};
  const Convex start{.points = {ray.origin}, .count = 1, .radius = radius, .box = {}};
  const b2Transform local({0, 0}, b2Rot(0));

  for (const Convex& piece : Pieces()) {
    if (!b2TestOverlap(piece.box, path)) continue;
    // MeetSide refuses sides already passed, so a start inside is settled first. Nothing can be
    // nearer than 0, so the remaining pieces need no look.
    if (PiecesOverlap(start, local, piece, local)) return ShapeHit{0, -direction};
    for (int i = 0; i < piece.count; ++i) {
      ray.MeetCircle(piece.points[i], piece.radius + radius);
      // A segment's two points give it both ways round, so this one-sided test meets it from
      // either side.
      if (piece.count > 1) ray.MeetSide(piece.points[i], piece.points[(i + 1) % piece.count], radius);
    }
  }
  if (!ray.normal) return std::nullopt;
  return ShapeHit{ray.reach, FromBox2D(b2Mul(pose.q, *ray.normal))};
}

void ShapeSet::CreateFixtures(b2Body& body, const b2Transform& relative, b2FixtureDef definition,
                              std::vector<b2Fixture*>& fixtures) const {
  const auto create = [&](const b2Shape& shape) {
    // CreateFixture clones the shape, so a local one may go out of scope afterwards; `definition`
    // is a copy, so the caller's keeps its own pointer.
    definition.shape = &shape;
    fixtures.push_back(body.CreateFixture(&definition));
  };
  for (const auto& outline : outlines) {
    const std::vector<b2Vec2> loop = ToLoop(outline, relative);
    // Thinning can leave fewer than the three points that CreateLoop demands.
    if (loop.size() < 3) continue;
    b2ChainShape chain;
    chain.CreateLoop(loop.data(), static_cast<int>(loop.size()));
    create(chain);
  }
  if (!outlines.empty()) return;

  for (const Convex& piece : Pieces()) {
    if (piece.count == 1) {
      b2CircleShape circle;
      circle.m_p = b2Mul(relative, piece.points[0]);
      circle.m_radius = std::max(piece.radius, 2 * b2_linearSlop);
      create(circle);
    } else if (piece.count == 2) {
      b2EdgeShape edge;
      edge.SetTwoSided(b2Mul(relative, piece.points[0]), b2Mul(relative, piece.points[1]));
      create(edge);
    } else {
      create(ToPolygon(piece, relative));
    }
  }
}

}  // namespace engine
