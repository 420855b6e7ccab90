// Sound, on OpenAL. Without a device, and headless, everything here still answers as if it played.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/maths.h"

namespace engine {

class Transform;

// A packaged ".wav". Its samples are read when it is first heard.
class Sound final : public Asset {
  ENGINE_CLASS(Sound)

  // Made in memory, as a movie's sound track is; `file` must then name it uniquely.
  static std::unique_ptr<Sound> FromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                            int sampleRate);

  float length = 0;  // seconds
  std::string file;
  std::shared_ptr<const std::vector<int16_t>> samples;  // 16-bit, interleaved; null for a packaged file
  int channels = 1;
  int sampleRate = 0;
};

struct PlayOptions {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  float startTime = 0;
  // With neither it is flat. Else it pans and fades with its distance from the main camera.
  std::optional<Vec2> position{};
  Transform* follow = nullptr;  // A loop ends with it; anything else plays out where it last was.
};

// One playing of a sound. A stale or empty handle is harmless.
class Voice {
 public:
  Voice() = default;

  bool IsPlaying() const;
  // Seconds into the sound.
  float Time() const;
  float Volume() const;

  // Ends a fade.
  void SetVolume(float volume) const;
  void FadeTo(float volume, float seconds, bool ignoreTimeScale = true) const;
  void SetPitch(float pitch) const;
  // A paused voice still counts as playing.
  void SetPaused(bool paused) const;
  void Stop(float fadeSeconds = 0) const;

  bool operator==(const Voice&) const = default;

 private:
  friend class Audio;
  explicit Voice(uint32_t id) : id(id) {}

  uint32_t id = 0;
};

class Audio {
 public:
  static constexpr size_t kMostVoices = 64;  // playing at once

  // When every voice is busy, the oldest placed one that does not loop makes room.
  static Voice Play(const Sound& sound, const PlayOptions& options = {});
  static void StopAll();
  // Reads the sound's samples ahead of its first playing, so that it starts at once.
  static void Load(const Sound& sound);
  // Frees the sound's samples unless a voice plays them; it is read again when next heard.
  static void Release(const Sound& sound);

  static bool HasDevice();
};

}  // namespace engine
