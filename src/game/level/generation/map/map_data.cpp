/*
 * Keeps a level's tiles in two places: tables prepared per layer, and the live tile maps. GetTile
 * and SetTile use the prepared tables while there are any and the live map otherwise, so a caller
 * need not know which is in use, while GetRealTile and SetRealTile go straight to the live map.
 * The mini map works the same way with tables of its own. Flags are kept apart from the tiles, and
 * the helpers here mark lists of points or squares with them.
 */
#include "game/foundation/map/map_data.h"

#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "engine/render/tile_map.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"

namespace game {
namespace {

// Null when the map has no such table.
template <class Tables>
auto* LayerOf(Tables& tables, MapLayer layer) {
  const auto index = static_cast<size_t>(layer);
  // A layer beyond the end of the tables and one whose grid is empty both count as missing.
  return index < tables.size() && !tables[index].empty() ? &tables[index] : nullptr;
}

template <class T>
T ReadPrepared(const MapData::PerLayer<T>& tables, IntVector2 point, MapLayer layer) {
  // A missing table or a point outside the grid gives the type's default, such as a null tile or a
  // rotation of 0, and leaves a line in the log.
  const Grid<T>* grid = LayerOf(tables, layer);
  if (grid && grid->Contains(point.x, point.y)) return (*grid)[point];
  LogInfo("GetTile({}, {}, {}) out of index", point.x, point.y, layer);
  return T{};
}

template <class T>
void WritePrepared(MapData::PerLayer<T>& tables, IntVector2 point, MapLayer layer, T value) {
  // Without a table for the layer the write is dropped, so callers need not ask first. The point
  // is not tested as it is in ReadPrepared, and must lie inside the grid.
  if (Grid<T>* grid = LayerOf(tables, layer)) (*grid)[point] = value;
}

// A size of (0,0) means that none was given and becomes one cell. Any other size is kept as it is.
IntVector2 AtLeastOneCell(IntVector2 tileCells) {
  return tileCells == IntVector2{} ? IntVector2{1, 1} : tileCells;
}

}  // namespace

ENGINE_DESCRIBE(SetPosTile) {
  ENGINE_FIELD(pos).Key(0);
  ENGINE_FIELD(tileType).Key(1);
  ENGINE_FIELD(tileTypeDefault).Key(2);
}

// The types, rotations and sizes are described here, but the tables of tile pointers, the flags
// and the offset are not.
ENGINE_DESCRIBE(MapData) {
  ENGINE_FIELD(size).Key(0);
  ENGINE_FIELD(miniPreTileType).Key(4);
  ENGINE_FIELD(miniPrePaletteRotate).Key(5);
  ENGINE_FIELD(preTileType).Key(6);
  ENGINE_FIELD(prePaletteRotate).Key(7);
  ENGINE_FIELD(prePaletteSize).Key(8);
  ENGINE_FIELD(miniPrePaletteSize).Key(9);
  ENGINE_FIELD(enterPoint).Key(10);
  ENGINE_FIELD(exitPoint).Key(11);
  ENGINE_FIELD(pointVisited).Key(12);
  ENGINE_FIELD(objectRelatedTiles).Key(15);
  ENGINE_FIELD(objectBlockPoints).Key(16);
  ENGINE_FIELD(trapPoints).Key(18);
  ENGINE_FIELD(bossTreasureBoxId).Key(21);
  ENGINE_FIELD(miniFloorTilesCount).Key(22);
  ENGINE_FIELD(floorPoints).Key(23);
  ENGINE_FIELD(hideFloorPoints).Key(24);
  ENGINE_FIELD(miniBigTileSource).Key(25);
}

void MapData::Init() {
  // A copy, which PositionToPoint subtracts, so Init has to run again if the level map is moved.
  offset = levelMap->GetTransform().Position2D();
  ++flagChanges;  // the cells may lie elsewhere, or be of another size
}

std::string MapData::TryGetSaveData() const { return ToJson(*this); }

IntVector2 MapData::PositionToPoint(Vec2 position) const {
  const Vec2 cells = (position - offset) / tileSize;
  // Cuts toward zero: with an offset of 10 and tiles of 2, position 15 gives 2.5 and so cell 2.
  // Position 9 gives -0.5 and so cell 0, not -1.
  return {TruncateToInt(cells.x), TruncateToInt(cells.y)};
}

// These three measure by the tile's width alone. With tiles 4 wide, a distance of 5 is 1.25 cells,
// which gives 1 here, 2 when rounded up and 1 when rounded to the nearest.
int MapData::FloatDisToPointDisFloor(float dis) const { return FloorToInt(dis / tileSize.x); }
int MapData::FloatDisToPointDisCell(float dis) const { return CeilToInt(dis / tileSize.x); }
int MapData::FloatDisToPointDisRound(float dis) const { return RoundToInt(dis / tileSize.x); }

std::deque<Graph2dNode> MapData::SearchFloor(const CellList& starts, int maxDepth) const {
  return Search(starts, {.checkNearNode = [this](const Graph2dNode& node) { return IsFloor(node.point); },
                         .maxDepth = maxDepth});
}

// An empty list answers true here, and false in HasAnyFlag.
bool MapData::HasFlag(IntVector2 point, std::initializer_list<TileFlag> all) const {
  return std::ranges::all_of(all, [&](TileFlag flag) { return HasFlag(point, flag); });
}

bool MapData::HasAnyFlag(IntVector2 point, std::initializer_list<TileFlag> any) const {
  return std::ranges::any_of(any, [&](TileFlag flag) { return HasFlag(point, flag); });
}

// Goes by the tile and not by the flags, so it can be asked before the walls are flagged; the wall
// flags themselves are derived from it.
bool MapData::IsValidAndWallTile(IntVector2 point) const {
  return IsValidPoint(point) && GetTile(point, MapLayer::OutWall1);
}

// Relies on the outer walls being marked already: until then every wall counts as an inner one.
bool MapData::IsUnValidOrInnerWall(IntVector2 point) const {
  return !IsValidPoint(point) || (HasFlagWall(point) && !HasFlag(point, TileFlag::OutterWall));
}

void MapData::TryAddFlag(IntVector2 point, TileFlag flag) {
  if (IsValidPoint(point)) AddFlag(point, flag);
}

void MapData::AddFlagToPoints(const CellList& points, TileFlag flag, bool expandToWall) {
  for (IntVector2 point : points) {
    TryAddFlag(point, flag);
    if (!expandToWall) continue;
    for (IntVector2 step : Near8PointAdd) {
      // Spreads one cell only, and only to cells already flagged as wall, so the wall flags have
      // to be set before this is called with expandToWall.
      if (IsValidAndWall(point + step)) AddFlag(point + step, flag);
    }
  }
}

void MapData::AddFlagToSquareFromCenter(IntVector2 center, int width, int height, TileFlag flag,
                                        TileFlag surroundFlag) {
  // An even side has no middle cell, so it grows by one.
  if (width % 2 == 0) ++width;
  if (height % 2 == 0) ++height;
  LogInfo("AddFlagToSquareFromCenter {} {} {} {}", center.ToString(), width, height, flag);
  // A width of 4 has become 5 by now. With a height of 3 around (10,10), the corner is (8,9) and
  // the square covers x from 8 to 12 and y from 9 to 11.
  AddFlagToSquareFromBottomLeft(center - IntVector2{width / 2, height / 2}, width, height, flag,
                                surroundFlag);
}

void MapData::AddFlagToSquareFromBottomLeft(IntVector2 bottomLeft, int width, int height, TileFlag flag,
                                            TileFlag surroundFlag) {
  const CellBox square = CellBox::Sized(bottomLeft, {width, height});
  // The border is one cell wide and includes the corners: a 3 by 3 square marks 9 cells with flag
  // and the 16 around them with surroundFlag. Cells off the map are passed over.
  for (IntVector2 cell : square.Grown(1)) TryAddFlag(cell, square.Contains(cell) ? flag : surroundFlag);
}

const Tile* MapData::GetTile(IntVector2 point, MapLayer layer) const {
  // The choice is made for all layers at once. While prepared tables exist, a layer without one
  // reads as null, even if the live map has a tile there.
  return prePaletteTiles.empty() ? GetRealTile(point, layer) : ReadPrepared(prePaletteTiles, point, layer);
}

int MapData::GetRotate(IntVector2 point, MapLayer layer) const {
  // The live map is not asked for its rotation, so without prepared tables the answer is 0.
  return prePaletteRotate.empty() ? 0 : ReadPrepared(prePaletteRotate, point, layer);
}

const Tile* MapData::GetRealTile(IntVector2 point, MapLayer layer) const {
  return levelMap->GetTile(layer, point);
}

const Tile* MapData::SetTileType(IntVector2 point, MapLayer layer, TileType tileType, int rotate,
                                 IntVector2 tileCells, const Tile* specificTile) {
  WritePrepared(preTileType, point, layer, tileType);
  // The pick is random, so two calls with the same type may give different tiles. That is why the
  // tile set is returned, after any change for the upper wall layer.
  const Tile* tile =
      specificTile ? specificTile : paletteTileSetting->GetRandomTileId(tileType, AtLeastOneCell(tileCells));
  if (layer == MapLayer::OutWall2) tile = paletteTileSetting->TryConvertToUpTile(tile);
  SetTile(point, layer, tile, rotate, tileCells);
  return tile;
}

void MapData::SetTile(IntVector2 point, MapLayer layer, const Tile* tile, int rotate, IntVector2 tileCells) {
  // With prepared tables the live map stays as it is, and the tile has to be brought there
  // separately. Rotation and size are recorded in either case if their tables exist.
  if (prePaletteTiles.empty()) SetRealTile(point, layer, tile, rotate);
  WritePrepared(prePaletteTiles, point, layer, tile);
  WritePrepared(prePaletteRotate, point, layer, rotate);
  WritePrepared(prePaletteSize, point, layer, AtLeastOneCell(tileCells));
}

// Copies the type and picks a tile anew, so the two layers may look different. CopyTile carries
// over the very same tile, except for the change for the upper wall layer.
void MapData::CopyTileType(IntVector2 point, MapLayer fromLayer, MapLayer toLayer) {
  if (preTileType.empty()) return;
  SetTileType(point, toLayer, ReadPrepared(preTileType, point, fromLayer), GetRotate(point, fromLayer),
              ReadPrepared(prePaletteSize, point, fromLayer));
}

void MapData::CopyTile(IntVector2 point, MapLayer fromLayer, MapLayer toLayer) {
  if (preTileType.empty()) return;
  WritePrepared(preTileType, point, toLayer, ReadPrepared(preTileType, point, fromLayer));
  const Tile* tile = GetTile(point, fromLayer);
  if (toLayer == MapLayer::OutWall2) tile = paletteTileSetting->TryConvertToUpTile(tile);
  SetTile(point, toLayer, tile, GetRotate(point, fromLayer), ReadPrepared(prePaletteSize, point, fromLayer));
}

void MapData::ClearTile(IntVector2 point, MapLayer layer) {
  // The type is cleared along with the tile, or a later CopyTileType would bring the old one back.
  WritePrepared(preTileType, point, layer, TileType::Undefined);
  SetTile(point, layer, nullptr, 0);
}

void MapData::SetRotateOnly(IntVector2 point, MapLayer layer, int rotate) {
  // A tile already on the live map is not turned by this.
  if (!prePaletteTiles.empty()) WritePrepared(prePaletteRotate, point, layer, rotate);
}

void MapData::SetRealTile(IntVector2 point, MapLayer layer, const Tile* tile, int rotate) {
  levelMap->SetTile(layer, point, tile, rotate);
}

void MapData::SetRealTileToPreTile(IntVector2 point, MapLayer layer) {
  // Takes over the tile alone; the prepared type, rotation and size stay as they were.
  WritePrepared(prePaletteTiles, point, layer, GetRealTile(point, layer));
}

void MapData::ClearRealTile(IntVector2 point, MapLayer layer) { levelMap->ClearTile(layer, point); }

const Tile* MapData::GetMiniTile(IntVector2 point) const {
  return miniPrePalette.empty() ? GetMiniRealTile(point) : miniPrePalette[point];
}

const Tile* MapData::GetMiniRealTile(IntVector2 point) const {
  return miniTileMap->GetTile(point.ToVector2Int());
}

const Tile* MapData::SetMiniTileType(IntVector2 point, TileType tileType, int rotate, IntVector2 tileCells) {
  if (!miniPreTileType.empty()) miniPreTileType[point] = tileType;
  const Tile* tile = miniPaletteSetting->GetRandomTileId(tileType, AtLeastOneCell(tileCells));
  SetMiniTile(point, tile, rotate, tileCells);
  return tile;
}

bool MapData::SetMiniTileTypeIfEmpty(IntVector2 point, TileType tileType, int rotate, IntVector2 tileCells) {
  // Without a table of types, a cell is empty when the live mini map shows nothing there. With
  // one, the type decides, whatever is shown, and tileCells is used only in that case.
  if (miniPreTileType.empty()) {
    if (GetMiniRealTile(point)) return false;
    SetMiniRealTile(point, miniPaletteSetting->GetRandomTileId(tileType), rotate);
    return true;
  }
  if (miniPreTileType[point] != TileType::Undefined) return false;
  SetMiniTileType(point, tileType, rotate, tileCells);
  return true;
}

void MapData::SetMiniTile(IntVector2 point, const Tile* tile, int rotate, IntVector2 tileCells) {
  // One test stands for all three mini tables, so they must be created together and at the same
  // size.
  if (miniPrePalette.empty()) {
    SetMiniRealTile(point, tile, rotate);
    return;
  }
  miniPrePalette[point] = tile;
  miniPrePaletteRotate[point] = rotate;
  miniPrePaletteSize[point] = AtLeastOneCell(tileCells);
}

void MapData::ClearMiniTile(IntVector2 point) {
  if (!miniPreTileType.empty()) miniPreTileType[point] = TileType::Undefined;
  SetMiniTile(point, nullptr, 0);
}

bool MapData::SetMiniRealTile(IntVector2 point, const Tile* tile, int rotate, bool force) {
  const Tile* shown = GetMiniRealTile(point);
  // Only the tile is compared, so turning a tile that is already shown takes force.
  if (shown == tile && !force) return false;
  // Counts a floor cell as it goes from empty to shown, so redrawing it adds nothing. Hidden floor
  // is left out.
  if (!shown && tile && floorPoints.contains(point) && !hideFloorPoints.contains(point))
    ++miniTilesVisitedFloorCount;
  miniTileMap->SetTile(point.ToVector2Int(), tile, rotate);
  return true;
}

bool MapData::SetMiniPreTileToReal(IntVector2 point, bool force) {
  // Needs the prepared mini tables, as neither is tested for being empty.
  return SetMiniRealTile(point, miniPrePalette[point], miniPrePaletteRotate[point], force);
}

uint32_t MapData::RotateToFlags(int rotate) {
  // Each value is a single bit, so they can be combined. Two quarter turns are the same as both
  // flips, and three are one quarter turn with both flips, 117440512 in all. Any rotate outside 1
  // to 3, such as 4 or -1, gives no turn.
  constexpr uint32_t kRotate90 = 67108864;
  constexpr uint32_t kFlipX = 16777216;
  constexpr uint32_t kFlipY = 33554432;
  switch (rotate) {
    case 1: return kRotate90;
    case 2: return kFlipX | kFlipY;
    case 3: return kRotate90 | kFlipX | kFlipY;
    default: return 0;
  }
}

}  // namespace game
