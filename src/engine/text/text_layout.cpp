#include "engine/text/text_layout.h"

#include "engine/render/sprite.h"
#include "engine/text/font.h"
#include "engine/text/unicode.h"

namespace engine {
namespace {

// A text given exactly its own width must not wrap because of rounding.
constexpr float kWidthTolerance = 0.01f;

using Characters = std::span<PlacedCharacter>;

bool IsBlank(const PlacedCharacter& character) {
  const char32_t code = character.source->code;
  return code == U' ' || code == U'\n' || code == U'\u3000';
}

void Shape(const RichText& text, const TextStyle& style, std::vector<PlacedCharacter>& shaped) {
  Font& font = style.font ? *style.font : Font::Default();
  shaped.clear();
  shaped.reserve(text.characters.size());
  for (const StyledCharacter& source : text.characters) {
    PlacedCharacter character{.source = &source, .size = std::max(source.size.Resolve(style.size), 0.f)};
    if (source.sprite) {
      const Vec2 pixels = glm::max(source.sprite->pixelSize, Vec2(1));
      character.advance = character.size * TextLayout::kSpriteHeight * pixels.x / pixels.y;
    } else if (source.code >= U' ') {
      character.glyph = &font.GetGlyph(source.code, style.bold || source.bold);
      character.advance = (character.glyph->advance + style.letterSpacing) * character.size;
      if (!shaped.empty() && shaped.back().glyph) {
        shaped.back().advance += Kerning(*shaped.back().glyph, *character.glyph) * character.size;
      }
    }
    shaped.push_back(character);
  }
}

// One past the last character of the line that begins at `start`. A word wider than the line is cut.
size_t LineEnd(Characters all, const std::vector<bool>& breaks, size_t start, float maxWidth) {
  size_t lastBreak = start;
  float width = 0;
  for (size_t i = start; i < all.size(); ++i) {
    if (all[i].source->code == U'\n') return i + 1;
    if (!breaks.empty() && breaks[i]) lastBreak = i;
    width += all[i].advance;
    if (width > maxWidth + kWidthTolerance && i > start && !IsBlank(all[i]))
      return lastBreak > start ? lastBreak : i;
  }
  return all.size();
}

// Sets the pens of a line whose top is at y = `top`, aligned around x = 0; answers its width and height.
Vec2 SetLine(Characters line, const TextStyle& style, float top) {
  float tallest = 0;
  float width = 0;
  float pen = 0;
  for (PlacedCharacter& character : line) {
    tallest = std::max(tallest, character.size);
    character.pen.x = pen;
    pen += character.advance;
    if (!IsBlank(character)) width = pen;
  }
  const float natural = tallest * (Font::kAscent + Font::kDescent);
  const float height = std::max(line.back().source->lineHeight.Resolve(natural) * style.lineSpacing, 0.f);
  const float baseline = top - (height - natural) / 2 - tallest * Font::kAscent;
  for (PlacedCharacter& character : line) character.pen = {character.pen.x - width * style.alignX, baseline};
  return {width, height};
}

std::vector<bool> BreaksOf(const RichText& text) {
  std::u32string codes;
  for (const StyledCharacter& character : text.characters) codes += character.code;
  std::vector<bool> breaks = LineBreaks(codes);
  for (size_t i = 1; i < breaks.size(); ++i) {
    if (text.characters[i].noBreak && text.characters[i - 1].noBreak) breaks[i] = false;
  }
  return breaks;
}

// Letters, not counting blanks and punctuation: "者。" holds one.
int LettersIn(Characters line) {
  return static_cast<int>(std::ranges::count_if(line, [](const PlacedCharacter& character) {
    return !IsBlank(character) && !IsPunctuation(character.source->code);
  }));
}

float WidthOf(Characters line) {
  float width = 0;
  float pen = 0;
  for (const PlacedCharacter& character : line) {
    pen += character.advance;
    if (!IsBlank(character)) width = pen;
  }
  return width;
}

// Where the line from `start` to `end` ends a paragraph and holds a single letter, it takes one more from the
// line above, which begins at `above`, where a break there lets the line above keep two and the two still
// fit. Answers where the line then begins.
size_t LastLineStart(Characters all, const std::vector<bool>& breaks, float maxWidth, size_t above,
                     size_t start, size_t end) {
  const bool endsParagraph = end == all.size() || all[end - 1].source->code == U'\n';
  if (!endsParagraph || all[start - 1].source->code == U'\n') return start;
  if (LettersIn(all.subspan(start, end - start)) != 1) return start;
  for (size_t split = start - 1; split > above; --split) {
    if (!breaks[split]) continue;
    if (LettersIn(all.subspan(above, split - above)) < 2) break;
    if (WidthOf(all.subspan(split, end - split)) > maxWidth + kWidthTolerance) break;
    return split;
  }
  return start;
}

}  // namespace

TextLayout TextLayout::Set(const RichText& text, const TextStyle& style, float maxWidth) {
  TextLayout layout;
  Set(text, style, maxWidth, layout);
  return layout;
}

void TextLayout::Set(const RichText& text, const TextStyle& style, float maxWidth, TextLayout& layout) {
  Shape(text, style, layout.characters);
  layout.size = Vec2(0);
  layout.lineCount = 0;
  const Characters all = layout.characters;
  float fullWidth = 0;
  for (const PlacedCharacter& character : all) fullWidth += character.advance;
  const std::vector<bool> breaks = fullWidth > maxWidth ? BreaksOf(text) : std::vector<bool>();

  const auto setLine = [&](size_t start, size_t end) {
    const Vec2 line = SetLine(all.subspan(start, end - start), style, -layout.size.y);
    layout.size = {std::max(layout.size.x, line.x), layout.size.y + line.y};
    ++layout.lineCount;
  };
  // Each line is set once the next is found, as that one may still take a letter from it: a reused layout
  // needs no storage of its own for the lines.
  size_t aboveStart = 0;
  size_t aboveEnd = 0;
  for (size_t start = 0; start < all.size();) {
    const size_t end = LineEnd(all, breaks, start, maxWidth);
    if (aboveEnd > aboveStart) {
      if (!breaks.empty()) start = LastLineStart(all, breaks, maxWidth, aboveStart, start, end);
      setLine(aboveStart, start);
    }
    aboveStart = start;
    aboveEnd = end;
    start = end;
  }
  if (aboveEnd > aboveStart) setLine(aboveStart, aboveEnd);
  for (PlacedCharacter& character : all) character.pen.x += layout.size.x * style.alignX;
}

}  // namespace engine
