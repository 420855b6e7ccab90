#pragma once

#include <optional>

#include "engine/core/grid.h"
#include "game/foundation/types/map_types.h"
#include "game/level/generation/pipeline/level_records.h"

namespace game {

// Attaches rooms of one size to a floor. It lays a grid of room-sized plots over the level, picks free plots
// at a set distance from the floor, grows a room in each and digs a corridor to it.
class RoomPlacer {
 public:
  struct Plan {
    IntVector2 plotSize;
    int distance = 0;  // empty plots between the room and the floor
    bool straight =
        false;  // the corridor runs along the axes, and the room keeps its cells for walls and traps
    int brushSize = 0;
    int pathSize = 0;       // the corridor's width
    int linkBaseSize = 0;   // from trap to trap along it; 0 for its width
    int linkBaseWidth = 0;  // the same across it; 0 for the same as along
  };

  // Adds to `floor`, which must lie inside `mapSize`, and may grow past its edges. Nothing is attached to the
  // rooms in `keepOff`.
  RoomPlacer(const Plan& plan, CellList& floor, IntVector2 mapSize, const ExtraRoomList& keepOff);

  // Fewer when it runs out of plots.
  ExtraRoomList AddExtraRoom(int count);

  // The corridor from the path's last plot, on the floor, to its first, the room's; answers the cells it
  // added to `floorSet`, and the step from the floor's end toward the room. `border` is not read.
  static CellList LinkRoom(CellLookup& floorSet, ExtraRoomData& room, IntVector2 cellSize,
                           const CellList& connectPath, IntVector2 roomCell, int pad, int pathSize,
                           IntVector2 border, bool straight, int linkBaseSize, int linkBaseWidth,
                           IntVector2& fromDirection);
  // Where a corridor meets the floor of a plot, widening the floor if it must: the lower left cell of a
  // square of the corridor's width. `border` is not read.
  static IntVector2 FindLinkPoint(CellLookup& floorSet, IntVector2 cellSize, IntVector2 cell, int pad,
                                  int pathSize, IntVector2 border, IntVector2 direction, CellList& added);
  // Trap bases are recorded only into a room given, that of a straight corridor.
  static void LinkPoint(IntVector2 from, IntVector2 to, int pathSize, CellLookup& floorSet, CellList& added,
                        ExtraRoomData* room, int linkBaseSize, int linkBaseWidth);

 private:
  static constexpr int RoadUnsetValue = -1;
  static constexpr int RoadInvalidValue = -2;

  IntVector2 PlotOf(IntVector2 cell) const;
  CellBox CellsOf(IntVector2 plot) const;
  void FindCandidates();
  CellList PathToFloor(IntVector2 plot) const;
  std::shared_ptr<ExtraRoomData> BuildRoom(const CellList& path);
  CellBox FloorExtent(IntVector2 plot) const;
  void RecordCorridor(ExtraRoomData& room, const CellBox& mainFloor, IntVector2 outward) const;
  void FindDoor(ExtraRoomData& room, IntVector2 plot) const;

  Plan plan;
  int pad;
  CellList& floor;
  CellLookup isFloor;
  Grid<int> plots;  // steps from the floor, or one of the two marks
  CellList candidates;
  CellList added;  // by the corridor being dug
};

}  // namespace game
