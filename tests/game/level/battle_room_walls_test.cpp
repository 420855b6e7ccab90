// A battle room's closing wall: the convex outline of the cells around it, through their middles, with the
// room made all the floor inside it.
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "support/engine_test.h"

namespace game {
namespace {

using BattleRoomWalls = engine::EngineTest;

// An open floor of 16 by 16 cells, of a size that world positions do not hold exactly.
LevelGeneratorNew& OpenFloor() {
  auto& gen = engine::SceneObject::Create("Level").AddComponent<LevelGeneratorNew>();
  gen.map = std::make_shared<MapData>();
  gen.map->size = {16, 16};
  gen.map->tileSize = {0.16f, 0.16f};
  gen.map->ClearFlags();
  gen.map->prePaletteTiles.assign(static_cast<size_t>(MapLayer::OutWall1) + 1,
                                  gen.map->NewGrid<const Tile*>());
  return gen;
}

std::shared_ptr<TriggerRoom> RoomOf(const CellBox& cells) {
  auto room = std::make_shared<TriggerRoom>();
  for (IntVector2 cell : cells) {
    room->points.insert(cell);
    room->listPoints.push_back(cell);
  }
  return room;
}

TEST_F(BattleRoomWalls, TheWallIsTheRingAroundTheRoomWithoutItsCorners) {
  for (const CellBox& cells : {CellBox{{5, 5}, {5, 5}}, CellBox{{4, 6}, {9, 8}}}) {
    SCOPED_TRACE(cells.min.ToString() + " " + cells.max.ToString());
    LevelGeneratorNew& gen = OpenFloor();
    const auto room = RoomOf(cells);
    gen.triggerRooms = {room};
    gen.CalcTriggerRoomWalls();

    CellLookup expected;
    for (IntVector2 cell : cells.Grown(1)) {
      const bool isSide =
          (cell.x < cells.min.x || cell.x > cells.max.x) != (cell.y < cells.min.y || cell.y > cells.max.y);
      if (isSide) expected.insert(cell);
    }
    EXPECT_EQ(CellLookup(room->wallPoints.begin(), room->wallPoints.end()), expected);
    EXPECT_EQ(room->wallPoints.size(), expected.size()) << "a wall cell drawn twice";
    EXPECT_EQ(CellLookup(room->points.begin(), room->points.end()), CellLookup(cells.begin(), cells.end()))
        << "the room lost or gained cells";
    engine::Destroy(&gen.Object());
  }
}

}  // namespace
}  // namespace game
