#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/maths.h"

namespace packager {

using Palette = std::map<std::string, std::string>;

// One sprite of an SVG file, with all that it refers to written out.
struct SpriteSource {
  std::string name;  // its address without the extension
  std::string svg;   // a document of its own, in the plain SVG that the rasteriser reads
  engine::Vec2i size{0, 0};
  engine::Vec2 pivot{0};   // pixels from the top left
  engine::Vec4 border{0};  // left, top, right, bottom
  float pixelsPerUnit = 0;
  bool repeats = false;
  std::vector<engine::Vec2> outline;  // pixels from the top left
  std::optional<std::string> tileCollider;
};

// Reads the sprites of the SVG file whose address without the extension is `name`; docs/formats/art.md
// gives the rules. Throws std::runtime_error, saying what is wrong and on which line.
std::vector<SpriteSource> ReadSprites(const std::string& name, const std::string& text, Palette palette);

}  // namespace packager
