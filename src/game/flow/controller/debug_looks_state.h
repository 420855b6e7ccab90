// What the developer's looks keep so that they can be undone: the blood they tint and its colour, and the
// scene's hue before a developer changed it.
#pragma once

#include "game/prelude.h"

namespace game {

struct DebugLooksState {
  OrderedSet<Ref<SceneObject>> bloodEffects;
  Color originBloodColor = Color::White();  // Of the last blood tinted, before the tint.
  // The scene's hue, saturation and value, as they were before a developer changed them.
  bool isHueShiftCached = false;
  float cachedHueShift = 0;
  float cachedSScale = 0;
  float cachedVScale = 0;
};

}  // namespace game
