#pragma once

#include <vector>

#include "engine/render/texture.h"

namespace packager {

// Where sprites lie on the pages of an atlas.
struct AtlasLayout {
  struct Place {
    int page = 0;
    engine::Vec2i corner{0, 0};  // the sprite's bottom left
  };

  std::vector<engine::Vec2i> pageSizes;
  std::vector<Place> places;  // in the order of the sizes given
};

// Lays sprites out on shelves, tallest first, with gaps that keep them apart in the smaller mip levels too.
AtlasLayout LayOutAtlas(const std::vector<engine::Vec2i>& sizes);

// Copies a sprite onto a page and continues its edge pixels into the gap around it, so that tiles meet
// without seams.
void PaintOntoPage(const engine::Bitmap& sprite, engine::Vec2i corner, engine::Bitmap& page);

}  // namespace packager
