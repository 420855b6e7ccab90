#pragma once

#include "engine/reflect/described.h"

namespace engine {

ENGINE_ENUM(Ease, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutSine, OutBack);

// Bends progress `t` in [0, 1]. Every ease maps 0 to 0 and 1 to 1.
float Eased(Ease ease, float t);

}  // namespace engine
