#pragma once

#include "engine/core/maths.h"

namespace engine {

// Lines in the world that show a developer what the game has in mind, such as a walker's path. They are
// painted over everything but the developer's windows, through the main camera, in the frame in which they
// were given, and then forgotten. Only what a developer switched on gives any; without a display nothing is
// painted.
class DebugLines {
 public:
  static constexpr float kWidth = 2;  // pixels

  static void Line(Vec3 from, Vec3 to, Color color);
  // A filled rectangle between two corners, such as a cell of the map.
  static void Box(Vec3 from, Vec3 to, Color color);
  // The lines and boxes given in this frame so far.
  static int Count();
};

}  // namespace engine
