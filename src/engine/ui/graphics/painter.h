#pragma once

#include "engine/render/batch.h"

namespace engine {

struct BoxStyle;

// What a graphic draws itself with, in its own space. It can cut away part of whatever follows.
class Painter {
 public:
  // The side of a line through `point` that `normal` points to.
  struct HalfPlane {
    Vec2 point;
    Vec2 normal;
  };

  Painter(Batch& batch, Color color, float pixel) : batch(batch), color(color), pixel(pixel) {}

  // Keeps only what lies in both; a zero normal keeps everything.
  void Keep(HalfPlane first, HalfPlane second = {});

  void Quad(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax);
  // Its border keeps `borderScale` units for each pixel, as far as there is room.
  void Sliced(const Sprite& sprite, const Bounds& area, float borderScale);
  void Box(const BoxStyle& style, const Bounds& area);

  Batch& batch;
  const Color color;  // the graphic's, with all that tints and fades it
  const float pixel;  // the size of a screen pixel

 private:
  void Triangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);

  std::optional<std::array<HalfPlane, 2>> kept;
};

}  // namespace engine
