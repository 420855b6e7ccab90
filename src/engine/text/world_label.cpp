/*
 * Parses and lays out the markup again when the font revision or the style differs from that of
 * the last layout, and paints the kept layout on each draw. SetText only resets laidRevision and
 * leaves the work to Draw.
 */
#include "engine/text/world_label.h"

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font.h"
#include "engine/text/text_painter.h"

namespace engine {

ENGINE_DESCRIBE(WorldLabel) {
  type.Base<Renderer>();
  ENGINE_FIELDS(text, font, fontSize, wrapWidth, alignment, bold, color, outline);
}

void WorldLabel::SetText(std::string_view markup) {
  if (text == markup) return;
  text = markup;
  laidRevision = -1;
}

void WorldLabel::Draw(Batch& batch) {
  const Vec2 point = AlignmentPoint(alignment);
  const TextStyle style{.font = font.Get(), .size = fontSize, .alignX = point.x, .bold = bold};
  if (laidRevision != Font::Revision() || laidStyle != style) {
    RichText::Parse(text, parsed);
    TextLayout::Set(parsed, style, wrapWidth > 0 ? wrapWidth : TextLayout::kUnlimited, layout);
    laidStyle = style;
    laidRevision = Font::Revision();
  }
  glm::mat4 pixelsToUnits(1 / Sprite::kPixelsPerUnit);
  // The constructor fills the whole diagonal; with w scaled as well, the scaling would cancel out.
  pixelsToUnits[3][3] = 1;
  batch.SetTransform(GetTransform().WorldMatrix() * pixelsToUnits);
  // A point of (0.5, 0.5) and a layout of 200 by 40 give the offset (-100, 20).
  PaintText(batch, layout, Vec2(-point.x, 1 - point.y) * layout.size, {.color = color, .outline = outline});
}

}  // namespace engine
