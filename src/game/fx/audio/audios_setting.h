#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/prelude.h"

namespace engine {
class Sound;
}

namespace game {

// The clips of one use, of which one is picked each time.
struct SoundGroup {
  ENGINE_RECORD(SoundGroup)

  AudioUseType useType = AudioUseType::None;
  int id = 0;
  std::vector<AssetRef<Sound>> clips;
  float volume = 1;
  float pitchSpread = 0.06f;  // The pitch varies by this much either way.
  int maxPlaying = 4;
  float minInterval = 0.04f;  // Real seconds; sounds that start together would only add up to a click.

  // The clips from the front of the list whose samples are loaded; the others load when the group is heard.
  mutable int loadedCount = 0;
  mutable bool isLoading = false;
  mutable double lastHeardAt = 0;  // real seconds
};

struct MusicSetting {
  ENGINE_RECORD(MusicSetting)

  AudioUseType useType = AudioUseType::None;
  int id = 0;
  AssetRef<Sound> clip;
  AssetRef<Sound> fadeInClip;  // loaded with a level's sounds, when set
  float volume = 1;
  float fadeInTime = 1;
  bool loop = true;
};

// The settings asset "AudiosSettingList": which clips each use plays.
class AudiosSetting final : public Asset {
  ENGINE_CLASS(AudiosSetting)

  // Builds the lookups.
  void Init();

  // Null when there is none of exactly that id.
  const SoundGroup* FindSounds(AudioUseType use, int id) const { return soundIndex.GetOr({use, id}); }
  const MusicSetting* FindMusic(AudioUseType use, int id) const { return musicIndex.GetOr({use, id}); }

  std::vector<SoundGroup> sounds;
  std::vector<MusicSetting> music;
  bool switchBattleMusic = true;
  float battleFadeTime = 1.2f;
  float pauseFadeTime = 0.3f;

 private:
  OrderedMap<std::pair<AudioUseType, int>, const SoundGroup*> soundIndex;
  OrderedMap<std::pair<AudioUseType, int>, const MusicSetting*> musicIndex;
};

}  // namespace game
