/*
 * Plays small hand-written rigs through an AnimationState into a Skeleton and checks poses, events
 * and error texts. Time flows one way: the state advances, applies its tracks to the skeleton's
 * pose, and then delivers the events it passed, whose receivers may seek, pause or replace the
 * very entry that is playing. Bone placements are derived from the pose when they are read. The
 * last tests cover the setup pose, the messages for faulty assets, and scene objects that follow a
 * bone.
 */
#include <gtest/gtest.h>

#include "engine/animation/animation_state.h"
#include "engine/animation/skeleton_animation.h"
#include "engine/animation/skeleton_asset.h"
#include "engine/animation/skeleton_followers.h"
#include "engine/reflect/json.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

// At 10 frames a second both animations last one second. Swing turns the body 9 degrees a frame,
// so Hold and Hit, both on frame 4, fall at 0.4 s and 36 degrees. A move key is added to the
// bone's own place: the arm at (1, 0) with the key 0,2 stands at (1, 2).
constexpr std::string_view kRig = R"({ "fps": 10,
  "bones": { "body": {}, "arm": { "parent": "body", "at": [1, 0] } },
  "animations": {
    "Swing": { "frames": 10, "keys": { "body.turn": "0:0 linear 10:90", "arm.move": "0:0,2" },
               "events": ["0 Begin", "4 Hold", "4 Hit i=3", "10 Last"] },
    "Wave": { "frames": 10, "keys": { "arm.move": "0:0,4" } } } })";

class SkeletonTest : public testing::Test {
 protected:
  SkeletonTest() {
    // Every event and completion lands in one list, so the tests can compare their order too.
    // onHold lets a test change the entry from inside the delivery.
    state.onEvent.Subscribe([this](TrackEntry& entry, const TimedEvent& event) {
      heard.push_back(event.name);
      if (event.name == "Hold" && onHold) onHold(entry);
    });
    state.onComplete.Subscribe([this](TrackEntry&) { heard.push_back("complete"); });
  }

  void Run(float seconds, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      state.Advance(seconds / float(frames));
      state.Apply(skeleton);
      // A true answer calls for a second Apply: a receiver may have moved the entry, and the pose
      // has to show that in the same frame.
      if (state.DeliverEvents()) state.Apply(skeleton);
    }
  }

  // The asset is declared first because the skeleton and the state are both built from its data.
  SkeletonAsset asset = FromJson<SkeletonAsset>(kRig);
  Skeleton skeleton{asset.Data()};
  AnimationState state{asset.Data()};
  Names heard;
  std::function<void(TrackEntry&)> onHold;
};

TEST_F(SkeletonTest, EventsFireOncePerPassWhateverTheFrameLength) {
  for (const int frames : {1, 3, 7, 126}) {
    heard.clear();
    state.SetAnimation(0, "Swing", /*loop=*/true);
    // 2.1 s of a one-second loop make two whole passes and the Begin of a third, whether in one
    // long frame or in 126 short ones.
    Run(2.1f, frames);
    EXPECT_EQ(heard, (Names{"Begin", "Hold", "Hit", "Last", "complete", "Begin", "Hold", "Hit", "Last",
                            "complete", "Begin"}))
        << frames << " frames";
  }
}

TEST_F(SkeletonTest, ClearingTheLoopEndsWithThePassAndHoldsItsLastPose) {
  TrackEntry* entry = state.SetAnimation(0, "Swing", /*loop=*/true);
  // At 1.5 s the second pass is half done and its Hold and Hit have been heard, so just Last and
  // the completion remain once the loop is cleared.
  Run(1.5f, 15);
  entry->loop = false;
  heard.clear();
  Run(3, 30);
  EXPECT_EQ(heard, (Names{"Last", "complete"}));
  EXPECT_FLOAT_EQ(skeleton.pose.bones[0].rotation, 90);
}

TEST_F(SkeletonTest, ASeekFromAReceiverStandsAndSkipsSilently) {
  onHold = [](TrackEntry& entry) { entry.Seek(0.5f); };
  TrackEntry* entry = state.SetAnimation(0, "Swing", /*loop=*/false);
  // One frame of 5 s would cover the whole animation. The seek made at Hold ends that: the time
  // stays at 0.5 s, which is 45 degrees, and Hit is dropped although it shares Hold's frame.
  Run(5);
  EXPECT_EQ(heard, (Names{"Begin", "Hold"}));
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.5f);
  EXPECT_NEAR(skeleton.pose.bones[0].rotation, 45, 0.01);
}

