// Draws SVG files into atlases, and enters their sprites, their tiles and the shaders in the catalogue.

#include "engine/core/files.h"
#include "engine/reflect/json.h"
#include "engine/render/tile_map.h"
#include "packager/art/atlas.h"
#include "packager/art/svg_sheet.h"
#include "packager/packager.h"

namespace packager {
namespace {

using engine::Bitmap;
using engine::Vec2;
using engine::Vec2i;

// Sprites that share atlas pages.
struct AtlasSet {
  std::string pack;
  // Never empty, since ReadSets makes a set just as it adds a sprite; the calls to front() rely on
  // that. The order matters too: the layout's places are matched to these by index.
  std::vector<SpriteSource> sprites;
};

// Without a palette file the text falls back to an empty object, which gives a palette with no
// colours.
Palette ReadPalette(const Package& package) {
  const std::string text = engine::ReadTextFile(package.SourceDir() / "palette.json").value_or("{}");
  const auto colors =
      engine::FromJson<engine::OrderedMap<std::string, std::string>>(text, {.source = "palette.json"});
  return {colors.begin(), colors.end()};
}

// Cuts at the last dot, so "a.b.svg" gives "a.b". A name without a dot comes back whole.
std::string WithoutEnding(const std::string& name) { return name.substr(0, name.rfind('.')); }

// By the name of their files: one set for each top folder of a pack, and one for each sprite that repeats.
std::map<std::string, AtlasSet> ReadSets(Package& package) {
  const Palette palette = ReadPalette(package);
  std::map<std::string, AtlasSet> sets;
  for (const Source& source : package.Take(".svg")) {
    std::vector<SpriteSource> sprites;
    try {
      sprites = ReadSprites(WithoutEnding(source.name), source.ReadText(), palette);
    } catch (const std::runtime_error& error) {
      // Thrown again with the path of the file in front, which the reader is not given: it gets
      // just the name and the text.
      throw engine::DataError(fmt::format("{}: {}", source.path.string(), error.what()));
    }
    for (SpriteSource& sprite : sprites) {
      // "units/tank.svg" in pack "base" goes to "atlases/base/units". A file in no folder has no
      // slash to cut at, so its whole name becomes the key. This copy is taken before the sprite
      // is moved away below.
      const std::string folder = sprite.repeats ? sprite.name : source.name.substr(0, source.name.find('/'));
      AtlasSet& set = sets[fmt::format("atlases/{}/{}", source.pack, folder)];
      set.pack = source.pack;
      set.sprites.push_back(std::move(sprite));
    }
  }
  return sets;
}

Bitmap Draw(const SpriteSource& sprite) {
  std::optional<Bitmap> bitmap = Bitmap::FromSvg(sprite.svg);
  // Layout, texture coordinates and the hollow check all count on the declared size, so a picture
  // of any other size is refused.
  if (!bitmap || Vec2i(bitmap->width, bitmap->height) != sprite.size) {
    throw engine::DataError(sprite.name + ": it cannot be drawn");
  }
  return std::move(*bitmap);
}

// Returns one page as PNG bytes. The text handed to Cached joins the SVG of each member in set
// order, so a changed, added or removed sprite changes it.
std::string PagePng(Package& package, const AtlasSet& set, const AtlasLayout& layout, int page) {
  std::vector<size_t> members;
  // The opening words keep the two kinds apart: the same SVG gives a bare picture in one case and
  // a painted page in the other.
  std::string input = set.sprites.front().repeats ? "repeating picture" : "atlas page";
  for (size_t i = 0; i < set.sprites.size(); ++i) {
    if (layout.places[i].page != page) continue;
    members.push_back(i);
    input += set.sprites[i].svg;
  }
  return package.Cached(input, [&] {
    if (set.sprites.front().repeats) return Draw(set.sprites.front()).ToPng();
    Bitmap picture = Bitmap::Blank(layout.pageSizes[page].x, layout.pageSizes[page].y);
    for (const size_t i : members) PaintOntoPage(Draw(set.sprites[i]), layout.places[i].corner, picture);
    return picture.ToPng();
  });
}

// From pixels down from the top left to world units up from the pivot, counter-clockwise.
std::vector<Vec2> OutlineInUnits(const SpriteSource& source) {
  std::vector<Vec2> outline;
  for (const Vec2& point : source.outline)
    outline.push_back((point - source.pivot) * Vec2(1, -1) / source.pixelsPerUnit);
  // Twice the signed area, summed over the edges; the modulo closes the last point to the first.
  // Below zero means clockwise, hence the reversal. An empty outline sums to zero and stays empty.
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i)
    area += engine::Cross(outline[i], outline[(i + 1) % outline.size()]);
  if (area < 0) std::ranges::reverse(outline);
  return outline;
}

// Whether nothing shows between a sliced sprite's borders, nor as far around as the smallest mip level and
// its filter reach into them: then its middle is left out, and every picture stays the same to the pixel.
bool ShowsNothingInside(Package& package, const SpriteSource& source) {
  constexpr int kFilterReach = 8;  // texels of the full picture
  if (source.border == engine::Vec4(0)) return false;
  const engine::Vec4 inside = source.border - static_cast<float>(kFilterReach);  // left, top, right, bottom
  // With a 64 by 64 picture and borders of 20, the area looked at runs from 12 up to but not
  // including 52 both ways. A border thinner than the reach is clamped, so the area stops at the
  // picture's edge.
  const Vec2i min(std::max(0, engine::FloorToInt(inside.x)), std::max(0, engine::FloorToInt(inside.y)));
  const Vec2i max(source.size.x - std::max(0, engine::FloorToInt(inside.z)),
                  source.size.y - std::max(0, engine::FloorToInt(inside.w)));
  if (max.x <= min.x || max.y <= min.y) return false;
  // The bounds belong in the text as well as the SVG, because the same picture with other borders
  // is searched over another area.
  return package.Cached(fmt::format("hollow? {} {} {} {} {}", min.x, min.y, max.x, max.y, source.svg), [&] {
    const Bitmap picture = Draw(source);
    for (int y = min.y; y < max.y; ++y) {
      for (int x = min.x; x < max.x; ++x) {
        // Byte 3 of each pixel is its alpha; a single one above zero settles the answer.
        if (picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3] != 0) return std::string("no");
      }
    }
    return std::string("yes");
  }) == "yes";
}

