#pragma once

#include <span>

#include "game/prelude.h"

namespace engine {
class Font;
}

namespace game {

struct RichTextSettings;

// Bakes the glyphs of the current language's texts a few at a time, so that no screen stalls on them later.
class DynamicFontPreloadHelper {
 public:
  static constexpr size_t kStartCapacity = 640;

  // Makes every change of language start a preload.
  static void Init();
  // Replaces a preload that is running.
  static void StartPreload();
  static bool IsPreloading();
  // Completes once no preload is running.
  static Task<> WaitPreloadFinish();

  // One step a frame: points the universal font at the language's, collects the characters of every text,
  // then bakes them into the preload fonts one batch a frame.
  static Routine IE_Preload();

  // Each preload font that is dynamic, and the first present and dynamic font of its fallbacks.
  static std::vector<Font*> FontsToFill(const RichTextSettings& settings);
  // The code points of a text, by UTF-16 units: a high surrogate with a unit after it makes one with it, and
  // the walk still moves on by one unit.
  static std::vector<char32_t> CodePoints(std::u16string_view text);
  // Collecting pauses when the list has grown to the start capacity, and each time it has doubled since.
  static bool PausesAt(size_t count);
  // There is always one batch more than fits whole: the last may hold fewer characters, or none.
  static int BatchCount(size_t characters, int perFrame);
  static std::span<const char32_t> Batch(std::span<const char32_t> characters, int index, int perFrame);
};

}  // namespace game
