// How a skeletal sprite turns the game's animations into its skeleton's tracks.
#include <gtest/gtest.h>

#include "engine/animation/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/scene/template.h"
#include "game/world/sprite/skeleton_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

using enum ObjectAnimation;

class SkeletonPlayback : public EngineTest {
 protected:
  // A skeleton with exactly these animations, each one second long.
  SkeletonSprite& MakeSprite(std::vector<std::string> names) {
    const AssetEntry* entry = nullptr;
    for (const AssetEntry& each : Assets::All()) {
      if (each.address.ends_with("Monster101.prefab")) entry = &each;
    }
    SceneObject& made = Instantiate(dynamic_cast<Template&>(Assets::Require(Deref(entry).address)));
    SkeletonSprite& sprite = Deref(made.GetComponentInChildren<SkeletonSprite>());
    sprite.Init();
    auto& animations = const_cast<engine::SkeletonData&>(sprite.skeleton->Data()).animations;
    const SkeletonClip model = animations.begin()->second;
    sprite.skeleton->State().ClearTracks();
    animations.clear();
    for (const std::string& name : names) {
      SkeletonClip& clip = animations[name] = model;
      clip.name = name;
      clip.duration = 1;
      clip.events.clear();
    }
    sprite.Reset();
    return sprite;
  }

  static TrackEntry& Entry(SkeletonSprite& sprite, int track) {
    return Deref(sprite.skeleton->State().GetCurrent(track));
  }
};

// Whoever is told of a play may start another on the same track (an effect that ends with the old
// animation can); the track's status then tells what the skeleton plays, not what was asked for first.
TEST_F(SkeletonPlayback, APlayStartedByTheOneToldOfAPlayIsWhatTheStatusTells) {
  SkeletonSprite& sprite = MakeSprite({"Idle", "Walk"});
  sprite.OnAnimationPlay = [&sprite](const AnimationChange& change) {
    if (change.newAnimation == Walk) sprite.PlayAnimation(Idle);
  };
  ASSERT_EQ(sprite.PlayAnimation(Walk), 0);
  EXPECT_EQ(Deref(Entry(sprite, 0).Animation()).name, "Idle");
  EXPECT_EQ(sprite.CurrentAnimation(), Idle);
  EXPECT_EQ(sprite.GetCurrentAnimationName(), "Idle");
  EXPECT_TRUE(sprite.IsCurrentAnimationLoop());
  sprite.OnAnimationPlay = nullptr;
}

// A track held still answers how long its next event is away at the speed that it will go on with: a
// hold on the very frame of the event would otherwise answer no number at all, and a mover steered by it
// would be sent nowhere.
TEST_F(SkeletonPlayback, AHeldTrackTimesItsNextEventAtTheSpeedItWillGoOnWith) {
  SkeletonSprite& sprite = MakeSprite({"Attack"});
  auto& animations = const_cast<engine::SkeletonData&>(sprite.skeleton->Data()).animations;
  animations["Attack"].events = {{.name = "Move", .time = 0.5f}};
  ASSERT_EQ(sprite.PlayAnimation(Attack, {.speed = 2}), 0);
  sprite.AnimationGotoTime(0.25f);
  sprite.PauseAnimation();
  ASSERT_EQ(Entry(sprite, 0).speed, 0);
  EXPECT_FLOAT_EQ(sprite.FindNextEventTime(AnimationEvent::Move), 0.125f);
  sprite.AnimationGotoTime(0.5f);
  EXPECT_FLOAT_EQ(sprite.FindNextEventTime(AnimationEvent::Move), 0);
}

