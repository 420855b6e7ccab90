#pragma once

#include "engine/reflect/described.h"
#include "engine/text/markup.h"

namespace engine {

class Font;
struct Glyph;

ENGINE_ENUM(Alignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

// The point of the unit square that an alignment names; y is up.
inline Vec2 AlignmentPoint(Alignment alignment) {
  const int index = static_cast<int>(alignment);
  return {static_cast<float>(index % 3) * 0.5f, 1 - static_cast<float>(index / 3) * 0.5f};
}

struct TextStyle {
  bool operator==(const TextStyle&) const = default;

  Font* font = nullptr;
  float size = 28;
  float letterSpacing = 0;  // ems
  float lineSpacing = 1;
  float alignX = 0;  // 0 left, 1 right
  bool bold = false;
};

// A glyph or an inline sprite at its place in a block of text.
struct PlacedCharacter {
  const StyledCharacter* source = nullptr;
  Glyph* glyph = nullptr;  // none for a sprite or a line feed
  Vec2 pen{0};
  float size = 0;
  float advance = 0;
};

// A rich text set into lines. Its origin is the top left corner, so every pen has a negative y. It points
// into the RichText that it was made from.
struct TextLayout {
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
  static constexpr float kSpriteHeight = 1.2f;  // ems

  static TextLayout Set(const RichText& text, const TextStyle& style, float maxWidth = kUnlimited);
  // The same into a layout of before, whose storage it reuses.
  static void Set(const RichText& text, const TextStyle& style, float maxWidth, TextLayout& into);

  std::vector<PlacedCharacter> characters;
  Vec2 size{0};
  int lineCount = 0;
};

}  // namespace engine
