#pragma once

#include "game/prelude.h"

// Roles, bullets and trails all face their local up. A bearing is an angle from up, in degrees
// counter-clockwise.

namespace game {

inline float BearingOf(Vec2 direction) { return SignedAngle({0, 1}, direction); }
inline Vec2 FromBearing(float degrees) { return Rotated({0, 1}, degrees); }

}  // namespace game
