#pragma once

#include "game/foundation/types/map_types.h"

// Making, moving and scaling sets of cells.
namespace game {

class MapData;

// Empty cells between the floor and the edge of the map.
inline constexpr int MapBorderSize = 4;

struct MovedFloor {
  IntVector2 size;  // of the map that holds it
  IntVector2 movement;
};

using CommonFunctions::MovePoints;

// Moves cells, of which there must be some, to where they fit a map with a border all round.
MovedFloor MovePointsPositive(CellList& points);

// Each cell becomes a block.
void ExpandPointsWithBasicSize(CellList& points, int basicSize);
// Each cell becomes the corner of its block.
void MoveOnePointWithBasicSize(IntVector2& point, int basicSize);
void MovePointsEachWithBasicSize(CellList& points, int basicSize);
// The cells keep their shape, around their scaled centre.
void MovePointsCenterWithBasicSize(CellList& points, int basicSize);

// The sides on which a cell has a neighbour in the set.
ConnectDirection CheckNearExist(const CellLookup& cells, IntVector2 point);

// A blob inside [from, to), grown from [startFrom, startTo) with a square brush.
CellList RandomRoom(IntVector2 from, IntVector2 to, IntVector2 startFrom, IntVector2 startTo, int brushSize);

// Grows a ragged patch of at most `num` cells around a point that have none of `checkFlags`, and gives each
// `addFlags`. `visitedSet`, when given, is avoided and added to.
CellList RandomFlood(MapData& map, IntVector2 point, int num, float floodRate, float pickRate,
                     TileFlag checkFlags, TileFlag addFlags, CellLookup* visitedSet = nullptr);

}  // namespace game
