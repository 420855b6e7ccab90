#pragma once

#include <memory>
#include <vector>

#include "engine/core/grid.h"
#include "game/foundation/types/map_types.h"
#include "game/foundation/types/object_kinds.h"

namespace game {

class MapData;
class RenderEntity;

// A cell and how much room it has for an object of one layer. The cell's entry and its place among the
// candidates are one object.
struct PointSpace {
  IntVector2 point;
  int space = 0;
};

// Knows how much room each cell has for objects of one layer: the steps, diagonals included, to the nearest
// wall or crowded cell. Placing an object only lowers the numbers around it.
class LayerGenSpace {
 public:
  static constexpr int DefaultMaxDistance = 5;

  // `map` and `floorPoints` must outlive it. `objectsOfLayer` are those already placed on the layer.
  void Init(const MapData& map, const CellLookup& floorPoints, const CellList& outWallPoints,
            const std::vector<Ref<RenderEntity>>& objectsOfLayer, int setExceedWall, int setMaxDistance,
            int setMaxOverlap, bool realExceedWall);
  void Reset();
  bool IsEmpty() const { return list.empty(); }
  // A higher limit than it was built with resets it.
  void TryUpdateMaxOverlap(int newMaxOverlap);
  void EnsureMaxDistance(int newMaxDistance);

  // Both answer the cells whose room has shrunk.
  std::deque<Graph2dNode> AddUsedPoints(const CellList& points);
  std::deque<Graph2dNode> AddUsedPointsSquare(IntVector2 p1, IntVector2 p2);

  // Call it before the two queries.
  void SortList();
  // Whether some cell has more room than this.
  bool CheckHaveSpace(int space);
  // One of the cells that have at least this much; (0, 0) and false when none has.
  bool TryGetRandomPointForSpace(int space, IntVector2& point);
  // For an object of that many cells across: half its larger side.
  bool TryGetRandomPointForSpace(int width, int height, IntVector2& point) {
    return TryGetRandomPointForSpace(std::max(width, height) / 2, point);
  }

  // The roomiest first; a cell with no room yet known goes before those with room.
  static bool comparison(const PointSpace& a, const PointSpace& b);

  LevelGenObjectLayer layer = LevelGenObjectLayer::None;
  Grid<std::shared_ptr<PointSpace>> dict;         // by cell: every cell a search reached, walls included
  std::vector<std::shared_ptr<PointSpace>> list;  // the cells that objects may stand on
  OrderedMap<IntVector2, int> used;               // how many objects cover each cell
  int exceedWall = 0;                             // cells by which objects may reach over walls
  int maxDistance = DefaultMaxDistance;
  int maxOverlap = 0;  // a cell is crowded when more objects than this cover it
  CellList pointsSkippedAtMaxDistance;
  const MapData* map = nullptr;
  const CellLookup* floorPoints = nullptr;
  bool IsInited = false;
  PointSpace searchPoint;

 private:
  std::deque<Graph2dNode> RealBfs(const CellList& bfsStart, bool isFromWall, bool realExceedWall);
};

}  // namespace game
