/*
 * Keeps the list of voices that are playing and moves each of them on once a frame, with a device
 * or without one. Audio::Play appends an entry and hands out its id, and a Voice looks that id up
 * again at every call, so a handle outlives its entry without dangling. In the Sound stage the
 * Mixer advances fades, positions and times, passes the result to the channels and drops the
 * voices that are over. Entries leave the list through EndWhere alone, which also ends their
 * channel. The list has no lock, so its users must share one thread.
 */
#include "engine/audio/audio.h"

#include <fstream>
#include <future>

#include "engine/assets/assets.h"
#include "engine/audio/output.h"
#include "engine/audio/wave.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr size_t kMostVoices = Audio::kMostVoices;
// In world units from the camera. All that is on screen is heard in full.
constexpr float kFullVolumeRange = 9;
// Between the two ranges loudness falls with the square of the nearness: at 17.5 units the
// nearness is 0.5 and a quarter of the volume is left.
constexpr float kSilentRange = 26;
// Above zero, so that a voice's time always moves towards its end; a voice without a channel ends
// by that time alone.
constexpr float kLowestPitch = 0.05f;

struct Playing {
  struct Fade {
    float target = 0;
    float speed = 0;  // Volume a second.
    bool ignoresTimeScale = true;
    bool stopsAtEnd = false;
  };

  uint32_t id = 0;
  // 0 when there is no device or the sound could not be played there; the clock then stands in for
  // the channel.
  AudioOutput::Channel channel = 0;
  float length = 0;
  float time = 0;
  float volume = 1;
  float pitch = 1;
  bool loops = false;
  bool paused = false;
  std::optional<Vec2> position;
  Ref<Transform> follows;
  std::optional<Fade> fade;
};

std::unique_ptr<AudioOutput> output;
// The device opens on a worker, since finding it takes a while; the first sound waits for it.
std::future<std::unique_ptr<AudioOutput>> opening;

// Taking the result out of the future waits for the worker and leaves the future invalid, so the
// first branch runs once per opening. Later calls just return the pointer, which stays null when
// headless or without a device.
AudioOutput* Output() {
  if (opening.valid()) {
    output = opening.get();
    AudioOutput::LogDriverMessages();
    if (!output) LogInfo("no audio device; the game runs silent");
  }
  return output.get();
}
std::vector<Playing> voices;  // Oldest first.
// Raised before use, so the first voice gets 1 and an empty handle's 0 finds nothing.
uint32_t lastId = 0;

// The pointer holds only until the list next changes, since erasing moves the later entries.
Playing* Find(uint32_t id) {
  const auto found = std::ranges::find(voices, id, &Playing::id);
  return found == voices.end() ? nullptr : &*found;
}

void Apply(const Playing& voice) {
  if (!voice.channel) return;
  const Camera* camera = Camera::Main();
  // With no position or no main camera the offset is zero, which gives full volume in the middle.
  // A voice 17.5 units to the right gets a quarter of its volume and a pan of 1, clamped from
  // about 1.94.
  const Vec2 offset =
      voice.position && camera ? *voice.position - camera->GetTransform().Position2D() : Vec2(0);
  const float nearness = InverseLerp(kSilentRange, kFullVolumeRange, Length(offset));
  AudioOutput::Adjust(voice.channel, std::max(voice.volume, 0.0f) * Square(nearness), voice.pitch,
                      Clamp(offset.x / kFullVolumeRange, -1, 1));
}

template <class Predicate>
void EndWhere(Predicate shouldEnd) {
  // The predicate may change the voice, as Advance does: it is asked once for each entry. Those
  // that stay keep their order, oldest first.
  std::erase_if(voices, [&](Playing& voice) {
    if (!shouldEnd(voice)) return false;
    if (voice.channel) AudioOutput::End(voice.channel);
    return true;
  });
}

// Answers whether the voice is over.
bool Advance(Playing& voice) {
  if (voice.follows) voice.position = voice.follows->Position2D();
  if (voice.loops && voice.follows.IsExpired()) return true;
  if (const auto fade = voice.fade) {
    const float elapsed = fade->ignoresTimeScale ? Clock::UnscaledDeltaTime() : Clock::DeltaTime();
    voice.volume = MoveTowards(voice.volume, fade->target, fade->speed * elapsed);
    // A voice that fades out is over as soon as it reaches its target, even while paused or
    // looping.
    if (voice.volume == fade->target && fade->stopsAtEnd) return true;
    if (voice.volume == fade->target) voice.fade.reset();
  }
  Apply(voice);
  // Pitch 2 gets through a 3 second sound in 1.5 seconds. With a channel this only feeds
  // Voice::Time and the device decides the end; a paused source does not count as stopped there.
  if (!voice.paused) voice.time += Clock::UnscaledDeltaTime() * voice.pitch;
  if (voice.loops) {
    voice.time = Repeat(voice.time, voice.length);
    return false;
  }
  return voice.channel ? AudioOutput::HasEnded(voice.channel) : voice.time >= voice.length;
}

class Mixer final : public System {
  void Start() override {
    voices.reserve(kMostVoices);
    if (Application::IsHeadless()) return;
    AudioOutput::PrepareToOpen();
    opening = std::async(std::launch::async, &AudioOutput::Open);
  }