TEST_F(SkeletonTest, ASeekBetweenFramesFiresNothingThatItSkips) {
  // Begin is heard in the first 0.1 s. A seek to 0.8 s jumps over Hold and Hit at 0.4 s, while one
  // to 0.2 s leaves them ahead, so they still fire.
  for (const auto& [to, expected] : {std::pair(0.8f, Names{"Begin", "Last", "complete"}),
                                     {0.2f, Names{"Begin", "Hold", "Hit", "Last", "complete"}}}) {
    heard.clear();
    TrackEntry* entry = state.SetAnimation(0, "Swing", /*loop=*/false);
    Run(0.1f);
    entry->Seek(to);
    Run(0.05f);
    Run(2, 5);
    EXPECT_EQ(heard, expected) << to;
  }
}

TEST_F(SkeletonTest, APauseStopsOnTheEventsOwnFrame) {
  // Unlike a seek, a pause lets the other event of the same frame through. The time stands at 0.4
  // s, not at the end of the 5 s frame, and the second frame adds nothing.
  onHold = [](TrackEntry& entry) { entry.speed = 0; };
  TrackEntry* entry = state.SetAnimation(0, "Swing", /*loop=*/false);
  Run(10, 2);
  EXPECT_EQ(heard, (Names{"Begin", "Hold", "Hit"}));
  EXPECT_NEAR(skeleton.pose.bones[0].rotation, 36, 0.01);
  entry->speed = 1;
  // One second covers the remaining 0.6 s; Hold and Hit are not heard again.
  Run(1);
  EXPECT_EQ(heard, (Names{"Begin", "Hold", "Hit", "Last", "complete"}));
}

TEST_F(SkeletonTest, AReplacedEntryFallsSilent) {
  // Swing is replaced while its own Hold is being delivered, so its Hit, Last and completion stay
  // unheard although the frame reaches past them.
  onHold = [this](TrackEntry&) { state.SetAnimation(0, "Wave", /*loop=*/false); };
  state.SetAnimation(0, "Swing", /*loop=*/false);
  Run(5);
  EXPECT_EQ(heard, (Names{"Begin", "Hold"}));
}

TEST_F(SkeletonTest, AHigherTrackBlendsOnlyWhatItKeysAndFadesOut) {
  state.SetAnimation(0, "Swing", /*loop=*/false);
  // Half of Wave over Swing puts the arm at y = 2 + 0.5 * (4 - 2) = 3. Wave has no key for the
  // body, which keeps Swing's 90 degrees and carries the arm from (1, 3) to (-3, 1).
  state.SetAnimation(3, "Wave", /*loop=*/true)->alpha = 0.5f;
  Run(1);
  EXPECT_NEAR(Distance(skeleton.BonePlacement(1).origin, Vec2(-3, 1)), 0, 1e-4);

  // Halfway through the one-second fade Wave's share has dropped from 0.5 to 0.25, giving y = 2.5;
  // at its end the track is empty and GetCurrent answers null.
  state.SetEmptyAnimation(3, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(skeleton.pose.bones[1].position.y, 2.5f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(skeleton.pose.bones[1].position.y, 2);
  EXPECT_EQ(state.GetCurrent(3), nullptr);
}

// Placements are worked out when read: a child read alone, frame after frame, still follows its parent.
TEST_F(SkeletonTest, ABoneReadAloneFollowsItsParentsNewPose) {
  state.SetAnimation(0, "Swing", /*loop=*/false);
  const float turn = std::sqrt(0.5f);
  // The arm's (1, 2) turned by 45 degrees is (-turn, 3 * turn), and by 90 degrees (-2, 1). The
  // body's placement is not read until after the loop, so reading the child has to bring its
  // parent up to date.
  for (const auto& [seconds, arm] : {std::pair(0.5f, Vec2(-turn, 3 * turn)), std::pair(0.5f, Vec2(-2, 1))}) {
    Run(seconds);
    EXPECT_NEAR(Distance(skeleton.BonePlacement(1).origin, arm), 0, 1e-4);
  }
  EXPECT_NEAR(skeleton.BonePlacement(0).Rotation(), 90, 1e-3);
  EXPECT_THROW(static_cast<void>(skeleton.BonePlacement(2)), std::out_of_range);
}

// Every frame starts from the setup pose, which compiled data copies whole; data made by hand still has it.
TEST(SkeletonSetupTest, AFrameStartsFromEachBonesAndSlotsOwnSetup) {
  const auto rig = FromJson<SkeletonAsset>(R"({ "bones": { "body": { "turn": 30 }, "arm": { "parent": "body",
    "at": [1, 2], "scale": [2, 1] } }, "slots": { "arm": { "show": "sleeve" }, "body": {} } })");
  SkeletonData byHand;
  // Just the bones and slots are copied, so the setup pose must come from them alone.
  byHand.bones = rig.Data().bones;
  byHand.slots = rig.Data().slots;
  for (const SkeletonData* data : {&rig.Data(), static_cast<const SkeletonData*>(&byHand)}) {
    Skeleton skeleton{*data};
    // Values found in no setup are written first, so a field that the reset passes over shows up.
    for (BonePose& bone : skeleton.pose.bones) bone = {.position = {9, 9}, .rotation = 9, .scale = {9, 9}};
    for (SlotPose& slot : skeleton.pose.slots) slot = {.color = Vec4(0), .attachment = nullptr};
    skeleton.SetToSetupPose();
    ASSERT_EQ(skeleton.pose.bones.size(), 2u);
    ASSERT_EQ(skeleton.pose.slots.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(skeleton.pose.bones[i].position, data->bones[i].setup.position);
      EXPECT_EQ(skeleton.pose.bones[i].rotation, data->bones[i].setup.rotation);
      EXPECT_EQ(skeleton.pose.bones[i].scale, data->bones[i].setup.scale);
      EXPECT_EQ(skeleton.pose.slots[i].color, data->slots[i].color);
      // The pose points at the attachment inside the data instead of holding a copy, so the data
      // must outlive the skeleton.
      EXPECT_EQ(skeleton.pose.slots[i].attachment, &data->slots[i].attachment);
    }
    EXPECT_EQ(*skeleton.pose.slots[data->FindSlot("arm")].attachment, "sleeve");
  }
}

