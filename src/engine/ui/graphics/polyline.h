#pragma once

#include "engine/ui/graphics/graphic.h"

namespace engine {

// A thin line through points given in its object's own space.
class Polyline final : public Graphic {
  ENGINE_CLASS(Polyline)

  Polyline() { blocksPointer = false; }

  void Paint(Painter& painter) override;

  std::vector<Vec2> points;
  float width = 2;
};

}  // namespace engine
