#pragma once

#include <optional>
#include <vector>

#include "engine/core/grid.h"
#include "game/foundation/types/map_types.h"

namespace game {

// Knows how much room each cell has for objects of one layer: the steps, diagonals included, to the nearest
// wall or crowded cell. Placing an object only lowers the numbers around it.
class LayerGenSpace {
 public:
  static constexpr int DefaultMaxDistance = 5;

  struct Rules {
    int exceedWall = 0;           // cells by which objects may reach over walls
    int maxOverlap = 0;           // a cell is crowded when more objects than this cover it
    bool realExceedWall = false;  // objects may even stand off the floor
  };

  // `floor` must outlive it. `objects` are the cells covered by those already placed.
  void Init(IntVector2 mapSize, const CellLookup& floor, const CellList& outWallPoints,
            const std::vector<CellBox>& objects, const Rules& newRules);
  void Reset();
  bool IsInited() const { return floorPoints != nullptr; }
  bool IsEmpty() const { return list.empty(); }
  int ExceedWall() const { return rules.exceedWall; }
  // A higher limit than it was built with resets it.
  void TryUpdateMaxOverlap(int newMaxOverlap);
  void EnsureMaxDistance(int newMaxDistance);

  // Both answer the cells whose room has shrunk.
  std::deque<Graph2dNode> AddUsedPoints(const CellList& points);
  std::deque<Graph2dNode> AddUsedPointsSquare(const CellBox& box);

  // Call it before the two queries.
  void SortList();
  // Whether some cell has more room than this.
  bool CheckHaveSpace(int space);
  // One of the cells that have at least this much.
  std::optional<IntVector2> TryGetRandomPointForSpace(int space) const;
  // For an object of that many cells across: half its larger side.
  std::optional<IntVector2> TryGetRandomPointForSpace(int width, int height) const {
    return TryGetRandomPointForSpace(std::max(width, height) / 2);
  }

 private:
  static constexpr int kUnreached = -1;

  std::deque<Graph2dNode> RealBfs(const CellList& starts, bool isFromWall = false);
  CellList UsableCells(const CellBox& box) const;

  Rules rules;
  const CellLookup* floorPoints = nullptr;
  Grid<int> spaces;
  CellList list;                     // the cells that objects may stand on
  OrderedMap<IntVector2, int> used;  // how many objects cover each cell
  int maxDistance = DefaultMaxDistance;
  CellList pointsSkippedAtMaxDistance;
};

}  // namespace game
