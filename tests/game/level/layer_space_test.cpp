// How much room each cell of a layer has: the steps to the nearest wall or crowded cell, lowered as objects
// are placed.
#include <gtest/gtest.h>

#include "game/foundation/map/map_data.h"
#include "game/level/generation/population/layer_gen_space.h"
#include "support/engine_test.h"

namespace game {
namespace {

using LayerSpace = engine::EngineTest;

// A 7 by 7 map: a ring of wall around 5 by 5 floor cells.
struct Room {
  MapData map;
  CellLookup floor;
  CellList walls;
  Room() {
    map.size = {7, 7};
    for (IntVector2 cell : CellBox{{0, 0}, {6, 6}}) {
      const bool isWall = cell.x == 0 || cell.y == 0 || cell.x == 6 || cell.y == 6;
      // The cast to void gives both arms of the conditional one type, as insert returns a pair and
      // push_back returns nothing.
      isWall ? walls.push_back(cell) : void(floor.insert(cell));
    }
  }
};

// Dereferences the entry unchecked, so the cell must be one that Init gave an entry.
int SpaceAt(const LayerGenSpace& space, int x, int y) { return space.dict[IntVector2{x, y}]->space; }

TEST_F(LayerSpace, AFloorCellsRoomIsItsStepsToTheWallAndAPlacementLowersItsNeighbours) {
  Room room;
  LayerGenSpace space;
  space.Init(room.map, room.floor, room.walls, {}, /*setExceedWall=*/0, /*setMaxDistance=*/0,
             /*setMaxOverlap=*/0, /*realExceedWall=*/false);
  EXPECT_EQ(space.maxDistance, LayerGenSpace::DefaultMaxDistance);
  // Cell 2,4 is two steps from the walls at x = 0 and y = 6, hence 2. The wall cell 0,3 has an
  // entry too, with no room at all.
  for (const auto [cell, expected] : {std::pair(IntVector2{3, 3}, 3), std::pair(IntVector2{1, 1}, 1),
                                      std::pair(IntVector2{2, 4}, 2), std::pair(IntVector2{0, 3}, 0)}) {
    ASSERT_NE(space.dict[cell], nullptr) << cell.ToString();
    EXPECT_EQ(space.dict[cell]->space, expected) << cell.ToString();
  }
  EXPECT_EQ(space.list.size(), 25u) << "the walls are no candidates";

  space.SortList();
  // Starts outside the map, so that both the hit and the miss below can be seen to write the
  // point.
  IntVector2 point{9, 9};
  EXPECT_TRUE(space.TryGetRandomPointForSpace(3, point));
  EXPECT_EQ(point, (IntVector2{3, 3})) << "only the middle has three steps of room";
  EXPECT_FALSE(space.TryGetRandomPointForSpace(4, point));
  EXPECT_EQ(point, (IntVector2{0, 0}));
  EXPECT_FALSE(space.CheckHaveSpace(3)) << "the roomiest cell must have more than asked";
  EXPECT_TRUE(space.CheckHaveSpace(2));

  space.AddUsedPoints({{3, 3}});
  EXPECT_EQ(SpaceAt(space, 3, 3), 0);
  // A diagonal counts as one step: 2,2 had two steps to the wall and now has one to the placed
  // cell.
  EXPECT_EQ(SpaceAt(space, 2, 2), 1);
  EXPECT_EQ(SpaceAt(space, 1, 1), 1) << "a wall is nearer still";
  space.SortList();
  // The middle is at 0 and its eight neighbours are at 1, like the outermost floor cells, so no
  // cell has more than 1.
  EXPECT_FALSE(space.CheckHaveSpace(1));
}

TEST_F(LayerSpace, ACellCrowdsOnlyBeyondTheOverlapAndAResetForgetsIt) {
  Room room;
  LayerGenSpace space;
  space.layer = LevelGenObjectLayer::FloorObject;
  space.Init(room.map, room.floor, room.walls, {}, 0, 0, /*setMaxOverlap=*/1, false);
  space.AddUsedPoints({{3, 3}});
  // A cell counts as crowded once it holds more objects than the limit: with a limit of 1, the
  // first leaves the room at 3 and the second drops it to 0.
  EXPECT_EQ(SpaceAt(space, 3, 3), 3) << "one object may share its cell with another";
  space.AddUsedPoints({{3, 3}});
  EXPECT_EQ(SpaceAt(space, 3, 3), 0);

  space.TryUpdateMaxOverlap(2);
  EXPECT_FALSE(space.IsInited) << "a higher limit rebuilds the layer from its objects";
  EXPECT_TRUE(space.IsEmpty());
  EXPECT_TRUE(space.used.empty());
}

}  // namespace
}  // namespace game
