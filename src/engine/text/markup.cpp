/*
 * Turns marked-up text into a flat list of characters, each holding its own copy of the formatting
 * in force where it stands. The parser cuts the input at angle brackets: a tag it understands
 * changes a stack of open values, and everything else is decoded from UTF-8 and added with the
 * tops of those stacks. A style tag feeds its stored tags back through the same reading loop. The
 * sprite finder and the table of styles are shared by every parse, so a tag sees only what was set
 * before its text was read.
 */
#include "engine/text/markup.h"

#include <unicode/utf8.h>

#include "engine/core/strings.h"

namespace engine {
namespace {

constexpr char32_t kSpriteCode = 0xFFFC;  // the object replacement character, around which lines may break
constexpr int kMaxStyleDepth = 4;
// Bounds the number as written, before its unit is applied: 5000% is refused, though it would mean
// a factor of only 50.
constexpr float kMaxLength = 4096;

RichText::SpriteFinder spriteFinder = nullptr;
using StyleSheet = std::map<std::string, std::pair<std::string, std::string>, std::less<>>;
// Made on first use, so that other files may define styles as they start.
StyleSheet& Styles() {
  static StyleSheet styles;
  return styles;
}

std::string_view Unquote(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.remove_suffix(1);
  return text;
}

// "24", "+4", "-4", "80%" or "1.5em".
std::optional<MarkupLength> ReadLength(std::string_view text) {
  const bool isRelative = text.starts_with('+') || text.starts_with('-');
  // std::from_chars takes a minus sign but not a plus, so only the plus is cut off.
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Written as a negated "less than" so that NaN, which from_chars can read, is refused too.
  if (error != std::errc() || !(std::abs(number) < kMaxLength)) return std::nullopt;
  const std::string_view unit(end, text.data() + text.size());
  if (unit == "%") return MarkupLength{number / 100, 0};
  if (unit == "em") return MarkupLength{number, 0};
  // With a label size of 28, "24" gives factor 0 and offset 24, hence 24, while "-4" gives factor
  // 1 and offset -4, also 24.
  if (unit.empty() || unit == "px") return MarkupLength{isRelative ? 1.f : 0.f, number};
  return std::nullopt;
}

// The values of one kind of tag that are open. Closing a tag that is not open does nothing.
template <class T>
class TagStack {
 public:
  // Answers whether the tag was understood and so leaves the text. A closing tag always does, even
  // a stray one; an opening tag whose value could not be read does not.
  bool Apply(bool closes, std::optional<T> value) {
    if (closes && !values.empty()) values.pop_back();
    if (!closes && value) values.push_back(std::move(*value));
    return closes || value;
  }
  std::optional<T> Top() const { return values.empty() ? std::nullopt : std::optional(values.back()); }

 private:
  std::vector<T> values;
};

// Serves one text. Each kind of tag has a stack of its own, so tags of different kinds may overlap
// without closing in reverse order.
class Parser {
 public:
  explicit Parser(RichText& result) : result(result) {}

  void Read(std::string_view markup) {
    while (!markup.empty()) {
      // The search skips the first character, which may itself be the opening bracket. In "a < b
      // <i>" the bracket after "a" meets another "<" before any ">", so it is plain text.
      const size_t end = markup.find_first_of("<>", 1);
      const bool isTag = markup.front() == '<' && end != markup.npos && markup[end] == '>';
      if (isTag && ReadTag(markup.substr(1, end - 1))) {
        markup.remove_prefix(end + 1);
        continue;
      }
      // Also starting at 1, so a refused tag is taken as text and the loop still moves on. Cutting
      // at an ASCII character never splits a UTF-8 sequence.
      const std::string_view run = markup.substr(0, markup.find('<', 1));
      AddText(run);
      markup.remove_prefix(run.size());
    }
  }

  // Decoded in place, as ToUtf32 would, without a string of its own: a floating number is parsed anew
  // each time it shows.
  void AddText(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t at = 0; at < length;) {
      UChar32 code = 0;
      // Moves `at` past what it read; malformed bytes become U+FFFD.
      U8_NEXT_OR_FFFD(bytes, at, length, code);
      if (code != U'\r') Add(code == U'\t' ? U' ' : static_cast<char32_t>(code), nullptr);
    }
  }

