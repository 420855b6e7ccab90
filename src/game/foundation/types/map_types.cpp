/*
 * Converts directions to offsets and back-to-front directions through their index in the clockwise
 * tables, and computes rotated offsets and enclosing boxes.
 */
#include "game/foundation/types/map_types.h"

#include <bit>

namespace game {
namespace {

// Each direction is one bit, so its position is the index: Left = 8 gives 3.
int IndexOf(ConnectDirection direction) { return std::countr_zero(static_cast<unsigned>(direction)); }

}  // namespace

IntVector2 DirectionToOffset(ConnectDirection direction) { return Near4PointAdd.at(IndexOf(direction)); }

ConnectDirection DirectionRevert(ConnectDirection direction) {
  return AllDirections[GetNear4OppositeIndex(IndexOf(direction))];
}

IntVector2 RotateOffset(IntVector2 offset, int rotate) {
  switch (rotate) {
    case 0: return offset;
    // Up (0, 1) becomes right (1, 0).
    case 1: return {offset.y, -offset.x};
    case 2: return -offset;
    case 3: return {-offset.y, offset.x};
    default: return {};
  }
}

CellBox CellBox::Holding(IntVector2 first, const CellList& cells) {
  CellBox box{first, first};
  for (IntVector2 cell : cells) box.Include(cell);
  return box;
}

}  // namespace game
