/*
 * Keeps the velocity, force and target asked of a body, refusing values that are not finite or
 * that its kind does not take, and tells PhysicsWorld when the body comes, goes or changes kind.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/detail/physics_world.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {

ENGINE_DESCRIBE(RigidBody) {
  type.Base<Component>();
  ENGINE_FIELDS(bodyType, mass, drag, angularDrag, continuous, neverSleep);
}

void RigidBody::SetBodyType(BodyType value) {
  if (bodyType == value) return;
  bodyType = value;
  if (value == BodyType::Static) {
    velocity = force = {0, 0};
    angularVelocity = 0;
    moveTarget.reset();
  }
  // `state` is set only while enabled, so a disabled body just keeps its new kind for later.
  if (state) PhysicsWorld::Get().BodyTypeChanged(*this);
}

Vec2 RigidBody::Position() const { return GetTransform().Position2D(); }

void RigidBody::SetVelocity(Vec2 value) {
  if (bodyType != BodyType::Static && IsFinite(value)) velocity = value;
}

void RigidBody::AddForce(Vec2 value) {
  if (bodyType == BodyType::Dynamic && IsFinite(value)) force += value;
}

void RigidBody::MovePosition(Vec2 target) {
  if (bodyType != BodyType::Static && IsFinite(target)) moveTarget = target;
}

void RigidBody::OnEnable() { PhysicsWorld::Get().Add(*this); }

void RigidBody::OnDisable() {
  // A push or target not yet used is dropped, while the velocity is left alone here.
  force = {0, 0};
  moveTarget.reset();
  PhysicsWorld::Get().Remove(*this);
}

}  // namespace engine
