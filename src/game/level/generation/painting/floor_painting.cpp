#include "game/data/settings/chapter_setting.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/objects/map/palette_tiles_setting.h"

namespace game {
namespace {

using enum ConnectDirection8;

// Chances are out of this.
constexpr int kChanceScale = 10000;
constexpr int kPatchChance = 101;
constexpr int kGroupFloorChance = 4000;
constexpr int kLongDecorationChance = 7000;

constexpr int kMinPatchCells = 10;
constexpr int kMaxPatchCells = 99;
constexpr float kPatchFloodRate = 0.7f;
constexpr float kPatchPickRate = 0.5f;
constexpr int kDecorationGroups = 20;
constexpr int kDecorationGroupDraws = 100;
constexpr int kMinDecorations = 3;
constexpr int kMaxDecorations = 9;
constexpr int kTriesPerDecoration = 3;
constexpr int kRandomRotation = -1;

// The first row whose directions a cell all has gives its tile.
constexpr ConnectDirection8 EdgeMatchConnection[] = {Up | Right | Left,
                                                     Up | Right | Down,
                                                     Right | Down | Left,
                                                     Up | Down | Left,
                                                     Up | Left,
                                                     Up | Right,
                                                     Right | Down,
                                                     Down | Left,
                                                     Up,
                                                     Right,
                                                     Down,
                                                     Left,
                                                     UpLeft,
                                                     UpRight,
                                                     DownRight,
                                                     DownLeft};
constexpr TileType EdgeMatchTileType[] = {
    TileType::Floor1Side1, TileType::Floor1Side1, TileType::Floor1Side1, TileType::Floor1Side1,
    TileType::Floor1Side2, TileType::Floor1Side2, TileType::Floor1Side2, TileType::Floor1Side2,
    TileType::Floor1Side1, TileType::Floor1Side1, TileType::Floor1Side1, TileType::Floor1Side1,
    TileType::Floor1Side2, TileType::Floor1Side2, TileType::Floor1Side2, TileType::Floor1Side2};
constexpr int EdgeMatchTileRotate[] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
static_assert(std::size(EdgeMatchConnection) == std::size(EdgeMatchTileType) &&
              std::size(EdgeMatchTileType) == std::size(EdgeMatchTileRotate));

bool Chance(int chance) { return Random::Range(0, kChanceScale) < chance; }

// From -9 to 9, the small ones most often.
int ScatterOffset() {
  const int sign = Random::Range(0, 100) < 50 ? 1 : -1;
  return sign * (9 - FloorToInt(std::sqrt(Random::Range(0, 100))));
}

}  // namespace

TilePainter::TilePainter(MapData& map, const ChapterSetting& chapter, const EdgeTables& tables)
    : map(map),
      chapter(chapter),
      palette(Deref(map.paletteTileSetting)),
      edgeType(tables.edgeType),
      edgeRotate(tables.edgeRotate),
      edgeTypeMini(tables.edgeTypeMini),
      edgeRotateMini(tables.edgeRotateMini),
      skirtEdgeType(tables.skirtEdgeType),
      skirtEdgeRotate(tables.skirtEdgeRotate),
      settedBig(map.NewGrid<IntVector2>()),
      settedBigWall1(settedBig),
      settedBigWall2(settedBig),
      decoratePreset(map.NewGrid<ConnectDirection8>()),
      decorateFinal(map.NewGrid<bool>()) {}

void TilePainter::DecoratePatches(const CellList& floor) {
  if (!palette.HaveTileType(TileType::Floor1In)) return;
  CellLookup visited;
  for (IntVector2 cell : floor) {
    if (Chance(kPatchChance)) DecorateNew(cell, Random::Range(kMinPatchCells, kMaxPatchCells + 1), visited);
  }
}

void TilePainter::DecorateNew(IntVector2 root, int len, CellLookup& visited) {
  LogInfo("Decorate {} {}", root.ToString(), len);
  CellList patch = RandomFlood(map, root, len, kPatchFloodRate, kPatchPickRate,
                               TileFlag::Wall | TileFlag::AnyObj, TileFlag::AnyObj, &visited);
  decorateList = std::move(patch);
  decorateEdgeList = RingAround(decorateList, visited);

  if (palette.HaveTileType(TileType::FloorDec2x2)) {
    CommonFunctions::Shuffle(decorateList);
    const CellLookup inPatch(decorateList.begin(), decorateList.end());
    for (IntVector2 cell : decorateList) {
      const auto isFree = [&](IntVector2 add) {
        return inPatch.contains(cell + add) && !IsCovered(settedBig, cell + add);
      };
      if (std::ranges::all_of(Group4PointAdd, isFree)) SetBigTile(cell, TileType::FloorDec2x2);
    }
  }
  for (IntVector2 cell : decorateList) {
    if (!IsCovered(settedBig, cell)) SetPatchTile(cell, TileType::Floor1In, kRandomRotation);
  }
  for (IntVector2 cell : decorateEdgeList) {
    int rotate = 0;
    const TileType type = GetDecorateEdgeFromDirection(decoratePreset[cell], rotate);
    SetPatchTile(cell, type, rotate);
  }
}

TileType TilePainter::GetDecorateEdgeFromDirection(ConnectDirection8 direction, int& rotate) {
  if (const TileType* known = cacheDictDecorateEdgeTile.Find(direction)) {
    rotate = cacheDictDecorateEdgeRotate.at(direction);
    return *known;
  }
  TileType type = TileType::Floor1Side0;
  rotate = kRandomRotation;
  for (size_t i = 0; i < std::size(EdgeMatchConnection); ++i) {
    if (HasAllFlags(direction, EdgeMatchConnection[i])) {
      type = EdgeMatchTileType[i];
      rotate = EdgeMatchTileRotate[i];
      break;
    }
  }
  cacheDictDecorateEdgeTile[direction] = type;
  cacheDictDecorateEdgeRotate[direction] = rotate;
  return type;
}

CellList TilePainter::RingAround(const CellList& patch, CellLookup& visited) {
  const CellLookup inPatch(patch.begin(), patch.end());
  CellList ring;
  CellLookup inRing;
  for (IntVector2 cell : patch) {
    for (size_t i = 0; i < Near8PointAdd.size(); ++i) {
      const IntVector2 near = cell + Near8PointAdd[i];
      if (!map.IsValidPoint(near) || inPatch.contains(near)) continue;
      visited.insert(near);
      decoratePreset[near] |= AllDirections8[i];
      if (inRing.insert(near).second) ring.push_back(near);
    }
  }
  return ring;
}

void TilePainter::SetPatchTile(IntVector2 point, TileType type, int rotate) {
  if (!palette.GetRandomTileId(type)) return;
  decorateFinal[point] = true;
  map.SetTileType(point, MapLayer::Floor, type, rotate == kRandomRotation ? Random::Range(0, 4) : rotate);
}

// A 2 x 2 floor tile, turned at random.
void TilePainter::SetBigTile(IntVector2 startPoint, TileType type) {
  const int rotate = Random::Range(0, 4);
  const IntVector2 anchor = startPoint + Group4Rotate[rotate];
  map.SetTileType(anchor, MapLayer::Floor, type, rotate, {2, 2});
  for (IntVector2 add : Group4PointAdd) {
    settedBig[startPoint + add] = anchor + IntVector2{1, 1};
    if (startPoint + add != anchor) map.ClearTile(startPoint + add, MapLayer::Floor);
  }
}

void TilePainter::PaintFloorCell(IntVector2 point, TileType type) {
  if (IsCovered(settedBig, point)) {
    const IntVector2 covering = settedBig[point];
    const IntVector2 anchor = covering - IntVector2{1, 1};
    for (IntVector2 cell : CellBox::Sized(anchor - IntVector2{1, 1}, {3, 3})) {
      if (!map.IsValidPoint(cell) || settedBig[cell] != covering) continue;
      settedBig[cell] = {};
      map.SetTileType(cell, MapLayer::Floor, TileType::Floor);
    }
  }
  map.SetTileType(point, MapLayer::Floor, type);
}

bool TilePainter::CanHoldGroupFloor(IntVector2 point) const {
  return std::ranges::none_of(Group4PointAdd, [&](IntVector2 add) {
    const IntVector2 cell = point + add;
    return map.IsUnValidOrWallTile(cell) || decorateFinal[cell] || IsCovered(settedBig, cell);
  });
}

void TilePainter::FillFloor(const CellLookup& floor) {
  const int step = std::max(chapter.floorTileSize, 1);
  for (IntVector2 point; point.x < map.size.x; point.x += step) {
    for (point.y = 0; point.y < map.size.y; point.y += step) {
      if (chapter.isFloatFloor && !floor.contains(point)) continue;
      if (map.GetTile(point, MapLayer::Floor) || IsCovered(settedBig, point)) continue;
      const bool wantsGroup = Chance(kGroupFloorChance);
      const bool hasGroup = palette.GetRandomTileId(TileType::GroupFloor4) != nullptr;
      if (wantsGroup && hasGroup && CanHoldGroupFloor(point)) {
        SetBigTile(point, TileType::GroupFloor4);
      } else {
        map.SetTileType(point, MapLayer::Floor, TileType::Floor, 0, {step, step});
      }
    }
  }
}

void TilePainter::SetFloorSmallTileDecorate(const CellList& floor) {
  if (!palette.GetRandomTileId(TileType::FloorDec1x1)) return;
  Grid<bool> setted = map.NewGrid<bool>();
  for (int draws = 0, groups = 0; draws < kDecorationGroupDraws && groups < kDecorationGroups; ++draws) {
    const IntVector2 cell = CommonFunctions::RandomElement(floor);
    if (setted[cell]) continue;
    SetFloorSmallTileDecorateGroup(cell, setted);
    ++groups;
  }
}

void TilePainter::SetFloorSmallTileDecorateGroup(IntVector2 startPoint, Grid<bool>& setted) {
  int pieces = Random::Range(kMinDecorations, kMaxDecorations + 1);
  const CellBox inner = map.AllCells().Grown(-1);
  for (int tries = pieces * kTriesPerDecoration; tries > 0 && pieces > 0; --tries) {
    const IntVector2 offset{ScatterOffset(), ScatterOffset()};
    const IntVector2 cell = IntVector2::MinXY(IntVector2::MaxXY(startPoint + offset, inner.min), inner.max);
    if (std::exchange(setted[cell], true)) continue;
    --pieces;

    std::vector<int> freeSides;
    if (Chance(kLongDecorationChance)) {
      for (int side : {IndexUp, IndexRight, IndexDown, IndexLeft}) {
        if (!setted[cell + Near4PointAdd[side]]) freeSides.push_back(side);
      }
    }
    if (freeSides.empty()) {
      map.SetTileType(cell, MapLayer::FloorUp, TileType::FloorDec1x1);
      continue;
    }
    const int side = CommonFunctions::RandomElement(freeSides);
    setted[cell + Near4PointAdd[side]] = true;
    map.SetTileType(cell, MapLayer::FloorUp, TileType::FloorDec1x2, side);
  }
}

void TilePainter::SetFloorBelow() {
  if (!chapter.isFloatFloor) return;
  for (IntVector2 cell : map.floorPoints) {
    for (auto [from, to] :
         {std::pair(MapLayer::Floor, MapLayer::FloorBelow), {MapLayer::FloorUp, MapLayer::FloorBelowUp}}) {
      if (const Tile* tile = map.GetTile(cell, from)) map.SetTile(cell, to, tile, map.GetRotate(cell, from));
    }
  }
}

}  // namespace game
