#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/fx/audio/playing_sound.h"
#include "game/prelude.h"

namespace game {

// Plays the game's sounds and music by what they are for. It is always there, and silent for a use that has
// no clips. Music has two channels: the main one, and battle music that takes its place for the length of a
// fight.
//
// A volume of 0 counts as 1. An id picks a use's variant, such as a hero's or a chapter's; without one of
// that id the use's plain variant (id 0) plays. A negative time means the default.
class AudioManager {
 public:
  // Reads the sound options, and applies them to what is playing.
  static void LoadOptions();
  static void ManualInit() { LoadOptions(); }
  static float SfxVolume();
  static float BgmVolume();

  static PlayingSound PlayRandomSfx(AudioUseType use, Vec2 position, float volume = 0, int id = 0,
                                    bool loop = false);
  // It follows the transform; a loop ends with it.
  static PlayingSound PlayRandomSfx(AudioUseType use, Transform& source, float volume = 0, int id = 0,
                                    bool loop = false);
  static PlayingSound PlayRandom2dSfx(AudioUseType use, float volume = 0, int id = 0, bool loop = false);
  static void Play2dSfx(AudioUseType use, float volume = 0, bool loop = false) {
    PlayRandom2dSfx(use, volume, 0, loop);
  }
  // With `clearVolumeOnly` it plays on unheard.
  static void StopSfx(PlayingSound sound, float fadeTime = 0, bool clearVolumeOnly = false);
  static void EndAllSfx();

  static bool IsBgmExist(AudioUseType use, int id);
  static void MainBgmFadeTo(AudioUseType use, float time = -1, int id = 0);
  static void MainBgmFadeOut(float time = -1);
  static void AllBgmFadeOut(float time = -1);
  static void StopBgm();

  // Id 0 is the run's chapter. It does nothing while battle music plays.
  static void OnBeginBattle(AudioUseType use, int id = 0, float oldFadeOutTime = -1, float newFadeInTime = -1,
                            bool randomStart = false);
  static void OnEndBattle();
  static void OnEndBattleImmediately();
  static bool IsInBattle();

  static void FadeToPause(float time = -1);
  static void FadeToResume(float time = -1);
  static bool IsPause();
  // Ends a pause that the old scene left behind.
  static void ResetOnSceneChange();
};

}  // namespace game
