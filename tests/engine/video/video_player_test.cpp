#include "engine/video/video_player.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/render/texture.h"
#include "engine/video/movie_decoder.h"
#include "engine/video/video_clip.h"
#include "support/engine_test.h"

namespace engine {
namespace {

constexpr const char* kEnding = "Videos/EndingMovies/Ending1.mp4";

const VideoClip& Movie(const char* address) { return Deref(Assets::Load<VideoClip>(address)); }

double MeanBrightness(const std::vector<uint8_t>& rgba) {
  double sum = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
  return sum / static_cast<double>(rgba.size() / 4);
}

using Movies = EngineTest;

// Every packaged movie is one of ours: as large as the movie panel expects, 10 to 30 seconds long, and
// with its music.
TEST_F(Movies, PackagedMoviesAreWholeAndHaveTheirSound) {
  int movies = 0;
  for (const AssetEntry& entry : Assets::All()) {
    if (entry.loader != "VideoClip") continue;
    ++movies;
    const VideoClip& clip = Movie(entry.address.c_str());
    EXPECT_EQ(clip.width, 960) << entry.address;
    EXPECT_EQ(clip.height, 540) << entry.address;
    EXPECT_GE(clip.length, 10) << entry.address;
    EXPECT_LE(clip.length, 30) << entry.address;
    EXPECT_TRUE(clip.hasSound) << entry.address;
  }
  EXPECT_EQ(movies, 7);

  const auto decoder = MovieDecoder::Open(Assets::PackagedPath(Movie(kEnding).file));
  ASSERT_TRUE(decoder);
  const MovieSound sound = decoder->DecodeSound();
  ASSERT_GT(sound.sampleRate, 0);
  EXPECT_NEAR(static_cast<double>(sound.samples.size()) / sound.channels / sound.sampleRate,
              Movie(kEnding).length, 0.2);
  double energy = 0;
  for (const int16_t sample : sound.samples) energy += static_cast<double>(sample) * sample;
  EXPECT_GT(std::sqrt(energy / static_cast<double>(sound.samples.size())), 300) << "the music is silent";
}

// The picture comes out of black, changes as the camera moves, and goes back into black at the end.
TEST_F(Movies, PicturesFadeInMoveAndFadeOut) {
  const VideoClip& clip = Movie(kEnding);
  const auto decoder = MovieDecoder::Open(Assets::PackagedPath(clip.file));
  ASSERT_TRUE(decoder);
  std::vector<uint8_t> picture;
  std::vector<std::pair<double, std::vector<uint8_t>>> shown;
  for (const double seconds : {0.0, 3.0, 3.0, 6.0, clip.length - 0.01}) {
    const bool changed = decoder->DecodePictureAt(seconds, picture);
    EXPECT_EQ(changed, shown.empty() || shown.back().first != seconds) << seconds;
    ASSERT_EQ(picture.size(), static_cast<size_t>(clip.width) * clip.height * 4);
    shown.emplace_back(seconds, picture);
  }
  EXPECT_LT(MeanBrightness(shown[0].second), 3);
  EXPECT_GT(MeanBrightness(shown[1].second), 20);
  EXPECT_NE(shown[1].second, shown[3].second);
  EXPECT_LT(MeanBrightness(shown[4].second), 10);
  EXPECT_FALSE(decoder->DecodePictureAt(1.0, picture)) << "time runs forward only";
}

// Headless, a movie plays on the fixed clock: it ends after its length in frames, once, and never waits.
TEST_F(Movies, APlayerRunsOnTheFrameClockAndEndsOnce) {
  const VideoClip& clip = Movie(kEnding);
  auto& player = *Spawn(R"({"components": [{"type": "VideoPlayer"}]})").GetComponent<VideoPlayer>();
  player.SetTargetTexture(std::make_shared<Texture>(clip.width, clip.height));
  int ends = 0;
  player.loopPointReached.Subscribe([&](VideoPlayer*) { ++ends; });
  player.SetClip(&clip);
  player.SetDirectAudioVolume(0, 0.5f);
  player.Play();
  Step(60);
  EXPECT_NEAR(player.Time(), 1.0, 0.02);
  EXPECT_FLOAT_EQ(player.GetDirectAudioVolume(0), 0.5f);

  player.Pause();
  Step(30);
  EXPECT_NEAR(player.Time(), 1.0, 0.02);
  Application::SetPaused(true);
  player.Play();
  Step(30);
  EXPECT_NEAR(player.Time(), 1.0, 0.02) << "the application's pause holds the movie";
  Application::SetPaused(false);

  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, static_cast<float>(clip.length)));
  EXPECT_NEAR(player.Time(), clip.length, 0.05);
  Step(30);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.IsPlaying());
  player.Stop();
  EXPECT_EQ(player.Time(), 0);
}

// A frame that takes seconds, as a load's hitch does, moves the movie on by a short step: no shot is skipped,
// the sound starts again where the picture is, and the clip neither ends early nor starts over. Resumed
// after it has ended, it stays at its end.
TEST_F(Movies, ALongFrameNeitherSkipsNorRestartsTheMovie) {
  const VideoClip& clip = Movie(kEnding);
  auto& player = *Spawn(R"({"components": [{"type": "VideoPlayer"}]})").GetComponent<VideoPlayer>();
  player.SetTargetTexture(std::make_shared<Texture>(clip.width, clip.height));
  int ends = 0;
  player.loopPointReached.Subscribe([&](VideoPlayer*) { ++ends; });
  player.SetClip(&clip);
  player.Resume();
  EXPECT_FALSE(player.IsPlaying()) << "resuming starts nothing";
  player.Play();
  Step(30);
  const double start = player.Time();

  for (const double hitch : {4.0, clip.length + 1}) {
    const double before = player.Time();
    Clock::Simulate(hitch);
    Step();
    Clock::Simulate(1.0 / 60);
    EXPECT_GT(player.Time(), before) << hitch;
    EXPECT_LE(player.Time() - before, 0.1 + 1e-6) << "a frame of " << hitch << " s";
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(player.IsPlaying());
  }
  Step();
  EXPECT_NEAR(player.Time(), start + 0.2 + 1.0 / 60, 1e-3) << "and on at the pace of the frames again";

  ASSERT_TRUE(StepUntil([&] { return ends > 0; }, static_cast<float>(clip.length)));
  EXPECT_TRUE(player.AtEnd());
  const double end = player.Time();
  player.Resume();
  Step(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(player.Time(), end) << "resumed at its end, it does not start over";
}

}  // namespace
}  // namespace engine
