#pragma once

// Physics in the plane.
//
// Box2D solves solid colliders only. Triggers and queries use trees of our own, one for each layer, so that
// two triggers meet, kinematic bodies are heard, and a bullet costs no more than moving its box. Contacts are
// gathered after the solver, ordered by when their colliders were enabled, and only then delivered: a
// receiver may create, move and destroy whatever it likes.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/ordered_map.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/layers.h"

namespace engine {

// Which colliders a query sees. Converts from a layer mask.
struct QueryFilter {
  QueryFilter(LayerMask layers = kAllLayers, bool triggers = true) : layers(layers), triggers(triggers) {}

  LayerMask layers;
  bool triggers;
};

// Where a cast met a collider. One that starts inside it has distance 0.
struct CastHit {
  Collider* collider = nullptr;
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  Vec2 centroid{0, 0};  // the cast circle's centre at that moment
  float distance = 0;
};

// The settings asset "Engine/Physics.asset": which layers meet. Naming a pair once is enough; without the
// asset all layers meet.
class PhysicsSettings final : public Asset {
  ENGINE_CLASS(PhysicsSettings)

 public:
  OrderedMap<std::string, std::vector<std::string>> meets;
};

// Queries see every enabled collider, including those made earlier in the frame, where it was at the last
// step or SyncTransforms. The forms with `found` replace its content; overlaps come in the order in which the
// colliders were enabled, and hits nearest first.
class Physics {
 public:
  // Takes up moved transforms and changed trigger flags now.
  static void SyncTransforms();

  static LayerMask LayerCollisionMask(int layer);
  static void SetLayersMeet(int a, int b, bool meet);

  static Collider* OverlapPoint(Vec2 point, QueryFilter filter = {});
  static Collider* OverlapCircle(Vec2 center, float radius, QueryFilter filter = {});
  static Collider* OverlapBox(Vec2 center, Vec2 size, float degrees, QueryFilter filter = {});
  static void OverlapPointAll(Vec2 point, QueryFilter filter, std::vector<Collider*>& found);
  static void OverlapCircleAll(Vec2 center, float radius, QueryFilter filter, std::vector<Collider*>& found);
  static void OverlapBoxAll(Vec2 center, Vec2 size, float degrees, QueryFilter filter,
                            std::vector<Collider*>& found);
  // The polygon is in world space, and may be concave, cross itself or be empty.
  static void OverlapPolygon(std::span<const Vec2> polygon, QueryFilter filter,
                             std::vector<Collider*>& found);
  // What overlaps the collider at its present transform; nothing while it is disabled.
  static void OverlapCollider(const Collider& collider, QueryFilter filter, std::vector<Collider*>& found);
  // The same, with the collider widened by `margin`: what lies nearer to it than that, the collider itself
  // among them.
  static void OverlapColliderWithin(const Collider& collider, float margin, QueryFilter filter,
                                    std::vector<Collider*>& found);

  // The direction need not be a unit vector, and the distance may be infinite.
  static std::optional<CastHit> Raycast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter = {});
  static std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                           QueryFilter filter = {});
  static void RaycastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                         std::vector<CastHit>& found);
  static void CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter,
                            std::vector<CastHit>& found);

  // Pushes transforms, solves, pulls poses and delivers contacts. The frame calls it for each due step.
  static void Step(float seconds);
};

}  // namespace engine
