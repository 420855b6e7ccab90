#include "game/level/generation/painting/tile_painter.h"
#include "game/level/objects/map/palette_tiles_setting.h"

namespace game {
namespace {

using enum TileType;

constexpr int kHiddenPathReach = 4;

// In the order in which they are tried.
constexpr TileType kWallShapes[] = {WallTL, WallT, WallC, WallLR, WallL3, Wall4, WallTLIn};
constexpr TileType SetBigWallTypes[] = {Wall4, WallL3, WallLR, WallTLBRIn, WallTL, WallTLIn, WallT};
constexpr TileType SetBigSkirtTypes[] = {SkirtT};
// A pillar must be the same one on both wall layers.
constexpr TileType TileTypesWallLayerSame[] = {Wall4};

// The single tiles that a big one stands for, by row from the top. It starts at the top left and grows as
// TileTypeBigExpandDirection says; a larger block repeats the last column and row.
struct TileTypeConstructs {
  TileType bigType;
  TileType tileTypes[2][2];
  int rotates[2][2];
};

constexpr TileTypeConstructs TileTypeBigConstructs[] = {
    {Wall4, {{WallTL, WallTL}, {WallTL, WallTL}}, {{0, 1}, {3, 2}}},
    {WallL3, {{WallTL, WallT}, {WallTL, WallT}}, {{0, 0}, {3, 2}}},
    {WallLR, {{WallT, WallT}, {WallT, WallT}}, {{0, 0}, {2, 2}}},
    {WallTLBRIn, {{WallTLIn, WallC}, {WallC, WallTLIn}}, {{0, 0}, {0, 2}}},
    {WallTL, {{WallTL, WallT}, {WallT, WallC}}, {{0, 0}, {3, 0}}},
    {WallTLIn, {{WallTLIn, WallC}, {WallC, WallC}}, {{0, 0}, {0, 0}}},
    {WallT, {{WallT, WallT}, {WallC, WallC}}, {{0, 0}, {0, 0}}},
    {SkirtT, {{SkirtT, SkirtT}, {WallC, WallC}}, {{0, 0}, {0, 0}}}};

struct BigExpandDirection {
  TileType bigType;
  ConnectDirection directions;
};

constexpr ConnectDirection kRightAndDown = ConnectDirection::Right | ConnectDirection::Down;
constexpr BigExpandDirection TileTypeBigExpandDirection[] = {
    {Wall4, kRightAndDown},      {WallL3, kRightAndDown},          {WallLR, kRightAndDown},
    {WallTLBRIn, kRightAndDown}, {WallTL, kRightAndDown},          {WallTLIn, kRightAndDown},
    {WallT, kRightAndDown},      {SkirtT, ConnectDirection::Right}};

bool GrowsDown(TileType bigType) {
  const BigExpandDirection& expand =
      *std::ranges::find(TileTypeBigExpandDirection, bigType, &BigExpandDirection::bigType);
  return (expand.directions & ConnectDirection::Down) != ConnectDirection::None;
}

// A skirt in front of an unturned wall tile.
struct EdgeTypeWallToSkirt {
  TileType wall;
  IntVector2 offset;
  EdgeTile skirt;
};

constexpr EdgeTypeWallToSkirt EdgeTypeWallToSkirts[] = {{WallTL, {-1, 1}, {SkirtTL, 0}},
                                                        {WallTL, {0, 1}, {SkirtT, 0}},
                                                        {WallTL, {-1, 0}, {SkirtT, 3}},
                                                        {WallTLIn, {-1, 1}, {SkirtTLIn, 0}},
                                                        {WallT, {0, 1}, {SkirtT, 0}}};

TileType SkirtTypeToFloorType(TileType skirt) {
  return skirt == SkirtT ? FloorT : skirt == SkirtTL ? FloorTL : FloorTLIn;
}

std::vector<IntVector2> BigSizesLargestFirst(const PaletteTilesSetting& palette, TileType type) {
  std::vector<IntVector2> sizes = palette.GetTileBigSizes(type);
  std::ranges::stable_sort(sizes, std::greater(), [](IntVector2 size) { return size.x * size.y; });
  return sizes;
}

bool Fits(EdgeTile found, EdgeTile expected, int blockRotate) {
  if (expected.type == WallC) return found.type == WallC || found.type == ColBox;
  return found == EdgeTile{expected.type, (expected.rotate + blockRotate) % 4};
}

}  // namespace

CellList TilePainter::BigTileCells(IntVector2 anchor, IntVector2 tileCells, int rotate) {
  CellList cells;
  for (IntVector2 offset : CellBox::Sized({0, 0}, tileCells))
    cells.push_back(anchor + RotateOffset(offset, rotate));
  return cells;
}

void TilePainter::PaintWalls(const CellList& outWalls, const CellList& hiddenPoints, bool canHaveSkirts) {
  const CellList wallList = CheckEdge(outWalls, edgeType, edgeRotate);
  FindSkirts();
  CellList miniWalls = wallList;
  CellLookup inMiniWalls(wallList.begin(), wallList.end());
  // Read before the big walls clear the cells they cover, which would then pass for floor.
  for (IntVector2 cell : MiniEdges(hiddenPoints)) {
    if (inMiniWalls.insert(cell).second) miniWalls.push_back(cell);
  }
  SetEdgeTiles(wallList);
  if (canHaveSkirts && palette.HaveTileType(SkirtT)) SetSkirtTiles();
  SetMiniEdgeTiles(miniWalls);
}

bool TilePainter::IsWall(IntVector2 point) const {
  return map.IsValidPoint(point) && map.GetTile(point, MapLayer::OutWall1);
}

EdgeTile TilePainter::GetEdgeTile(IntVector2 point, const CellLookup& fakeWall) const {
  using Palette = PaletteTilesSetting;
  std::array<int, 9> tmpAdjacent{};
  for (size_t i = 0; i < tmpAdjacent.size(); ++i) {
    const IntVector2 cell = point + Palette::TileAdjacentOffset[i];
    tmpAdjacent[i] = IsWall(cell) || fakeWall.contains(cell);
  }
  const auto matches = [&](TileEdge edge) {
    return std::ranges::equal(
        Palette::TileAdjacent[static_cast<size_t>(edge)], tmpAdjacent,
        [](int wanted, int wall) { return wanted == Palette::kEither || wanted == wall; });
  };

  for (TileType type : kWallShapes) {
    const TileEdge edge = Palette::TileEdgeDict.at(type);
    if (matches(edge)) return {type, 0};
    if (!Palette::TileRotateTo.contains(edge)) continue;
    for (const TileRotate& turned : Palette::TileRotateTo.at(edge)) {
      if (matches(turned.tileEdge)) return {type, turned.rotate};
    }
  }
  // Only the mini-map's pass, where the hidden paths pass for wall, reports a cell that fits no shape.
  if (!fakeWall.empty()) {
    std::string pattern;
    for (const int wall : tmpAdjacent) pattern += fmt::format("{},", wall);
    LogInfo("fix wall fail: {} {}", point.ToString(), pattern);
  }
  return {Wall4, 0};
}

CellList TilePainter::CheckEdge(const CellList& wallPointsToFix, EdgeTypes& edgeType, EdgeRotates& edgeRotate,
                                const CellLookup& fakeWall) const {
  edgeType.clear();
  edgeRotate.clear();
  CellList result;
  for (IntVector2 cell : wallPointsToFix) {
    if (IsWall(cell) || fakeWall.contains(cell)) result.push_back(cell);
  }
  for (IntVector2 cell : result) {
    const EdgeTile edge = GetEdgeTile(cell, fakeWall);
    edgeType[cell] = edge.type;
    edgeRotate[cell] = edge.rotate;
  }
  return result;
}

// A target outside the grid is kept here too; the painting of the skirts passes over it.
void TilePainter::FindSkirts() {
  skirtEdgeType.clear();
  skirtEdgeRotate.clear();
  if (!palette.HaveTileType(SkirtT)) return;
  for (const auto& [cell, type] : edgeType) {
    const int rotate = edgeRotate.at(cell);
    for (const EdgeTypeWallToSkirt& rule : EdgeTypeWallToSkirts) {
      if (rule.wall != type) continue;
      const IntVector2 target = cell + RotateOffset(rule.offset, rotate);
      if (rule.skirt.type == SkirtT && skirtEdgeType.contains(target)) continue;  // Corners win.
      skirtEdgeType[target] = rule.skirt.type;
      skirtEdgeRotate[target] = (rotate + rule.skirt.rotate) % 4;
    }
  }
}

EdgeTile TilePainter::GetEdgeTypeAndRotate(IntVector2 point, const Surface& surface) const {
  if (const TileType* mini = surface.isMini ? edgeTypeMini.Find(point) : nullptr)
    return {*mini, edgeRotateMini.GetOr(point)};
  if (const TileType* skirt = surface.isSkirt ? skirtEdgeType.Find(point) : nullptr)
    return {*skirt, skirtEdgeRotate.GetOr(point)};
  if (const TileType* wall = edgeType.Find(point)) return {*wall, edgeRotate.GetOr(point)};
  return {WallC, 0};
}

bool TilePainter::CanStartBigWall(IntVector2 point, const Surface& surface) const {
  return !IsCovered(surface.coverage, point) && !map.HasFlag(point, TileFlag::ExitRoom);
}

// Null when the cells from `startPoint` do not have the big tile's pattern.
const Tile* TilePainter::TrySetBigTile(TileType bigType, IntVector2 startPoint, IntVector2 bigSize,
                                       const Surface& surface, const Tile* specificTile) {
  const TileTypeConstructs& pattern =
      *std::ranges::find(TileTypeBigConstructs, bigType, &TileTypeConstructs::bigType);
  const EdgeTile start = GetEdgeTypeAndRotate(startPoint, surface);
  if (start.type != pattern.tileTypes[0][0]) return nullptr;

  const int rotate = start.rotate;
  const IntVector2 block{bigSize.x, GrowsDown(bigType) ? bigSize.y : 1};
  for (IntVector2 place : CellBox::Sized({0, 0}, block)) {
    const IntVector2 cell = startPoint + RotateOffset({place.x, -place.y}, rotate);
    if (!map.IsValidPoint(cell) || IsCovered(surface.coverage, cell)) return nullptr;
    const int row = std::min(place.y, 1);
    const int column = std::min(place.x, 1);
    const EdgeTile expected{pattern.tileTypes[row][column], pattern.rotates[row][column]};
    if (!Fits(GetEdgeTypeAndRotate(cell, surface), expected, rotate)) return nullptr;
  }

  const IntVector2 anchor = startPoint + RotateOffset({0, 1 - block.y}, rotate);
  for (IntVector2 cell : BigTileCells(anchor, block, rotate)) {
    surface.coverage[cell] = anchor + IntVector2{1, 1};
    surface.isMini ? map.ClearMiniTile(cell) : map.ClearTile(cell, surface.layer);
  }
  return surface.isMini ? map.SetMiniTileType(anchor, bigType, rotate, bigSize)
                        : map.SetTileType(anchor, surface.layer, bigType, rotate, bigSize, specificTile);
}

void TilePainter::SetEdgeTiles(const CellList& wallPoints) {
  for (IntVector2 cell : map.AllCells()) map.CopyTileType(cell, MapLayer::OutWall1, MapLayer::OutWall2);

  const Surface lower{MapLayer::OutWall1, settedBigWall1};
  const Surface upper{MapLayer::OutWall2, settedBigWall2};
  const auto layBigWalls = [&](TileType type, IntVector2 size, const Surface& surface) {
    for (IntVector2 cell : wallPoints) {
      const Tile* tile = CanStartBigWall(cell, surface) ? TrySetBigTile(type, cell, size, surface) : nullptr;
      if (tile && std::ranges::count(TileTypesWallLayerSame, type) > 0 && &surface == &lower)
        TrySetBigTile(type, cell, size, upper, tile);
    }
  };
  for (TileType type : SetBigWallTypes) {
    for (IntVector2 size : BigSizesLargestFirst(palette, type)) {
      layBigWalls(type, size, lower);
      layBigWalls(type, size, upper);
    }
  }

  for (IntVector2 cell : wallPoints) {
    for (const Surface* surface : {&lower, &upper}) {
      if (!IsCovered(surface->coverage, cell))
        map.SetTileType(cell, surface->layer, edgeType.at(cell), edgeRotate.at(cell));
    }
  }
}

void TilePainter::SetSkirtTiles() {
  const Surface surface{.layer = MapLayer::FloorUp, .coverage = settedBigWall2, .isSkirt = true};
  const auto isFree = [&](IntVector2 cell) {
    return map.IsValidPoint(cell) && !IsCovered(settedBigWall2, cell);
  };
  for (TileType bigType : SetBigSkirtTypes) {
    for (IntVector2 size : BigSizesLargestFirst(palette, bigType)) {
      for (const auto& [cell, type] : skirtEdgeType) {
        if (isFree(cell)) TrySetBigTile(bigType, cell, size, surface);
      }
    }
  }

  const bool hasFloorVariants = palette.HaveTileType(FloorT);
  for (const auto& [cell, type] : skirtEdgeType) {
    if (!isFree(cell)) continue;
    const int rotate = skirtEdgeRotate.GetOr(cell);
    map.SetTileType(cell, MapLayer::FloorUp, type, rotate);
    if (hasFloorVariants) map.SetTileType(cell, MapLayer::Floor, SkirtTypeToFloorType(type), rotate);
  }
}

CellList TilePainter::MiniEdges(const CellList& hiddenPoints) const {
  CellList nearHidden;
  for (const Graph2dNode& node :
       map.Search(hiddenPoints, {.edge = GraphEdgeType::Near8, .maxDepth = kHiddenPathReach})) {
    nearHidden.push_back(node.point);
  }
  return CheckEdge(nearHidden, edgeTypeMini, edgeRotateMini, {hiddenPoints.begin(), hiddenPoints.end()});
}

void TilePainter::SetMiniEdgeTiles(const CellList& wallPoints) {
  map.miniBigTileSource = map.NewGrid<IntVector2>();
  const Surface surface{MapLayer::None, map.miniBigTileSource, /*isMini=*/true};
  for (TileType type : SetBigWallTypes) {
    for (IntVector2 size : BigSizesLargestFirst(*map.miniPaletteSetting, type)) {
      for (IntVector2 cell : wallPoints) {
        if (CanStartBigWall(cell, surface)) TrySetBigTile(type, cell, size, surface);
      }
    }
  }
  for (IntVector2 cell : wallPoints) {
    const EdgeTile edge = GetEdgeTypeAndRotate(cell, surface);
    if (edge.type != WallC && !IsCovered(surface.coverage, cell))
      map.SetMiniTileType(cell, edge.type, edge.rotate);
  }
}

void TilePainter::SetMiniTiles(const CellList& shopFloor) {
  for (IntVector2 cell : shopFloor) map.SetMiniTileTypeIfEmpty(cell, Shop);
  map.miniFloorTilesCount = 0;
  map.miniTilesVisitedFloorCount = 0;
  for (IntVector2 cell : map.AllCells()) {
    if (IsWall(cell) || IsCovered(settedBigWall1, cell) || map.HasFlag(cell, TileFlag::HiddenPath)) continue;
    map.SetMiniTileTypeIfEmpty(cell, Floor);
    ++map.miniFloorTilesCount;
  }
}

}  // namespace game
