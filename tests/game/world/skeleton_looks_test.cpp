// How a skeletal sprite's shadow and shaders are put on.
#include <gtest/gtest.h>

#include "engine/animation/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/assets/assets.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/template.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

class SkeletonLooks : public EngineTest {
 protected:
  SkeletonSprite& MakeSprite() {
    const AssetEntry* entry = nullptr;
    for (const AssetEntry& each : Assets::All()) {
      if (each.address.ends_with("Monster101.prefab")) entry = &each;
    }
    SceneObject& made = Instantiate(dynamic_cast<Template&>(Assets::Require(Deref(entry).address)));
    SkeletonSprite& sprite = Deref(made.GetComponentInChildren<SkeletonSprite>());
    sprite.Init();
    return sprite;
  }
};

// A part that casts no shadow is kept far out of sight when the shadow moves; the others follow the offset.
TEST_F(SkeletonLooks, AHiddenShadowPartMovesTenTimesAsFar) {
  SkeletonSprite& sprite = MakeSprite();
  SkeletonShadow& shadow = Deref(sprite.shadowController.Get());
  shadow.parts.resize(2);
  shadow.parts[0].enabled = false;
  shadow.parts[1].enabled = false;
  EXPECT_EQ(sprite.GetShadowMeshRenderer(), nullptr) << "no part shows";
  shadow.parts[1].enabled = true;
  sprite.SetShadowOffset(0.5f);
  EXPECT_EQ(shadow.parts[1].offset, Vec3(0, -0.5f, 0));
  EXPECT_EQ(shadow.parts[0].offset, Vec3(0, -5, 0));
  EXPECT_EQ(sprite.GetShadowMeshRenderer(), &shadow);
  shadow.parts[1].enabled = false;
  EXPECT_EQ(sprite.GetShadowMeshRenderer(), &shadow) << "once found it is kept";
}

// Renderers named to take the blocks take them whole, the skeleton's own is left alone, and the frame's check
// does not put the block on it either.
TEST_F(SkeletonLooks, BlocksGoToTheNamedRenderersAlone) {
  SkeletonSprite& sprite = MakeSprite();
  SceneObject& named = Spawn(R"({"components": [{"type": "SpriteRenderer"}],
      "children": [{"name": "second", "components": [{"type": "SpriteRenderer"}]}]})");
  for (Renderer* each : named.GetComponentsInChildren<Renderer>(true))
    sprite.renderersToSetProperty.emplace_back(each);
  ASSERT_EQ(sprite.renderersToSetProperty.size(), 2u);
  PropertyBlock glow;
  glow.SetFloat("_Glow", 1);
  sprite.SetPropertyBlock(glow);
  Step(2);
  for (const Ref<Renderer>& each : sprite.renderersToSetProperty)
    EXPECT_FLOAT_EQ(each->properties.GetFloat("_Glow"), 1);
  EXPECT_FALSE(sprite.GetMeshRenderer().properties.Has("_Glow"));

  SkeletonSprite& plain = MakeSprite();
  plain.SetPropertyBlock(glow);
  EXPECT_FLOAT_EQ(plain.GetPropertyBlock()->GetFloat("_Glow"), 1);
}

// A shader goes on a copy of the material the skeleton had at the start, whatever was put on since.
TEST_F(SkeletonLooks, AShaderReplacesTheStartingMaterialsAndClearingTakesItOff) {
  SkeletonSprite& sprite = MakeSprite();
  const AssetRef<Shader> shader("Materials/Slash.shader");
  const AssetRef<Material> before = sprite.skeleton->material;
  sprite.SetMaterial(AssetRef<Material>());
  sprite.SetShader(shader);
  ASSERT_NE(sprite.skeleton->materialOverride, nullptr);
  EXPECT_EQ(sprite.skeleton->materialOverride->shader.Address(), shader.Address());
  EXPECT_EQ(sprite.skeleton->material.Address(), before.Address()) << "null puts the first material back";
  sprite.ClearShader();
  EXPECT_EQ(sprite.skeleton->materialOverride, nullptr);
}

// A strong fade flashes white as it comes in; a plain one only changes the alpha.
TEST_F(SkeletonLooks, AFadeIsSampledByItsShareOfTheTime) {
  Step();
  const float frame = Clock::DeltaTime();
  ASSERT_GT(frame, 0);
  SkeletonSprite& sprite = MakeSprite();
  struct Case {
    bool in, strong;
    float seconds, at, alpha;
    std::optional<float> fill;
  };
  for (const Case& each : {Case{true, true, 1, 0.25f, 0.5f, 1}, Case{true, true, 1, 0.75f, 1, 0.5f},
                           Case{false, false, 2, 0.5f, 0.75f, {}}}) {
    SCOPED_TRACE(each.at);
    sprite.ClearFade();
    sprite.SetPropertyBlock({});
    if (each.in)
      sprite.FadeIn(each.seconds, each.strong);
    else
      sprite.FadeOut(each.seconds, each.strong);
    const int frames = static_cast<int>(std::lround(each.at / frame));
    for (int i = 0; i < frames; ++i) sprite.CheckFade();
    const float tolerance = 2 * frame / each.seconds;
    EXPECT_NEAR(sprite.GetPropertyBlock()->GetFloat("_Alpha"), each.alpha, tolerance);
    if (each.fill) EXPECT_NEAR(sprite.GetPropertyBlock()->GetFloat("_FillPhase"), *each.fill, tolerance);
  }
}

// A fade of no length is over at its first check, even while time stands still: it shows its end, and never
// an alpha of 0 / 0.
TEST_F(SkeletonLooks, AFadeOfNoLengthEndsAtOnceWhileTimeStandsStill) {
  SkeletonSprite& sprite = MakeSprite();
  Clock::SetTimeScale(0);
  Step();
  ASSERT_EQ(Clock::DeltaTime(), 0);
  sprite.SetPropertyBlock({});
  sprite.FadeOut(0, /*isStrong=*/false);
  sprite.CheckFade();
  Clock::SetTimeScale(1);
  EXPECT_EQ(sprite.GetPropertyBlock()->GetFloat("_Alpha"), 0);
  sprite.SetPropertyBlock({});
  sprite.CheckFade();
  const auto block = sprite.GetPropertyBlock();
  EXPECT_TRUE(!block || !block->Has("_Alpha")) << "the fade is over";
}

// Track 0 runs again only when every reason has let go of it; a reason that holds nothing frees nothing.
TEST_F(SkeletonLooks, APausedTrackRunsAgainWhenEveryReasonLetsGo) {
  SkeletonSprite& sprite = MakeSprite();
  ASSERT_EQ(sprite.PlayAnimation(ObjectAnimation::Idle), 0);
  const auto speed = [&] { return sprite.skeleton->State().GetCurrent(0)->speed; };
  sprite.PauseAnimation("menu");
  sprite.PauseAnimation("menu");
  sprite.PauseAnimation();
  sprite.ResumeAnimation("other");
  sprite.ResumeAnimation("menu");
  EXPECT_EQ(speed(), 0);
  sprite.ClearAnimationPausing("menu");
  EXPECT_EQ(speed(), 0) << "the pause without a reason holds";
  sprite.ResumeAnimation();
  EXPECT_EQ(speed(), 1);
}

}  // namespace
}  // namespace game
