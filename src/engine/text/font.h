#pragma once

#include "engine/assets/asset.h"
#include "engine/core/maths.h"

namespace engine {

class Texture;
class Typeface;

// One character of one typeface. Lengths are in ems, measured from the pen on the baseline.
struct Glyph {
  Typeface* face = nullptr;
  unsigned index = 0;
  float advance = 0;

  // The picture is drawn into the atlas by Bake, when the glyph is first shown.
  bool isBaked = false;
  Texture* page = nullptr;  // none for a blank
  Vec2 min{0}, max{0};
  Vec2 uvMin{0}, uvMax{0};

  void Bake();
  // Bakes those not yet baked, in order, with their fields made side by side on workers.
  static void BakeTogether(std::span<Glyph* const> glyphs);
};

// A family of the system's fonts. A character that it lacks comes from its fallbacks, then from any installed
// font that has it.
class Font final : public Asset {
  ENGINE_CLASS(Font)

  // Every font sets its lines by these, so that mixed scripts share a baseline. In ems.
  static constexpr float kAscent = 0.98f;
  static constexpr float kDescent = 0.27f;
  // How far the distance field reaches on either side of an outline, in ems.
  static constexpr float kFieldReach = 0.15f;
  // The size at which glyphs are baked into the atlas, in pixels per em.
  static constexpr int kBakedPixelsPerEm = 60;
  static constexpr int kFieldReachPixels = static_cast<int>(kBakedPixelsPerEm * kFieldReach + 0.5f);
  // How much the field's value (0 to 1, the outline at 0.5) changes over one texel of the atlas.
  static constexpr float FieldPerTexel() { return 0.5f / kFieldReachPixels; }

  // The font of labels that name none.
  static Font& Default();
  static void SetDefault(AssetRef<Font> font);
  // Grows whenever a font changes, so that labels know to set their text again.
  static int Revision();

  Glyph& GetGlyph(char32_t character, bool bold);
  // Bakes glyphs ahead of their first use.
  void AddCharacters(std::span<const char32_t> characters);

  // Lets go of the glyphs it has looked up, as a font that no longer serves a language should; the next use
  // looks them up again. Their pictures stay in the shared atlas, where labels may still point.
  void Release();
  size_t KnownGlyphCount() const { return known[0].size() + known[1].size(); }

  const std::vector<AssetRef<Font>>& Fallbacks() const { return fallbacks; }
  void SetFallbacks(std::vector<AssetRef<Font>> fonts);

  std::string family = "Noto Sans";
  bool isDynamic = true;  // takes part in preloading

 private:
  Typeface* FindFace(char32_t character, bool bold, int depth) const;

  std::vector<AssetRef<Font>> fallbacks;
  std::unordered_map<char32_t, Glyph*> known[2];  // regular, bold
  int knownRevision = 0;
};

// The space to add between two neighbouring glyphs, in ems.
float Kerning(const Glyph& left, const Glyph& right);

}  // namespace engine