TEST(SkeletonAssetTest, ASlipIsReportedWithItsMember) {
  // In the first case the parent exists but comes later, which is not allowed. The third also
  // names a missing bone, yet the complaint expected is the one about the order of its frames.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"bones": {"a": {"parent": "b"}, "b": {}}})", "no earlier bone \"b\""},
      {R"({"animations": {"Run": {"keys": {"leg.turn": "0:0"}}}})", "Run: leg.turn: no bone"},
      {R"({"animations": {"Run": {"keys": {"leg.turn": "4:0 2:1"}}}})", "a later frame"},
      {R"({"animations": {"Run": {"frames": 2, "events": ["3 End"]}}})", "ends before the event"},
  };
  for (const auto& [text, complaint] : cases) {
    try {
      // Data() is called inside the try as well, so a slip counts whether reading the text or
      // asking for the data reports it.
      FromJson<SkeletonAsset>(text).Data();
      ADD_FAILURE() << text;
    } catch (const std::exception& error) {
      EXPECT_NE(std::string_view(error.what()).find(complaint), std::string_view::npos) << error.what();
    }
  }
}

// Followers on either side of destroyed ones all go on following their bone.
using SkeletonFollowersTest = EngineTest;
TEST_F(SkeletonFollowersTest, FollowersAmongDestroyedOnesStillFollow) {
  auto& rig = Deref(Spawn(R"({"components": [{"type": "SkeletonAnimation",
      "skeletonAsset": "Monsters/SluiceWarden.asset", "initialAnimation": "Walk"}]})")
                        .GetComponent<SkeletonAnimation>());
  std::vector<SceneObject*> hands;
  for (int i = 0; i < 5; ++i) {
    SceneObject& hand = SceneObject::Create("Hand");
    ASSERT_TRUE(hand.AddComponent<BoneFollower>().Bind(rig, "head"));
    hands.push_back(&hand);
  }
  // Removing 0, 2 and 3 leaves followers 1 and 4, with gaps of one and of two around them.
  DestroyImmediately(hands[0]);
  DestroyImmediately(hands[2]);
  DestroyImmediately(hands[3]);
  for (const Vec3& at : {Vec3(5, 3, 0), Vec3(-2, 7, 0)}) {
    rig.GetTransform().SetPosition(at);
    // Rebuild moves the followers at once, without a step of the scene between.
    rig.Rebuild();
    const Vec3 head = hands[1]->GetTransform().Position();
    EXPECT_NEAR(head.x - at.x, 0, 3) << "the follower is near the rig";
    EXPECT_EQ(hands[4]->GetTransform().Position(), head);
  }
}

}  // namespace
}  // namespace engine