engine::Sprite MakeSprite(const SpriteSource& source, std::string pageFile, Vec2i pageSize, Vec2i corner) {
  engine::Sprite sprite;
  sprite.pixelSize = source.size;
  // Measured from the bottom and as a fraction of the size: a pivot 10 pixels down in a picture 50
  // high becomes 0.8.
  sprite.pivot = Vec2(source.pivot.x, sprite.pixelSize.y - source.pivot.y) / sprite.pixelSize;
  // The source lists left, top, right, bottom; the sprite takes left, bottom, right, top.
  sprite.border = {source.border[0], source.border[3], source.border[2], source.border[1]};
  sprite.pixelsPerUnit = source.pixelsPerUnit;
  // A 32-pixel sprite at x 64 on a page 256 wide spans 0.25 to 0.375.
  sprite.uvMin = Vec2(corner) / Vec2(pageSize);
  sprite.uvMax = Vec2(corner + source.size) / Vec2(pageSize);
  sprite.atlas = std::move(pageFile);
  sprite.atlasSize = pageSize;
  sprite.repeats = source.repeats;
  sprite.outline = OutlineInUnits(source);
  return sprite;
}

void AddTile(Package& package, const std::string& pack, const SpriteSource& source) {
  // The caller must have checked that tileCollider is set, as PackageSet does.
  const auto collider = engine::ParseEnum<engine::TileCollider>(*source.tileCollider);
  if (!collider) throw engine::DataError(source.name + ": data-tile must be None, Grid or Sprite");
  engine::Tile tile;
  // The same address under which PackageSet adds the sprite to the catalogue, so the two must
  // change together.
  tile.sprite = engine::AssetRef<engine::Sprite>(source.name + ".png");
  tile.collider = *collider;
  // Known here, where the pixels are, so that a map can leave out what a solid tile over it hides.
  tile.opaque = package.Cached("solid? " + source.svg, [&] {
    const Bitmap picture = Draw(source);
    // Starts at the first alpha byte and steps from pixel to pixel; one value below 255 means that
    // something beneath could show.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) {
      if (picture.rgba[i] != 255) return std::string("no");
    }
    return std::string("yes");
  }) == "yes";
  // A tile of one colour throughout, such as a wall's dark top, may be painted as a plain fill.
  const std::string fill = package.Cached("one colour? " + source.svg, [&] {
    const Bitmap picture = Draw(source);
    // The size test guards the read of byte 3. A first pixel that is not fully opaque rules out a
    // fill.
    if (picture.rgba.size() < 4 || picture.rgba[3] != 255) return std::string();
    for (size_t i = 4; i < picture.rgba.size(); ++i) {
      // Compares each byte with the same channel of the first pixel: byte 9 is green, so it is
      // held against byte 1. Alpha is compared too, which is why the colour can be written without
      // it.
      if (picture.rgba[i] != picture.rgba[i % 4]) return std::string();
    }
    return engine::Color::FromBytes(picture.rgba[0], picture.rgba[1], picture.rgba[2]).ToHex();
  });
  tile.fill = engine::Color::Parse(fill).value_or(engine::Color::Clear());
  const std::string file = "tiles/" + source.name + ".json";
  package.Write(file, engine::ToJson(tile));
  package.Add(source.name + ".asset", "tile", file, {pack});
}

