#pragma once

#include <unordered_map>

#include "engine/core/grid.h"
#include "game/foundation/types/map_types.h"
#include "game/level/generation/pipeline/level_records.h"

namespace game {

// Opens every wall that is only one cell thick, and all but a few free-standing pillars. What it opens beside
// a side room joins that room.
class WallSmoother {
 public:
  static constexpr int MinAlonePoints = 4;
  static constexpr int MaxAlonePoints = 10;

  // Adds the opened cells to `floor`.
  static void Smooth(CellList& floor, IntVector2 mapSize, const ExtraRoomList& rooms);

 private:
  WallSmoother(const CellList& floor, IntVector2 mapSize, const ExtraRoomList& rooms);

  bool IsWall(IntVector2 cell) const { return isWall.Contains(cell.x, cell.y) && isWall[cell]; }
  void CheckWallSmoothAndNear(IntVector2 wall);
  void JoinNearRoom(IntVector2 cell);
  void ThinOutPillars();

  Grid<bool> isWall;
  std::unordered_map<IntVector2, ExtraRoomData*> pointInRoom;
  CellList alonePoints;
  CellList listSmoothNewPoints;
};

}  // namespace game
