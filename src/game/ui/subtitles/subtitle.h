#pragma once

#include "engine/text/text_layout.h"
#include "game/prelude.h"

namespace engine {
class TextAsset;
}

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
    size_t GetHashCode() const;

    std::string name;
    std::vector<int> values;
  };

  struct EventArgument;

  // How a text looks and where it goes.
  struct TextPreset {
    // Two presets look alike when all but what they were made from is equal, colours to within a hair.
    bool operator==(const TextPreset& other) const;
    size_t GetHashCode() const;
    // What it was made from, or itself.
    const TextPreset& GetSourcePreset() const { return source ? *source : *this; }
    // Replaces the effect of that name, or adds it.
    void SetEffectData(const std::string& effectName, std::vector<int> values);
    // Itself without arguments; else a copy made from it, with each argument applied in order.
    TextPreset CreateSubstancePreset(
        const std::vector<std::shared_ptr<const EventArgument>>& arguments) const;

    std::shared_ptr<const TextPreset> source;  // none for a style's own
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

  // What one event changes of its style's preset.
  struct EventArgument {
    virtual ~EventArgument() = default;
    virtual void ApplyTo(TextPreset& preset) const = 0;
  };

  struct EventArgument_EffectArgs final : EventArgument {
    EventArgument_EffectArgs(std::string effectName, std::vector<int> arguments)
        : effectName(std::move(effectName)), arguments(std::move(arguments)) {}
    void ApplyTo(TextPreset& preset) const override { preset.SetEffectData(effectName, arguments); }

    std::string effectName;
    std::vector<int> arguments;
  };

  // Sets the preset's field of that name; a name that is no field of a preset changes nothing.
  template <class T>
  struct EventArgument_Field final : EventArgument {
    EventArgument_Field(std::string fieldName, T value) : fieldName(std::move(fieldName)), value(value) {}
    void ApplyTo(TextPreset& preset) const override;

    std::string fieldName;
    T value;
  };

  struct Event {
    Event() = default;
    Event(double start, double end, std::string text, TextPreset sourcePreset)
        : start(start), end(end), text(std::move(text)), sourcePreset(std::move(sourcePreset)) {}

    // Its style's, with its own arguments applied, made when first asked for.
    const TextPreset& GetSubstancePreset() const;

    double start = 0;  // seconds; both ends are included
    double end = 0;
    std::string text;
    TextPreset sourcePreset;
    std::vector<std::shared_ptr<const EventArgument>> arguments;

   private:
    mutable std::optional<TextPreset> substancePreset;
  };

  std::map<std::string, TextPreset> presets;
  std::vector<Event> events;
};

// Reads ASS and SRT texts, and writes SRT. Whatever cannot be read is skipped or left at zero.
class SubtitleParser {
 public:
  static Subtitle LoadAssFile(std::string_view fileText);
  static Subtitle LoadAssFile(const TextAsset& textAsset);
  // None when a timing line is malformed.
  static std::optional<Subtitle> LoadSrtFile(std::string_view fileText);
  static std::optional<Subtitle> LoadSrtFile(const TextAsset& textAsset);
  static bool SaveToSrt(const Subtitle& subtitle, const std::string& path);

  static std::optional<double> TryParseTimeCode(std::string_view text);
  static std::string FormatToTimeCode(double seconds);
  static std::optional<Color> TryParseAssColorString(std::string_view text);
};

}  // namespace game
