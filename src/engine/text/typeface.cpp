#include "engine/text/typeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <future>
#include <thread>

#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kPixelsPerEm = Font::kBakedPixelsPerEm;
constexpr int kReachPixels = Font::kFieldReachPixels;
constexpr int kPageSize = 2048;

FT_Library MadeLibrary() {
  FT_Library made = nullptr;
  if (FT_Init_FreeType(&made) == 0) FT_Property_Set(made, "bsdf", "spread", &kReachPixels);
  return made;
}

FT_Library Library() {
  static const FT_Library library = MadeLibrary();
  return library;
}

// Packs glyphs into rows, and opens another page when one is full.
class GlyphAtlas {
 public:
  struct Place {
    Texture* page;
    Vec2i corner;
  };

  Place Reserve(Vec2i size) {
    size += 1;  // Filtering must not reach the neighbour.
    if (cursor.x + size.x > kPageSize) {
      cursor = {0, cursor.y + rowHeight};
      rowHeight = 0;
    }
    if (pages.empty() || cursor.y + size.y > kPageSize) {
      pages.push_back(std::make_unique<Texture>(kPageSize, kPageSize, TextureFormat::Alpha));
      cursor = {0, 0};
      rowHeight = 0;
    }
    const Place place{pages.back().get(), cursor};
    cursor.x += size.x;
    rowHeight = std::max(rowHeight, size.y);
    return place;
  }

 private:
  std::vector<std::unique_ptr<Texture>> pages;
  Vec2i cursor{0};
  int rowHeight = 0;
};

// The atlas and the faces are never freed: labels may point into them until the process ends.
GlyphAtlas& Atlas() {
  static GlyphAtlas& atlas = *new GlyphAtlas;
  return atlas;
}

Typeface* Open(const std::string& file, int index) {
  static auto& opened = *new std::map<std::pair<std::string, int>, std::unique_ptr<Typeface>>;
  auto& typeface = opened[{file, index}];
  FT_Face face = nullptr;
  if (!typeface && Library() && FT_New_Face(Library(), file.c_str(), index, &face) == 0) {
    FT_Set_Pixel_Sizes(face, 0, kPixelsPerEm);
    typeface = std::make_unique<Typeface>(face);
    typeface->file = file;
    typeface->faceIndex = index;
  }
  return typeface.get();
}

Typeface* Match(const std::string& family, bool bold, char32_t character) {
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  const Pattern wanted(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
  FcPatternAddBool(wanted.get(), FC_COLOR, FcFalse);
  if (character != 0) {
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, character);
    FcPatternAddCharSet(wanted.get(), FC_CHARSET, characters);
    FcCharSetDestroy(characters);
  }
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());

  FcResult result = FcResultNoMatch;
  const Pattern found(FcFontMatch(nullptr, wanted.get(), &result), FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  int index = 0;
  FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
  return Open(reinterpret_cast<const char*>(file), index);
}

std::vector<uint8_t> BottomRowFirst(const FT_Bitmap& bitmap) {
  std::vector<uint8_t> bytes;
  for (int row = static_cast<int>(bitmap.rows) - 1; row >= 0; --row) {
    const unsigned char* start = bitmap.buffer + row * bitmap.pitch;
    bytes.insert(bytes.end(), start, start + bitmap.width);
  }
  return bytes;
}

}  // namespace

Typeface* Typeface::Find(const std::string& family, bool bold, char32_t character) {
  if (character != 0) return Match(family, bold, character);
  static std::map<std::pair<std::string, bool>, Typeface*> matches;
  const auto [entry, isNew] = matches.try_emplace({family, bold});
  if (isNew) entry->second = Match(family, bold, 0);
  return entry->second;
}

bool Typeface::Has(char32_t character) const { return FT_Get_Char_Index(face, character) != 0; }

Glyph& Typeface::GetGlyph(char32_t character) {
  const auto [entry, isNew] = glyphs.try_emplace(character);
  Glyph& glyph = entry->second;
  if (!isNew) return glyph;
  glyph.face = this;
  glyph.index = FT_Get_Char_Index(face, character);
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_SCALE) == 0 && face->units_per_EM > 0) {
    glyph.advance = static_cast<float>(face->glyph->advance.x) / face->units_per_EM;
  }
  return glyph;
}

