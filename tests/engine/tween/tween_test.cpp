/*
 * Runs tweens on real scene objects, steps the engine frame by frame and reads back positions,
 * values and callback counts. A tween is started with a target, which pausing and killing go by,
 * while the returned handle answers for that one tween. Time comes from the frames stepped, and
 * the clock's scale decides whether a scaled tween moves at all.
 */
#include "engine/tween/tween.h"

#include "engine/core/clock.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using TweenTest = EngineTest;

TEST_F(TweenTest, EasesToItsGoalAndCallsBackOnce) {
  Transform& box = SceneObject::Create("Box").GetTransform();
  int completions = 0;
  const Tween move = Tweens::Move(box, {8, 0, 0}, 1).OnComplete([&] { ++completions; });

  Step(30);
  EXPECT_NEAR(box.Position().x, 6, 0.01f);
  Step(40);
  // Whether the tween has already run out or this call ends it, the callback count has to stay at
  // one.
  move.Complete();
  EXPECT_EQ(box.Position().x, 8);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStandsStill) {
  Transform& box = SceneObject::Create("Box").GetTransform();
  Clock::SetTimeScale(0);
  const Tween scaled = Tweens::Move(box, {1, 0, 0}, 0.1f);
  const Tween unscaled = Tweens::Scale(box, Vec3(2), 0.1f).SetUnscaled();
  Step(10);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_FALSE(unscaled.IsActive());

  Clock::SetTimeScale(1);
  // Time runs again here, so the position still being 0 after these steps is the pause's doing
  // alone.
  Tweens::Pause(box);
  Step(10);
  EXPECT_EQ(box.Position().x, 0);
  Tweens::TogglePause(box);
  Step(10);
  EXPECT_EQ(box.Position().x, 1);
}

TEST_F(TweenTest, GoesSilentlyWithItsTargetAndSurvivesMeddlingCallbacks) {
  SceneObject& doomed = SceneObject::Create("Doomed");
  Transform& box = SceneObject::Create("Box").GetTransform();
  // The callback removes another tween's target, kills the tweens of its own target while one of
  // them is completing, and starts a new one there. Ending at 5 shows that the kill does not reach
  // the tween started after it.
  Tweens::Move(box, {1, 0, 0}, 0.05f).OnComplete([&] {
    DestroyImmediately(&doomed);
    Tweens::Kill(box);
    Tweens::Move(box, {5, 0, 0}, 0.05f);
  });
  Tweens::Move(doomed.GetTransform(), {1, 0, 0}, 0.05f).OnComplete([] { FAIL(); });
  Step(20);
  EXPECT_EQ(box.Position().x, 5);
}

TEST_F(TweenTest, APunchWithoutElasticityStaysOnOneSideAndComesHome) {
  Transform& box = SceneObject::Create("Box").GetTransform();
  box.SetLocalPosition(Vec3(2, 0, 0));
  const Tween punch = Tweens::PunchPosition(box, {1, 0, 0}, 0.4f, /*vibrato=*/10, /*elasticity=*/0);
  float furthest = 0;
  while (punch.IsActive()) {
    Step();
    ASSERT_GE(box.Position().x, 2);
    furthest = std::max(furthest, box.Position().x);
  }
  EXPECT_NEAR(furthest, 3, 0.05f);
  // Compared exactly: the end puts back the starting 2, without a rounding remainder.
  EXPECT_EQ(box.Position().x, 2);
}

// A tween that starts where an ended one was takes none of its settings and makes nothing new.
TEST_F(TweenTest, ATweenStartsFreshInTheRoomOfAnEndedOne) {
  Transform& box = SceneObject::Create("Box").GetTransform();
  int firstCompletions = 0;
  Tweens::Scale(box, Vec3(2), 0.05f).SetUnscaled().SetEase(Ease::Linear).OnComplete([&] {
    ++firstCompletions;
  });
  Step(10);
  ASSERT_EQ(firstCompletions, 1);

  Clock::SetTimeScale(0);
  // No progress from 0 to 1 can be mistaken for -1, so it shows that the function was not called.
  float progress = -1;
  Tween next;
  EXPECT_EQ(CountAllocations([&] { next = Tweens::Run(box, 0.1f, [&progress](float t) { progress = t; }); }),
            0);
  Step(10);
  EXPECT_EQ(progress, -1) << "a new tween follows the time scale";
  EXPECT_TRUE(next.IsPlaying());
  Clock::SetTimeScale(1);
  Step(20);
  EXPECT_EQ(progress, 1);
  EXPECT_FALSE(next.IsActive());
  EXPECT_EQ(firstCompletions, 1);

  // A tween between two values, as a fight's flashes and fades start them, makes nothing new either.
  float value = 0;
  Color color;
  EXPECT_EQ(CountAllocations([&] { Tweens::To(box, 1.f, 4.f, 0.1f, [&value](float now) { value = now; }); }),
            0);
  Step(3);
  EXPECT_GT(value, 1);
  EXPECT_LT(value, 4);
  Step(20);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(CountAllocations([&] {
              Tweens::To(box, Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.1f,
                         [&color](Color now) { color = now; });
            }),
            0);
  Step(20);
  EXPECT_EQ(color.a, 1);
}

}  // namespace
}  // namespace engine
