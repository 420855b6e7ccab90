#pragma once

#include "game/foundation/int_vector2.h"

namespace game {

ENGINE_ENUM(GraphEdgeType, Near4 = 0, Near8 = 1, Custom = 2);

// A cell reached by a search. `prev` points into the search's result, and is null for a start cell.
struct Graph2dNode {
  IntVector2 point;
  int depth = 0;
  const Graph2dNode* prev = nullptr;
};

class GraphSearcher {
 public:
  virtual ~GraphSearcher() = default;
  virtual void ExecuteSearch() = 0;
  // Called once for each cell that the search reaches.
  virtual void VisitNode(IntVector2) {}
  // May the search enter this cell? Its depth and predecessor can already be read.
  virtual bool CheckNearNode(IntVector2) { return true; }
};

// A breadth-first search over one grid, kept and reused: restarting it clears and allocates nothing.
// A search is Restart, one or more AddInitialPoint, ExecuteSearch, and then the queries.
class GraphSearcher_BFS2D : public GraphSearcher {
 public:
  struct VisitedPoint {
    IntVector2 point;
    int depth = 0;
  };

  explicit GraphSearcher_BFS2D(IntVector2 size);

  void Restart();
  // Ignores a cell outside the grid.
  void AddInitialPoint(IntVector2 cell);
  void ExecuteSearch() override;

  uint32_t P2I(IntVector2 cell) const { return cell.y * size.x + cell.x; }
  IntVector2 I2P(uint32_t index) const;
  // False, and the zero cell, for a start cell.
  bool TryGetPreviousPoint(IntVector2 cell, IntVector2& previous) const;
  IntVector2 GetPreviousPoint(IntVector2 cell) const;
  int GetPointDepth(IntVector2 cell) const { return points[P2I(cell)].depth; }
  std::vector<IntVector2> GetVisitedPoints() const;
  std::vector<VisitedPoint> GetVisitedPointInfos() const;
  // Refills the caller's list, keeping its capacity.
  void GetVisitedPointInfos(std::vector<VisitedPoint>& list) const;

  const IntVector2 size;
  uint16_t maxDepth = 0;  // 0 for no limit
  GraphEdgeType edgeType = GraphEdgeType::Near8;

 private:
  struct Point {
    uint8_t seq = 0;  // The search that entered the cell.
    uint8_t fromPreviousOffset =
        0;  // The step from its predecessor: x + 1 in the low half, y + 1 in the high.
    uint16_t depth = 0;
  };
  static constexpr uint8_t InvalidIndex = 17;  // The step (0, 0), which marks a start cell.

  bool Contains(IntVector2 cell) const {
    return cell.x >= 0 && cell.y >= 0 && cell.x < size.x && cell.y < size.y;
  }
  void TryEnter(IntVector2 cell, IntVector2 step, int depth);

  std::vector<Point> points;
  std::vector<uint32_t> queue;
  std::vector<uint32_t> visitedPointIndexes;
  uint8_t currentSeq = 0;
};

}  // namespace game
