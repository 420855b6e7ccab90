#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {

class PolygonCollider;
class SkeletonAnimation;
struct Attachment;

// Something that a skeleton updates each time it is posed, before that pose's events are delivered.
class SkeletonFollower : public Component {
  ENGINE_CLASS(SkeletonFollower)

 public:
  virtual void Follow() = 0;
  void OnEnable() override;

  // Default: the nearest one at or above this object.
  Ref<SkeletonAnimation> skeleton;

 protected:
  void Attach();
};

// Keeps its object on a bone.
class BoneFollower final : public SkeletonFollower {
  ENGINE_CLASS(BoneFollower)

 public:
  // Moves there at once. Answers false for a bone that the skeleton lacks.
  bool Bind(SkeletonAnimation& target, std::string bone);
  void Follow() override;

  std::string boneName;
  bool followRotation = true;

 private:
  int boneIndex = -1;
};

// Gives its object a polygon collider shaped like the bounding box that a slot shows, and enabled only while
// the slot shows one. Its object follows the slot's bone.
class BoundingBoxFollower final : public SkeletonFollower {
  ENGINE_CLASS(BoundingBoxFollower)

 public:
  // Null while the slot shows no bounding box.
  PolygonCollider* CurrentCollider() const;
  void Follow() override;

  std::string slotName;
  bool isTrigger = true;

 private:
  int slotIndex = -1;
  const Attachment* shown = nullptr;
  Ref<PolygonCollider> collider;
};

}  // namespace engine
