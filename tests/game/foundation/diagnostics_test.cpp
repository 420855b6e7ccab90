/*
 * Covers small diagnostic and display helpers, first as plain calculations and then inside a
 * running engine. The frame rate tracer is fed frame times by hand, and the blinking curve is read
 * at chosen times before an image is stepped through the same cycle. The remaining tests remove a
 * stored trace file from the data directory and hide objects according to the platform.
 */
#include "engine/ui/graphics/image.h"
#include "game/foundation/components/small_components.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/fps_tracer.h"
#include "support/engine_test.h"

namespace game {
namespace {

TEST(FrameRate, SteadyFramesFillOneBand) {
  FPSTracer tracer;
  EXPECT_EQ(tracer.MinFPS(), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(tracer.AllTimeAverageFPS()));
  // A frame of no length is left out of the average, which stays NaN as if no frame had come.
  tracer.AddFrame(0);
  EXPECT_TRUE(std::isnan(tracer.AllTimeAverageFPS()));
  // 1/64 is exact in binary, so adding it up a hundred times brings in no rounding error.
  for (int i = 0; i < 100; ++i) tracer.AddFrame(1 / 64.f);
  EXPECT_FLOAT_EQ(tracer.FPS(), 64);
  EXPECT_FLOAT_EQ(tracer.SmoothFPS(), 64);
  EXPECT_FLOAT_EQ(tracer.MinSmoothFPS(), 64);
  EXPECT_FLOAT_EQ(tracer.AllTimeAverageFPS(), 64);
  float mean = 0;
  float variance = 0;
  const auto shares = tracer.GetFPSDistribution(mean, variance);
  EXPECT_FLOAT_EQ(shares[12], 1);
  // The mean is taken over bands, not frames: a steady 64 falls into band 12, which counts as 65.
  EXPECT_FLOAT_EQ(mean, 65);
  EXPECT_FLOAT_EQ(variance, 0);

  tracer.AddFrame(1 / 500.f);
  tracer.AddFrame(1 / 2.f);
  EXPECT_FLOAT_EQ(tracer.MinFPS(), 2);
  EXPECT_GT(tracer.GetFPSDistribution(mean, variance)[20], 0);
  EXPECT_FLOAT_EQ(tracer.MinSmoothFPS(), 2);
}

TEST(Blinking, ShownThenFadedOutAndIn) {
  Flash flash;
  flash.onTime = 1;
  flash.flashTime = 0.5f;
  // A cycle lasts onTime plus twice flashTime, here 1 + 2 * 0.5 = 2 seconds. Without fading the
  // image is off for both halves, from 1 to 2, and 2.5 is 0.5 into the next cycle.
  for (const auto& [time, alpha] :
       std::vector<std::pair<float, float>>{{0.5f, 1}, {1.25f, 0}, {1.75f, 0}, {2.5f, 1}}) {
    EXPECT_EQ(flash.AlphaAt(time), alpha) << time;
  }
  flash.isFade = true;
  // With fading, 1.25 is halfway through the way out and 1.75 halfway through the way back, so
  // both give 0.5.
  EXPECT_FLOAT_EQ(flash.AlphaAt(1.25f), 0.5f);
  EXPECT_FLOAT_EQ(flash.AlphaAt(1.75f), 0.5f);
  EXPECT_FLOAT_EQ(flash.AlphaAt(3.f), 1);
}

using BugTraces = EngineTest;

TEST_F(BugTraces, ClearingRemovesAStoreLeftBehind) {
  std::filesystem::create_directories(DataDir() / "BugTracing");
  // The write returns something that tests true on failure, hence ASSERT_FALSE.
  ASSERT_FALSE(WriteFileAtomically(DataDir() / "BugTracing/0.dat", "old"));
  BugTracing::ClearStorage();
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "BugTracing/0.dat"));
  BugTracing::ClearStorage();  // Only warns.
  EXPECT_FALSE(BugTracing::CanRecord());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using BlinkingImage = EngineTest;

TEST_F(BlinkingImage, BlinksUpToItsOwnAlphaAndStopsShowingItsColour) {
  SceneObject& object = Spawn(R"({"components": [{"type": "Image", "color": "#ff0000cc"},
      {"type": "ImageFlash", "onTime": 1, "flashTime": 0.5}]})");
  auto& image = *object.GetComponent<Image>();
  auto& flash = *object.GetComponent<ImageFlash>();
  Step();
  // The alpha byte cc is 204, and 204 / 255 = 0.8; blinking returns to this value, not to 1.
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  StepSeconds(1.25f);
  EXPECT_EQ(image.color.a, 0);
  EXPECT_EQ(image.color.r, 1);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  // About 3.15 seconds in, which is 1.15 into the second cycle and so in its dark part.
  StepSeconds(0.9f);
  EXPECT_EQ(image.color.a, 0);
  flash.SetFlash(false);
  // Checked without a step in between: switching the blinking off restores the alpha at once, even
  // from the dark part.
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
  StepSeconds(1);
  EXPECT_FLOAT_EQ(image.color.a, 0.8f);
}

class PhoneInterface : public EngineTest {
 protected:
  // Touch is the one setting changed, and it is enough for the run to count as Mobile and not as
  // Pc.
  void Configure(ApplicationConfig& config) override { config.touch = true; }
};

TEST_F(PhoneInterface, HidesWhatIsMarkedForPhones) {
  EXPECT_FALSE(Spawn(R"({"components": [{"type": "HideOnPlatform", "hidePlatform": "Mobile"}]})").IsActive());
  EXPECT_TRUE(Spawn(R"({"components": [{"type": "HideOnPlatform", "hidePlatform": "Pc"}]})").IsActive());
}

}  // namespace
}  // namespace game
