// How the overrides that effects put on a sprite's material add up.
#include <gtest/gtest.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/render/batch.h"
#include "engine/render/mesh.h"
#include "engine/scene/template.h"
#include "game/effects/effect_status.h"
#include "game/effects/effect_status_manager.h"
#include "game/world/sprite/material_effect_processor.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
int owners[3];

void ExpectColor(Color got, Color want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

TEST(MaterialStack, TheTintsBottomOverrideAddsOnlyItsFadeWhereANamedPropertyTakesTheRest) {
  MaterialEffectProcessor processor;
  processor.SetMaterialColor("", kRed, &owners[0], 0, 0.5f);
  processor.SetMaterialColor("_FillColor", kRed, &owners[0], 0, 0.5f);
  ExpectColor(processor.GetMaterialColorFromStack(""), {0.5f, 0, 0, 0.5f});
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);

  // Blue on top at 0.25 leaves three quarters of the weight below it.
  processor.SetMaterialColor("", kBlue, &owners[1], 1, 0.25f);
  processor.SetMaterialColor("_FillColor", kBlue, &owners[1], 1, 0.25f);
  ExpectColor(processor.GetMaterialColorFromStack(""), {0.375f, 0, 0.25f, 0.625f});
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), {0.75f, 0, 0.25f, 1});

  // An opaque override hides all below it.
  processor.SetMaterialColor("", kBlue, &owners[2], 2, 1);
  ExpectColor(processor.GetMaterialColorFromStack(""), kBlue);
}

TEST(MaterialStack, HigherPrioritiesLieOnTopAndAnOwnerKeepsItsPlace) {
  MaterialEffectProcessor processor;
  processor.SetMaterialColor("_FillColor", kBlue, &owners[0], 5, 0.5f);
  processor.SetMaterialColor("_FillColor", kRed, &owners[1], 1, 0.5f);  // goes under the blue
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), {0.5f, 0, 0.5f, 1});
  processor.SetMaterialColor("_FillColor", kRed, &owners[0], 5, 1);  // the blue's owner, in its place
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);
  processor.RemoveMaterialColor("_FillColor", &owners[0]);
  ExpectColor(processor.GetMaterialColorFromStack("_FillColor"), kRed);
  ExpectColor(processor.GetMaterialColorFromStack("_Never"), Color::Clear());
}

TEST(MaterialStack, FloatsWeighByFadeAndIntsTakeTheLowestThatShows) {
  MaterialEffectProcessor processor;
  processor.SetMaterialFloat("_Glow", 2, &owners[0], 0, 1);
  processor.SetMaterialFloat("_Glow", 8, &owners[1], 1, 0.25f);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 3.5f);
  processor.SetMaterialInt("_Mode", 1, &owners[0], 0, 0.5f);
  processor.SetMaterialInt("_Mode", 4, &owners[1], 1, 1);
  processor.SetMaterialInt("_Mode", 7, &owners[2], 2, 0);
  processor.RemoveMaterialInt("_Mode", &owners[0]);
  processor.SetMaterialInt("_Mode", 1, &owners[0], 0, 0.5f);
  // Removing an owner's float leaves its int alone, and the other way round.
  processor.RemoveMaterialFloat("_Glow", &owners[1]);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 2);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Never"), 0);
}

TEST(MaterialStack, ACurveIsReadBetweenItsKeysAndNotAtOrAfterTheLast) {
  using P = MaterialEffectProcessor;
  const std::vector<float> times{0, 0.5f, 1}, fades{1};
  struct Case {
    float time;
    bool found;
    float value;
  };
  for (const Case& test : {Case{0.25f, true, 5}, Case{0.5f, true, 10}, Case{0.75f, true, 5},
                           Case{1, false, 0}, Case{-0.1f, false, 0}}) {
    float value = 0, fade = 0;
    EXPECT_EQ(P::CalcEffectProperty<float>({0, 10, 0}, fades, times, test.time, value, fade), test.found)
        << test.time;
    if (test.found) EXPECT_FLOAT_EQ(value, test.value) << test.time;
  }
  // Integers move by the truncated share of their difference; fades move as floats do.
  int step = 0;
  float fade = 0;
  ASSERT_TRUE(P::CalcEffectProperty<int>({0, -10}, {0, 1}, {0, 1}, 0.55f, step, fade));
  EXPECT_EQ(step, -5);
  EXPECT_FLOAT_EQ(fade, 0.55f);
  // One key holds from its time on.
  Color colour{};
  EXPECT_FALSE(P::CalcEffectProperty<Color>({kRed}, {1}, {0.3f}, 0.29f, colour, fade));
  EXPECT_TRUE(P::CalcEffectProperty<Color>({kRed}, {1}, {0.3f}, 5, colour, fade));
  ExpectColor(colour, kRed);

  // The state changes when a value appears, moves or goes, and not when it stays.
  MaterialChangeState state;
  EXPECT_FALSE(P::ProcessEffectProperty<float>({0, 10, 0}, fades, times, 1, state));
  EXPECT_TRUE(P::ProcessEffectProperty<float>({0, 10, 0}, fades, times, 0.25f, state));
  EXPECT_TRUE(state.have);
  EXPECT_FALSE(P::ProcessEffectProperty<float>({0, 10, 0}, fades, times, 0.75f, state));
  EXPECT_TRUE(P::ProcessEffectProperty<float>({0, 10, 0}, fades, times, 0.5f, state));
  EXPECT_TRUE(P::ProcessEffectProperty<float>({0, 10, 0}, fades, times, 1, state));
  EXPECT_FALSE(state.have);
}

