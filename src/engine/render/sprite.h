#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/maths.h"
#include "engine/render/texture.h"

namespace engine {

// A rectangle of an atlas with a pivot. Sprites are packaged from SVG files (docs/formats/art.md) and
// loaded by address, such as "Icon/Gold.png".
class Sprite final : public Asset {
  ENGINE_CLASS(Sprite)

  static constexpr float kPixelsPerUnit = 100;

  // A plain white square, one unit wide.
  static const Sprite& White();

  // The atlas that it lies in, read when first asked for.
  const Texture& GetTexture() const;
  // Lets go of the atlas; it is freed once no sprite holds it. Only between frames: a batch being built may
  // hold the texture.
  void ReleaseTexture() const;

  // In world units.
  Vec2 Size() const { return pixelSize / pixelsPerUnit; }
  // Its corners in world units, relative to the pivot.
  Vec2 Min() const { return -pivot * Size(); }
  Vec2 Max() const { return (Vec2(1) - pivot) * Size(); }

  // The atlas coordinates of a point given from (0, 0), its bottom left, to (1, 1).
  Vec2 Uv(Vec2 fraction) const { return uvMin + (uvMax - uvMin) * fraction; }

  // Its outline for colliders and wall shadows, counter-clockwise in world units around the pivot.
  std::vector<Vec2> PhysicsShape() const;

  Vec2 pixelSize{100, 100};
  Vec2 pivot{0.5f, 0.5f};  // from the bottom left, as a fraction of its size
  Vec4 border{0};          // what slicing keeps unstretched, in pixels: left, bottom, right, top
  bool hollow = false;     // sliced, its middle shows nothing, so that no pixel of it is painted
  float pixelsPerUnit = kPixelsPerUnit;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
  std::string atlas;  // a packaged file
  Vec2i atlasSize{1, 1};
  bool repeats = false;
  std::vector<Vec2> outline;

 private:
  mutable std::shared_ptr<Texture> texture;
};

}  // namespace engine
