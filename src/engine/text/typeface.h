#pragma once

#include "engine/text/font.h"

struct FT_FaceRec_;

namespace engine {

// One installed font file, opened once for the whole process.
class Typeface {
 public:
  // The best installed match for a family. With a character, the best one that has it.
  static Typeface* Find(const std::string& family, bool bold, char32_t character = 0);

  explicit Typeface(FT_FaceRec_* face) : face(face) {}

  // Where it was opened from, for a library that reads font files itself.
  std::string file;
  int faceIndex = 0;

  bool Has(char32_t character) const;
  Glyph& GetGlyph(char32_t character);
  float Kerning(unsigned left, unsigned right) const;
  // Draws the glyph's distance field into the shared atlas.
  void Bake(Glyph& glyph);
  // The same for glyphs of any typefaces, placed in the atlas in their order.
  static void BakeTogether(std::span<Glyph* const> glyphs);

 private:
  FT_FaceRec_* face;
  std::unordered_map<char32_t, Glyph> glyphs;
};

}  // namespace engine