  void Run(Stage stage) override {
    if (stage != Stage::Sound) return;
    AudioOutput::LogDriverMessages();
    EndWhere(Advance);
  }

  void Stop() override {
    // Channels go first, because OpenAL does not delete a buffer that a source still holds. Output
    // then waits for an opening still under way, so that its device is closed here too.
    Audio::StopAll();
    Output();
    output.reset();
  }
};

ENGINE_SYSTEM(Mixer, 50);

// Reads only the header, enough for the length: 176400 data bytes at 88200 a second make 2
// seconds. A file that is too short leaves zeros in the buffer, which WaveHeader::Of refuses.
std::unique_ptr<Asset> LoadSound(const AssetEntry& entry) {
  auto sound = std::make_unique<Sound>();
  sound->file = entry.file;
  const Path path = Assets::PackagedPath(entry.file);
  std::string start(sizeof(WaveHeader), '\0');
  std::ifstream(path, std::ios::binary).read(start.data(), std::ssize(start));
  const WaveHeader header = WaveHeader::Of(start, std::filesystem::file_size(path));
  sound->length = static_cast<float>(header.dataBytes) / header.bytesPerSecond;
  return sound;
}

const AssetLoader kSoundLoader("Sound", LoadSound);

}  // namespace

ENGINE_DESCRIBE(Sound) { type.Base<Asset>(); }

std::unique_ptr<Sound> Sound::FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                          int sampleRate) {
  auto sound = std::make_unique<Sound>();
  sound->file = std::move(name);
  sound->channels = channels;
  sound->sampleRate = sampleRate;
  // Counts whole frames: 88200 samples in 2 channels at 44100 Hz last 1 second. Without channels
  // or a rate the length stays 0, and Play turns the sound down.
  if (channels > 0 && sampleRate > 0) {
    sound->length = static_cast<float>(samples.size() / static_cast<size_t>(channels)) / sampleRate;
  }
  sound->samples = std::make_shared<const std::vector<int16_t>>(std::move(samples));
  return sound;
}

bool Voice::IsPlaying() const { return Find(id) != nullptr; }
float Voice::Time() const { return IsPlaying() ? Find(id)->time : 0; }
float Voice::Volume() const { return IsPlaying() ? Find(id)->volume : 0; }
void Voice::SetVolume(float volume) const { FadeTo(volume, 0); }

void Voice::FadeTo(float volume, float seconds, bool ignoreTimeScale) const {
  Playing* voice = Find(id);
  if (!voice) return;
  if (seconds > 0) {
    // The speed comes from the distance, so the fade lasts the given time: from 1 to 0.25 in 3
    // seconds is 0.25 a second. Replacing the fade also drops a pending stop at its end.
    voice->fade = {volume, std::abs(volume - voice->volume) / seconds, ignoreTimeScale};
  } else {
    voice->fade.reset();
    voice->volume = volume;
  }
}

void Voice::SetPitch(float pitch) const {
  if (Playing* voice = Find(id)) voice->pitch = std::max(kLowestPitch, pitch);
}

void Voice::SetPaused(bool paused) const {
  Playing* voice = Find(id);
  // Only a change goes to the device: playing an OpenAL source that already plays would start it
  // over.
  if (!voice || std::exchange(voice->paused, paused) == paused) return;
  if (voice->channel) AudioOutput::SetPaused(voice->channel, paused);
}

void Voice::Stop(float fadeSeconds) const {
  FadeTo(0, fadeSeconds);
  // A fade exists here only if FadeTo was given time; otherwise the voice is removed at once.
  if (Playing* voice = Find(id); voice && voice->fade) {
    voice->fade->stopsAtEnd = true;
  } else {
    EndWhere([&](const Playing& each) { return each.id == id; });
  }
}

Voice Audio::Play(const Sound& sound, const PlayOptions& options) {
  if (sound.length <= 0) return {};
  if (voices.size() == kMostVoices) {
    // Searching from the front finds the oldest. Loops and flat voices never make way, so when
    // they fill all 64 places the new sound is dropped and the caller gets an empty handle.
    const auto oldest =
        std::ranges::find_if(voices, [](const Playing& voice) { return !voice.loops && voice.position; });
    if (oldest == voices.end()) return {};
    Voice(oldest->id).Stop();
  }
  Playing& voice = voices.emplace_back(
      Playing{.id = ++lastId,
              .length = sound.length,
              .time = Repeat(options.startTime, sound.length),
              .volume = options.volume,
              .pitch = std::max(kLowestPitch, options.pitch),
              .loops = options.loop,
              .position = options.follow ? options.follow->Position2D() : options.position,
              .follows = options.follow});
  if (AudioOutput* device = Output()) voice.channel = device->Begin(sound, voice.loops, voice.time);
  // Gain and pan are set before the channel is unpaused, so that no moment is heard at the
  // source's default loudness.
  Apply(voice);
  if (voice.channel) AudioOutput::SetPaused(voice.channel, false);
  return Voice(voice.id);
}

void Audio::StopAll() {
  EndWhere([](const Playing&) { return true; });
}

void Audio::Load(const Sound& sound) {
  if (AudioOutput* device = Output()) device->Prepare(sound);
}

void Audio::Release(const Sound& sound) {
  if (AudioOutput* device = Output()) device->Release(sound);
}

bool Audio::HasDevice() { return Output() != nullptr; }

}  // namespace engine
