/*
 * Describes the audio settings to reflection and indexes their sounds and music by use and id. The
 * finds see nothing until Init has run, and it must run again after either list changes, because
 * the indexes point into the vectors.
 */
#include "game/fx/audio/audios_setting.h"

#include "engine/audio/audio.h"
#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(SoundGroup) {
  ENGINE_FIELDS(useType, id, clips, volume, pitchSpread, maxPlaying, minInterval);
}

ENGINE_DESCRIBE(MusicSetting) { ENGINE_FIELDS(useType, id, clip, fadeInClip, volume, fadeInTime, loop); }

ENGINE_DESCRIBE(AudiosSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(sounds, music, switchBattleMusic, battleFadeTime, pauseFadeTime);
}

void AudiosSetting::Init() {
  soundIndex.clear();
  musicIndex.clear();
  // Of two entries with the same use and id, the later one wins.
  for (const SoundGroup& group : sounds) soundIndex[{group.useType, group.id}] = &group;
  for (const MusicSetting& piece : music) musicIndex[{piece.useType, piece.id}] = &piece;
}

}  // namespace game
