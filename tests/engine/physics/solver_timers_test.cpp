// The solver's own profile: its step leaves the clock alone.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// A step of a world with a few islands, each timed by the library when its timer reads the clock: the profile
// stays at zero however long the step took.
TEST(SolverTimers, AStepReadsNoClock) {
  b2World world(b2Vec2(0, -10));
  b2CircleShape round;
  round.m_radius = 0.5f;
  for (int i = 0; i < 4; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {3.f * static_cast<float>(i), 0};
    world.CreateBody(&def)->CreateFixture(&round, 1);
  }
  b2Timer timer;
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(timer.GetMilliseconds(), 0);
  for (int i = 0; i < 10; ++i) world.Step(1.f / 60, 8, 3);
  const b2Profile& profile = world.GetProfile();
  EXPECT_EQ(profile.step, 0);
  EXPECT_EQ(profile.solve, 0);
  EXPECT_EQ(profile.solveVelocity, 0);
  EXPECT_LT(world.GetBodyList()->GetPosition().y, 0);  // and the bodies fell all the same
}

}  // namespace
}  // namespace engine
