#pragma once

#include "game/foundation/graph_searcher.h"
#include "game/foundation/map/map_data.h"

namespace game {

// Floods the floor inside a rectangle. It may run a few cells into walls, but never comes out behind them.
class GraphSearcher_FindPointsHavePathInRect final : public GraphSearcher_BFS2D {
 public:
  explicit GraphSearcher_FindPointsHavePathInRect(const MapData& map)
      : GraphSearcher_BFS2D(map.size), map(map) {}

  void Search(IntVector2 from, const CellBox& within, int depthIntoWalls);
  bool CheckNearNode(IntVector2 cell) override;

 private:
  const MapData& map;
  IntVector2 origin;
  CellBox rect;
  int wallDepth = 0;
};

}  // namespace game
