/*
 * Chooses which typeface draws a character and remembers the glyph. A font tries its own family,
 * then its fallbacks in order, then a wider lookup by character. Each font caches the answers by
 * weight and character, and a shared revision number tells it when a changed default or fallback
 * list has made them out of date. Glyphs are baked separately, on request.
 */
#include "engine/text/font.h"

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/text/typeface.h"

namespace engine {
namespace {

// Also ends the search when fonts name each other as fallbacks.
constexpr int kMaxFallbackDepth = 4;

int revision = 0;
AssetRef<Font> defaultFont;

// The default font is an asset, and the assets close when the application stops.
const bool kForgetsTheDefaultOnStop =
    (Application::OnStopped().Subscribe([] { Font::SetDefault({}); }), true);

}  // namespace

ENGINE_DESCRIBE(Font) {
  type.Base<Asset>();
  ENGINE_FIELDS(family, isDynamic, fallbacks);
}

void Glyph::Bake() {
  if (!std::exchange(isBaked, true) && face) face->Bake(*this);
}

void Glyph::BakeTogether(std::span<Glyph* const> glyphs) {
  std::vector<Glyph*> unbaked;
  for (Glyph* glyph : glyphs) {
    // Marking while collecting keeps a glyph that is listed twice from being baked twice.
    if (!std::exchange(glyph->isBaked, true) && glyph->face) unbaked.push_back(glyph);
  }
  Typeface::BakeTogether(unbaked);
}

float Kerning(const Glyph& left, const Glyph& right) {
  // Glyph indices belong to one typeface, so a pair from two faces gets no kerning.
  return left.face && left.face == right.face ? left.face->Kerning(left.index, right.index) : 0;
}

Font& Font::Default() {
  static Font builtIn;
  Font* chosen = defaultFont.Get();
  return chosen ? *chosen : builtIn;
}

void Font::SetDefault(AssetRef<Font> font) {
  defaultFont = std::move(font);
  ++revision;
}

int Font::Revision() { return revision; }

void Font::SetFallbacks(std::vector<AssetRef<Font>> fonts) {
  fallbacks = std::move(fonts);
  ++revision;
}

Typeface* Font::FindFace(char32_t character, bool bold, int depth) const {
  Typeface* own = Typeface::Find(family, bold);
  if (own && own->Has(character)) return own;
  if (depth == kMaxFallbackDepth) return nullptr;
  for (const AssetRef<Font>& fallback : fallbacks) {
    const Font* font = fallback.Get();
    if (Typeface* face = font ? font->FindFace(character, bold, depth + 1) : nullptr) return face;
  }
  return nullptr;
}

Glyph& Font::GetGlyph(char32_t character, bool bold) {
  // Caches are dropped lazily, at a font's first lookup after a change.
  if (std::exchange(knownRevision, revision) != revision) {
    for (auto& glyphs : known) glyphs.clear();
  }
  Glyph*& glyph = known[bold][character];
  if (glyph) return *glyph;

  static Glyph withoutAnyFont;
  Typeface* face = FindFace(character, bold, 0);
  if (!face) face = Typeface::Find(family, bold, character);
  // A failure is cached too, as a shared glyph without a face, so the search is not repeated.
  glyph = face ? &face->GetGlyph(character) : &withoutAnyFont;
  return *glyph;
}

void Font::Release() {
  for (auto& glyphs : known) glyphs = {};
}

void Font::AddCharacters(std::span<const char32_t> characters) {
  for (const char32_t character : characters) {
    // Skips the space and the control characters below it.
    if (character > U' ') GetGlyph(character, /*bold=*/false).Bake();
  }
}

}  // namespace engine