// The one asked whether a "Loop" event repeats may play something else; the new animation then starts
// from its beginning, with no loop of the old one's.
TEST_F(SkeletonPlayback, ALoopWhoseAnswerPlayedAnotherAnimationLeavesThatOneAlone) {
  SkeletonSprite& sprite = MakeSprite({"Attack", "Idle"});
  auto& animations = const_cast<engine::SkeletonData&>(sprite.skeleton->Data()).animations;
  animations["Attack"].events = {{.name = "Loop", .time = 0.5f, .intValue = 12}};
  bool asked = false;
  sprite.OnTryAnimationLoopByEvent = [&](ObjectAnimation, bool) {
    asked = true;
    sprite.PlayAnimation(Idle);
    return true;
  };
  ASSERT_EQ(sprite.PlayAnimation(Attack), 0);
  ASSERT_TRUE(StepUntil([&] { return asked; }, 1));
  EXPECT_EQ(sprite.CurrentAnimation(), Idle);
  EXPECT_FALSE(sprite.IsCurrentInEventLoop(0));
  EXPECT_LT(sprite.GetCurrentAnimationTime(0), 0.1f) << "Idle was sent to the old loop's frame";
  sprite.OnTryAnimationLoopByEvent = nullptr;
}

TEST_F(SkeletonPlayback, NamesTracksSpeedsAndMixesComeFromTheTables) {
  SkeletonSprite& sprite =
      MakeSprite({"Idle", "Walk", "Sword_Attack", "NoWeapon", "Hurt", "Defend", "HandsOut"});
  // A loop asked for again goes on, at the new speed.
  ASSERT_EQ(sprite.PlayAnimation(Walk), 0);
  TrackEntry* walking = &Entry(sprite, 0);
  EXPECT_EQ(sprite.PlayAnimation(Walk, {.speed = 2}), 0);
  EXPECT_EQ(&Entry(sprite, 0), walking);
  EXPECT_FLOAT_EQ(walking->speed, 2);

  // A skeleton without "Roll" plays its stand-in, under the asked animation.
  ASSERT_EQ(sprite.PlayAnimation(Roll), 0);
  EXPECT_EQ(sprite.GetCurrentAnimationName(), "Walk");
  EXPECT_EQ(sprite.CurrentAnimation(), Roll);

  sprite.animationPrefix = "Sword_";
  ASSERT_EQ(sprite.PlayAnimation(Attack), 0);
  EXPECT_EQ(sprite.GetCurrentAnimationName(), "Sword_Attack");
  EXPECT_EQ(sprite.GetCurrentAnimationOriginName(), "Attack");
  ASSERT_EQ(sprite.PlayAnimation(Idle), 0);
  EXPECT_EQ(sprite.GetCurrentAnimationName(), "Idle");
  EXPECT_EQ(sprite.PlayAnimation(Attack, {.trackAdd = 1}), 0) << "only a listed track moves";
  EXPECT_EQ(sprite.PlayAnimation(NoWeapon, {.trackAdd = 1}), 3);
  sprite.animationPrefix.clear();

  struct Case {
    ObjectAnimation from, to;
    bool noMix;
    float mix;
  };
  for (const Case& each :
       {Case{Idle, Walk, false, 0.2f}, Case{Hurt, Defend, false, 0.05f}, Case{Idle, Walk, true, 0}}) {
    SCOPED_TRACE(fmt::format("{} to {}", EnumName(each.from), EnumName(each.to)));
    ASSERT_EQ(sprite.PlayAnimation(each.from, {.loop = AnimationLoop::Once}), 0);
    ASSERT_EQ(sprite.PlayAnimation(each.to, {.loop = AnimationLoop::Once, .noMix = each.noMix}), 0);
    EXPECT_FLOAT_EQ(Entry(sprite, 0).mixDuration, each.mix);
  }

  ASSERT_EQ(sprite.PlayAnimation(Hurt, {.scaleTo = 0.5f}), 0);
  EXPECT_FLOAT_EQ(Entry(sprite, 0).speed, 2);

  ASSERT_EQ(sprite.PlayAnimation(HandsOut), 2);
  sprite.ClearAnimation(2, 0.3f);
  EXPECT_FLOAT_EQ(sprite.TryGetTrackStatus(2)->clearBlendTime, 0.31f);
  sprite.ClearAnimation(2, 0.5f);
  EXPECT_FLOAT_EQ(sprite.TryGetTrackStatus(2)->clearBlendTime, 0.31f) << "already clearing sooner";
}

}  // namespace
}  // namespace game
