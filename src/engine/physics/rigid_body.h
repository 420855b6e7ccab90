#pragma once

#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {

struct BodyState;

// Dynamic bodies are stopped by solid colliders; kinematic ones move by their velocity alone.
ENGINE_ENUM(BodyType, Dynamic, Kinematic, Static);

// Moves its object in the plane, and carries the colliders at and below it that have no nearer body. Writing
// the object's transform teleports it.
class RigidBody final : public Component {
  ENGINE_CLASS(RigidBody)

 public:
  BodyType GetBodyType() const { return bodyType; }
  // Turning static stops it.
  void SetBodyType(BodyType value);

  Vec2 Position() const;
  Vec2 Velocity() const { return velocity; }
  // Ignored by a static body, and when it is not finite.
  void SetVelocity(Vec2 value);

  // Pushes during the next step only.
  void AddForce(Vec2 value);
  // Travels there during the next step, stopping at solids; its velocity is left as it was.
  void MovePosition(Vec2 target);

  void OnEnable() override;
  void OnDisable() override;

  // Its kind and velocity, which lie together in one line of memory past the component's own fields: what a
  // walk over many movers reads of each body, and asks for ahead.
  const void* MotionFields() const { return &bodyType; }

  float mass = 1;
  float drag = 0;             // each step keeps max(0, 1 - drag * step) of the velocity
  float angularVelocity = 0;  // degrees a second; collisions never spin a body
  float angularDrag = 0;
  bool continuous = false;  // never tunnels, even through other moving bodies
  bool neverSleep = false;

 private:
  friend class PhysicsWorld;

  BodyType bodyType = BodyType::Dynamic;
  Vec2 velocity{0, 0};
  Vec2 force{0, 0};
  std::optional<Vec2> moveTarget;
  BodyState* state = nullptr;  // while enabled
};

}  // namespace engine
