// A fight drawn by the real driver at the first window size, lights and wall shadows on.
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "game/level/level_play.h"

namespace game {
namespace {

constexpr int kMostDrawCalls = 60;

class LitFight : public LevelPlay {
 protected:
  void Configure(engine::ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
  }
};

TEST_F(LitFight, AFrameOfAnOrdinaryFightTakesFewDrawCalls) {
  ASSERT_TRUE(engine::Graphics::IsStarted());
  ASSERT_EQ(engine::Window::Size(), engine::Vec2i(1280, 720));
  ASSERT_EQ(SpawnCrowd(Deref(Generate(NormalLevels().front(), 2)), 20).size(), 20u);
  StepSeconds(2);  // they have seen the heroes, close in and shoot

  int most = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    most = std::max(most, engine::Graphics::LastFrame().drawCalls);
  }
  RecordProperty("drawCalls", most);
  EXPECT_LE(most, kMostDrawCalls);
}

}  // namespace
}  // namespace game
