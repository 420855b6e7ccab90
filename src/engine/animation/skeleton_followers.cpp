/*
 * Keeps scene objects in step with a posed skeleton. Enabling a follower, or binding it, enters it
 * in the skeleton's list of followers and runs Follow once, so it is in place before the next
 * pose. Follow turns a name into an index, keeps that index, and moves the object through
 * PlaceOnBone. The bounding box follower also reshapes its collider and switches it on or off when
 * the shown box changes.
 */
#include "engine/animation/skeleton_followers.h"

#include <algorithm>

#include "engine/animation/skeleton_animation.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

// A bone's placement is in the skeleton's own space. A direct child can take it as its local
// position and angle; for another parent it goes through the skeleton's transform into the world.
void PlaceOnBone(Transform& follower, SkeletonAnimation& skeleton, int bone, bool withRotation) {
  const Affine2& placement = skeleton.GetSkeleton().BonePlacement(bone);
  const Transform& space = skeleton.GetTransform();
  if (follower.Parent() == &space) {
    follower.SetLocalPosition(placement.origin);
    if (withRotation) follower.SetLocalAngle(placement.Rotation());
  } else {
    follower.SetPosition(space.TransformPoint(placement.origin));
    if (withRotation) follower.SetUp(space.TransformVector(ToVec3(placement.up)));
  }
}

}  // namespace

ENGINE_DESCRIBE(SkeletonFollower) {
  type.Base<Component>();
  ENGINE_FIELDS(skeleton);
}

ENGINE_DESCRIBE(BoneFollower) {
  type.Base<SkeletonFollower>();
  ENGINE_FIELDS(boneName, followRotation);
}

ENGINE_DESCRIBE(BoundingBoxFollower) {
  type.Base<SkeletonFollower>();
  ENGINE_FIELDS(slotName, isTrigger);
}

void SkeletonFollower::OnEnable() {
  if (!skeleton) skeleton = GetComponentInParent<SkeletonAnimation>(/*includeInactive=*/true);
  if (skeleton) Attach();
}

void SkeletonFollower::Attach() {
  auto& followers = skeleton->followers;
  // Both OnEnable and Bind come here, so the search keeps a follower from being listed twice.
  if (std::find(followers.begin(), followers.end(), this) == followers.end()) followers.emplace_back(this);
  Follow();
}

bool BoneFollower::Bind(SkeletonAnimation& target, std::string bone) {
  skeleton = &target;
  boneName = std::move(bone);
  // Forgetting the old index makes the Follow inside Attach look the new name up, and what it
  // finds is the answer below.
  boneIndex = -1;
  Attach();
  return boneIndex >= 0;
}

void BoneFollower::Follow() {
  // A name that is not found leaves -1 and is looked up again at the next Follow.
  if (boneIndex < 0) boneIndex = skeleton->Data().FindBone(boneName);
  if (boneIndex >= 0) PlaceOnBone(GetTransform(), *skeleton, boneIndex, followRotation);
}

PolygonCollider* BoundingBoxFollower::CurrentCollider() const { return shown ? collider.Get() : nullptr; }

void BoundingBoxFollower::Follow() {
  if (slotIndex < 0) slotIndex = skeleton->Data().FindSlot(slotName);
  if (slotIndex < 0) return;
  if (!collider) {
    collider = &Object().GetOrAddComponent<PolygonCollider>();
    collider->isTrigger = isTrigger;
    // Starts disabled to agree with `shown`, which is null: if the slot shows no box, the
    // comparison below returns early and would not disable it.
    collider->SetEnabled(false);
  }
  const Attachment* box = skeleton->GetSkeleton().ShownAttachment(slotIndex);
  if (box && !box->IsBoundingBox()) box = nullptr;
  if (box) PlaceOnBone(GetTransform(), *skeleton, skeleton->Data().slots[size_t(slotIndex)].bone, true);
  // The object has already moved with the bone; the points are set again only when another box is
  // shown.
  if (box == shown) return;
  shown = box;
  if (box) collider->SetPoints(box->polygon);
  collider->SetEnabled(box != nullptr);
}

}  // namespace engine
