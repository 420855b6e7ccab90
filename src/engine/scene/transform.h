#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/scene/component.h"

namespace engine {

// Where an object is, and its place in the tree. Every object has one, as its first component.
// World values are worked out when they are read.
class alignas(64) Transform final : public Component {
  ENGINE_CLASS(Transform)

  const Vec3& LocalPosition() const { return localPosition; }
  const Quat& LocalRotation() const { return localRotation; }
  const Vec3& LocalScale() const { return localScale; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);
  void SetLocalPose(Vec3 position, Quat rotation, Vec3 scale);

  Vec3 Position() const { return WorldMatrix()[3]; }
  Quat Rotation() const { return World().rotation; }
  // Exact unless a parent is both turned and scaled unevenly.
  Vec3 WorldScale() const { return World().scale; }
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);

  // In the plane. The setters keep z.
  Vec2 Position2D() const { return WorldMatrix()[3]; }
  Vec2 LocalPosition2D() const { return localPosition; }
  void SetPosition(Vec2 position) { SetPosition(Vec3(position, Position().z)); }
  void SetLocalPosition(Vec2 position) { SetLocalPosition(Vec3(position, localPosition.z)); }

  // Degrees about z, in [0, 360). The setters drop any turn about x and y.
  float Angle() const { return ToEuler(Rotation()).z; }
  float LocalAngle() const { return ToEuler(localRotation).z; }
  void SetAngle(float degrees) { SetRotation(RotationZ(degrees)); }
  void SetLocalAngle(float degrees) { SetLocalRotation(RotationZ(degrees)); }
  void Rotate(float degrees) { SetLocalRotation(glm::normalize(localRotation * RotationZ(degrees))); }

  // Its own axes in the world, whatever the scale.
  Vec2 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec2 Right() const { return Rotation() * Vec3(1, 0, 0); }
  void SetUp(Vec2 direction) { SetAngle(SignedAngle({0, 1}, direction)); }
  void SetRight(Vec2 direction) { SetAngle(SignedAngle({1, 0}, direction)); }

  const Mat4& WorldMatrix() const { return World().matrix; }
  // From local to world and back. A direction only turns; a vector also scales; a point also moves.
  Vec3 TransformPoint(Vec3 point) const { return WorldMatrix() * Vec4(point, 1); }
  Vec2 TransformPoint(Vec2 point) const { return TransformPoint(Vec3(point, 0)); }
  Vec3 TransformVector(Vec3 vector) const { return WorldMatrix() * Vec4(vector, 0); }
  Vec3 TransformDirection(Vec3 direction) const { return Rotation() * direction; }
  Vec3 InverseTransformPoint(Vec3 point) const;
  Vec2 InverseTransformPoint(Vec2 point) const { return InverseTransformPoint(Vec3(point, Position().z)); }
  Vec3 InverseTransformVector(Vec3 vector) const;
  Vec3 InverseTransformDirection(Vec3 direction) const { return glm::conjugate(Rotation()) * direction; }

  // Differs from its last answer whenever the world pose may have changed since.
  uint32_t PoseVersion() const {
    if (stale) Refresh();
    return poseVersion;
  }

  // For a walk over many transforms to ask for ahead: the line that a read of the pose or a move looks at
  // first (its flag, version, parent and children); the world pose fills the line after it.
  const void* WalkFields() const { return &stale; }

  Transform* Parent() const { return parent; }
  Transform& Root();
  // Null makes it a root. Refuses, with an error, a parent that lies below it.
  void SetParent(Transform* newParent, bool keepWorldPose = true);
  // True for itself too.
  bool IsChildOf(const Transform& ancestor) const;

  // Walk a copy when the loop can add, move or destroy children at once.
  const std::vector<Transform*>& Children() const {
    if (holes != 0) CloseHoles();
    return children;
  }
  int ChildCount() const { return static_cast<int>(children.size() - holes); }
  // Both answer null when there is none. The path is a child's name, or several joined by '/'.
  Transform* Child(int index) const;
  Transform* Find(std::string_view path) const;
  // Depth first, at any depth.
  Transform* FindDescendant(std::string_view name) const;

  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(kIntMax); }

 private:
  friend class SceneObject;

  struct WorldPose {
    Mat4 matrix{1};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
  };

  const WorldPose& World() const {
    if (stale) Refresh();
    return world;
  }
  void Refresh() const;
  void MarkStale();
  void MarkChildrenStale();
  void Attach(Transform* newParent);
  void Detach();
  std::vector<Transform*>& Siblings() const;
  void CloseHoles() const;
  void NotifyParentChanged();
  void NotifyChildrenChanged();

  // The walks over many transforms read, of each, a line past the component's own: the marking walk its
  // flag, count and children, the physics its version, and a move its parent and local position. The world
  // pose fills the next line but its turn, which comes first in the line after it.
  //
  // A move marks its whole subtree stale. The walk goes down only to children that are not stale already,
  // and of those it keeps count, so that it need not look at a child that nobody has read since its last
  // move.
  mutable bool stale = true;
  mutable uint32_t freshChildren = 0;
  mutable uint32_t poseVersion = 0;  // of the world pose
  mutable uint32_t holes = 0;
  Transform* parent = nullptr;
  // A child that leaves empties its place, found by its slot, so that a parent of thousands (the bullets'
  // root) loses one in constant time; the places close up, in order, when they are as many as the children
  // left or when the list is read from outside.
  mutable std::vector<Transform*> children;
  mutable uint32_t slot = 0;  // its place among its parent's children
  Vec3 localPosition{0};
  mutable WorldPose world;
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1};
};

}  // namespace engine
