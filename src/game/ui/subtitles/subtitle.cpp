/*
 * Reads ASS and SRT text into named presets and timed events, and writes events back as SRT. Both
 * loaders split the text into lines and share one time code parser; the ASS loader also turns
 * styles into presets and inline effects into arguments of an event. An event keeps its source
 * preset and its arguments apart, and combines them into its final preset when that is first asked
 * for.
 */
#include "game/ui/subtitles/subtitle.h"

#include "engine/assets/asset.h"
#include "engine/core/files.h"

namespace game {
namespace {

constexpr float kSrtFontSize = 40;
constexpr float kSrtMargin = 36;
constexpr int kSecondsPerDay = 86400;

using Fields = OrderedMap<std::string, std::string>;

std::vector<std::string> Lines(std::string_view text) {
  // A UTF-8 byte order mark would stick to the first line and keep it from being read as a section
  // heading or an event number.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return Split(ReplaceAll(text, "\r\n", "\n"), '\n');
}

// The last field takes the rest of the line, commas and all.
Fields ReadFields(const std::vector<std::string>& format, std::string_view line) {
  Fields fields;
  for (size_t i = 0; i < format.size(); ++i) {
    // When the commas run out early, the field takes what is left and the later ones become empty:
    // "a,b" under three names gives "a", "b" and "".
    const size_t comma = i + 1 < format.size() ? line.find(',') : line.npos;
    fields[std::string(Trim(format[i]))] = Trim(line.substr(0, comma));
    line = comma == line.npos ? "" : line.substr(comma + 1);
  }
  return fields;
}

Subtitle::TextPreset ReadStyle(const Fields& fields) {
  // A number that is absent or unreadable counts as 0, so a damaged style still yields a preset.
  const auto number = [&](const char* name) { return ParseFloat(fields.GetOr(name)).value_or(0); };
  Subtitle::TextPreset preset;
  preset.name = fields.GetOr("Name");
  preset.fontName = fields.GetOr("Fontname");
  preset.fontSize = number("Fontsize");
  preset.color =
      SubtitleParser::TryParseAssColorString(fields.GetOr("PrimaryColour")).value_or(Color::Clear());
  // Alignments are numbered like the keys of a numeric pad.
  if (const int key = ParseInt(fields.GetOr("Alignment")).value_or(0) - 1; key >= 0 && key < 9) {
    // The pad counts rows from the bottom, the enum from the top. Key 2 gives 6 - 0 + 1 = 7, the
    // middle of the bottom row; key 7 gives 6 - 6 + 0 = 0, the top left. Other numbers leave the
    // default anchor.
    preset.anchor = static_cast<Alignment>(6 - 3 * (key / 3) + key % 3);
  }
  preset.MarginL = number("MarginL");
  preset.MarginR = number("MarginR");
  preset.MarginV = number("MarginV");
  return preset;
}

// Reads what stands between the braces of "{\fad(200, 300)}".
bool ReadEffect(std::string_view block,
                std::vector<std::shared_ptr<const Subtitle::EventArgument>>& arguments) {
  block = Trim(block);
  const size_t open = block.find('(');
  if (!block.starts_with('\\') || !block.ends_with(')') || open == block.npos) return false;
  std::vector<int> values;
  // For "\fad(200, 300)" the bracket is at 4 and the length is 14, so 8 characters from 5 on are
  // the values. One that cannot be parsed becomes 0, which keeps the places of the others.
  for (const std::string& value : Split(block.substr(open + 1, block.size() - open - 2), ',')) {
    values.push_back(ParseInt(value).value_or(0));
  }
  arguments.push_back(std::make_shared<Subtitle::EventArgument_EffectArgs>(
      std::string(block.substr(1, open - 1)), std::move(values)));
  return true;
}

std::string TakeEffects(std::string text,
                        std::vector<std::shared_ptr<const Subtitle::EventArgument>>& arguments) {
  // After a block is erased the search goes on from the same place, where the following text now
  // stands. A block that is no effect stays in the text, and the search skips to its closing
  // brace. An unclosed brace ends the search.
  for (size_t open = text.find('{'); open != text.npos; open = text.find('{', open)) {
    const size_t close = text.find('}', open);
    if (close == text.npos) break;
    if (ReadEffect(std::string_view(text).substr(open + 1, close - open - 1), arguments)) {
      text.erase(open, close - open + 1);
    } else {
      open = close;
    }
  }
  return text;
}

void ReadDialogue(const Fields& fields, Subtitle& subtitle) {
  const auto start = SubtitleParser::TryParseTimeCode(fields.GetOr("Start"));
  const auto end = SubtitleParser::TryParseTimeCode(fields.GetOr("End"));
  const auto style = subtitle.presets.find(fields.GetOr("Style"));
  // A line with an unreadable time or an unknown style is dropped without failing the file.
  if (!start || !end || style == subtitle.presets.end()) return;
  std::vector<std::shared_ptr<const Subtitle::EventArgument>> arguments;
  // A margin of "0" leaves the style's own in force. Another number applies to this event alone,
  // as an argument, because the preset is shared by all lines of that style.
  if (const std::string margin = fields.GetOr("MarginV"); margin != "0") {
    if (const std::optional<float> value = ParseFloat(margin))
      arguments.push_back(std::make_shared<Subtitle::EventArgument_Field<float>>("MarginV", *value));
  }
  std::string text = TakeEffects(ReplaceAll(fields.GetOr("Text"), "\\N", "\n"), arguments);
  Subtitle::Event& event = subtitle.events.emplace_back(*start, *end, std::move(text), style->second);
  event.arguments = std::move(arguments);
}

bool ReadSrtTiming(std::string_view line, Subtitle::Event& event) {
  // In "-->" the match begins at the second dash, so the first is still at the end of the text
  // before it and must be removed. The blanks are trimmed by the time code parser.
  const size_t head = line.find("->");
  if (head == line.npos) return false;
  std::string_view before = line.substr(0, head);
  for (int dashes = 0; dashes < 2 && before.ends_with('-'); ++dashes) before.remove_suffix(1);
  const auto start = SubtitleParser::TryParseTimeCode(before);
  const auto end = SubtitleParser::TryParseTimeCode(line.substr(head + 2));
  event.start = start.value_or(0);
  event.end = end.value_or(0);
  return start && end;
}

}  // namespace

bool Subtitle::TextPreset::operator==(const TextPreset& other) const {
  // Equals a distance of about 0.00001 between the colours, enough to absorb rounding. The source
  // preset is not compared.
  constexpr float kSameColour = 9.9999994e-11f;  // the most that the squared distance of two alike may be
  const auto squared = [](float apart) { return apart * apart; };
  const float distance = squared(color.r - other.color.r) + squared(color.g - other.color.g) +
                         squared(color.b - other.color.b) + squared(color.a - other.color.a);
  return name == other.name && fontName == other.fontName && fontSize == other.fontSize &&
         distance < kSameColour && anchor == other.anchor && MarginL == other.MarginL &&
         MarginR == other.MarginR && MarginV == other.MarginV && effects == other.effects;
}

Subtitle SubtitleParser::LoadAssFile(const TextAsset& textAsset) { return LoadAssFile(textAsset.text); }

std::optional<Subtitle> SubtitleParser::LoadSrtFile(const TextAsset& textAsset) {
  return LoadSrtFile(textAsset.text);
}

size_t Subtitle::EffectData::GetHashCode() const {
  size_t hash = HashOf(name);
  for (const int value : values) hash = CombineHashes(hash, HashOf(value));
  return hash;
}

size_t Subtitle::TextPreset::GetHashCode() const {
  size_t hash = HashOf(name, fontName, fontSize, color.r, color.g, color.b, color.a, static_cast<int>(anchor),
                       MarginL, MarginR, MarginV);
  for (const EffectData& effect : effects) hash = CombineHashes(hash, effect.GetHashCode());
  return hash;
}

// Arguments are applied in order, so a later one wins over an earlier one for the same field. The
// result keeps a copy of the unchanged preset as its source: a style with MarginV 20 and an
// argument of 60 gives 60, with 20 still in the source. With no arguments it is a plain copy.
Subtitle::TextPreset Subtitle::TextPreset::CreateSubstancePreset(
    const std::vector<std::shared_ptr<const EventArgument>>& arguments) const {
  if (arguments.empty()) return *this;
  TextPreset substance = *this;
  substance.source = std::make_shared<const TextPreset>(*this);
  for (const auto& argument : arguments) argument->ApplyTo(substance);
  return substance;
}

// Fields are matched by exact name, and an unknown name changes nothing.
template <>
void Subtitle::EventArgument_Field<float>::ApplyTo(TextPreset& preset) const {
  if (fieldName == "fontSize") preset.fontSize = value;
  if (fieldName == "MarginL") preset.MarginL = value;
  if (fieldName == "MarginR") preset.MarginR = value;
  if (fieldName == "MarginV") preset.MarginV = value;
}

const Subtitle::TextPreset& Subtitle::Event::GetSubstancePreset() const {
  // Worked out once and kept, so changes to the arguments or the source preset after the first
  // call have no effect on the result.
  if (!substancePreset) substancePreset = sourcePreset.CreateSubstancePreset(arguments);
  return *substancePreset;
}

void Subtitle::TextPreset::SetEffectData(const std::string& effectName, std::vector<int> values) {
  // An effect already present under this name has its values replaced; otherwise a new one is
  // added at the end.
  const auto found = std::ranges::find(effects, effectName, &EffectData::name);
  (found == effects.end() ? effects.emplace_back() : *found) = {effectName, std::move(values)};
}

Subtitle SubtitleParser::LoadAssFile(std::string_view fileText) {
  Subtitle subtitle;
  std::vector<std::string> format;
  std::vector<Fields> dialogues;
  std::string_view section;  // styles and events are read only in their own sections
  for (const std::string_view line : Lines(fileText)) {
    if (const std::string_view trimmed = Trim(line); trimmed.starts_with('[') && trimmed.ends_with(']')) {
      // This is a view into the list of lines, which lives only as long as the loop, so it must
      // not be read after it.
      section = trimmed;
      // Each section declares its own columns, and those of the styles must not be applied to the
      // events.
      format.clear();
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == line.npos) continue;
    const std::string_view kind = Trim(line.substr(0, colon));
    const std::string_view rest = line.substr(colon + 1);
    if (kind == "Format") format = Split(rest, ',');
    if (kind == "Dialogue" && section == "[Events]") dialogues.push_back(ReadFields(format, rest));
    if (kind == "Style" && section == "[V4+ Styles]") {
      const Subtitle::TextPreset preset = ReadStyle(ReadFields(format, rest));
      // Of two styles with the same name, the first is kept.
      subtitle.presets.emplace(preset.name, preset);
    }
  }
  // Dialogues wait until the whole text is read, since each looks up its style and the styles may
  // stand after the events.
  for (const Fields& dialogue : dialogues) ReadDialogue(dialogue, subtitle);
  return subtitle;
}

std::optional<Subtitle> SubtitleParser::LoadSrtFile(std::string_view fileText) {
  Subtitle subtitle;
  Subtitle::TextPreset& preset = subtitle.presets["default"];
  preset.name = "default";
  preset.fontSize = kSrtFontSize;
  preset.color = Color::White();
  preset.anchor = Alignment::Bottom;
  preset.MarginV = kSrtMargin;

  const std::vector<std::string> lines = Lines(fileText);
  // Lines that are not a number are skipped until one opens an event; its timing follows, then its
  // text up to an empty line. A number on the very last line is ignored, as no timing can follow
  // it.
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    if (!ParseInt(lines[i])) continue;
    Subtitle::Event& event = subtitle.events.emplace_back();
    event.sourcePreset = preset;
    // One unreadable timing gives up the whole file, unlike the ASS loader, which drops just that
    // line.
    if (!ReadSrtTiming(lines[++i], event)) return std::nullopt;
    while (++i < lines.size() && !lines[i].empty()) event.text += (event.text.empty() ? "" : "\n") + lines[i];
  }
  return subtitle;
}

