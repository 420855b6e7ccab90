/*
 * Passes what happens to a collider on to the physics world. A setter stores its value, then
 * ShapeChanged raises the revision and queues the collider; AddShapes describes the value to a
 * ShapeSet. WorldBounds and OverlapsPoint ask the world for the present shapes instead of waiting
 * for a step.
 */
#include "engine/physics/collider.h"

#include "engine/physics/detail/physics_world.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

ENGINE_DESCRIBE(Collider) {
  type.Base<Component>();
  ENGINE_FIELDS(isTrigger, offset, friction, bounciness);
}

ENGINE_DESCRIBE(CircleCollider) {
  type.Base<Collider>();
  ENGINE_FIELD(radius);
}

ENGINE_DESCRIBE(BoxCollider) {
  type.Base<Collider>();
  ENGINE_FIELD(size);
}

ENGINE_DESCRIBE(PolygonCollider) {
  type.Base<Collider>();
  ENGINE_FIELD(paths);
}

ENGINE_DESCRIBE(EdgeCollider) {
  type.Base<Collider>();
  ENGINE_FIELD(points);
}

// Starts at the collider's own object. A disabled body is passed over and the search goes on
// upwards; null means that none was found.
RigidBody* Collider::AttachedBody() const {
  for (const Transform* at = &GetTransform(); at; at = at->Parent()) {
    auto* body = at->GetComponent<RigidBody>();
    if (body && body->IsEnabled()) return body;
  }
  return nullptr;
}

Bounds Collider::WorldBounds() const {
  const b2AABB& box = PhysicsWorld::Get().PresentShapes(*this).Box();
  return Bounds::FromMinMax(FromBox2D(box.lowerBound), FromBox2D(box.upperBound));
}

bool Collider::OverlapsPoint(Vec2 point) const {
  // The finite test comes first, so that no NaN or infinity reaches the cast.
  return IsFinite(point) && PhysicsWorld::Get().PresentShapes(*this).Cast(point, 0, {0, 0}, 0);
}

void Collider::SetOffset(Vec2 value) {
  offset = value;
  ShapeChanged();
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().Remove(*this); }
void Collider::OnParentChanged() { PhysicsWorld::Get().ParentChanged(*this); }
// Queued without a new revision, because a layer change leaves the shape as it was.
void Collider::OnLayerChanged() { PhysicsWorld::Get().Queue(*this); }

// Call this after storing the new value, as the setters here do.
void Collider::ShapeChanged() {
  ++revision;
  PhysicsWorld::Get().Queue(*this);
}

void CircleCollider::SetRadius(float value) {
  radius = value;
  ShapeChanged();
}

void BoxCollider::SetSize(Vec2 value) {
  size = value;
  ShapeChanged();
}

void PolygonCollider::SetPaths(std::vector<std::vector<Vec2>> value) {
  paths = std::move(value);
  ShapeChanged();
}

void PolygonCollider::SetPoints(std::span<const Vec2> points) {
  // Drops further paths or makes the first one, so the index below is valid.
  paths.resize(1);
  paths[0].assign(points.begin(), points.end());
  ShapeChanged();
}

void EdgeCollider::SetPoints(std::vector<Vec2> value) {
  points = std::move(value);
  ShapeChanged();
}

void CircleCollider::AddShapes(ShapeSet& shapes) const { shapes.AddCircle(radius); }
void BoxCollider::AddShapes(ShapeSet& shapes) const { shapes.AddBox(size); }
void PolygonCollider::AddShapes(ShapeSet& shapes) const { shapes.AddArea(paths); }
void EdgeCollider::AddShapes(ShapeSet& shapes) const { shapes.AddLine(points); }

}  // namespace engine
