#pragma once

#include "engine/assets/asset.h"
#include "engine/ui/graphics/graphic.h"

namespace engine {

class Sprite;
class Texture;

// Which way a partly filled image grows. Radial runs clockwise from the top.
ENGINE_ENUM(FillMethod, None, Horizontal, Vertical, Radial);

// The look of an image without a sprite: a box that stays crisp at every resolution.
struct BoxStyle {
  ENGINE_RECORD(BoxStyle)

  float radius = 0;               // of the corners; half the size makes a disc
  bool bevel = false;             // corners are cut straight
  float border = 0;               // width of the line just inside the edge
  float glow = 0;                 // width of the haze outside the edge
  bool hollow = false;            // only border and glow are drawn
  bool sideways = false;          // `shade` is the right end instead of the bottom
  Color shade{1, 1, 1, 1};        // multiplies the colour at the bottom
  Color borderColor{1, 1, 1, 1};  // border and glow take only the alpha of the image's colour, unless hollow
  Color glowColor{0, 0, 0, 0.5f};
};

// A sprite or a box stretched over the rectangle. A sprite with a border is sliced.
class Image : public Graphic {
  ENGINE_CLASS(Image)

  // The sprite's size in pixels; zero without one.
  Vec2 NativeSize() const;
  void SetNativeSize();

  void Paint(Painter& painter) override;

  AssetRef<Sprite> sprite;
  AssetRef<Sprite> overrideSprite;  // shown instead while set; controls show their state with it
  bool preserveAspect = false;
  float borderScale = 1;  // canvas units for each pixel of a sliced border
  BoxStyle box;
  FillMethod fillMethod = FillMethod::None;
  bool fillReversed = false;
  float fillAmount = 1;

 private:
  const Sprite* ShownSprite() const;
  void PaintWhole(Painter& painter, const Bounds& area) const;
};

// A whole texture, or a part of it, such as a camera's picture.
class RawImage final : public Graphic {
  ENGINE_CLASS(RawImage)

  void Paint(Painter& painter) override;

  std::shared_ptr<Texture> texture;
  Vec2 uvMin{0};
  Vec2 uvMax{1};
};

}  // namespace engine
