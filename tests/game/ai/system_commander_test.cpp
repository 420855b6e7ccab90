/*
 * Walks a spawned object along scene points by calling the commander's Update by hand, then checks
 * where it stands, which callback was counted and what state the commander is left in.
 */
#include "game/ai/core/system_commander.h"

#include "support/engine_test.h"

namespace game {
namespace {

// Walks a role's transform along points placed in the scene.
class ScriptedWalk : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    walker = &Spawn("{}");
    // Reads the field on each call, so a test can set the speed after SetUp; left alone it stays
    // 0.
    commander.SetCallbacks({.GetMaxMoveSpeed = [this] { return speed; }});
    commander.Init(walker, Team::Player);
    Step();  // so that frames have a length
  }

  Ref<Transform> Point(Vec2 at) {
    SceneObject& point = Spawn("{}");
    point.GetTransform().SetPosition(ToVec3(at));
    return &point.GetTransform();
  }

  void Walk(std::vector<Ref<Transform>> points, float timeout) {
    commander.WalkPath(
        points, timeout, [this](PlayerEntity*) { ++finished; }, [this](PlayerEntity*) { ++timedOut; });
  }

  Vec2 Where() const { return walker->GetTransform().Position(); }

  SystemCommander commander;
  SceneObject* walker = nullptr;
  float speed = 0;
  int finished = 0;
  int timedOut = 0;
};

TEST_F(ScriptedWalk, AnEmptyPathFinishesOnTheFirstUpdate) {
  Walk({}, 0);
  // Starting the walk only enters the state; even without points, finishing waits for an update.
  EXPECT_EQ(commander.status, SystemCommander::State::WalkPath);
  commander.Update();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(commander.status, SystemCommander::State::Idle);
  EXPECT_EQ(commander.GetStatus(), AIState::None);
}

TEST_F(ScriptedWalk, WithoutSpeedItSnapsOntoAPointEachFrameAndFinishesTheFrameAfter) {
  Walk({Point({3, 0}), Point({3, 4})}, -1);
  commander.Update();
  EXPECT_EQ(Where(), Vec2(3, 0));
  commander.Update();
  EXPECT_EQ(Where(), Vec2(3, 4));
  EXPECT_EQ(finished, 0);
  commander.Update();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(timedOut, 0);
}

TEST_F(ScriptedWalk, RunsOutOfTimeOnAWayLongerThanTheLimit) {
  speed = 6;
  // At speed 6, one second covers about 6 of the 60 units to the first point, so the walker ends
  // between the two.
  Walk({Point({0, 60}), Point({0, 0})}, 1);
  // The frame cap ends the loop even if the timeout never comes, and the count below then fails.
  for (int frame = 0; frame < 120 && timedOut == 0; ++frame) commander.Update();
  EXPECT_EQ(timedOut, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(commander.status, SystemCommander::State::Idle);
  EXPECT_GT(Where().y, 0);
  EXPECT_LT(Where().y, 60);
}

}  // namespace
}  // namespace game
