#pragma once

#include <optional>
#include <vector>

#include "engine/core/curve.h"
#include "engine/render/renderer.h"

namespace engine {

// Stretch: the picture covers the line once. Tile: once for each world unit.
ENGINE_ENUM(LineTextureMode, Stretch, Tile);

// Draws a ribbon through points, with its material's main texture running along it.
class LineRenderer : public Renderer {
  ENGINE_CLASS(LineRenderer)

  void Draw(Batch& batch) override;

  // The colour along the line as one gradient: the end colours with the authored gradient over them.
  Gradient ColorGradient() const;
  // The gradient takes the place of the end colours.
  void SetColorGradient(Gradient gradient);

  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;  // world units, whatever the object's scale
  float endWidth = 0.1f;
  float widthMultiplier = 1;  // scales both widths
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  std::optional<Gradient> colorGradient;  // multiplies the two colours
  LineTextureMode textureMode = LineTextureMode::Stretch;
  AssetRef<Sprite> picture;  // in place of the material's main texture
};

}  // namespace engine
