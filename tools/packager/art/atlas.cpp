/*
 * Packs sprites into texture pages and paints them there. LayOutAtlas decides each sprite's place
 * and each page's size, and PaintOntoPage fills one sprite and its gap at such a place. Both
 * measure with WithGaps, so the painted area is just the one that was reserved.
 */
#include "packager/art/atlas.h"

#include <cstring>
#include <numeric>

namespace packager {
namespace {

using engine::Vec2i;

constexpr int kPageSide = 2048;
constexpr int kGap = 4;  // on every side; one pixel of the smallest mip level

// Rounds up to a multiple of 4, then adds a gap on both sides: 30 becomes 32 + 8 = 40.
Vec2i WithGaps(Vec2i size) { return (size + kGap - 1) / kGap * kGap + 2 * kGap; }

}  // namespace

AtlasLayout LayOutAtlas(const std::vector<Vec2i>& sizes) {
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, std::greater(), [&](size_t index) { return sizes[index].y; });

  AtlasLayout layout;
  layout.places.resize(sizes.size());
  Vec2i next(0);
  for (const size_t index : order) {
    const Vec2i size = WithGaps(sizes[index]);
    // Heights only fall, so the page's height so far is where the next shelf starts. A sprite
    // larger than a page still gets a place, and its page grows beyond kPageSide.
    if (next.x > 0 && next.x + size.x > kPageSide) next = {0, layout.pageSizes.back().y};
    if (layout.pageSizes.empty() || (next.y > 0 && next.y + size.y > kPageSide)) {
      layout.pageSizes.emplace_back(0);
      next = Vec2i(0);
    }
    layout.places[index] = {static_cast<int>(layout.pageSizes.size()) - 1, next + kGap};
    layout.pageSizes.back() = glm::max(layout.pageSizes.back(), next + size);
    next.x += size.x;
  }
  return layout;
}

void PaintOntoPage(const engine::Bitmap& sprite, Vec2i corner, engine::Bitmap& page) {
  const Vec2i end = WithGaps({sprite.width, sprite.height}) - kGap;
  for (int y = -kGap; y < end.y; ++y) {
    const int row = std::clamp(y, 0, sprite.height - 1);
    std::memcpy(page.Pixel(corner.x, corner.y + y), sprite.Pixel(0, row), sprite.width * 4);
    for (int x = -kGap; x < 0; ++x)
      std::memcpy(page.Pixel(corner.x + x, corner.y + y), sprite.Pixel(0, row), 4);
    for (int x = sprite.width; x < end.x; ++x) {
      std::memcpy(page.Pixel(corner.x + x, corner.y + y), sprite.Pixel(sprite.width - 1, row), 4);
    }
  }
}

}  // namespace packager
