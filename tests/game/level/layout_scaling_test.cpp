// Scaling the coarse layout up to the final cells.
#include <gtest/gtest.h>

#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

// The strip that leads out of an exit room on its right or upper side moves one cell out, whatever the
// factor; one on the left or lower side stays where the scaling put it.
TEST(LayoutScaling, AnExitStripOnTheFarSideMovesByOneCell) {
  const std::pair<IntVector2, IntVector2> cases[] = {
      {{1, 0}, {1, 0}},  {{0, 1}, {0, 1}},  {{1, 1}, {1, 0}},
      {{-1, 0}, {0, 0}}, {{0, -1}, {0, 0}}, {{0, 0}, {0, 0}},
  };
  for (const auto& [direction, shift] : cases) {
    EXPECT_EQ(LevelGeneratorNew::ExitStripShift(direction), shift) << direction.ToString();
  }
}

// The floor moves into positive cells with a border of four, and each coarse cell becomes a block.
TEST(LayoutScaling, TheFloorMovesIntoPlaceAndGrowsByBlocks) {
  CellList floor{{-3, 2}, {5, 7}};
  const MovedFloor moved = MovePointsPositive(floor);
  EXPECT_EQ(moved.movement, (IntVector2{7, 2}));
  EXPECT_EQ(moved.size, (IntVector2{17, 14}));
  EXPECT_EQ(floor, (CellList{{4, 4}, {12, 9}}));

  CellList block{{1, 3}};
  ExpandPointsWithBasicSize(block, 2);
  EXPECT_EQ(block, (CellList{{2, 6}, {2, 7}, {3, 6}, {3, 7}}));

  const std::pair<CellList, CellList> groups[] = {
      {{{0, 0}, {1, 0}, {2, 0}}, {{1, 0}, {2, 0}, {3, 0}}},
      {{}, {}},  // a group of no cells has no centre, and stays empty
  };
  for (const auto& [before, after] : groups) {
    CellList group = before;
    MovePointsCenterWithBasicSize(group, 2);
    EXPECT_EQ(group, after);
  }
}

}  // namespace
}  // namespace game