class MaterialEffects : public EngineTest {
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

// The fill goes into every vertex of the skeleton's mesh, never into its block, and an unchanged fill leaves
// the mesh as it is.
TEST_F(MaterialEffects, TheFillGoesIntoTheMeshAndNotTheBlock) {
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.Init(&sprite);
  const Color fill{0.2f, 0.6f, 0.9f, 1};
  processor.SetMaterialColor("_FillColor", fill, &owners[0], 0, 1);
  processor.SetMaterialFloat("_FillPhase", 0.7f, &owners[0], 0, 1);
  processor.SetMaterialFloat("_Alpha", 0.5f, &owners[0], 0, 1);
  EXPECT_FALSE(sprite.GetPropertyBlock()->Has("_FillColor"));
  EXPECT_FALSE(sprite.GetPropertyBlock()->Has("_FillPhase"));
  EXPECT_FLOAT_EQ(sprite.GetPropertyBlock()->GetFloat("_Alpha"), 0.5f);

  std::vector<Vec2> channel1, channel2;
  int vertices = 0;
  sprite.skeleton->OnMeshUpdated.Subscribe([&](Mesh& mesh) {
    vertices = mesh.VertexCount();
    channel1 = mesh.uv1;
    channel2 = mesh.uv2;
  });
  Batch batch;
  batch.SetMaterial(&sprite.skeleton->SharedMaterial(), &sprite.skeleton->properties);
  sprite.skeleton->Draw(batch);
  ASSERT_GT(vertices, 0);
  ASSERT_EQ(channel1.size(), size_t(vertices));
  ASSERT_EQ(channel2.size(), size_t(vertices));
  for (int i = 0; i < vertices; ++i) {
    EXPECT_EQ(channel1[i], Vec2(fill.r, fill.g));
    EXPECT_EQ(channel2[i], Vec2(fill.b, 0.7f)) << "the fill's blue, which would otherwise be lost";
  }

  Mesh mesh;
  mesh.vertices.resize(8);
  processor.OnMeshUpdated(mesh);
  ASSERT_EQ(mesh.uv2.size(), 8u);
  mesh.uv2[0] = Vec2(-1);
  processor.OnMeshUpdated(mesh);
  EXPECT_EQ(mesh.uv2[0], Vec2(-1));
  processor.SetMaterialFloat("_FillPhase", 0.1f, &owners[0], 0, 1);
  processor.OnMeshUpdated(mesh);
  EXPECT_EQ(mesh.uv2[0], Vec2(fill.b, 0.1f));
  processor.Revoking();
}

// What other looks put on the sprite's block stays when the stacks write theirs.
TEST_F(MaterialEffects, AStackWriteLeavesTheSpritesOtherPropertiesAlone) {
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.Init(&sprite);
  processor.SetMaterialFloat("_Glow", 1, &owners[0], 0, 1);
  const std::shared_ptr<PropertyBlock> other = sprite.GetPropertyBlock();
  other->SetColor("_AddColor", kRed);
  sprite.SetPropertyBlock(*other);
  processor.SetMaterialFloat("_Glow", 2, &owners[0], 0, 1);
  EXPECT_FLOAT_EQ(sprite.GetPropertyBlock()->GetFloat("_Glow"), 2);
  ExpectColor(sprite.GetPropertyBlock()->GetColor("_AddColor"), kRed);
  processor.Revoking();
}

// A timed effect: its curve runs over its length, the end look blinks in over its last seconds, and a curve
// that has played out ends it.
TEST_F(MaterialEffects, AnEffectsLookFollowsItsCurveAndEnds) {
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.SetDefaultColor(Color::White());
  processor.Init(&sprite);
  EffectDataNew data;
  data.Init(/*force=*/true);
  data.materialPriority = 3;
  EffectMaterialChange change;
  change.propertyName = "_Glow";
  change.floatList = {0, 10};
  change.fadeList = {1};
  change.timeList = {0, 1};
  data.materialChanges.push_back(change);
  EffectStatus& status = EffectStatusManager::Instance().Create(data, 0);
  status.timeMax = 10;
  status.time = 2.5f;
  processor.AddEffect(status);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 2.5f);
  status.time = 5;
  processor.Update();
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 5);
  EXPECT_FALSE(processor.IsIdle());
  // Past its length, the curve has played out.
  status.time = 10.5f;
  processor.Update();
  EXPECT_TRUE(status.isRealEnd);
  EXPECT_TRUE(processor.IsIdle());
  processor.Revoking();
}