float Typeface::Kerning(unsigned left, unsigned right) const {
  FT_Vector shift{};
  if (!FT_HAS_KERNING(face) || FT_Get_Kerning(face, left, right, FT_KERNING_UNSCALED, &shift) != 0) return 0;
  return static_cast<float>(shift.x) / face->units_per_EM;
}

namespace {

// A glyph's distance field, made apart from the atlas. Empty for a blank.
struct Field {
  Vec2i size{0};
  Vec2i bearing{0};  // from the pen to the top left, in pixels
  std::vector<uint8_t> bottomRowFirst;
};

Field MakeField(FT_Face face, unsigned index) {
  // A field made from the bitmap is faster than one made from the outline, and has no seams where strokes
  // cross.
  const FT_GlyphSlot slot = face->glyph;
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_RENDER) != 0) return {};
  if (slot->bitmap.width == 0 || slot->bitmap.rows == 0 || FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0)
    return {};
  return {Vec2i(slot->bitmap.width, slot->bitmap.rows), Vec2i(slot->bitmap_left, slot->bitmap_top),
          BottomRowFirst(slot->bitmap)};
}

void Place(Glyph& glyph, const Field& field) {
  if (field.bottomRowFirst.empty()) return;
  const Vec2i size = field.size;
  const auto [page, corner] = Atlas().Reserve(size);
  page->Write(corner.x, corner.y, size.x, size.y, field.bottomRowFirst);
  glyph.page = page;
  glyph.min = Vec2(field.bearing.x, field.bearing.y - size.y) / float{kPixelsPerEm};
  glyph.max = glyph.min + Vec2(size) / float{kPixelsPerEm};
  glyph.uvMin = Vec2(corner) / float{kPageSize};
  glyph.uvMax = Vec2(corner + size) / float{kPageSize};
}

// Makes the fields of every `step`th glyph from `first` on a library and faces of its own, since a face
// serves one thread at a time.
std::vector<Field> MakeFieldsApart(std::span<Glyph* const> glyphs, size_t first, size_t step) {
  std::vector<Field> fields;
  const FT_Library library = MadeLibrary();
  std::map<const Typeface*, FT_Face> faces;
  for (size_t i = first; i < glyphs.size(); i += step) {
    const Typeface& typeface = *glyphs[i]->face;
    auto [own, isNew] = faces.try_emplace(&typeface, nullptr);
    if (isNew && library &&
        FT_New_Face(library, typeface.file.c_str(), typeface.faceIndex, &own->second) == 0)
      FT_Set_Pixel_Sizes(own->second, 0, kPixelsPerEm);
    fields.push_back(own->second ? MakeField(own->second, glyphs[i]->index) : Field{});
  }
  if (library) FT_Done_FreeType(library);  // with its faces
  return fields;
}

}  // namespace

void Typeface::Bake(Glyph& glyph) { Place(glyph, MakeField(face, glyph.index)); }

void Typeface::BakeTogether(std::span<Glyph* const> glyphs) {
  constexpr size_t kMostWorkers = 4;
  // A worker opens the font files again, which a glyph or two would not repay. Every painted text asks, most
  // often with nothing to bake, and the count of processors is read from a file: it is asked only for a few.
  const size_t workers =
      glyphs.size() < 4
          ? 1
          : std::min<size_t>({kMostWorkers, std::thread::hardware_concurrency(), glyphs.size() / 2});
  const bool fromFiles =
      std::ranges::all_of(glyphs, [](const Glyph* glyph) { return !glyph->face->file.empty(); });
  if (workers < 2 || !fromFiles) {
    for (Glyph* glyph : glyphs) glyph->face->Bake(*glyph);
    return;
  }
  std::vector<std::future<std::vector<Field>>> made;
  for (size_t worker = 0; worker < workers; ++worker) {
    made.push_back(std::async(std::launch::async, MakeFieldsApart, glyphs, worker, workers));
  }
  std::vector<std::vector<Field>> fields;
  for (auto& future : made) fields.push_back(future.get());
  for (size_t i = 0; i < glyphs.size(); ++i) Place(*glyphs[i], fields[i % workers][i / workers]);
}

}  // namespace engine
