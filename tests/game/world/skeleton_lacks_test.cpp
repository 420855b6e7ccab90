#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

using SkeletonLacks = EngineTest;

// Animations whose names come from data, and none at all, are ones that the skeleton lacks; so is any track
// below 0, which a failed play answers.
TEST_F(SkeletonLacks, UnnamedAnimationsAndNegativeTracksAreLacking) {
  const AssetEntry* entry = nullptr;
  for (const AssetEntry& each : Assets::All()) {
    if (each.address.ends_with("Monster101.prefab")) entry = &each;
  }
  ASSERT_TRUE(entry);
  SceneObject& made = Instantiate(dynamic_cast<Template&>(Assets::Require(entry->address)));
  SkeletonSprite& sprite = Deref(made.GetComponentInChildren<SkeletonSprite>());
  sprite.Init();
  sprite.RestartAnimation();

  using enum ObjectAnimation;
  for (const ObjectAnimation lacking : {AttackPre, Skill, SkillUp, WeaponUp, None}) {
    SCOPED_TRACE(EnumName(lacking));
    EXPECT_EQ(sprite.PlayAnimation(lacking), -1);
    EXPECT_FALSE(sprite.HaveAnimation(lacking));
    EXPECT_EQ(sprite.GetAnimationDuration(lacking), 0);
    EXPECT_EQ(sprite.GetAnimationEventInterval(lacking, AnimationEvent::Attack, AnimationEvent::Shoot), -1);
  }
  EXPECT_EQ(sprite.GetAnimationTrack(Skill), -1);
  sprite.BreakLoop(-1);
  sprite.AnimationGotoEnd(-1);
  EXPECT_EQ(sprite.GetCurrentAnimation(-1), None);
  EXPECT_GE(sprite.PlayAnimation(Idle), 0);
  sprite.RestartAnimation();

  // A skeleton that belongs to no role takes a shader all the same.
  sprite.SetShader(AssetRef<Shader>("Materials/Slash.shader"));
}

}  // namespace
}  // namespace game
