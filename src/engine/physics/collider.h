#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {

class RigidBody;
class ShapeSet;
struct ColliderState;

// An area that follows its object's transform, on its object's layer. A solid one blocks dynamic bodies; a
// trigger only reports what overlaps it. Without a body at or above its object it is static.
class Collider : public Component {
  ENGINE_CLASS(Collider)

 public:
  static constexpr uint8_t kKindTag = 2;
  Collider() { kindTag = kKindTag; }
  // Null for a component that is no collider: a test of its tag, where a failed cast compares type names.
  static Collider* Of(Component& component) {
    return component.KindTag() == kKindTag ? static_cast<Collider*>(&component) : nullptr;
  }

  // The nearest enabled body at or above its object.
  RigidBody* AttachedBody() const;

  // These two work from the present transform, and also while the collider is disabled.
  Bounds WorldBounds() const;
  bool OverlapsPoint(Vec2 point) const;

  Vec2 Offset() const { return offset; }
  void SetOffset(Vec2 value);

  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;
  void OnLayerChanged() override;

  // A change of this is noticed at the next step or Physics::SyncTransforms.
  bool isTrigger = false;
  float friction = 0;
  float bounciness = 0;
  // Set while nothing on its object or its body's object reads its contacts. It then meets no collider of
  // which the same holds, and so, say, a dying shot stops looking for the walls it lies in. Noticed at the
  // next step; a pair that turns up again once it is cleared begins anew.
  bool unheard = false;

 protected:
  // Describes the area in local space, before the offset and the transform's scale.
  virtual void AddShapes(ShapeSet& shapes) const = 0;
  // Anything that changes what AddShapes gives must change this.
  virtual int ShapeRevision() const { return revision; }
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  Vec2 offset{0, 0};
  int revision = 0;
  ColliderState* state = nullptr;  // while enabled
};

// Under an uneven scale it stays round, and takes the larger factor.
class CircleCollider final : public Collider {
  ENGINE_CLASS(CircleCollider)

 public:
  float Radius() const { return radius; }
  void SetRadius(float value);

 private:
  void AddShapes(ShapeSet& shapes) const override;

  float radius = 0.5f;
};

class BoxCollider final : public Collider {
  ENGINE_CLASS(BoxCollider)

 public:
  Vec2 Size() const { return size; }
  void SetSize(Vec2 value);

 private:
  void AddShapes(ShapeSet& shapes) const override;

  Vec2 size{1, 1};
};

// All that its closed paths wind around. They may be concave, cross themselves or be empty.
class PolygonCollider final : public Collider {
  ENGINE_CLASS(PolygonCollider)

 public:
  const std::vector<std::vector<Vec2>>& Paths() const { return paths; }
  void SetPaths(std::vector<std::vector<Vec2>> value);
  // Makes these points its only path.
  void SetPoints(std::span<const Vec2> points);

 private:
  void AddShapes(ShapeSet& shapes) const override;

  std::vector<std::vector<Vec2>> paths;
};

// A line through its points that blocks from both sides; repeat the first point to close it.
class EdgeCollider final : public Collider {
  ENGINE_CLASS(EdgeCollider)

 public:
  const std::vector<Vec2>& Points() const { return points; }
  void SetPoints(std::vector<Vec2> value);

 private:
  void AddShapes(ShapeSet& shapes) const override;

  std::vector<Vec2> points;
};

}  // namespace engine
