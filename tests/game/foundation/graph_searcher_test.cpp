/*
 * Runs breadth-first searches over small grids and compares the visited cells, with their depths,
 * in exact order. The Search helper takes a searcher through the order of calls used here:
 * restart, add the start cells, execute, then read the visits. Subclasses override CheckNearNode
 * to refuse cells. The last tests reuse one searcher hundreds of times, because the marks of
 * earlier searches stay in its grid and must not be mistaken for new ones.
 */
#include "game/foundation/graph_searcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using Visits = std::vector<std::pair<IntVector2, int>>;

// Returns a copy of the visits, so the result stays usable when the searcher is restarted.
Visits Search(GraphSearcher_BFS2D& searcher, std::initializer_list<IntVector2> starts) {
  searcher.Restart();
  for (const IntVector2 start : starts) searcher.AddInitialPoint(start);
  searcher.ExecuteSearch();
  Visits visits;
  for (const auto& [point, depth] : searcher.GetVisitedPointInfos()) visits.emplace_back(point, depth);
  return visits;
}

TEST(GraphSearcher, VisitsNeighboursInOrderWithTheirPredecessors) {
  GraphSearcher_BFS2D searcher({3, 3});
  EXPECT_EQ(Search(searcher, {{1, 1}}), (Visits{{{1, 1}, 0},
                                                {{1, 2}, 1},
                                                {{2, 2}, 1},
                                                {{2, 1}, 1},
                                                {{2, 0}, 1},
                                                {{1, 0}, 1},
                                                {{0, 0}, 1},
                                                {{0, 1}, 1},
                                                {{0, 2}, 1}}));
  IntVector2 previous;
  // A start cell has no predecessor, and the call says so by returning false.
  EXPECT_FALSE(searcher.TryGetPreviousPoint({1, 1}, previous));
  EXPECT_TRUE(searcher.TryGetPreviousPoint({0, 2}, previous));
  EXPECT_EQ(previous, IntVector2(1, 1));

  GraphSearcher_BFS2D small({2, 2});
  small.edgeType = GraphEdgeType::Near4;
  EXPECT_EQ(Search(small, {{0, 0}}), (Visits{{{0, 0}, 0}, {{0, 1}, 1}, {{1, 0}, 1}, {{1, 1}, 2}}));
  // Both (0, 1) and (1, 0) touch this cell; the one visited first becomes its predecessor.
  EXPECT_EQ(small.GetPreviousPoint({1, 1}), IntVector2(0, 1));
}

TEST(GraphSearcher, KeepsToItsDepthAndItsGridAndStartsFromEveryStartCell) {
  GraphSearcher_BFS2D searcher({5, 1});
  searcher.maxDepth = 1;
  // (2, 0) lies two steps from either start and is beyond the depth of 1, and the start at (9, 0)
  // is dropped for being outside the grid.
  EXPECT_EQ(Search(searcher, {{0, 0}, {4, 0}, {9, 0}}),
            (Visits{{{0, 0}, 0}, {{4, 0}, 0}, {{1, 0}, 1}, {{3, 0}, 1}}));
}

// Refuses the cells of one column, which stay unvisited.
class WallSearcher final : public GraphSearcher_BFS2D {
 public:
  using GraphSearcher_BFS2D::GraphSearcher_BFS2D;
  bool CheckNearNode(IntVector2 cell) override { return cell.x != 1; }
};

TEST(GraphSearcher, ARefusedCellIsNeitherVisitedNorQueued) {
  WallSearcher searcher({3, 2});
  searcher.edgeType = GraphEdgeType::Near4;
  // With column 1 refused and no diagonal steps, column 2 is cut off as well, although its own
  // cells would be accepted.
  EXPECT_EQ(Search(searcher, {{0, 0}}), (Visits{{{0, 0}, 0}, {{0, 1}, 1}}));
}

TEST(GraphSearcher, EverySearchReachesTheWholeGridAfterTheStampComesRound) {
  GraphSearcher_BFS2D searcher({3, 3});
  // 600 searches take a byte through its 256 values more than twice; a stale mark would show as
  // fewer than 9 cells.
  for (int search = 0; search < 600; ++search) {
    ASSERT_EQ(Search(searcher, {{search % 3, 0}}).size(), 9u) << "search " << search;
  }
}

// The stamp of a search is a byte. When it comes round to the value that a cell never entered still holds,
// that cell must not pass for entered.
class Gate final : public GraphSearcher_BFS2D {
 public:
  using GraphSearcher_BFS2D::GraphSearcher_BFS2D;
  bool CheckNearNode(IntVector2) override { return open; }
  bool open = false;
};

TEST(GraphSearcher, ACellNeverEnteredIsStillFoundWhenTheStampComesRound) {
  Gate searcher({2, 1});
  for (int i = 0; i < 300; ++i) {
    // Shut for the first 255 searches, so that the cell keeps the stamp of a new grid.
    searcher.open = i == 255 || i == 299;
    // The start cell is not put to CheckNearNode, so a shut gate still leaves one visit. The gate
    // opens for search 256, where the byte comes round, and again for search 300, well after it.
    const size_t expected = searcher.open ? 2 : 1;
    ASSERT_EQ(Search(searcher, {{0, 0}}).size(), expected) << "search " << i + 1;
  }
}

}  // namespace
}  // namespace game
