#pragma once

#include "engine/text/text_layout.h"
#include "game/prelude.h"

namespace game {

// The timed texts of one movie in one language.
struct Subtitle {
  static constexpr float FontSizeScale = 0.666667f;  // from the sizes in files to those of labels
  static constexpr float GlobalScale = 1.0f;
  // Where each anchor lies in the parent's rectangle, from its lower left (0, 0) to its upper right (1, 1).
  inline static const std::array<Vec2, 9> AnchorPoints = {Vec2(0, 1),    Vec2(0.5f, 1),    Vec2(1, 1),
                                                          Vec2(0, 0.5f), Vec2(0.5f, 0.5f), Vec2(1, 0.5f),
                                                          Vec2(0, 0),    Vec2(0.5f, 0),    Vec2(1, 0)};

  struct EffectData {
    bool operator==(const EffectData&) const = default;

    std::string name;
    std::vector<int> values;
  };

  // How a text looks and where it goes.
  struct TextPreset {
    bool operator==(const TextPreset&) const = default;
    // Replaces the effect of that name, or adds it.
    void SetEffectData(const std::string& effectName, std::vector<int> values);

    std::string name;
    std::string fontName;
    float fontSize = 0;  // negative: a fraction of the screen's height
    Color color{0, 0, 0, 0};
    Alignment anchor = Alignment::TopLeft;
    float MarginL = 0;
    float MarginR = 0;
    float MarginV = 0;
    std::vector<EffectData> effects;
  };

  struct Event {
    double start = 0;  // seconds; both ends are included
    double end = 0;
    std::string text;
    TextPreset substancePreset;  // its style's, with the event's own overrides
  };

  std::map<std::string, TextPreset> presets;
  std::vector<Event> events;
};

// Reads ASS and SRT texts, and writes SRT. Whatever cannot be read is skipped or left at zero.
class SubtitleParser {
 public:
  static Subtitle LoadAssFile(std::string_view fileText);
  // None when a timing line is malformed.
  static std::optional<Subtitle> LoadSrtFile(std::string_view fileText);
  static bool SaveToSrt(const Subtitle& subtitle, const std::string& path);

  static std::optional<double> TryParseTimeCode(std::string_view text);
  static std::string FormatToTimeCode(double seconds);
  static std::optional<Color> TryParseAssColorString(std::string_view text);
};

}  // namespace game
