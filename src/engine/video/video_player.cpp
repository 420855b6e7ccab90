#include "engine/video/video_player.h"

#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/render/texture.h"
#include "engine/video/movie_decoder.h"
#include "engine/video/video_clip.h"

namespace engine {
namespace {

constexpr float kHighestSpeed = 10;
// However long a frame took (a hitch while a level loads, the frame that opened the decoder, a machine that
// is busy elsewhere), the movie moves on by this much at most. The whole frame would skip shots, and
// decoding every picture it skipped would make the next frame as long again.
constexpr double kLongestStep = 0.1;

std::unique_ptr<Asset> LoadVideoClip(const AssetEntry& entry) {
  const std::optional<MovieFacts> facts = MovieDecoder::Probe(Assets::PackagedPath(entry.file));
  if (!facts) throw DataError(entry.file + ": expected a movie");
  auto clip = std::make_unique<VideoClip>();
  clip->file = entry.file;
  clip->width = facts->width;
  clip->height = facts->height;
  clip->length = facts->length;
  clip->frameRate = facts->frameRate;
  clip->hasSound = facts->hasSound;
  return clip;
}

const AssetLoader kVideoClipLoader("VideoClip", LoadVideoClip);

}  // namespace

ENGINE_DESCRIBE(VideoClip) { type.Base<Asset>(); }

ENGINE_DESCRIBE(VideoPlayer) {
  type.Base<Component>();
  ENGINE_FIELDS(playbackSpeed);
}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnCreate() {
  Application::OnPause().Subscribe(this, [this](bool paused) {
    isApplicationPaused = paused;
    ApplyPause();
  });
}

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::SetClip(const VideoClip* shown) {
  Stop();
  clip = shown;
}

void VideoPlayer::SetTargetTexture(std::shared_ptr<Texture> texture) { target = std::move(texture); }

int VideoPlayer::Width() const { return clip ? clip->width : 0; }
int VideoPlayer::Height() const { return clip ? clip->height : 0; }

void VideoPlayer::Play() {
  if (!clip) return;
  if (AtEnd()) Stop();
  if (isPlaying) {
    isPaused = false;
    return ApplyPause();
  }
  decoder = MovieDecoder::Open(Assets::PackagedPath(clip->file));
  if (!decoder) return;
  time = 0;
  isPlaying = true;
  isPaused = false;
  StartSound();
  ShowPicture();
  ApplyPause();
}

void VideoPlayer::Resume() {
  if (!isPlaying || !isPaused || AtEnd()) return;
  isPaused = false;
  ApplyPause();
}

bool VideoPlayer::AtEnd() const {
  if (!isPlaying || !clip) return false;
  return clip->length > 0 ? time >= clip->length : decoder && decoder->AtEnd();
}

void VideoPlayer::Pause() {
  if (!isPlaying) return;
  isPaused = true;
  ApplyPause();
}

void VideoPlayer::Stop() {
  isPlaying = false;
  isPaused = false;
  time = 0;
  StopSound();
  decoder.reset();
}

void VideoPlayer::SetDirectAudioVolume(int track, float value) {
  if (track != 0) return;  // Our movies have one sound track.
  volume = Clamp(value, 0, 1);
  voice.SetVolume(volume);
}

float VideoPlayer::GetDirectAudioVolume(int track) const {
  if (track != 0) return 0;
  return voice.IsPlaying() ? voice.Volume() : volume;
}

void VideoPlayer::StartSound() {
  if (!clip->hasSound) return;
  MovieSound track = decoder->DecodeSound();
  if (track.samples.empty()) return;
  sound = Sound::FromSamples(fmt::format("movie:{}#{}", clip->file, static_cast<const void*>(this)),
                             std::move(track.samples), track.channels, track.sampleRate);
  voice = Audio::Play(*sound, {.volume = volume, .pitch = Clamp(playbackSpeed, 0, kHighestSpeed)});
}

// The device went on playing through a frame that the picture did not keep up with: the sound starts again
// where the picture is, at the volume it has now.
void VideoPlayer::PutSoundAtPicture() {
  if (!sound || !voice.IsPlaying()) return;
  const float now = voice.Volume();
  voice.Stop();
  voice = {};
  if (time >= sound->length) return;
  voice = Audio::Play(*sound, {.volume = now,
                               .pitch = Clamp(playbackSpeed, 0, kHighestSpeed),
                               .startTime = static_cast<float>(time)});
  ApplyPause();
}

void VideoPlayer::StopSound() {
  voice.Stop();
  voice = {};
  if (sound) Audio::Release(*sound);
  sound.reset();
}

void VideoPlayer::ApplyPause() { voice.SetPaused(isPaused || isApplicationPaused); }

void VideoPlayer::ShowPicture() {
  if (!decoder->DecodePictureAt(time, picture) || !target) return;
  const MovieFacts& facts = decoder->Facts();
  if (target->Width() != facts.width || target->Height() != facts.height) return;
  target->Write(0, 0, facts.width, facts.height, picture);
}

void VideoPlayer::OnFrame() {
  if (!isPlaying || isPaused || isApplicationPaused || !decoder) return;
  const double frame = Clock::UnscaledDeltaTime();
  time += std::min(frame, kLongestStep) * Clamp(playbackSpeed, 0, kHighestSpeed);
  if (frame > kLongestStep) PutSoundAtPicture();
  ShowPicture();
  if (!AtEnd()) return;
  // It stays on its last picture, as a finished clip does, until it is stopped or played again.
  isPaused = true;
  ApplyPause();
  loopPointReached(this);
}

}  // namespace engine
