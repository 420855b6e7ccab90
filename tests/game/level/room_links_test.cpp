// The corridors that join a side room to the floor: their squares, and the trap bases along straight ones.
#include <gtest/gtest.h>

#include "game/level/generation/layout/room_placer.h"

namespace game {
namespace {

TEST(RoomLinks, ALinkToItsOwnCellPaintsOneSquareOfTheCorridorsWidth) {
  CellLookup floorSet;
  CellList added;
  RoomPlacer::LinkPoint({4, 7}, {4, 7}, /*pathSize=*/3, floorSet, added, nullptr, 0, 0);
  const CellBox square = CellBox::Sized({4, 7}, {3, 3});
  EXPECT_EQ(CellLookup(added.begin(), added.end()), CellLookup(square.begin(), square.end()));
  EXPECT_EQ(added.size(), 9u);
}

TEST(RoomLinks, OnlyCellsNewToTheFloorAreAddedAndOnlyTheyBecomeBases) {
  CellLookup floorSet{{2, 0}, {3, 0}};
  CellList added;
  ExtraRoomData room;
  RoomPlacer::LinkPoint({0, 0}, {6, 0}, /*pathSize=*/1, floorSet, added, &room, /*linkBaseSize=*/2, 0);
  EXPECT_EQ(added, (CellList{{0, 0}, {1, 0}, {4, 0}, {5, 0}, {6, 0}}));
  EXPECT_EQ(room.linkBasePoints, (CellList{{0, 0}, {4, 0}, {6, 0}})) << "every second cell from the end";
  EXPECT_EQ(room.linkBaseIsDirX, (std::vector<bool>{true, true, true}));
}

TEST(RoomLinks, BasesAcrossACorridorFollowItsBaseWidth) {
  for (const auto& [width, expected] : {std::pair(0, CellList{{0, 0}, {2, 0}, {0, 2}, {2, 2}}),
                                        std::pair(3, CellList{{0, 0}, {2, 0}, {0, 3}, {2, 3}})}) {
    SCOPED_TRACE(width);
    CellLookup floorSet;
    CellList added;
    ExtraRoomData room;
    // Ends differing in x, four cells wide, so that the square of each column holds several rows.
    RoomPlacer::LinkPoint({0, 0}, {0 + 2, 0}, /*pathSize=*/4, floorSet, added, &room, /*linkBaseSize=*/2,
                          width);
    CellLookup bases(room.linkBasePoints.begin(), room.linkBasePoints.end());
    for (IntVector2 cell : expected) EXPECT_TRUE(bases.contains(cell)) << cell.ToString();
    for (IntVector2 cell : room.linkBasePoints)
      EXPECT_TRUE((cell.x - 2) % 2 == 0 && cell.y % (width >= 1 ? width : 2) == 0) << cell.ToString();
  }
}

}  // namespace
}  // namespace game