void PackageSet(Package& package, const std::string& name, const AtlasSet& set) {
  std::vector<Vec2i> sizes;
  for (const SpriteSource& sprite : set.sprites) sizes.push_back(sprite.size);
  // A repeating picture shares no page: the page takes exactly the sprite's own size, and its
  // place keeps the default values.
  const AtlasLayout layout = set.sprites.front().repeats
                                 ? AtlasLayout{sizes, std::vector<AtlasLayout::Place>(sizes.size())}
                                 : LayOutAtlas(sizes);
  const auto pageFile = [&](int page) { return fmt::format("{}-{}.png", name, page); };
  for (int page = 0; page < std::ssize(layout.pageSizes); ++page) {
    package.Write(pageFile(page), PagePng(package, set, layout, page));
  }
  for (size_t i = 0; i < set.sprites.size(); ++i) {
    const SpriteSource& source = set.sprites[i];
    // Sizes went into the layout in sprite order, so index i means the same sprite in both. The
    // binding relies on Place declaring its page before its corner.
    const auto [page, corner] = layout.places[i];
    const std::string file = "sprites/" + source.name + ".json";
    engine::Sprite sprite = MakeSprite(source, pageFile(page), layout.pageSizes[page], corner);
    // Set here because it needs the package's cache, and before the sprite is turned into JSON
    // below.
    sprite.hollow = ShowsNothingInside(package, source);
    package.Write(file, engine::ToJson(sprite));
    package.Add(source.name + ".png", "sprite", file, {set.pack, "L_Sprite"});
    if (source.tileCollider) AddTile(package, set.pack, source);
  }
}

// Sets come out of the map sorted by name. Shaders are copied as they are: the file keeps its
// .glsl ending, while the catalogue's address ends in .shader.
void PackageArt(Package& package) {
  for (const auto& [name, set] : ReadSets(package)) PackageSet(package, name, set);
  for (const Source& source : package.Take(".glsl")) {
    package.Write("shaders/" + source.name, source.ReadText());
    package.Add(WithoutEnding(source.name) + ".shader", "shader", "shaders/" + source.name, {source.pack});
  }
}

// Constructed during static initialisation; nothing else here refers to PackageArt.
const Step kStep("art", PackageArt);

}  // namespace
}  // namespace packager
