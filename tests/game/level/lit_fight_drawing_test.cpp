// A fight drawn by the real driver at the first window size, lights and wall shadows on, by either path: the
// one a graphics card takes, where each draw call costs the driver, and the software renderer's, which pays
// for pixels instead and draws its tiles from pictures of their cells, one call for each picture in view.
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "game/level/level_play.h"

namespace game {
namespace {

constexpr int kMostDrawCallsOnACard = 64;  // bloom's passes beside the scene's
constexpr int kMostDrawCallsInSoftware = 160;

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

  const bool cheap = engine::Graphics::TakesCheapPasses();
  const auto most = [&](bool cheapPasses) {
    engine::Graphics::SetCheapPasses(cheapPasses);
    int most = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      most = std::max(most, engine::Graphics::LastFrame().drawCalls);
    }
    return most;
  };
  const int onACard = most(false);
  const int inSoftware = most(true);
  engine::Graphics::SetCheapPasses(cheap);
  RecordProperty("drawCalls", onACard);
  RecordProperty("drawCallsInSoftware", inSoftware);
  EXPECT_LE(onACard, kMostDrawCallsOnACard);
  EXPECT_LE(inSoftware, kMostDrawCallsInSoftware);
}

}  // namespace
}  // namespace game
