/*
 * Gives graphics their fading tint and draws images whole or partly filled, as well as bare
 * textures. A tint is not advanced each frame: FadeTint stores its ends and start time, and Tint
 * works out the colour when asked. Image::Paint fits the area, limits it through the painter's
 * Keep when partly filled, and leaves the drawing to PaintWhole.
 */
#include "engine/ui/graphics/image.h"

#include "engine/reflect/type.h"
#include "engine/ui/graphics/painter.h"

namespace engine {

ENGINE_DESCRIBE(Graphic) {
  type.Base<UIComponent>();
  ENGINE_FIELDS(color, blocksPointer);
}

void Graphic::FadeTint(Color target, float seconds) {
  // Read before the other fields change, so a fade that interrupts another starts from the colour
  // now shown.
  tintFrom = Tint();
  tintTo = target;
  tintStart = Clock::UnscaledTime();
  tintSeconds = seconds;
}

Color Graphic::Tint() const {
  // Zero seconds shows the target at once and avoids a division by zero.
  return tintSeconds > 0 ? Lerp(tintFrom, tintTo, (Clock::UnscaledTime() - tintStart) / tintSeconds) : tintTo;
}

Color Graphic::ShownColor() const { return color * Tint(); }

ENGINE_DESCRIBE(BoxStyle) {
  ENGINE_FIELDS(radius, bevel, border, glow, hollow, sideways, shade, borderColor, glowColor);
}

ENGINE_DESCRIBE(Image) {
  type.Base<Graphic>();
  ENGINE_FIELDS(sprite, preserveAspect, borderScale, box, fillMethod, fillReversed, fillAmount);
}

const Sprite* Image::ShownSprite() const { return overrideSprite ? overrideSprite.Get() : sprite.Get(); }

Vec2 Image::NativeSize() const {
  const Sprite* shown = ShownSprite();
  return shown ? shown->pixelSize : Vec2(0);
}

void Image::SetNativeSize() {
  if (!ShownSprite()) return;
  for (const int axis : {kAxisX, kAxisY}) GetRect().SetSize(axis, NativeSize()[axis]);
}

void Image::PaintWhole(Painter& painter, const Bounds& area) const {
  if (const Sprite* shown = ShownSprite()) {
    painter.Sliced(*shown, area, borderScale);
  } else if (!sprite) {
    painter.Box(box, area);
  }
}

void Image::Paint(Painter& painter) {
  Bounds area = GetRect().LocalBounds();
  // Put as a negation so that a NaN size is turned away too, as is a NaN fill amount further down.
  if (!(area.extents.x > 0 && area.extents.y > 0)) return;
  if (const Vec2 native = NativeSize(); preserveAspect && native.x > 0 && native.y > 0) {
    // The smaller ratio makes the sprite fit inside. A half size of 100 by 50 with a 64 by 64
    // sprite becomes 50 by 50 about the same centre.
    area.extents = native * std::min(area.extents.x / native.x, area.extents.y / native.y);
  }
  if (fillMethod == FillMethod::None || fillAmount >= 1) return PaintWhole(painter, area);
  if (!(fillAmount > 0)) return;

  const float sign = fillReversed ? -1 : 1;
  if (fillMethod != FillMethod::Radial) {
    const Vec2 way = (fillMethod == FillMethod::Horizontal ? Vec2(1, 0) : Vec2(0, 1)) * sign;
    // The cut travels from one edge at 0 to the other at 1. A fill of 0.25 over a half width of
    // 100 puts it 50 before the centre, and -way points back to the filled part.
    painter.Keep({area.center + way * area.extents * (2 * fillAmount - 1), -way});
    return PaintWhole(painter, area);
  }
  // A wedge is convex only up to half a turn, so a larger one is drawn in two.
  const auto ahead = [sign](float turn) { return DirectionOf(-360 * turn) * Vec2(sign, 1); };
  // A fill of 0.7 takes two passes, 0 to 0.5 and 0.5 to 0.7.
  for (float from = 0; from < fillAmount; from += 0.5f) {
    // The second direction is negated to face back from the wedge's end, so that the two limits
    // enclose what lies between.
    painter.Keep({area.center, ahead(from)}, {area.center, -ahead(std::min(fillAmount, from + 0.5f))});
    PaintWhole(painter, area);
  }
}

ENGINE_DESCRIBE(RawImage) {
  type.Base<Graphic>();
  ENGINE_FIELDS(uvMin, uvMax);
}

void RawImage::Paint(Painter& painter) {
  const Bounds area = GetRect().LocalBounds();
  if (texture) painter.Quad(texture.get(), area.Min(), area.Max(), uvMin, uvMax);
}

}  // namespace engine
