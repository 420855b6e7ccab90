// Positions that move with a skeleton's bones, found by the bones' names.
#include <gtest/gtest.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

// These tests rename the bones of a real prefab's skeleton and check which anchors the sprite then
// finds by name. MakeSprite sets the names before the first lookup, because several lookups keep
// their first answer. Names turns a found list back into bone names for comparing. The cases cover
// numbered lists, attack trails with their offsets, and single bones.
class SkeletonAnchors : public EngineTest {
 protected:
  // A sprite whose skeleton's bones bear these names (the rest keep names no anchor asks for).
  SkeletonSprite& MakeSprite(std::vector<std::string> names) {
    const AssetEntry* entry = nullptr;
    for (const AssetEntry& each : Assets::All()) {
      // There is no break, so the last matching address wins.
      if (each.address.ends_with("Monster101.prefab")) entry = &each;
    }
    SceneObject& made = Instantiate(dynamic_cast<Template&>(Assets::Require(Deref(entry).address)));
    SkeletonSprite& sprite = Deref(made.GetComponentInChildren<SkeletonSprite>());
    sprite.Init();
    auto& bones = const_cast<engine::SkeletonData&>(sprite.skeleton->Data()).bones;
    EXPECT_GE(bones.size(), names.size() + 1);
    // Every bone is renamed first, so that no name from the prefab itself can match an anchor.
    for (size_t i = 0; i < bones.size(); ++i) bones[i].name = fmt::format("bone{}", i);
    // Bone 0 keeps its plain name and names[0] goes to bone 1, so two names fill bones 1 and 2 and
    // leave bone 3 as the first free one.
    for (size_t i = 0; i < names.size(); ++i) bones[i + 1].name = names[i];
    return sprite;
  }

  // A null list and an empty one both come back empty, so a caller that cares about the difference
  // has to check the pointer itself.
  static std::vector<std::string> Names(const SkeletonSprite::Anchors* anchors) {
    std::vector<std::string> names;
    if (anchors) {
      for (const Ref<Transform>& anchor : *anchors) names.push_back(anchor->Object().name);
    }
    return names;
  }
};

TEST_F(SkeletonAnchors, TheBareNameTakesNumberZerosPlaceAndTheFirstGapEndsAList) {
  struct Case {
    std::vector<std::string> bones;
    std::vector<std::string> shootPoses;
  };
  // In the first case the bare name wins over "_ShootPos_0", and counting goes on at 1. In the
  // second, the missing number 1 hides number 2. In the third, neither form of the first bone
  // exists.
  for (const Case& each :
       {Case{{"_ShootPos", "_ShootPos_0", "_ShootPos_1"}, {"_ShootPos", "_ShootPos_1"}},
        Case{{"_ShootPos_0", "_ShootPos_2"}, {"_ShootPos_0"}}, Case{{"_ShootPos_1"}, {}}}) {
    SCOPED_TRACE(each.bones.front());
    SkeletonSprite& sprite = MakeSprite(each.bones);
    const SkeletonSprite::Anchors* poses = sprite.FindAndCreateShootPoses();
    EXPECT_EQ(Names(poses), each.shootPoses);
    EXPECT_EQ(poses == nullptr, each.shootPoses.empty()) << "no list at all without its first bone";
    EXPECT_EQ(sprite.FindAndCreateShootPoses(), poses) << "built once";
    EXPECT_EQ(sprite.FindAndCreateBulletReadyPoses(), nullptr);
  }
}

TEST_F(SkeletonAnchors, TrailsEndAtTheFirstWithoutPointZeroAndOffsetsKeepTheirTrailsPlace) {
  SkeletonSprite& sprite = MakeSprite({"_AttackTrail_0_0", "_AttackTrail_0_1", "_AttackTrail_1_0",
                                       "_AttackTrail_3_0", "_AttackTrailOffset_1", "_AttackStab_0_0"});
  sprite.FindAndCreateAttackTrailPoints();
  ASSERT_TRUE(sprite.attackTrailList);
  ASSERT_EQ(sprite.attackTrailList->size(), 2u) << "trail 3 is never looked at: trail 2 has no point 0";
  EXPECT_EQ(Names(&(*sprite.attackTrailList)[0]),
            (std::vector<std::string>{"_AttackTrail_0_0", "_AttackTrail_0_1"}));
  ASSERT_TRUE(sprite.attackTrailOffset);
  // The list is as long as the trails' list, with null at index 0 because only trail 1 has an
  // offset bone.
  ASSERT_EQ(sprite.attackTrailOffset->size(), 2u);
  EXPECT_FALSE((*sprite.attackTrailOffset)[0]);
  EXPECT_EQ((*sprite.attackTrailOffset)[1]->Object().name, "_AttackTrailOffset_1");
  ASSERT_TRUE(sprite.attackStabList);
  EXPECT_EQ(sprite.attackStabList->size(), 1u);
  EXPECT_FALSE(sprite.attackStabOffset);
  EXPECT_FALSE(sprite.attackPunchList) << "no bones, no list";
  EXPECT_EQ(sprite.attackTrailPivot.Get(), &sprite.GetTransform()) << "without its bone, the sprite's own";
}

TEST_F(SkeletonAnchors, ANamedBoneIsAskedForAgainUntilFoundAndThenKept) {
  SkeletonSprite& sprite = MakeSprite({"_FootStepL", "_Hand"});
  EXPECT_EQ(sprite.FindAndCreateBoneTrans("_Tail"), nullptr);
  auto& bones = const_cast<engine::SkeletonData&>(sprite.skeleton->Data()).bones;
  // Renaming after the failed lookup shows that the miss was not remembered.
  bones[3].name = "_Tail";
  Transform* tail = sprite.FindAndCreateBoneTrans("_Tail");
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(sprite.FindAndCreateBoneTrans("_Tail"), tail);

  // The feet and the ready effect are looked up once, a missing one included.
  EXPECT_EQ(sprite.FindAndCreateFootStepRPos(), nullptr);
  // Unlike "_Tail", this bone turns up too late: the earlier null is kept.
  bones[4].name = "_FootStepR";
  EXPECT_EQ(sprite.FindAndCreateFootStepRPos(), nullptr);
  Transform* left = sprite.FindAndCreateFootStepLPos();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->Object().name, "_FootStepL");
  EXPECT_EQ(sprite.FindAndCreateFootStepLPos(), left);
}

}  // namespace
}  // namespace game
