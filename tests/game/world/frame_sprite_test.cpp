// The tutorial's candles flicker through the frames of a frame sprite, and their view keeps the frame shown
// when it is put to sleep and woken.
#include <set>

#include "engine/animation/frame_animator.h"
#include "engine/assets/assets.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"
#include "game/world/sprite/old_sprite.h"
#include "game/world/sprite/sprite_status.h"
#include "game/world/sprite/static_sprite.h"
#include "support/engine_test.h"
#include "support/screen_pictures.h"

namespace game {
namespace {

using FrameSprites = EngineTest;

TEST_F(FrameSprites, CandlesFlickerThroughTheirFrames) {
  const AssetEntry* entry = nullptr;
  for (const AssetEntry& each : Assets::All()) {
    if (each.address.ends_with("Dung/Candles.prefab")) entry = &each;
  }
  ASSERT_TRUE(entry);
  SceneObject& made = Instantiate(dynamic_cast<Template&>(Assets::Require(entry->address)));
  OldSprite& sprite = Deref(made.GetComponentInChildren<OldSprite>());
  sprite.Init();
  sprite.Init();  // as a pooled view is, again
  ASSERT_EQ(sprite.PlayAnimation(ObjectAnimation::Idle), 0) << "the candles have a clip to play";
  EXPECT_EQ(sprite.PlayAnimation(ObjectAnimation::Die), -1);
  ASSERT_EQ(sprite.PlayAnimation(ObjectAnimation::Idle), 0);
  std::set<int> shown;
  for (int frame = 0; frame < 60; ++frame) {
    Step(1);
    shown.insert(Deref(sprite.sprite.Get()).SpriteId());
  }
  EXPECT_EQ(shown, (std::set<int>{0, 1, 2})) << "every frame of the flicker shows";

  sprite.SetSprite(2);
  const std::shared_ptr<SpriteStatus> status = sprite.GetSpriteStatus();
  const auto* kept = dynamic_cast<const OldSpriteStatus*>(status.get());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->spriteId, 2);
  sprite.SetSprite(0);
  sprite.SetSpriteStatus(status.get());
  EXPECT_EQ(Deref(sprite.sprite.Get()).SpriteId(), 2);
}

// A frame sprite hands out empty blocks, so a block set replaces the renderer's whole; a picture sprite hands
// out one block, filled anew from its renderer each time, and its shadow's block is a new one.
TEST_F(FrameSprites, EachKindOfSpriteHandsOutItsOwnKindOfBlock) {
  const AssetEntry* entry = nullptr;
  for (const AssetEntry& each : Assets::All()) {
    if (each.address.ends_with("Dung/Candles.prefab")) entry = &each;
  }
  ASSERT_TRUE(entry);
  OldSprite& frames = Deref(Instantiate(dynamic_cast<Template&>(Assets::Require(entry->address)))
                                .GetComponentInChildren<OldSprite>());
  PropertyBlock glow;
  glow.SetFloat("_Glow", 1);
  frames.SetPropertyBlock(glow);
  EXPECT_TRUE(frames.GetPropertyBlock()->IsEmpty());
  EXPECT_NE(frames.GetPropertyBlock(), frames.GetPropertyBlock());
  PropertyBlock tint;
  tint.SetColor("_AddColor", Color::White());
  frames.SetPropertyBlock(tint);
  EXPECT_FALSE(frames.MainRenderer().properties.Has("_Glow"));

  SceneObject& made = Spawn(R"({"components": [{"type": "StaticSprite"},
                                              {"type": "SpriteRenderer", "color": [1, 1, 1, 0.8]}],
      "children": [{"name": "shadow", "components": [{"type": "SpriteRenderer"}]}]})");
  StaticSprite& picture = Deref(made.GetComponent<StaticSprite>());
  picture.shadow = made.GetComponentsInChildren<SpriteRenderer>(true).back();
  picture.SetPropertyBlock(glow);
  const std::shared_ptr<PropertyBlock> first = picture.GetPropertyBlock();
  EXPECT_FLOAT_EQ(first->GetFloat("_Glow"), 1);
  first->SetFloat("_Glow", 2);  // Not shown until it is set back.
  EXPECT_FLOAT_EQ(picture.MainRenderer().properties.GetFloat("_Glow"), 1);
  EXPECT_EQ(picture.GetPropertyBlock(), first);
  EXPECT_FLOAT_EQ(first->GetFloat("_Glow"), 1);
  picture.SetShadowPropertyBlock(tint);
  EXPECT_TRUE(picture.GetShadowPropertyBlock()->Has("_AddColor"));
  EXPECT_NE(picture.GetShadowPropertyBlock(), picture.GetShadowPropertyBlock());

  // A strong fade in of a second from an alpha of 0.8.
  picture.FadeIn(1, /*isStrong=*/true);
  Step(15);
  EXPECT_NEAR(picture.GetColor().a, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(picture.MainRenderer().properties.GetColor("_AddColor").a, 1);
  picture.ClearFade();
  EXPECT_FLOAT_EQ(picture.GetColor().a, 0.8f);
}

class CandlePictures : public ScreenPictures {
 protected:
  CandlePictures() : ScreenPictures("candles") {}
};

// In the tutorial's last hall, drawn: the flames of the candles by its door change from one moment to the
// next.
TEST_F(CandlePictures, TheTutorialsCandlesFlickerInPlay) {
  Tap(KeyCode::Return);
  Tap(KeyCode::Return);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  StepSeconds(2);
  Tap(KeyCode::Return);  // the first hint
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  hero.AddDynamicFlag(ObjectDynamicFlag::Invincible);
  hero.SetPosition(Vec2(69, 12));
  StepSeconds(1.5f);
  std::vector<OldSprite*> candles;
  for (OldSprite* sprite : Scenes::FindComponents<OldSprite>()) candles.push_back(sprite);
  ASSERT_FALSE(candles.empty()) << "the candles stand in the hall";
  const int before = Deref(candles.front()->sprite.Get()).SpriteId();
  Picture("flame 1");
  bool changed = false;
  for (int frame = 0; frame < 30 && !changed; ++frame) {
    Step(1);
    changed = Deref(candles.front()->sprite.Get()).SpriteId() != before;
  }
  EXPECT_TRUE(changed) << "the flame flickers";
  Picture("flame 2");
}

}  // namespace
}  // namespace game
