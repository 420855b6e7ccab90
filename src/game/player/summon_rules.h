// Rules of summoning that need only the map's answers.
#pragma once

#include "game/foundation/int_vector2.h"
#include "game/prelude.h"

namespace game {

// A floor cell near `from`, other than itself, that a short walk reaches: each try draws an offset of
// up to four cells on each axis. None after a hundred failed tries.
std::optional<IntVector2> FindSummonCell(IntVector2 from, FunctionRef<bool(IntVector2)> isFloor,
                                         FunctionRef<int(IntVector2, IntVector2)> shortest,
                                         FunctionRef<int()> drawOffset);

// One of the points, drawn with `draw(count)`; the fallback when there is none.
IntVector2 ChooseFollowPoint(std::span<const IntVector2> points, IntVector2 fallback,
                             FunctionRef<int(int)> draw);

}  // namespace game