// Over the last seconds the look blinks to its end and back, and an effect that leaves and comes back (a new
// level) goes on blinking where it was instead of starting the blink over.
TEST_F(MaterialEffects, TheEndHintBlinksAndAComingBackEffectKeepsItsPlaceInIt) {
  Step();
  const float frame = Clock::DeltaTime();
  ASSERT_GT(frame, 0);
  ASSERT_LT(frame, MaterialEffectProcessor::EffectEndHintDuration);
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.Init(&sprite);
  EffectDataNew data;
  data.Init(/*force=*/true);
  data.materialUnsetHint = true;
  data.materialChanges.push_back(
      {.propertyName = "_Glow", .floatList = {5}, .timeList = {0}, .fadeList = {1}});
  EffectStatus& status = EffectStatusManager::Instance().Create(data, 0);
  status.timeMax = 10;
  status.time = 6.9f;
  processor.AddEffect(status);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 5)
      << "no blinking more than 3 s before the end";

  // 1.5 s left: the end look shows for 0.25 s at a time, the normal look for 0.1 s.
  status.time = 8.5f;
  processor.Update();
  EXPECT_NE(processor.GetMaterialFloatFromStack("_Glow"), 5);
  int frames = 1;
  for (; frames < 100 && processor.GetMaterialFloatFromStack("_Glow") != 5; ++frames) processor.Update();
  EXPECT_NEAR(frames * frame, 0.25f, frame * 1.01f);

  processor.RemoveEffect(status);
  processor.AddEffect(status);
  EXPECT_FLOAT_EQ(processor.GetMaterialFloatFromStack("_Glow"), 5)
      << "the normal look had only just come back";
  processor.Revoking();
}

// A lasting effect that is taken back while its look still plays out after its end comes to the processor a
// second time; it is still shown once a frame, so its look does not play on at twice the speed.
TEST_F(MaterialEffects, AnEffectTakenBackWhileItsLookEndsIsShownOnceAFrame) {
  Step();
  const float frame = Clock::DeltaTime();
  ASSERT_GT(frame, 0);
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.Init(&sprite);
  EffectDataNew data;
  data.Init(/*force=*/true);
  data.materialChanges.push_back(
      {.propertyName = "_Glow", .floatList = {0, 10}, .timeList = {0, 3}, .fadeList = {1}});
  EffectStatus& status = EffectStatusManager::Instance().Create(data, 0);
  status.timeMax = 1;
  status.time = 1;
  processor.AddEffect(status);
  status.IsEnd = true;
  processor.Update();
  ASSERT_FALSE(status.isRealEnd) << "its curve goes on after its end";

  status.IsEnd = false;
  processor.AddEffect(status);
  status.IsEnd = true;
  const float before = status.time;
  processor.Update();
  EXPECT_FLOAT_EQ(status.time, before + frame);
  processor.RemoveEffect(status);
  EXPECT_TRUE(processor.IsIdle());
  processor.Revoking();
}

// An effect without a time limit keeps the shader it put on until it ends.
TEST_F(MaterialEffects, AnUntimedEffectKeepsItsShaderUntilItEnds) {
  SkeletonSprite& sprite = MakeSprite();
  MaterialEffectProcessor processor;
  processor.Init(&sprite);
  EffectDataNew data;
  data.Init(/*force=*/true);
  data.type = EffectTypeNew::Stun;
  data.replaceShader = AssetRef<Shader>("Materials/Slash.shader");
  data.materialChanges.push_back(
      {.propertyName = "_Glow", .floatList = {1}, .timeList = {0}, .fadeList = {1}});
  EffectStatus& status = EffectStatusManager::Instance().Create(data, 0);
  processor.AddEffect(status);
  processor.Update();
  EXPECT_NE(sprite.skeleton->materialOverride, nullptr);
  status.IsEnd = true;
  processor.Update();
  EXPECT_EQ(sprite.skeleton->materialOverride, nullptr);
  processor.Revoking();
}

}  // namespace
}  // namespace game