 private:
  // Only the innermost value of each kind counts. Sizes do not multiply: 50% inside 50% is still
  // half the label's size.
  void Add(char32_t code, const Sprite* sprite) {
    result.characters.push_back({.code = code,
                                 .sprite = sprite,
                                 .color = colors.Top(),
                                 .size = sizes.Top().value_or(MarkupLength{}),
                                 .lineHeight = lineHeights.Top().value_or(MarkupLength{}),
                                 .link = links.Top().value_or(-1),
                                 .bold = bold.Top().has_value(),
                                 .italic = italic.Top().has_value(),
                                 .underline = underline.Top().has_value(),
                                 .strike = strike.Top().has_value(),
                                 .noBreak = noBreak.Top().has_value()});
  }

  bool ReadTag(std::string_view tag) {
    // The short colour form shares the stack of the color tag, so the closing color tag ends it.
    if (tag.starts_with('#')) return colors.Apply(false, Color::Parse(tag));
    const bool closes = tag.starts_with('/');
    if (closes) tag.remove_prefix(1);
    const size_t equals = tag.find('=');
    const std::string name = ToLower(tag.substr(0, equals));
    const std::string_view value = equals == tag.npos ? "" : Unquote(tag.substr(equals + 1));

    if (name == "b") return bold.Apply(closes, true);
    if (name == "i") return italic.Apply(closes, true);
    if (name == "u") return underline.Apply(closes, true);
    if (name == "s") return strike.Apply(closes, true);
    if (name == "nobr") return noBreak.Apply(closes, true);
    if (name == "color") return colors.Apply(closes, Color::Parse(value));
    if (name == "size") return sizes.Apply(closes, ReadLength(value));
    if (name == "line-height") return lineHeights.Apply(closes, ReadLength(value));
    if (name == "link") return ReadLink(closes, value);
    if (name == "style") return ReadStyle(closes, value);
    // The tags below have no closing form; one written so stays in the text.
    if (closes) return false;
    if (name == "br") {
      Add(U'\n', nullptr);
      return true;
    }
    // The name runs up to the equals sign, so a sprite tag with a name attribute arrives here as
    // "sprite name".
    if (name != "sprite name" && name != "sprite") return false;
    if (const Sprite* sprite = spriteFinder ? spriteFinder(value) : nullptr) Add(kSpriteCode, sprite);
    return true;
  }

  bool ReadLink(bool closes, std::string_view id) {
    // Added first, so that the size less one is the new link's index. Repeating an id makes a
    // separate entry.
    if (!closes) result.links.emplace_back(id);
    return links.Apply(closes, static_cast<int>(result.links.size()) - 1);
  }

  // The depth counts styles being expanded, not styles open in the text. It stops a style that
  // names itself from recursing without end: at the limit the inner tag is left as text.
  bool ReadStyle(bool closes, std::string_view name) {
    const auto style = Styles().find(name);
    if (styleDepth == kMaxStyleDepth || (!closes && style == Styles().end())) return false;
    // The closing tag need not name its style, as the ending was stacked on opening. It is copied
    // because the next line pops it.
    const std::string tags = closes ? styleEndings.Top().value_or("") : style->second.first;
    // Done before the tags are read, so a closing style tag within an ending closes the next style
    // out, not the same one again.
    styleEndings.Apply(closes, closes ? std::string() : style->second.second);
    ++styleDepth;
    Read(tags);
    --styleDepth;
    return true;
  }

  RichText& result;
  TagStack<bool> bold, italic, underline, strike, noBreak;
  TagStack<Color> colors;
  TagStack<MarkupLength> sizes, lineHeights;
  TagStack<int> links;
  TagStack<std::string> styleEndings;
  int styleDepth = 0;
};

}  // namespace

RichText RichText::Parse(std::string_view markup) {
  RichText result;
  Parse(markup, result);
  return result;
}

RichText RichText::Plain(std::string_view text) {
  RichText result;
  Plain(text, result);
  return result;
}

void RichText::Parse(std::string_view markup, RichText& into) {
  into.characters.clear();
  into.links.clear();
  // A new parser each time, so tags left open in one text do not reach the next.
  Parser(into).Read(markup);
}

void RichText::Plain(std::string_view text, RichText& into) {
  into.characters.clear();
  into.links.clear();
  // Goes past the tag reader, so brackets stay as written, but tabs and carriage returns are
  // treated as in marked-up text.
  Parser(into).AddText(text);
}

void RichText::SetSpriteFinder(SpriteFinder finder) { spriteFinder = finder; }

void RichText::DefineStyle(std::string name, std::string opening, std::string closing) {
  // Replaces a style of the same name. Texts already parsed keep the formatting they were given.
  Styles()[std::move(name)] = {std::move(opening), std::move(closing)};
}

std::optional<std::pair<std::string, std::string>> RichText::FindStyle(std::string_view name) {
  const auto style = Styles().find(name);
  if (style == Styles().end()) return std::nullopt;
  return style->second;
}

}  // namespace engine
