// How a skeletal sprite's shadow and shaders are put on.
#include <gtest/gtest.h>

#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_shadow.h"
#include "engine/assets/assets.h"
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
  sprite.SetShadowOffset(0.5f);
  EXPECT_EQ(shadow.parts[1].offset, Vec3(0, -0.5f, 0));
  EXPECT_EQ(shadow.parts[0].offset, Vec3(0, -5, 0));
  EXPECT_EQ(sprite.GetShadowMeshRenderer(), &shadow);
  shadow.parts[1].enabled = false;
  EXPECT_EQ(sprite.GetShadowMeshRenderer(), nullptr) << "no part shows";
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

}  // namespace
}  // namespace game
