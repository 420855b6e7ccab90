/*
 * Hangs scene objects on named bones of the skeleton, as anchors for shots, bullets and attack
 * trails. Each anchor comes from CreateBoneFollower, which answers null for a missing bone, and
 * the list builders count upwards until they meet that null. CreateAnchor makes a new object at
 * every call, so the FindAndCreate methods keep what they got and hand out the same anchors again.
 */
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_followers.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {

SceneObject* SkeletonSprite::CreateBoneFollower(std::string_view boneName, Transform* parent,
                                                std::string_view objectName) {
  SkeletonAnimation& animation = Animation();
  // Checked before anything is created, so a missing bone leaves no stray object behind.
  if (animation.Data().FindBone(boneName) < 0) return nullptr;
  SceneObject& anchor = SceneObject::Create(std::string(objectName.empty() ? boneName : objectName),
                                            parent ? parent : &animation.GetTransform());
  anchor.AddComponent<BoneFollower>().Bind(animation, std::string(boneName));
  return &anchor;
}

Transform* SkeletonSprite::CreateAnchor(std::string_view boneName) {
  SceneObject* anchor = CreateBoneFollower(boneName);
  return anchor ? &anchor->GetTransform() : nullptr;
}

Transform* SkeletonSprite::FindAndCreateBoneTrans(std::string_view boneName) {
  if (const auto known = boneFollowers.find(boneName); known != boneFollowers.end()) return known->second;
  Transform* anchor = CreateAnchor(boneName);
  // Only a bone that was found is remembered; a missing one is looked up afresh at the next call.
  if (anchor) boneFollowers.emplace(boneName, anchor);
  return anchor;
}

// A bone of the bare name takes the place of number 0, and the first missing number ends the list.
std::optional<SkeletonSprite::Anchors> SkeletonSprite::CreateNumberedAnchors(std::string_view bareName,
                                                                             std::string_view numberedName) {
  std::optional<Anchors> anchors;
  Transform* inHand = CreateAnchor(bareName);
  for (int i = 0;; ++i) {
    // With bones _ShootPos and _ShootPos_1, pass 0 takes the bare one, pass 1 the numbered one,
    // and pass 2 finds nothing and returns two anchors. _ShootPos_0 is not tried when the bare
    // bone exists.
    if (!inHand) inHand = CreateAnchor(fmt::format(fmt::runtime(numberedName), i));
    if (!inHand) return anchors;
    if (!anchors) anchors.emplace();
    anchors->emplace_back(std::exchange(inHand, nullptr));
  }
}

const SkeletonSprite::Anchors* SkeletonSprite::FindAndCreateShootPoses() {
  // The flag is set whatever the search finds, so an empty result is kept too and later calls
  // answer null without searching.
  if (!std::exchange(shootPosInited, true))
    shootPosList = CreateNumberedAnchors("_ShootPos", "_ShootPos_{0}");
  return shootPosList ? &*shootPosList : nullptr;
}

const SkeletonSprite::Anchors* SkeletonSprite::FindAndCreateBulletReadyPoses() {
  if (!std::exchange(bulletReadyPosInited, true))
    bulletReadyPosList = CreateNumberedAnchors("_BulletReady", "_BulletReady_{0}");
  return bulletReadyPosList ? &*bulletReadyPosList : nullptr;
}

// A trail without its point 0 ends the trails.
void SkeletonSprite::CreateTrailAnchors(std::string_view pointName, std::string_view offsetName,
                                        std::optional<TrailPoints>& points, std::optional<Anchors>& offsets) {
  for (int trail = 0;; ++trail) {
    Anchors found;
    while (Transform* point = CreateAnchor(fmt::format(fmt::runtime(pointName), trail, found.size())))
      found.emplace_back(point);
    if (found.empty()) return;
    if (!points) points.emplace();
    points->push_back(std::move(found));
    if (Transform* offset = CreateAnchor(fmt::format(fmt::runtime(offsetName), trail))) {
      if (!offsets) offsets.emplace();
      // Keeps the index equal to the trail's number: if trails 0 and 2 have an offset and 1 has
      // none, resizing to 2 leaves an empty entry at 1. Last trails without an offset get no
      // entry, so this list can be shorter than the points.
      offsets->resize(trail);
      offsets->emplace_back(offset);
    }
  }
}

void SkeletonSprite::FindAndCreateAttackTrailPoints() {
  if (std::exchange(attackTrailInited, true)) return;
  CreateTrailAnchors("_AttackTrail_{0}_{1}", "_AttackTrailOffset_{0}", attackTrailList, attackTrailOffset);
  CreateTrailAnchors("_AttackStab_{0}_{1}", "_AttackStabOffset_{0}", attackStabList, attackStabOffset);
  CreateTrailAnchors("_AttackPunch_{0}_{1}", "_AttackPunchOffset_{0}", attackPunchList, attackPunchOffset);
  Transform* pivot = CreateAnchor("_AttackTrailPivot");
  // Without a pivot bone the sprite's own transform serves, so the pivot is set either way.
  attackTrailPivot = pivot ? pivot : &GetTransform();
}

}  // namespace game
