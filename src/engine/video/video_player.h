#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {

class MovieDecoder;
class Texture;
class VideoClip;

// Plays a movie into a texture and its sound track through the mixer. Its clock is the engine's unscaled
// one, so a headless run plays a movie on the fixed step and never waits on the machine; it stops while the
// application is paused, and a long frame moves it on by a short step only, the sound kept with the picture.
class VideoPlayer final : public Component {
  ENGINE_CLASS(VideoPlayer)

  ~VideoPlayer() override;

  // Stops what played before.
  void SetClip(const VideoClip* clip);
  const VideoClip* Clip() const { return clip; }
  // The pictures are written there; its size should be the clip's.
  void SetTargetTexture(std::shared_ptr<Texture> texture);
  const std::shared_ptr<Texture>& TargetTexture() const { return target; }

  // Starts from the beginning, or resumes a paused clip.
  void Play();
  // Goes on with a paused clip; one that has not started, or has played to its end, stays as it is.
  void Resume();
  void Pause();
  // Rewinds and lets go of the decoder and the sound.
  void Stop();
  bool IsPlaying() const { return isPlaying && !isPaused; }
  bool IsPaused() const { return isPaused; }
  // Whether the clip has played to its end; it then shows its last picture until stopped or played again.
  bool AtEnd() const;
  // Seconds into the clip.
  double Time() const { return time; }
  int Width() const;
  int Height() const;

  // The sound track goes straight to the device; its volume is kept between clips.
  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const;

  float playbackSpeed = 1;
  Event<VideoPlayer*> loopPointReached;  // raised once, when the clip has played to its end

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void StartSound();
  void StopSound();
  void PutSoundAtPicture();
  void ShowPicture();
  void ApplyPause();

  const VideoClip* clip = nullptr;
  std::shared_ptr<Texture> target;
  std::unique_ptr<MovieDecoder> decoder;
  std::unique_ptr<Sound> sound;
  Voice voice;
  std::vector<uint8_t> picture;
  double time = 0;
  float volume = 1;
  bool isPlaying = false;
  bool isPaused = false;
  bool isApplicationPaused = false;
};

}  // namespace engine
