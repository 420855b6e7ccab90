/*
 * Answers overlap queries and circle casts against the colliders that PhysicsWorld knows, and
 * hands the frame's fixed steps on to it. An overlap query fills a set of shapes, asks the world
 * for colliders near its box, tests their pieces exactly and sorts the finds by serial; a cast
 * sorts by distance first. The probe and both lists of results are static and reused by the next
 * query, so the public methods copy out what they return, and queries must not nest or run on two
 * threads at once.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/physics/detail/physics_world.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// An infinite distance times a zero component of the direction is NaN, which would spoil the box
// of the path; capped, the product is 0.
constexpr float kLongestCast = 1e4f;

class PhysicsSystem final : public System {
 public:
  void Run(Stage stage) override {
    if (stage == Stage::PhysicsStep) Physics::Step(Clock::FixedStep());
  }
  void Stop() override { PhysicsWorld::Get().Reset(); }
};

// The area that a query asks about. No query runs inside another, so one serves all.
ShapeSet& Probe(Vec2 center, float degrees, FunctionRef<void(ShapeSet&)> add) {
  static ShapeSet probe;
  probe.Begin();
  // A centre or angle that is not finite leaves the set empty, and Overlapping returns before it
  // reads the box that Place makes of it.
  if (IsFinite(center) && std::isfinite(degrees)) add(probe);
  probe.Place(b2Transform(ToBox2D(center), b2Rot(degrees * kDegToRad)));
  return probe;
}

ShapeSet& CircleProbe(Vec2 center, float radius) {
  // Radius 0 adds a point; a negative or NaN radius is refused by AddCircle, so the query finds
  // nothing.
  return Probe(center, 0, [&](ShapeSet& probe) { probe.AddCircle(radius); });
}

ShapeSet& BoxProbe(Vec2 center, Vec2 size, float degrees) {
  return Probe(center, degrees, [&](ShapeSet& probe) { probe.AddBox(size); });
}

std::span<const ColliderState* const> Overlapping(const ShapeSet& area, QueryFilter filter) {
  static std::vector<const ColliderState*> states;
  states.clear();
  if (area.IsEmpty()) return states;
  PhysicsWorld::Get().ForEachNear(area.Box(), filter, [&](const ColliderState& state) {
    // Skips the collider whose own set is the area. OverlapColliderWithin passes a copy, which has
    // another address, so there the collider can find itself.
    if (&state.shapes != &area && area.Overlaps(state.shapes)) states.push_back(&state);
  });
  std::ranges::sort(states, {}, &ColliderState::serial);
  return states;
}

Collider* FirstOverlap(const ShapeSet& area, QueryFilter filter) {
  const auto states = Overlapping(area, filter);
  return states.empty() ? nullptr : states.front()->collider;
}

void AllOverlaps(const ShapeSet& area, QueryFilter filter, std::vector<Collider*>& found) {
  found.clear();
  for (const ColliderState* state : Overlapping(area, filter)) found.push_back(state->collider);
}

struct OrderedHit {
  CastHit hit;
  uint64_t serial;
};

std::span<const OrderedHit> Cast(Vec2 origin, float radius, Vec2 direction, float distance,
                                 QueryFilter filter) {
  static std::vector<OrderedHit> hits;
  hits.clear();
  if (!IsFinite(origin) || !std::isfinite(radius)) return hits;
  // A negative radius casts a plain ray here, while the overlap queries find nothing with one.
  radius = std::max(radius, 0.f);
  // Without a direction the cast cannot travel, and reports only what the circle overlaps at its
  // start.
  direction = IsFinite(direction) ? Normalized(direction) : Vec2(0, 0);
  // NaN fails the comparison as well, so it counts as 0 like a negative distance.
  distance = distance > 0 ? std::min(distance, kLongestCast) : 0;

  const Vec2 end = origin + direction * distance;
  const b2AABB path{ToBox2D(glm::min(origin, end) - radius), ToBox2D(glm::max(origin, end) + radius)};
  PhysicsWorld::Get().ForEachNear(path, filter, [&](const ColliderState& state) {
    const auto hit = state.shapes.Cast(origin, radius, direction, distance);
    if (!hit) return;
    const Vec2 centroid = origin + direction * hit->distance;
    // A circle of radius 1 cast from (0, 0) along (1, 0) at a wall at x = 5 travels 4; the normal
    // is (-1, 0), so the point is (4, 0) + (1, 0) = (5, 0).
    const Vec2 point = hit->distance > 0 ? centroid - hit->normal * radius : origin;
    hits.push_back({{state.collider, point, hit->normal, centroid, hit->distance}, state.serial});
  });
  // The serial settles equal distances, so the order does not hang on how the world walks its
  // colliders.
  std::ranges::sort(hits, {},
                    [](const OrderedHit& each) { return std::pair(each.hit.distance, each.serial); });
  return hits;
}

}  // namespace

ENGINE_SYSTEM(PhysicsSystem, 20);

ENGINE_DESCRIBE(PhysicsSettings) {
  type.Base<Asset>();
  ENGINE_FIELD(meets);
}

void Physics::Step(float seconds) { PhysicsWorld::Get().Step(seconds); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
LayerMask Physics::LayerCollisionMask(int layer) { return PhysicsWorld::Get().Meets(layer); }
void Physics::SetLayersMeet(int a, int b, bool meet) { PhysicsWorld::Get().SetLayersMeet(a, b, meet); }

Collider* Physics::OverlapPoint(Vec2 point, QueryFilter filter) { return OverlapCircle(point, 0, filter); }

Collider* Physics::OverlapCircle(Vec2 center, float radius, QueryFilter filter) {
  return FirstOverlap(CircleProbe(center, radius), filter);
}

Collider* Physics::OverlapBox(Vec2 center, Vec2 size, float degrees, QueryFilter filter) {
  return FirstOverlap(BoxProbe(center, size, degrees), filter);
}

void Physics::OverlapPointAll(Vec2 point, QueryFilter filter, std::vector<Collider*>& found) {
  OverlapCircleAll(point, 0, filter, found);
}

void Physics::OverlapCircleAll(Vec2 center, float radius, QueryFilter filter, std::vector<Collider*>& found) {
  AllOverlaps(CircleProbe(center, radius), filter, found);
}

void Physics::OverlapBoxAll(Vec2 center, Vec2 size, float degrees, QueryFilter filter,
                            std::vector<Collider*>& found) {
  AllOverlaps(BoxProbe(center, size, degrees), filter, found);
}

void Physics::OverlapPolygon(std::span<const Vec2> polygon, QueryFilter filter,
                             std::vector<Collider*>& found) {
  const std::vector<Vec2> path(polygon.begin(), polygon.end());
  // The points are already in the world, so the probe stays at the origin, unturned.
  AllOverlaps(Probe({0, 0}, 0, [&](ShapeSet& probe) { probe.AddArea({&path, 1}); }), filter, found);
}

void Physics::OverlapCollider(const Collider& collider, QueryFilter filter, std::vector<Collider*>& found) {
  // Cleared here too, because a disabled collider does not reach AllOverlaps.
  found.clear();
  if (collider.IsActiveAndEnabled()) AllOverlaps(PhysicsWorld::Get().PresentShapes(collider), filter, found);
}

void Physics::OverlapColliderWithin(const Collider& collider, float margin, QueryFilter filter,
                                    std::vector<Collider*>& found) {
  found.clear();
  if (!collider.IsActiveAndEnabled()) return;
  static ShapeSet grown;
  // A copy, since growing the collider's own shapes would widen it for later queries.
  grown = PhysicsWorld::Get().PresentShapes(collider);
  grown.Grow(margin);
  AllOverlaps(grown, filter, found);
}

std::optional<CastHit> Physics::Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) {
  return CircleCast(origin, 0, direction, distance, filter);
}

std::optional<CastHit> Physics::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                           QueryFilter filter) {
  const auto hits = Cast(origin, radius, direction, distance, filter);
  return hits.empty() ? std::nullopt : std::optional(hits.front().hit);
}

void Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                         std::vector<CastHit>& found) {
  CircleCastAll(origin, 0, direction, distance, filter, found);
}

void Physics::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter,
                            std::vector<CastHit>& found) {
  found.clear();
  for (const OrderedHit& each : Cast(origin, radius, direction, distance, filter)) found.push_back(each.hit);
}

}  // namespace engine
