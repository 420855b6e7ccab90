// The battle rooms: their closing walls, their place in the flags, and their parts of the level map.

#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/storage/records/main_game_save_data.h"

namespace game {
namespace {

// From `from` up to but without `to`, connected through corners.
void DrawLine(IntVector2 from, IntVector2 to, CellList& cells) {
  // Steps along the longer side of the span and rounds the shorter one, so no step skips a row or
  // column. From (0,0) to (3,1) the slope is 1/3 and the cells are (0,0), (1,0) and (2,1). Two
  // equal ends give a length of 0 and add nothing, as the loop stops at once.
  const IntVector2 span = to - from;
  const bool isSteep = std::abs(span.x) < std::abs(span.y);
  const int length = isSteep ? span.y : span.x;
  const float slope = static_cast<float>(isSteep ? span.x : span.y) / static_cast<float>(length);
  for (int along = 0; along != length; along += length > 0 ? 1 : -1) {
    const int across = RoundToInt(slope * static_cast<float>(along));
    cells.push_back(from + (isSteep ? IntVector2{across, along} : IntVector2{along, across}));
  }
}

// The convex outline of the cells that touch the room.
CellList OutlineOf(const CellSet& room) {
  std::vector<Vec2> ring;
  for (IntVector2 cell : room) {
    for (IntVector2 step : Near4PointAdd) {
      // The ring is made of the cells just outside the room, so the hull runs around its floor
      // instead of over its edge cells.
      if (!room.contains(cell + step)) ring.push_back((cell + step).ToVector2());
    }
  }
  // Taken in cells, where it is exact.
  const std::vector<Vec2> hull = CommonFunctions::ComputeConvexHull(std::move(ring));
  CellList outline;
  // DrawLine leaves out its last cell, which the next edge starts with, so a corner is not drawn
  // twice. The modulo joins the last corner to the first and closes the ring.
  for (size_t i = 0; i < hull.size(); ++i)
    DrawLine(Vec2i(hull[i]), Vec2i(hull[(i + 1) % hull.size()]), outline);
  return outline;
}

// Goes by the wall flags and counts everything outside the map as wall, so a cell at the map's
// edge touches one even with open floor around it.
bool TouchesWall(const MapData& map, IntVector2 cell) {
  return std::ranges::any_of(Near8PointAdd,
                             [&](IntVector2 step) { return map.IsUnValidOrWall(cell + step); });
}

}  // namespace

void LevelGeneratorNew::CalcTriggerRoomWalls() {
  for (const auto& room : triggerRooms) {
    room->wallPoints = OutlineOf(room->points);
    LogInfo("room {} {}", room->points.size(), room->wallPoints.size());
    for (IntVector2 wall : room->wallPoints) {
      // Rounding can lay an outline cell on the room's own floor. The wall wins, and the cell
      // leaves both the set and the list, which must hold the same cells.
      if (room->points.erase(wall)) std::erase(room->listPoints, wall);
    }
    // FillTriggerRoom starts a search from the first listed cell, so a room that lost all its
    // cells must not get there.
    if (!room->listPoints.empty()) FillTriggerRoom(*room);
  }
}

// Gives the room all the floor inside its outline, and tears down the walls in it if they cut it in pieces.
void LevelGeneratorNew::FillTriggerRoom(TriggerRoom& room) {
  const CellLookup outline(room.wallPoints.begin(), room.wallPoints.end());
  // Walls pass this test, so the search goes through them and also finds floor that is cut off
  // behind them.
  const auto isInside = [&](const Graph2dNode& node) { return !outline.contains(node.point); };
  for (const Graph2dNode& node : map->Search(room.listPoints, {.checkNearNode = isInside})) {
    if (!map->IsValidAndWallTile(node.point) && room.points.insert(node.point).second)
      room.listPoints.push_back(node.point);
  }

  const auto isOpen = [&](const Graph2dNode& node) {
    return isInside(node) && !map->IsValidAndWallTile(node.point);
  };
  // Counts the floor that can be walked to from one cell. If the room has 40 cells and 25 are
  // reached, walls split it; if all 40 are, there is nothing to tear down.
  const size_t reached = map->Search({room.listPoints.front()}, {.checkNearNode = isOpen}).size();
  if (reached >= room.points.size()) return;
  LogError("triggerRoom bfs from onePoint {} {} Unmatch!!!", reached, room.points.size());
  wallToRemove = CellSet();
  // Collects all the walls found inside the outline, not just those that divide the floor.
  for (const Graph2dNode& node : map->Search({room.listPoints.front()}, {.checkNearNode = isInside})) {
    if (map->IsValidAndWallTile(node.point)) wallToRemove.insert(node.point);
  }
  // The cleared cells become floor of the level, not of the room.
  ClearWallPoints(wallToRemove);
}

// Takes the set by value because it grows here to whole blocks, which must not change the caller's
// cells.
void LevelGeneratorNew::ClearWallPoints(CellSet points) {
  if (const int block = savedBasicSizeToExpand; block > 1) {
    // Goes over a copy, since inserting into the set during a walk over it could invalidate the
    // iterators.
    for (IntVector2 point : CellList(points.begin(), points.end())) {
      // Integer division snaps the point to its block's lower left cell: with blocks of 3, (7,5)
      // gives (6,3), and x from 6 to 8 and y from 3 to 5 are cleared.
      for (IntVector2 cell : CellBox::Sized(point / block * block, {block, block})) points.insert(cell);
    }
  }
  for (IntVector2 cell : points) {
    RemoveTileFlag(cell, TileFlag::Wall | TileFlag::OutterWall | TileFlag::StaticWall);
    map->ClearTile(cell, MapLayer::OutWall1);
    if (floorPoints.insert(cell).second) floorPointsList.push_back(cell);
  }
  // A second pass, because the neighbours' flags depend on which walls remain, and that is known
  // only once the whole set is open. Walls that now face floor become outer ones, and floor with
  // no wall left around it stops being near one.
  for (IntVector2 cell : points) {
    for (IntVector2 step : Near8PointAdd) {
      const IntVector2 near = cell + step;
      if (!map->IsValidPoint(near)) continue;
      const auto isFloor = [&](IntVector2 further) { return map->IsFloor(near + further); };
      if (map->HasFlagWall(near) && std::ranges::any_of(Near8PointAdd, isFloor))
        AddTileFlag(near, TileFlag::OutterWall);
      if (!TouchesWall(*map, near)) RemoveTileFlag(near, TileFlag::NearWall);
    }
  }
}

// The list is refilled from the save alone. Each room gets new map parts, as its closing colliders
// are put straight into the level map and not into the map's tables.
void LevelGeneratorNew::FixTriggerRooms(const MainGameSaveData& savedData) {
  triggerRooms.clear();
  for (const auto& [boxId, room] : savedData.treasureTriggerRoom) {
    if (!room) continue;
    triggerRooms.push_back(room);
    GenTriggerRoomParts(*room, /*paintThreshold=*/false);
  }
}

// The wall parts stay empty until the room closes.
void LevelGeneratorNew::GenTriggerRoomParts(TriggerRoom& room, bool paintThreshold) {
  // The ids of the new parts replace those the room held, so anything that looks up its parts must
  // run after this.
  room.layerWall1Id = levelMap->ManualGenPart(MapLayer::TriggerWall1);
  room.layerWall2Id = levelMap->ManualGenPart(MapLayer::TriggerWall2);
  room.layerColId = levelMap->ManualGenPart(MapLayer::AlphaCollider);
  for (IntVector2 cell : room.wallPoints) {
    if (paintThreshold) map->SetTileType(cell, MapLayer::SpecialFloor, TileType::FloorToTriggerRoom);
    const Tile* collider = paletteTilesSetting->GetRandomTileId(TileType::ColBox);
    levelMap->SetTile(MapLayer::AlphaCollider, cell, collider, 0, room.layerColId);
  }
}

// Must come before RemoveBlockingObjectsInTriggerRooms, which finds the rooms by this flag.
void LevelGeneratorNew::InitTriggerRoomFlags() {
  for (const auto& room : triggerRooms)
    map->AddFlagToPoints(room->listPoints, TileFlag::TriggerRoom | TileFlag::AnyObj);
}

void LevelGeneratorNew::SetTriggerRoomUsedPoints() {
  for (const auto& room : triggerRooms)
    TrySetPointsUsedInLayer(LevelGenObjectLayer::FloorObject, room->listPoints, /*tryCreate=*/true);
}

void LevelGeneratorNew::TrySetPointsUsedInLayer(LevelGenObjectLayer layer, const CellList& points,
                                                bool tryCreate) {
  // Where no space is returned for the layer, the points are silently not reserved.
  if (LayerGenSpace* space = GetLayerGenSpaceData(layer, 0, !tryCreate, 0, false))
    space->AddUsedPoints(points);
}

void LevelGeneratorNew::TrySetPointsUsedInLayer(LevelGenObjectLayer layer, IntVector2 from, IntVector2 to,
                                                bool tryCreate) {
  if (LayerGenSpace* space = GetLayerGenSpaceData(layer, 0, !tryCreate, 0, false))
    space->AddUsedPointsSquare(from, to);
}

void LevelGeneratorNew::SetTileFlagsForRooms() {
  for (const auto& room : extraRooms) {
    map->AddFlagToPoints(room->points, TileFlag::ExtraRoom | TileFlag::AnyObj, /*expandToWall=*/true);
  }
}

void LevelGeneratorNew::RemoveBlockingObjectsInTriggerRooms() {
  // The decorations come as a list of their own, so erasing from the layer's list below does not
  // disturb this loop.
  for (DecorateBigEntity* decoration : BlockingDecorations()) {
    const Rect range = decoration->GetWorldRange();
    for (IntVector2 cell : map->CellsBetween(range.Min(), range.Max())) {
      // The rectangle may reach past the map, so the point is checked before its flags are read.
      if (!map->IsValidPoint(cell) ||
          !map->HasAnyInCombineFlag(cell, TileFlag::TriggerRoom | TileFlag::TriggerWall))
        continue;
      std::erase(entitiesByObjectLayer[LevelGenObjectLayer::FloorObject], decoration);
      DestroyBigEntity(*decoration);
      // One shared cell is enough, and the decoration is gone by now, so its other cells must not
      // be looked at.
      break;
    }
  }
}

void LevelGeneratorNew::SetTileFlagsForTriggerWalls(const CellList& wallPoints, bool isClear) {
  for (IntVector2 cell : wallPoints) {
    if (!isClear) {
      AddTileFlag(cell, TileFlag::Wall | TileFlag::TriggerWall);
    } else {
      // A cell that is also a static wall stays a wall when the room opens; only the mark of the
      // closing wall goes.
      RemoveTileFlag(cell, map->HasFlag(cell, TileFlag::StaticWall) ? TileFlag::TriggerWall
                                                                    : TileFlag::Wall | TileFlag::TriggerWall);
    }
  }
  // Runs after the whole ring has changed, so that the test for remaining walls sees its final
  // state.
  for (IntVector2 cell : wallPoints) UpdateNearWallAround(cell, isClear);
}

void LevelGeneratorNew::SetTileFlagsForOneTriggerWall(IntVector2 wallPoint, bool isClear) {
  if (!isClear) {
    AddTileFlag(wallPoint, TileFlag::Wall | TileFlag::TriggerWall);
  } else if (!map->HasFlag(wallPoint, TileFlag::StaticWall)) {
    RemoveTileFlag(wallPoint, TileFlag::Wall | TileFlag::TriggerWall);
  }
  UpdateNearWallAround(wallPoint, isClear);
}

void LevelGeneratorNew::UpdateNearWallAround(IntVector2 point, bool isClear) {
  for (IntVector2 step : Near8PointAdd) {
    const IntVector2 near = point + step;
    if (!map->IsValidPoint(near)) continue;
    if (!isClear) {
      AddTileFlag(near, TileFlag::NearWall);
    } else if (!TouchesWall(*map, near)) {
      RemoveTileFlag(near, TileFlag::NearWall);
    }
  }
}

}  // namespace game