bool SubtitleParser::SaveToSrt(const Subtitle& subtitle, const std::string& path) {
  std::string text;
  int number = 0;
  for (const Subtitle::Event& event : subtitle.events) {
    text += fmt::format("{}\n{} --> {}\n{}\n\n", ++number, FormatToTimeCode(event.start),
                        FormatToTimeCode(event.end), event.text);
  }
  // The write returns a value that tests true on failure. Only times and text are saved; presets
  // and arguments are not.
  if (WriteFileAtomically(path, text)) return false;
  LogInfo("Save srt to '{}'", path);
  return true;
}

std::optional<double> SubtitleParser::TryParseTimeCode(std::string_view text) {
  // Accepts "h:m", "h:m:s" and a day before the hour, with a comma or a point before the fraction.
  // "1.02:03:04,5" gives 86400 + 7200 + 180 + 4.5 = 93784.5. Two fields are hours and minutes, so
  // "1:30" is 5400 seconds.
  const std::vector<std::string> fields = Split(ReplaceAll(Trim(text), ",", "."), ':');
  if (fields.size() != 2 && fields.size() != 3) return std::nullopt;
  const std::vector<std::string> dayAndHour = Split(fields[0], '.');
  // Parts that cannot be parsed become -1, which the range check below rejects.
  const auto days = dayAndHour.size() == 1 ? 0 : ParseInt(dayAndHour.front()).value_or(-1);
  const int hours = ParseInt(dayAndHour.back()).value_or(-1);
  const int minutes = ParseInt(fields[1]).value_or(-1);
  const double seconds = fields.size() == 3 ? ParseDouble(fields[2]).value_or(-1) : 0;
  const bool isValid = dayAndHour.size() <= 2 && days >= 0 && hours >= 0 && hours < 24 && minutes >= 0 &&
                       minutes < 60 && seconds >= 0 && seconds < 60;
  if (!isValid) return std::nullopt;
  return static_cast<double>(days) * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds;
}

std::string SubtitleParser::FormatToTimeCode(double seconds) {
  // The sign and whole days are dropped. 3661.5 seconds become 3661500 ms and are written as
  // "01:01:01,500".
  const int ms = RoundToInt(std::fmod(std::abs(seconds), kSecondsPerDay) * 1000);
  return fmt::format("{:02}:{:02}:{:02},{:03}", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}

std::optional<Color> SubtitleParser::TryParseAssColorString(std::string_view text) {
  // The digits stand in the order transparency, blue, green, red.
  const auto reversed =
      text.size() == 10 && text.starts_with("&H") ? Color::Parse(text.substr(2)) : std::nullopt;
  if (!reversed) return std::nullopt;
  // The first pair of digits, read as red, is the transparency, so it is inverted into alpha.
  // "&H00FF8040" becomes red 40, green 80 and blue FF in hexadecimal, fully opaque.
  return Color{reversed->a, reversed->b, reversed->g, 1 - reversed->r};
}

}  // namespace game
