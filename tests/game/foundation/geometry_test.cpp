/*
 * Pins down the edge cases of the geometry helpers: tolerance, impossible triangles, touching
 * segments, degenerate hulls and the order of a grid search. The calculations are checked by value
 * alone, while the searches are also checked for the links between their nodes. Those links are
 * pointers into the returned deque, so a node's predecessor can be followed for as long as that
 * deque lives.
 */
#include "game/foundation/helpers/geometry.h"

#include <gtest/gtest.h>

namespace game::CommonFunctions {
namespace {

TEST(Geometry, ToleranceAndRemainders) {
  // In floats 1.001 lies a little more than 0.001 above 1, so the two are not equal.
  EXPECT_FALSE(Equal(1.0f, 1.001f));
  EXPECT_TRUE(Equal(1.0f, 1.0009f));
  // At this distance both Equal and Less are false, so neither may be deduced from the other.
  EXPECT_FALSE(Less(1.0f, 1.001f));
  EXPECT_TRUE(Less(1.0f, 1.0011f));
  EXPECT_TRUE(Greater(1.0011f, 1.0f));
  EXPECT_TRUE(NotSameSignZero(0, 1));
  EXPECT_FALSE(NotSameSignZero(-2, -1));
  // The result is never negative, unlike that of %, and the divisor's sign is ignored. A divisor
  // of 0 gives the number back instead of dividing.
  for (const auto& [a, b, expected] :
       std::vector<std::tuple<int, int, int>>{{-1, 5, 4}, {-1, -5, 4}, {7, 0, 7}, {7, -1, 0}, {12, 5, 2}}) {
    EXPECT_EQ(Modulo(a, b), expected) << a << " mod " << b;
  }
  EXPECT_FLOAT_EQ(Modulo(-1.f, 5.f), 4.f);
  EXPECT_FLOAT_EQ(Modulo(-1.f, -5.f), 4.f);
}

TEST(Geometry, Triangles) {
  // The angle lies opposite the third edge. Edges that cannot close are pinned to the nearest
  // limit: for 1, 1, 3 the cosine would be (1 + 1 - 9) / 2 = -3.5, which gives 180.
  EXPECT_NEAR(AngleOfTriangle(3, 4, 5), 90, 1e-3);
  EXPECT_EQ(AngleOfTriangle(1, 1, 3), 180);
  EXPECT_EQ(AngleOfTriangle(5, 1, 1), 0);
  EXPECT_NEAR(EdgeOfTriangle(3, 5, 90), 4, 1e-4);
  // The second edge faces the angle; at 1 it is too short to close a right angle beside an edge of
  // 3, so the answer is 0.
  EXPECT_EQ(EdgeOfTriangle(3, 1, 90), 0);
}

TEST(Geometry, SegmentsCrossWhereTheyMeet) {
  // Sharing an end point already counts as crossing.
  EXPECT_TRUE(IsCross({0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {2, 0, 0}));
  EXPECT_TRUE(IsCross({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}));
  EXPECT_FALSE(IsCross({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}));
  EXPECT_FALSE(IsCross({0, 0, 0}, {2, 0, 0}, {3, -1, 0}, {3, 1, 0}));
  EXPECT_EQ(CrossPos({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}), Vec3(1, 0, 0));
}

TEST(Geometry, PolygonsAndHulls) {
  const std::vector<Vec2> diamond = {{0, 0}, {1, 1}, {2, 0}, {1, -1}};
  EXPECT_TRUE(IsPointInConvex({1, 0}, diamond));
  EXPECT_FALSE(IsPointInConvex({3, 0}, diamond));

  std::vector<Vec2> withCentre = diamond;
  withCentre.push_back({1, 0});
  // The order matters to this comparison: the hull starts at the leftmost point and runs
  // clockwise, as the diamond is written.
  EXPECT_EQ(ComputeConvexHull(withCentre), diamond);
  // Points on one line leave just the two ends.
  EXPECT_EQ(ComputeConvexHull({{0, 0}, {1, 1}, {2, 2}}), (std::vector<Vec2>{{0, 0}, {2, 2}}));
  EXPECT_TRUE(ComputeConvexHull({{5, 5}}).empty());
}

TEST(Geometry, GridSearchGoesBreadthFirst) {
  std::vector<IntVector2> visited;
  const GridSearch search{.edge = GraphEdgeType::Near4,
                          .visitNode = [&](IntVector2 cell) { visited.push_back(cell); },
                          .maxDepth = 1};
  const std::deque<Graph2dNode> nodes = Graph2dBfs(3, 3, IntVector2(1, 1), search);
  // Neighbours come in the order up, right, down, left, and a depth of 1 stops before the corners.
  EXPECT_EQ(visited, (std::vector<IntVector2>{{1, 1}, {1, 2}, {2, 1}, {1, 0}, {0, 1}}));
  ASSERT_EQ(nodes.size(), 5u);
  EXPECT_EQ(nodes[0].prev, nullptr);
  EXPECT_EQ(nodes[3].prev, &nodes[0]);
  EXPECT_EQ(nodes[3].depth, 1);
  EXPECT_TRUE(Graph2dBfs(3, 3, IntVector2(3, 0), search).empty());

  // A refused cell may still be reached from elsewhere, and the next search is not confused by this one.
  const GridSearch walls{.edge = GraphEdgeType::Near4, .checkNearNode = [](const Graph2dNode& node) {
                           return !(node.point == IntVector2(1, 0) && node.prev->point == IntVector2(0, 0));
                         }};
  // (1, 0) is refused from (0, 0), so the path goes (0, 1), (1, 1), (1, 0) and arrives at depth 3.
  const std::deque<Graph2dNode> around = Graph2dBfs(2, 2, IntVector2(0, 0), walls);
  ASSERT_EQ(around.size(), 4u);
  EXPECT_EQ(around.back().point, IntVector2(1, 0));
  EXPECT_EQ(around.back().depth, 3);
}

TEST(Geometry, GridSearchAppendsToTheListItIsGiven) {
  std::deque<Graph2dNode> ret{{IntVector2(9, 9), 4, nullptr}};
  const IntVector2 starts[] = {{0, 0}, {0, 0}, {5, 5}};
  // A maxDepth of 0 means no limit, since (1, 0) is still found one step from the start.
  std::deque<Graph2dNode>& nodes =
      Graph2dBfs(2, 1, starts, GraphEdgeType::Near8, nullptr, nullptr, /*maxDepth=*/0, ret);
  EXPECT_EQ(&nodes, &ret);
  // The old node stays first; a start cell listed twice is searched twice; one outside the grid never.
  ASSERT_EQ(ret.size(), 4u);
  EXPECT_EQ(ret[0].point, IntVector2(9, 9));
  EXPECT_EQ(ret[1].point, IntVector2(0, 0));
  EXPECT_EQ(ret[2].point, IntVector2(0, 0));
  EXPECT_EQ(ret[3].point, IntVector2(1, 0));
  EXPECT_EQ(ret[3].prev, &ret[1]);
}

}  // namespace
}  // namespace game::CommonFunctions
