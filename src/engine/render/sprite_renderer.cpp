/*
 * Turns a sprite into geometry for the batch: one call for simple and sliced sprites, a grid of
 * quads for tiled ones. Drawing and bounds both derive their corners from the signed drawn size,
 * so they agree on flips and pivot.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/render/device/render_queue.h"

namespace engine {
namespace {

constexpr int kMostRepeats = 256;  // along each side of a tiled sprite

}  // namespace

ENGINE_DESCRIBE(SpriteRenderer) {
  type.Base<Renderer>();
  type.Field("sprite", &SpriteRenderer::sprite);
  type.Field("color", &SpriteRenderer::color);
  type.Field("flipX", &SpriteRenderer::flipX);
  type.Field("flipY", &SpriteRenderer::flipY);
  type.Field("drawMode", &SpriteRenderer::drawMode);
  type.Field("size", &SpriteRenderer::size);
}

// Negative along a flipped axis.
Vec2 SpriteRenderer::DrawnSize() const {
  return (drawMode == SpriteDrawMode::Simple ? sprite->Size() : size) * Vec2(flipX ? -1 : 1, flipY ? -1 : 1);
}

void SpriteRenderer::Draw(Batch& batch) {
  if (!sprite.Get()) return;
  // A flip mirrors around the pivot: with pivot 0.5 and a width of 2, flipX makes `min` 1 and
  // `max` -1.
  const Vec2 min = -sprite->pivot * DrawnSize();
  const Vec2 max = min + DrawnSize();
  if (drawMode == SpriteDrawMode::Tiled) return DrawTiled(batch, min, max);
  batch.AddSprite(*sprite, min, max, color,
                  drawMode == SpriteDrawMode::Sliced ? 1 / sprite->pixelsPerUnit : 0);
}

void SpriteRenderer::DrawTiled(Batch& batch, Vec2 min, Vec2 max) const {
  // May be fractional: a width of 2.5 over a sprite one unit wide gives 2.5 repeats. Past the
  // limit the copies stretch instead: a width of 512 gives 256 steps of 2 units.
  const Vec2 repeats = glm::min(glm::abs(size) / sprite->Size(), Vec2(kMostRepeats));
  const Vec2 step = (max - min) / repeats;
  for (float y = 0; y < repeats.y; ++y) {
    for (float x = 0; x < repeats.x; ++x) {
      // Cuts the last copy short: at x = 2 of 2.5 repeats it is 0.5, which halves both the quad
      // and its part of the atlas.
      const Vec2 shown = glm::min(repeats - Vec2(x, y), Vec2(1));
      const auto corner = [&](Vec2 fraction) {
        return Vertex{Vec3(min + (Vec2(x, y) + fraction) * step, 0), sprite->Uv(fraction), color};
      };
      const Vertex corners[] = {corner({0, 0}), corner({shown.x, 0}), corner(shown), corner({0, shown.y})};
      batch.AddQuad(&sprite->GetTexture(), corners);
    }
  }
}

std::optional<Bounds> SpriteRenderer::LocalBounds() const {
  // An empty box and not nullopt, which would mean that it is never skipped as out of view.
  if (!sprite.Get()) return Bounds{};
  const Vec2 from = -sprite->pivot * DrawnSize();
  const Vec2 to = from + DrawnSize();
  return Bounds::FromMinMax(glm::min(from, to), glm::max(from, to));
}

ENGINE_DESCRIBE(SpriteMask) {
  type.Base<Component>();
  type.Field("sprite", &SpriteMask::sprite);
}

void SpriteMask::OnEnable() { RenderQueue::Add(*this); }

void SpriteMask::OnDisable() { RenderQueue::Remove(*this); }

}  // namespace engine
