/*
 * Plays sounds under three setups: the ordinary test fixture, a machine without an audio device,
 * and a device that writes to a file. Voices are handles that can be asked for their state and
 * faded while the engine steps, and they must run their course even when nothing is heard. The two
 * special fixtures choose the OpenAL driver through environment variables set in Configure.
 */
#include "engine/audio/audio.h"

#include <thread>

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "support/engine_test.h"

namespace engine {
namespace {

const Sound& Clip(const char* name) { return Deref(Assets::Load<Sound>(fmt::format("Sounds/{}.wav", name))); }

using SilentAudio = EngineTest;

TEST_F(SilentAudio, VoicesStillRunTheirCourse) {
  SceneObject& source = Spawn("{}");
  const Voice once = Audio::Play(Clip("Parry"));
  const Voice loop = Audio::Play(Clip("Rain"), {.loop = true, .follow = &source.GetTransform()});
  const Voice fading = Audio::Play(Clip("Rain"), {.loop = true});
  // Game time stands still from here, yet the fade goes on: 0.1 s into a fade of 0.2 s the volume
  // is half.
  Clock::SetTimeScale(0);
  fading.Stop(0.2f);
  StepSeconds(0.1f);
  EXPECT_NEAR(fading.Volume(), 0.5f, 0.01f);
  StepSeconds(8);
  EXPECT_FALSE(once.IsPlaying() || fading.IsPlaying());
  EXPECT_TRUE(loop.IsPlaying());
  // A looping voice has no end of its own; it stops because the object it follows is gone.
  Destroy(&source);
  Step(2);
  EXPECT_FALSE(loop.IsPlaying());
  loop.FadeTo(1, 1);
}

// OpenAL is told of no driver that exists, as on a machine without sound.
class NoAudioDevice : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    setenv("ALSOFT_DRIVERS", "none-at-all", 1);
    config.offscreen = true;
  }
};

TEST_F(NoAudioDevice, TheGameRunsSilent) {
  EXPECT_FALSE(Audio::HasDevice());
  const Voice voice = Audio::Play(Clip("HitEnemy"));
  const Voice loop = Audio::Play(Clip("Rain"), {.loop = true});
  EXPECT_TRUE(voice.IsPlaying());
  loop.FadeTo(0.5f, 0.1f);
  StepSeconds(3);
  EXPECT_FALSE(voice.IsPlaying());
  EXPECT_NEAR(loop.Volume(), 0.5f, 0.01f);
  loop.Stop();
}

// OpenAL's own file writer stands in for the speakers.
class RecordedAudio : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    const Path settings = config.dataDir / "openal.conf";
    recording = config.dataDir / "heard.wav";
    ASSERT_FALSE(
        WriteFileAtomically(settings, "sample-type=int16\ndither=false\n[wave]\nfile=" + recording.string()));
    setenv("ALSOFT_CONF", settings.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    config.offscreen = true;
  }

  Path recording;
};

TEST_F(RecordedAudio, ASoundReachesTheDevice) {
  ASSERT_TRUE(Audio::HasDevice());
  const Voice voice = Audio::Play(Clip("HitEnemy"));
  // Waits in real time, at most 500 * 20 ms = 10 s, so a voice that never ends fails the test
  // instead of hanging it.
  for (int waited = 0; voice.IsPlaying() && waited < 500; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Step();
  }
  EXPECT_FALSE(voice.IsPlaying());

  constexpr size_t kPastTheHeader = 128;
  const Bytes heard = ReadFile(recording).value();
  int loudest = 0;
  // The samples are 16-bit with the low byte first, so from an even offset each odd byte is a
  // sample's high half. More than 16 there means a level beyond about 4096 of 32767, and less than
  // 127 keeps short of full scale.
  for (size_t i = kPastTheHeader + 1; i < heard.size(); i += 2)
    loudest = std::max(loudest, std::abs(int8_t(heard[i])));
  EXPECT_GT(loudest, 16);
  EXPECT_LT(loudest, 127);
}

}  // namespace
}  // namespace engine
