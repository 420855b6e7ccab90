// Keeps the map's flags in step with its walls and with what stands on its floor, and has the walls painted.

#include "engine/physics/physics.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/premade_map.h"
#include "game/level/objects/scenery/decorate_big_entity.h"

namespace game {
namespace {

// Less than a whole cell, so that a collider in the next one does not count.
constexpr float kSolidProbeSize = 0.9f;

bool FacesFloor(const MapData& map, IntVector2 cell) {
  return std::ranges::any_of(Near8PointAdd,
                             [&](IntVector2 step) { return !map.IsUnValidOrWallTile(cell + step); });
}

// A big tile is kept at its anchor only, and is wall in all its cells.
CellList CellsUnderBigWall(const MapData& map, IntVector2 anchor) {
  const Grid<IntVector2>& sizes = map.prePaletteSize.at(static_cast<size_t>(MapLayer::OutWall1));
  if (sizes[anchor].x * sizes[anchor].y <= 1) return {};
  return TilePainter::BigTileCells(anchor, sizes[anchor], map.GetRotate(anchor, MapLayer::OutWall1));
}

void FlagWallTiles(MapData& map) {
  for (IntVector2 cell : map.AllCells()) {
    if (!map.IsValidAndWallTile(cell)) continue;
    map.AddFlag(cell, TileFlag::Wall | TileFlag::StaticWall);
    map.AddFlagToPoints(CellsUnderBigWall(map, cell), TileFlag::Wall | TileFlag::StaticWall);
  }
}

}  // namespace

void LevelGeneratorNew::AddTileFlag(IntVector2 point, TileFlag flags) {
  map->AddFlag(point, flags);
  onTileFlagChanged(point.x, point.y);
}

void LevelGeneratorNew::RemoveTileFlag(IntVector2 point, TileFlag flags) {
  map->RemoveFlag(point, flags);
  onTileFlagChanged(point.x, point.y);
}

// Each floor cell marks only the first wall beside it as an outer one; GenTileFlagsFromWall marks the rest.
void LevelGeneratorNew::InitWallFlags() {
  FlagWallTiles(*map);
  for (IntVector2 cell : map->AllCells()) {
    if (map->HasFlagWall(cell)) continue;
    const auto toWall = std::ranges::find_if(
        Near8PointAdd, [&](IntVector2 step) { return map->IsValidAndWall(cell + step); });
    if (toWall == Near8PointAdd.end()) continue;
    map->AddFlag(cell, TileFlag::NearWall);
    map->AddFlag(cell + *toWall, TileFlag::OutterWall);
  }
}

// A post of a doorway is painted after the walls were flagged, as floor: it takes the flags that a load gives
// it. The floor beside it is near a wall now, and a wall beside it is an outer one only while it still faces
// other floor.
void LevelGeneratorNew::FlagDoorPost(IntVector2 post) {
  const auto isWall = [this](IntVector2 cell) { return map->HasFlag(cell, TileFlag::StaticWall); };
  const auto facesFloor = [&](IntVector2 wall) {
    return std::ranges::any_of(Near8PointAdd, [&](IntVector2 step) {
      return map->IsValidPoint(wall + step) && !isWall(wall + step);
    });
  };
  map->AddFlag(post, TileFlag::Wall | TileFlag::StaticWall);
  map->RemoveFlag(post, TileFlag::NearWall);
  for (IntVector2 step : Near8PointAdd) {
    const IntVector2 cell = post + step;
    if (!map->IsValidPoint(cell)) continue;
    if (!isWall(cell)) {
      map->AddFlag(cell, TileFlag::NearWall);
      map->AddFlag(post, TileFlag::OutterWall);
    } else if (!facesFloor(cell)) {
      map->RemoveFlag(cell, TileFlag::OutterWall);
    }
  }
}

// Only adds flags.
void LevelGeneratorNew::GenTileFlagsFromWall() {
  const auto isWall = [this](IntVector2 cell) { return map->HasFlag(cell, TileFlag::StaticWall); };
  FlagWallTiles(*map);
  for (IntVector2 cell : map->AllCells()) {
    if (isWall(cell)) continue;
    for (IntVector2 step : Near8PointAdd) {
      if (!map->IsValidPoint(cell + step) || !isWall(cell + step)) continue;
      map->AddFlag(cell, TileFlag::NearWall);
      map->AddFlag(cell + step, TileFlag::OutterWall);
    }
  }
}

void LevelGeneratorNew::GenTileFlagsBeforeSetTiles() {
  for (const auto& room : exitRooms) {
    map->AddFlagToPoints(room->points, TileFlag::ExitRoom);
    map->AddFlagToPoints(room->reservedPoints, TileFlag::ExitRoom);
    map->AddFlagToPoints(room->points, TileFlag::ExtraRoom | TileFlag::AnyObj, /*expandToWall=*/true);
  }
}

void LevelGeneratorNew::InitPremadeOtherFlags() {
  if (!bossMap) return;
  for (const Ref<LogicBounds>& area : bossMap->boundsDontGenObstacles) {
    const Bounds bounds = area->GetBounds();
    for (IntVector2 cell : map->CellsBetween(bounds.Min(), bounds.Max()))
      map->TryAddFlag(cell, TileFlag::DontGenObstacle);
  }
}

std::vector<DecorateBigEntity*> LevelGeneratorNew::BlockingDecorations() {
  std::vector<DecorateBigEntity*> blocking;
  for (const Ref<RenderEntity>& entity : entitiesByObjectLayer[LevelGenObjectLayer::FloorObject]) {
    auto* decoration = entity.As<DecorateBigEntity>();
    if (decoration && !decoration->IsTrash() && decoration->IsBlock()) blocking.push_back(decoration);
  }
  return blocking;
}

void LevelGeneratorNew::InitDecorateFloorFlags() {
  for (DecorateBigEntity* decoration : BlockingDecorations()) {
    decoration->EnsureMounted();
    const Rect range = decoration->GetWorldRange();
    for (IntVector2 cell : map->CellsBetween(range.Min(), range.Max())) map->TryAddFlagAnyObj(cell);
    decoration->UpdatePooling();
  }
}

// A decoration blocks only the cells under its collider, not its whole rectangle.
void LevelGeneratorNew::GenTileFlagsFromDescorateObjs() {
  const std::vector<DecorateBigEntity*> decorations = BlockingDecorations();
  for (DecorateBigEntity* decoration : decorations) decoration->EnsureMounted();
  Physics::SyncTransforms();
  for (DecorateBigEntity* decoration : decorations) {
    for (IntVector2 cell : CellsOf(*decoration)) {
      if (map->IsValidPoint(cell) && IsCellSolid(cell)) map->AddFlag(cell, TileFlag::StaticBlockObj);
    }
    decoration->UpdatePooling();
  }
}

CellBox LevelGeneratorNew::CellsOf(DecorateBigEntity& decoration) const {
  const IntVector2 cells = decoration.OverallSize;
  return CellBox::Sized(map->PositionToPoint(decoration.Position2D() - map->PointDisToFloatDis(cells) / 2.f),
                        cells);
}

bool LevelGeneratorNew::IsCellSolid(IntVector2 point) const {
  return Physics::OverlapBox(map->PointToCenterPosition(point), map->tileSize * kSolidProbeSize, 0,
                             Layers::Mask({"Object", "Wall"}));
}

CellList LevelGeneratorNew::GetEmptyPointsFromMap() const {
  CellList empty;
  for (IntVector2 cell : map->AllCells()) {
    if (!map->GetRealTile(cell, MapLayer::OutWall1)) empty.push_back(cell);
  }
  return empty;
}

CellList LevelGeneratorNew::GetEmptyPointsFromPreData() const {
  CellList empty;
  for (IntVector2 cell : map->AllCells()) {
    if (!map->GetTile(cell, MapLayer::OutWall1)) empty.push_back(cell);
  }
  return empty;
}

void LevelGeneratorNew::ResetOutWallForFix() {
  outWallForFix.clear();
  isOutWallForFix.assign(static_cast<size_t>(map->size.x) * static_cast<size_t>(map->size.y), false);
}

bool LevelGeneratorNew::AddOutWallForFix(IntVector2 wall) {
  const auto index = static_cast<size_t>(wall.x + wall.y * map->size.x);
  if (isOutWallForFix[index]) return false;
  isOutWallForFix[index] = true;
  outWallForFix.push_back(wall);
  return true;
}

// Each floor cell gives at most one wall. That is enough to measure the room for objects before the walls are
// settled.
void LevelGeneratorNew::GetWallPointsEarly() {
  if (floorPoints.empty()) TryResetFloorPointsSet();
  ResetOutWallForFix();
  for (IntVector2 cell : floorPointsList) {
    for (IntVector2 step : Near8PointAdd) {
      const IntVector2 near = cell + step;
      if (map->IsValidPoint(near) && !floorPoints.contains(near) && AddOutWallForFix(near)) break;
    }
  }
  // Each was added at the front.
  std::ranges::reverse(outWallForFix);
}

// The walls of a premade map are drawn as plain blocks, and get their shapes here.
void LevelGeneratorNew::FixWalls(bool getPointsOnly) {
  ResetOutWallForFix();
  for (IntVector2 cell : map->AllCells()) {
    if (!map->IsValidAndWallTile(cell)) continue;
    if (FacesFloor(*map, cell)) {
      AddOutWallForFix(cell);
    } else {
      map->SetTileType(cell, MapLayer::OutWall1, TileType::WallC);
    }
  }
  std::ranges::reverse(outWallForFix);
  if (!getPointsOnly) painter->PaintWalls(outWallForFix, {}, levelMap->GetSample(MapLayer::FloorUp));
}

void LevelGeneratorNew::SetTiles() {
  painter->DecoratePatches(floorPointsList);
  painter->FillFloor(floorPoints);
  painter->SetFloorSmallTileDecorate(floorPointsList);
  for (const auto& room : triggerRooms) GenTriggerRoomParts(*room, room->isTriggerByFloor);
  LogInfo("outWallForFix {}", outWallForFix.size());
  painter->PaintWalls(outWallForFix, hiddenPoints, levelMap->GetSample(MapLayer::FloorUp));
  map->floorPoints = {floorPointsList.begin(), floorPointsList.end()};
  map->hideFloorPoints = {hiddenPoints.begin(), hiddenPoints.end()};
  painter->SetFloorBelow();
}

}  // namespace game
