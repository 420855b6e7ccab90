#pragma once

#include "engine/reflect/described.h"

namespace game {

// The path of a weapon's sweep; it chooses the generator of the trail's mesh.
ENGINE_ENUM(SwordTrailShape, None = 0, Clockwise = 1, Counterclockwise = 2, Stab = 3, StraightC = 4,
            StraightCC = 5, Bezier = 6, Punch = 11);

// How a trail is drawn; it chooses the trail's template.
ENGINE_ENUM(SwordTrailRenderType, None = 0, Fan = 1, Stab = 2, Bezier = 3, Punch = 4);

namespace SwordTrailShapeExtension {

constexpr SwordTrailRenderType ToRenderType(SwordTrailShape shape) {
  switch (shape) {
    case SwordTrailShape::None: return SwordTrailRenderType::None;
    case SwordTrailShape::Stab: return SwordTrailRenderType::Stab;
    case SwordTrailShape::Bezier: return SwordTrailRenderType::Bezier;
    case SwordTrailShape::Punch: return SwordTrailRenderType::Punch;
    default: return SwordTrailRenderType::Fan;
  }
}

// As ToRenderType, but a trail without a shape is a fan.
constexpr SwordTrailRenderType ToRenderTypeWithDefault(SwordTrailShape shape) {
  return shape == SwordTrailShape::None ? SwordTrailRenderType::Fan : ToRenderType(shape);
}

}  // namespace SwordTrailShapeExtension
}  // namespace game
