/*
 * Checks the camera's aim without a level: a smoother that carries a point toward a goal, and
 * limits that hold a view's centre between edges. The smoother keeps its position and speed
 * between steps, so each test first places it with JumpTo, and what a step yields depends on those
 * before it.
 */
#include "game/flow/run/camera_aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace game {
namespace {

TEST(CameraAim, AFrameOfNoLengthLeavesTheTargetWhereItIs) {
  CameraSmoother smoother;
  smoother.JumpTo({1, 2});
  smoother.Step({5, 2}, 0);
  smoother.Step({5, 2}, -0.01f);
  EXPECT_EQ(smoother.Position(), Vec2(1, 2));
  smoother.Step({5, 2}, 0.1f);
  EXPECT_GT(smoother.Position().x, 1);
  EXPECT_FALSE(std::isnan(smoother.Position().x));
}

TEST(CameraAim, AStepThatComesOutAsNoNumberSaysSoAndTheCameraGoesOnFromWhereItStood) {
  std::vector<std::string> warnings;
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel level, std::string_view message) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(message);
      });
  CameraSmoother smoother;
  smoother.JumpTo({1, 2});
  // Comparisons with NaN are false, so a plain test for zero or less does not catch this length as
  // it does those above.
  smoother.Step({5, 2}, std::numeric_limits<float>::quiet_NaN());  // A frame of no measurable length.
  EXPECT_EQ(warnings, std::vector<std::string>{"!"});
  EXPECT_EQ(smoother.Position(), Vec2(1, 2));
  smoother.Step({5, 2}, 0.1f);
  EXPECT_GT(smoother.Position().x, 1);
  EXPECT_FALSE(std::isnan(smoother.Position().x));
  EXPECT_EQ(warnings.size(), 1u);
  // The listener holds a reference to the local list, so it must go before the test returns.
  engine::OnLog().Unsubscribe(listener);
}

TEST(CameraAim, TheTargetGathersSpeedButStopsAtOnce) {
  CameraSmoother smoother;
  smoother.JumpTo({0, 0});
  // Far away: it starts at the starting speed and then gains its acceleration each step.
  smoother.Step({1000, 0}, 0.1f);
  // The gain of 2 comes before the move, so the first step already travels at the raised speed.
  EXPECT_NEAR(smoother.Position().x, (CameraSmoother::CameraStartMaxSpeed + 2) * 0.1f, 1e-4f);
  for (int i = 0; i < 50; ++i) smoother.Step({1000, 0}, 0.1f);
  const float before = smoother.Position().x;
  smoother.Step({1000, 0}, 0.1f);
  EXPECT_NEAR(smoother.Position().x - before, CameraSmoother::CameraMaxSpeed * 0.1f, 1e-3f);
  // A goal that it has reached holds it still.
  smoother.Step(smoother.Position(), 0.1f);
  const Vec2 resting = smoother.Position();
  smoother.Step(resting, 0.1f);
  EXPECT_EQ(smoother.Position(), resting);
}

TEST(CameraAim, LimitsKeepTheViewInsideAndAWideViewRestsOnTheUpperEdge) {
  CameraLimits limits;
  EXPECT_FALSE(limits.Any());
  limits.Set({1, 0}, {10, 0});
  EXPECT_TRUE(limits.Any());
  // The size is the full width: half of 4 off the edge at 10 gives 8, and y has no limit.
  EXPECT_EQ(limits.Apply({20, -50}, {4, 2}), Vec2(8, -50));
  limits.Set({-1, 0}, {7, 0});
  // Between 7 and 10 a view 8 wide cannot fit: the lower edge asks for 11, the upper for 6, and
  // the upper wins.
  EXPECT_EQ(limits.Apply({0, 0}, {8, 2}), Vec2(6, 0));
  limits.Clear({1, 0});
  EXPECT_EQ(limits.Apply({0, 0}, {8, 2}), Vec2(11, 0));
  limits.Clear({-1, 0});
  EXPECT_FALSE(limits.Any());
}

}  // namespace
}  // namespace game
