#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_followers.h"
#include "game/world/sprite/skeleton_sprite.h"

namespace game {

SceneObject* SkeletonSprite::CreateBoneFollower(std::string_view boneName, Transform* parent,
                                                std::string_view objectName) {
  SkeletonAnimation& animation = Animation();
  if (animation.Data().FindBone(boneName) < 0) return nullptr;
  SceneObject& anchor = SceneObject::Create(std::string(objectName.empty() ? boneName : objectName),
                                            parent ? parent : &animation.GetTransform());
  anchor.AddComponent<BoneFollower>().Bind(animation, std::string(boneName));
  return &anchor;
}

Transform* SkeletonSprite::FindAndCreateBoneTrans(std::string_view boneName) {
  if (const auto known = boneFollowers.find(boneName); known != boneFollowers.end()) return known->second;
  const SceneObject* anchor = CreateBoneFollower(boneName);
  if (!anchor) return nullptr;
  boneFollowers.emplace(boneName, &anchor->GetTransform());
  return &anchor->GetTransform();
}

// A bone of the bare name takes the place of number 0, and the first gap ends the list.
SkeletonSprite::Anchors SkeletonSprite::CreateNumberedAnchors(std::string_view bareName) {
  Anchors anchors;
  if (Transform* bare = FindAndCreateBoneTrans(bareName)) anchors.emplace_back(bare);
  while (Transform* next = FindAndCreateBoneTrans(fmt::format("{}_{}", bareName, anchors.size()))) {
    anchors.emplace_back(next);
  }
  return anchors;
}

const SkeletonSprite::Anchors& SkeletonSprite::FindAndCreateShootPoses() {
  if (!shootPosList) shootPosList = CreateNumberedAnchors("_ShootPos");
  return *shootPosList;
}

const SkeletonSprite::Anchors& SkeletonSprite::FindAndCreateBulletReadyPoses() {
  if (!bulletReadyPosList) bulletReadyPosList = CreateNumberedAnchors("_BulletReady");
  return *bulletReadyPosList;
}

SkeletonSprite::TrailAnchors SkeletonSprite::CreateTrailAnchors(std::string_view kind) {
  TrailAnchors anchors;
  for (size_t trail = 0;; ++trail) {
    Anchors points;
    while (Transform* point = FindAndCreateBoneTrans(fmt::format("{}_{}_{}", kind, trail, points.size()))) {
      points.emplace_back(point);
    }
    if (points.empty()) return anchors;
    anchors.points.push_back(std::move(points));
    if (Transform* offset = FindAndCreateBoneTrans(fmt::format("{}Offset_{}", kind, trail))) {
      anchors.offsets.resize(trail);
      anchors.offsets.emplace_back(offset);
    }
  }
}

void SkeletonSprite::FindAndCreateAttackTrailPoints() {
  if (attackTrailPivot) return;
  attackTrail = CreateTrailAnchors("_AttackTrail");
  attackStab = CreateTrailAnchors("_AttackStab");
  attackPunch = CreateTrailAnchors("_AttackPunch");
  Transform* pivot = FindAndCreateBoneTrans("_AttackTrailPivot");
  attackTrailPivot = pivot ? pivot : &GetTransform();
}

}  // namespace game
