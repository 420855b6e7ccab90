#pragma once

#include "game/prelude.h"

namespace game {

// Bakes the glyphs of the current language's texts a few at a time, so that no screen stalls on them later.
class DynamicFontPreloadHelper {
 public:
  // Makes every change of language start a preload.
  static void Init();
  // Replaces a preload that is running.
  static void StartPreload();
  static bool IsPreloading();
  // Completes once no preload is running.
  static Task<> WaitPreloadFinish();
};

}  // namespace game
