#pragma once

#include "engine/core/maths.h"

namespace engine {

class Sprite;

// A length that a tag gave either outright or relative to the label's font size.
struct MarkupLength {
  float Resolve(float fontSize) const { return fontSize * factor + offset; }

  float factor = 1;
  float offset = 0;
};

// One character or inline sprite of a rich text, with the tags in force at its place.
struct StyledCharacter {
  char32_t code = 0;
  const Sprite* sprite = nullptr;
  std::optional<Color> color;
  MarkupLength size;
  MarkupLength lineHeight;  // relative to the natural height of the line
  int link = -1;            // index in RichText::links
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool noBreak = false;  // a line may not end between two such characters
};

// A text with its tags taken out: b, i, u, s, color, size, line-height, sprite, link, style, br and nobr. A
// tag that is unknown or malformed stays in the text as written.
struct RichText {
  static RichText Parse(std::string_view markup);
  static RichText Plain(std::string_view text);
  // The same into a text that is read anew again and again, which keeps its storage.
  static void Parse(std::string_view markup, RichText& into);
  static void Plain(std::string_view text, RichText& into);

  // How <sprite name="X"> finds its picture; without a picture the tag shows nothing.
  using SpriteFinder = const Sprite* (*)(std::string_view name);
  static void SetSpriteFinder(SpriteFinder finder);
  // Makes <style=name> and </style> stand for other tags.
  static void DefineStyle(std::string name, std::string opening, std::string closing);
  // The opening and closing tags that a style stands for; none for a style never defined.
  static std::optional<std::pair<std::string, std::string>> FindStyle(std::string_view name);

  std::vector<StyledCharacter> characters;
  std::vector<std::string> links;
};

}  // namespace engine
