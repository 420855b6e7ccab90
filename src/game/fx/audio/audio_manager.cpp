#include "game/fx/audio/audio_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/application.h"
#include "game/data/data_manager.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_session.h"
#include "game/fx/audio/audios_setting.h"
#include "game/input/options/options.h"

namespace game {
namespace {

constexpr float kVolumeSteps = 10;
constexpr float kSfxAdjustment = 0.9f;  // Headroom for several sounds at once.
constexpr float kBgmAdjustment = 0.7f;
// A group's further variants are let go once it has not been heard for this long, looked for this often.
constexpr double kUnheardSeconds = 120;
constexpr double kTrimCheckSeconds = 30;

struct Effect {
  int id;
  const SoundGroup* group;
  Voice voice;
  float volume;  // Before the player's setting.
  double startedAt;
};

struct MusicChannel {
  const MusicSetting* piece = nullptr;
  Voice voice;
  bool audible = false;
};

struct MixerState {
  float sfxVolume = kSfxAdjustment;
  float bgmVolume = kBgmAdjustment;
  std::vector<Effect> effects;
  int lastEffectId = 0;
  MusicChannel main;
  MusicChannel battle;
  bool inBattle = false;
  bool paused = false;
  double lastTrimAt = 0;
};

// Music and sounds end with the engine, and the settings that they came from go with its assets. The
// effects have room from the start for as many as can play, and one more, so that a fight's sounds never
// grow the list.
struct Mixer : MixerState {
  Mixer() {
    effects.reserve(Audio::kMostVoices + 1);
    Application::OnStopped().Subscribe([this] {
      static_cast<MixerState&>(*this) = {};
      effects.reserve(Audio::kMostVoices + 1);
    });
  }
} mixer;

const AudiosSetting& Setting() {
  static const AudiosSetting kSilence;
  const AudiosSetting* setting = DataManager::Instance().audiosSetting;
  return setting ? *setting : kSilence;
}

float OrDefault(float time, float fallback) { return time < 0 ? fallback : time; }

const SoundGroup* FindSounds(AudioUseType use, int id) {
  if (use == AudioUseType::None) return nullptr;
  const SoundGroup* group = Setting().FindSounds(use, id);
  return group ? group : Setting().FindSounds(use, 0);
}

const MusicSetting* FindMusic(AudioUseType use, int id) {
  const MusicSetting* piece = Setting().FindMusic(use, id);
  return piece ? piece : Setting().FindMusic(use, 0);
}

bool HasRoomFor(const SoundGroup& group) {
  std::erase_if(mixer.effects, [](const Effect& effect) { return !effect.voice.IsPlaying(); });
  int playing = 0;
  for (const Effect& effect : mixer.effects) {
    if (effect.group != &group) continue;
    if (++playing >= group.maxPlaying || Clock::RealTime() - effect.startedAt < group.minInterval)
      return false;
  }
  return true;
}

PlayingSound PlayEffect(AudioUseType use, int id, float volume, engine::PlayOptions options) {
  const SoundGroup* group = FindSounds(use, id);
  if (!group || group->clips.empty() || !HasRoomFor(*group)) return {};
  // The variants load the first time that the group is heard; on a machine short of memory only the first
  // few ever do, and only those are picked.
  group->lastHeardAt = Clock::RealTime();
  if (Clock::RealTime() - mixer.lastTrimAt >= kTrimCheckSeconds) AudioManager::TrimUnheardSoundVariants();
  // The routine looks at the limit first; asking it here too keeps a group that has all it may load from
  // starting a routine, and so an allocation, at every sound of a fight.
  if (group->loadedCount < 2 && !group->isLoading &&
      group->loadedCount < ResourceManager::AudioClipsOnNeedLimit(static_cast<int>(group->clips.size()),
                                                                  ResourceManager::IsSystemRamLow()))
    AsyncHelper::StartCoroutineAsync(ResourceManager::LoadAudioClipsOnNeed(group));
  const int choices = std::clamp(group->loadedCount, 1, static_cast<int>(group->clips.size()));
  RandomGenerator& random = Random::Looks();
  const Sound* clip = group->clips[random.Range(0, choices)].Get();
  if (!clip) return {};
  volume = (volume == 0 ? 1 : volume) * (group->volume == 0 ? 1 : group->volume);
  options.volume = volume * mixer.sfxVolume;
  options.pitch = 1 + random.Range(-group->pitchSpread, group->pitchSpread);
  mixer.effects.push_back(
      {++mixer.lastEffectId, group, Audio::Play(*clip, options), volume, Clock::RealTime()});
  return {mixer.lastEffectId, clip->length};
}

// Brings a channel to the volume that the state of things asks for.
void Settle(const MusicChannel& channel, float seconds) {
  const bool isInFront = mixer.inBattle == (&channel == &mixer.battle);
  const bool isHeard = channel.piece && channel.audible && isInFront && !mixer.paused;
  channel.voice.FadeTo(isHeard ? channel.piece->volume * mixer.bgmVolume : 0, seconds);
}

void SettleMusic(float seconds) {
  Settle(mixer.main, seconds);
  Settle(mixer.battle, seconds);
}

void Silence(MusicChannel& channel, float seconds) { std::exchange(channel, {}).voice.Stop(seconds); }

// Cross-fades to the piece; one that is playing already plays on.
void Switch(MusicChannel& channel, const MusicSetting& piece, float seconds, bool randomStart) {
  if (channel.piece != &piece || !channel.voice.IsPlaying()) {
    Silence(channel, seconds);
    const Sound* clip = piece.clip.Get();
    if (!clip) return;
    const float startTime = randomStart ? Random::Looks().Range(0.0f, clip->length) : 0;
    channel = {&piece, Audio::Play(*clip, {.volume = 0, .loop = piece.loop, .startTime = startTime})};
  }
  channel.audible = true;
  Settle(channel, seconds);
}

void LeaveBattle(float seconds) {
  if (!std::exchange(mixer.inBattle, false)) return;
  Silence(mixer.battle, seconds);
  Settle(mixer.main, seconds);
}

float VolumeOption(Options::Item isOn, Options::Item steps) {
  return Options::GetValue(isOn).BoolValue()
             ? static_cast<float>(Options::GetValue(steps).IntValue()) / kVolumeSteps
             : 0;
}

}  // namespace

void AudioManager::LoadOptions() {
  mixer.sfxVolume = VolumeOption(Options::Item::Sfx, Options::Item::SfxVolume) * kSfxAdjustment;
  mixer.bgmVolume = VolumeOption(Options::Item::Bgm, Options::Item::BgmVolume) * kBgmAdjustment;
  for (const Effect& effect : mixer.effects) effect.voice.SetVolume(effect.volume * mixer.sfxVolume);
  SettleMusic(0);
}

float AudioManager::SfxVolume() { return mixer.sfxVolume; }
float AudioManager::BgmVolume() { return mixer.bgmVolume; }

PlayingSound AudioManager::PlayRandomSfx(AudioUseType use, Vec2 position, float volume, int id, bool loop) {
  return PlayEffect(use, id, volume, {.loop = loop, .position = position});
}

PlayingSound AudioManager::PlayRandomSfx(AudioUseType use, Transform& source, float volume, int id,
                                         bool loop) {
  return PlayEffect(use, id, volume, {.loop = loop, .follow = &source});
}

PlayingSound AudioManager::PlayRandom2dSfx(AudioUseType use, float volume, int id, bool loop) {
  return PlayEffect(use, id, volume, {.loop = loop});
}

void AudioManager::StopSfx(PlayingSound sound, float fadeTime, bool clearVolumeOnly) {
  const auto effect = std::ranges::find(mixer.effects, sound.id, &Effect::id);
  if (effect == mixer.effects.end()) return;
  if (clearVolumeOnly) {
    effect->volume = 0;
    effect->voice.FadeTo(0, fadeTime);
  } else {
    effect->voice.Stop(fadeTime);
    mixer.effects.erase(effect);
  }
}

void AudioManager::TrimUnheardSoundVariants() {
  mixer.lastTrimAt = Clock::RealTime();
  for (const SoundGroup& group : Setting().sounds) {
    if (group.loadedCount > 1 && Clock::RealTime() - group.lastHeardAt > kUnheardSeconds)
      ResourceManager::UnLoadAudioClipsVariants(group);
  }
}

void AudioManager::EndAllSfx() {
  for (const Effect& effect : std::exchange(mixer.effects, {})) effect.voice.Stop();
}

bool AudioManager::IsBgmExist(AudioUseType use, int id) { return Setting().FindMusic(use, id) != nullptr; }

void AudioManager::MainBgmFadeTo(AudioUseType use, float time, int id) {
  const MusicSetting* piece = FindMusic(use, id);
  if (!piece) return;
  // New music is meant to be heard, also when it follows a pause or ends a fight, as at a defeat.
  mixer.paused = false;
  if (mixer.main.piece != piece) LeaveBattle(Setting().battleFadeTime);
  Switch(mixer.main, *piece, OrDefault(time, piece->fadeInTime), /*randomStart=*/false);
}

void AudioManager::MainBgmFadeOut(float time) {
  mixer.main.audible = false;
  Settle(mixer.main, OrDefault(time, Setting().battleFadeTime));
}

void AudioManager::AllBgmFadeOut(float time) {
  MainBgmFadeOut(time);
  LeaveBattle(OrDefault(time, Setting().battleFadeTime));
}

void AudioManager::StopBgm() { Silence(mixer.main, 0); }

void AudioManager::OnBeginBattle(AudioUseType use, int id, float oldFadeOutTime, float newFadeInTime,
                                 bool randomStart) {
  if (mixer.inBattle || !Setting().switchBattleMusic) return;
  const MusicSetting* piece = FindMusic(use, id == 0 ? RunSession::Current().Chapter() : id);
  if (!piece) return;
  mixer.inBattle = true;
  Settle(mixer.main, OrDefault(oldFadeOutTime, Setting().battleFadeTime));
  Switch(mixer.battle, *piece, OrDefault(newFadeInTime, piece->fadeInTime), randomStart);
}

void AudioManager::OnEndBattle() { LeaveBattle(Setting().battleFadeTime); }
void AudioManager::OnEndBattleImmediately() { LeaveBattle(0); }
bool AudioManager::IsInBattle() { return mixer.inBattle; }

void AudioManager::FadeToPause(float time) {
  mixer.paused = true;
  SettleMusic(OrDefault(time, Setting().pauseFadeTime));
}

void AudioManager::FadeToResume(float time) {
  mixer.paused = false;
  SettleMusic(OrDefault(time, Setting().pauseFadeTime));
}

bool AudioManager::IsPause() { return mixer.paused; }

void AudioManager::ResetOnSceneChange() {
  if (mixer.paused) FadeToResume();
}

}  // namespace game
