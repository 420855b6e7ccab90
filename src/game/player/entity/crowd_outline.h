#pragma once

#include "engine/core/maths.h"

namespace game {

class PlayerEntity;

// Where a picture stands in the drawing order: a later key is drawn over an earlier one.
struct DrawPlace {
  int layer = 0;
  int order = 0;
  float nearness = 0;

  bool DrawnAfter(const DrawPlace& other) const;
};

// A monster drawn over the hero hides her when it covers this share of her picture.
inline constexpr float kCoveredShare = 0.2f;

// Whether a picture drawn at `over` within `overBounds` hides the hero drawn at `hero` within `heroBounds`.
bool Covers(const engine::Bounds& heroBounds, const DrawPlace& hero, const engine::Bounds& overBounds,
            const DrawPlace& over);

// The hero the camera follows shows through the monsters piled on her as a light silhouette, drawn over
// them while they cover her and not otherwise.
void UpdateCrowdOutline(PlayerEntity& hero);

}  // namespace game
