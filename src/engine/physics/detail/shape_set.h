#pragma once

#include <box2d/box2d.h>

#include <optional>
#include <span>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

inline b2Vec2 ToBox2D(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromBox2D(b2Vec2 v) { return {v.x, v.y}; }

// A circle (one point), a segment (two) or a counter-clockwise convex polygon, grown by a radius.
struct Convex {
  std::span<const b2Vec2> Points() const { return {points.data(), static_cast<size_t>(count)}; }

  std::array<b2Vec2, 4> points;
  int count = 0;
  float radius = 0;
  b2AABB box;  // in the world
};

struct ShapeHit {
  float distance = 0;
  Vec2 normal{0, 0};
};

// A collider's or a query's area as convex pieces, placed somewhere in the world. What is degenerate or not
// finite is left out as it is added, so nothing later has to test for it.
class ShapeSet {
 public:
  // Empties it. Points added from now on are moved by `offset` and then go through `stretch`.
  void Begin(const glm::mat2& stretch = glm::mat2(1), Vec2 offset = {0, 0});
  void AddCircle(float radius);
  void AddBox(Vec2 size);
  void AddLine(std::span<const Vec2> points);
  void AddArea(std::span<const std::vector<Vec2>> paths);
  // The solver sees only this area's outline, which has no inner seams.
  void AddTerrain(std::span<const std::vector<Vec2>> paths);

  // Must follow the adding, before anything below is asked.
  void Place(const b2Transform& pose);
  // Widens every piece by `margin` where it is.
  void Grow(float margin);

  bool IsEmpty() const { return count == 0; }
  const b2Transform& Pose() const { return pose; }
  const b2AABB& Box() const { return box; }

  bool Overlaps(const ShapeSet& other) const;
  // The first touch of a circle that travels from `origin` along a unit direction.
  std::optional<ShapeHit> Cast(Vec2 origin, float radius, Vec2 direction, float distance) const;

  // Makes its fixtures on `body`, which it lies at `relative` to.
  void CreateFixtures(b2Body& body, const b2Transform& relative, b2FixtureDef definition,
                      std::vector<b2Fixture*>& fixtures) const;

 private:
  Vec2 Mapped(Vec2 point) const { return stretch * (point + offset); }
  std::vector<std::vector<Vec2>> Mapped(std::span<const std::vector<Vec2>> paths) const;
  void AddQuad(const std::array<Vec2, 4>& corners);
  void AddPiece(const Convex& piece);
  std::span<Convex> Pieces() { return count == 1 ? std::span(&lone, 1) : std::span(many); }
  std::span<const Convex> Pieces() const { return count == 1 ? std::span(&lone, 1) : std::span(many); }

  // What placing it and a test of a pair read: most colliders are one circle or box, which lies here in
  // `lone`, beside the box and the pose; with more pieces all of them are in `many`.
  b2AABB box{{0, 0}, {0, 0}};
  b2Transform pose{{0, 0}, b2Rot(0)};
  int count = 0;
  Convex lone;
  std::vector<Convex> many;
  glm::mat2 stretch{1};
  Vec2 offset{0, 0};
  std::vector<std::vector<Vec2>> outlines;  // of terrain
};

}  // namespace engine
