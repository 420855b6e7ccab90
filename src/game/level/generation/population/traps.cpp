// Floor traps: groups of them in the open, and those that line the corridor of a trap room.

#include "game/data/settings/chapter_setting.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/traps/ray_trap_entity.h"
#include "game/level/objects/traps/stab_floor_entity.h"
#include "game/level/objects/traps/trap_floor_group.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr float kPatchRate = 0.5f;
// Side, in cells, of the squares that IsHalf alternates within a patch. Cell (4, 5) lies in square
// (1, 1), whose parities match, so it is in the half set; cell (4, 1) lies in square (1, 0) and is
// not.
constexpr int kPatchStripe = 3;
constexpr int kDefaultGroupBlock = 3;
constexpr int kDefaultCorridorBlock = 2;

// A chapter without traps still has their cells reserved.
WeightTrapSetting RollTrapSetting(const std::vector<WeightTrapSetting>& choices, int defaultBlock) {
  // These sizes hold only when the draw yields nothing; a picked setting replaces them all.
  WeightTrapSetting setting;
  setting.size1 = 8;
  setting.size2 = 2;
  setting.baseSize = defaultBlock;
  if (const WeightTrapSetting* picked = CommonFunctions::RandomWeightElement(choices)) setting = *picked;
  // IsHalf divides by the block size, so zero must not get through. This comes before the second
  // size is filled in, which then takes the corrected value: 0 and 0 become 1 and 1. A second size
  // of 0 means a square block.
  setting.baseSize = std::max(setting.baseSize, 1);
  if (setting.baseSize2 == 0) setting.baseSize2 = setting.baseSize;
  return setting;
}

// Spikes stab in two alternating sets, like the squares of a chessboard.
bool IsHalf(IntVector2 cell, int squareSize) { return cell.x / squareSize % 2 == cell.y / squareSize % 2; }

// Traps that are painted as tiles share one controller. It is made at the origin and moves itself, so it is
// never put away out of view; nor is it saved, as a resumed level makes it again from its floor.
void GenTileTrapGroup(const WeightTrapSetting& setting, const CellList& cells) {
  // Traps that stand on their own need no controller, so callers may pass any setting.
  if (!setting.isTiles || !setting.prefab) return;
  const RenderObject& view = Deref(ObjectsManager::Instance()->CreateObject(PrefabInfo(setting.prefab), {}));
  if (RenderEntity* entity = view.entity.Get()) entity->SetAsSpecialObject();
  Deref(view.GetComponent<TrapFloorGroup>()).SetPoints(cells);
}

}  // namespace

// `isHalf` matters only to spikes, and the two end points and `extraSize` only to rays. Null comes
// back for an empty prefab and for an object that is neither kind of trap.
TrapEntity* LevelGeneratorNew::GenOneTrap(Vec3 position, bool isHalf, const AssetRef<Template>& prefab,
                                          float extraSize, Vec2 midPos1, Vec2 midPos2) {
  if (!prefab) return nullptr;
  RenderObject* view = ObjectsManager::Instance()->CreateObject(PrefabInfo(prefab), position);
  TrapEntity* trap = nullptr;
  if (auto* spikes = GetEntity<StabFloorEntity>(view)) {
    // Half an interval apart, one set starts its cycle midway through the other's.
    spikes->timeOffset = isHalf ? spikes->interval / 2 : 0;
    trap = spikes;
  } else if (auto* ray = GetEntity<RayTrapEntity>(view)) {
    ray->InitTrap(midPos1, midPos2, extraSize);
    trap = ray;
  }
  if (trap) ObjectsManager::Instance()->CheckShouldStoreEntity(*trap);
  return trap;
}

CellList LevelGeneratorNew::RandomFlood(IntVector2 point, int num, float floodRate, float pickRate,
                                        TileFlag checkFlags, TileFlag addFlags, CellLookup* visitedSet) {
  // The qualifier is needed: inside the class the plain name finds this member and hides the free
  // function.
  return game::RandomFlood(*map, point, num, floodRate, pickRate, checkFlags, addFlags, visitedSet);
}

// The flag keeps other objects off the cell, and `trapPoints` is what RebuildTileTrapGroups later
// searches for painted traps.
void LevelGeneratorNew::MarkTrap(IntVector2 point) {
  map->AddFlagAnyObj(point);
  map->trapPoints.insert(point);
}

void LevelGeneratorNew::GenOneGroupTrap(IntVector2 point) {
  // Rolled once for the whole group, so all its traps are of one kind.
  const WeightTrapSetting setting = RollTrapSetting(chapterSetting->trapSettings, kDefaultGroupBlock);
  setting.shape == TrapShape::Random ? GenTrapPatch(point, setting) : GenTrapBlocks(point, setting);
}

void LevelGeneratorNew::GenTrapPatch(IntVector2 point, const WeightTrapSetting& setting) {
  // The count varies by half of `size1` either way: a size of 8 rolls Range(4, 13), and 5 rolls
  // Range(3, 8).
  const int count = Random::Range(setting.size1 - setting.size1 / 2, setting.size1 + setting.size1 / 2 + 1);
  const CellList cells = RandomFlood(point, count, kPatchRate, kPatchRate, TileFlag::Wall | TileFlag::AnyObj,
                                     TileFlag::AnyObj, nullptr);
  for (IntVector2 cell : cells) {
    if (setting.isTiles) {
      painter->PaintFloorCell(cell, setting.tileType);
    } else {
      GenOneTrap(ToVec3(map->PointToRealPosition(cell)), IsHalf(cell, kPatchStripe), setting.prefab, 0, {},
                 {});
    }
    MarkTrap(cell);
  }
  GenTileTrapGroup(setting, cells);
}

void LevelGeneratorNew::GenTrapBlocks(IntVector2 point, const WeightTrapSetting& setting) {
  // One toss turns both the grid of blocks and each block. Counts of 4 x 2 with blocks of 3 x 1
  // cells become 2 x 4 with blocks of 1 x 3, so the group keeps its form.
  const bool isTurned = Random::Range(0, 100) < 50;
  const auto oriented = [&](IntVector2 value) { return isTurned ? IntVector2{value.y, value.x} : value; };
  const IntVector2 counts =
      oriented({Random::Range(1, setting.size1 + 1), Random::Range(1, setting.size2 + 1)});
  const IntVector2 blockSize = oriented({setting.baseSize, setting.baseSize2});
  const auto inCells = [&](IntVector2 blocks) {
    return IntVector2{blocks.x * blockSize.x, blocks.y * blockSize.y};
  };
  const auto isFree = [this](const CellBox& block) {
    for (IntVector2 cell : block) {
      if (!map->IsFloor(cell) || map->HasAnyInCombineFlag(cell, TileFlag::AnyObj | TileFlag::ExtraRoom))
        return false;
    }
    return true;
  };

  for (IntVector2 index : CellBox::Sized({0, 0}, counts)) {
    // The grid is centred on `point`. With 4 x 2 blocks of 3 x 3 cells around (20, 20), half the
    // total is (6, 3), so the first block starts at (14, 17) and the next along x at (17, 17).
    const CellBox block = CellBox::Sized(point - inCells(counts) / 2 + inCells(index), blockSize);
    // A block is placed whole or not at all. One that meets a wall, an object or an extra room
    // leaves a gap, and the rest of the group goes on.
    if (!isFree(block)) continue;
    for (IntVector2 cell : block) MarkTrap(cell);
    if (setting.isTiles) {
      painter->PaintFloorCell(block.min + blockSize / 2, setting.tileType);
      continue;
    }
    const Vec2 middle = map->PointToRealPosition(block.min) + map->PointDisToFloatDis(blockSize) / 2.f;
    // Half the block's first size, turned with the block, so a ray runs through the middle from
    // one edge to the opposite one. For a size of 3 it reaches 1.5 cells either way.
    const Vec2 sweep = map->PointDisToFloatDis(oriented({setting.baseSize, 0})) / 2.f;
    GenOneTrap(ToVec3(middle), IsHalf(inCells(index), blockSize.x), setting.prefab, setting.extraSize,
               middle - sweep, middle + sweep);
  }
}

// A save keeps the painted floor but not the controllers of painted traps, so a resumed level makes them
// again: one for each patch of touching trap cells that wear a trap's tile.
void LevelGeneratorNew::RebuildTileTrapGroups() {
  const auto floorLayer = static_cast<size_t>(MapLayer::Floor);
  if (!chapterSetting || map->preTileType.size() <= floorLayer) return;
  const Grid<TileType>& floor = map->preTileType[floorLayer];
  std::vector<TileType> rebuilt;
  for (const WeightTrapSetting& setting : chapterSetting->trapSettings) {
    // Several settings may paint the same tile. The first one with a prefab takes all its cells,
    // so that no patch gets two controllers.
    if (!setting.isTiles || !setting.prefab || std::ranges::find(rebuilt, setting.tileType) != rebuilt.end())
      continue;
    rebuilt.push_back(setting.tileType);
    CellSet left;
    // `trapPoints` also holds the traps that stand on their own, so the painted tile tells which
    // cells belong here.
    for (IntVector2 cell : map->trapPoints)
      if (map->IsValidPoint(cell) && floor[cell] == setting.tileType) left.insert(cell);
    while (!left.empty()) {
      CellList patch{*left.begin()};
      left.erase(left.begin());
      // `patch` is both the result and the queue: it grows while it is walked, hence the index
      // instead of iterators, which push_back may invalidate. Erasing from `left` takes each cell
      // once. Diagonal neighbours count as touching, so (2, 2) and (3, 3) share a controller.
      for (size_t i = 0; i < patch.size(); ++i) {
        for (IntVector2 step : CellBox::Sized({-1, -1}, {3, 3}))
          if (left.erase(patch[i] + step)) patch.push_back(patch[i] + step);
      }
      GenTileTrapGroup(setting, patch);
    }
  }
}

// Reaching the room switches off the traps of its corridor, and painted floor never switches off: so the
// corridor draws only among the traps that stand on their own.
std::vector<Ref<TrapEntity>> LevelGeneratorNew::GenOneGroupTrap(const CellList& points,
                                                                const std::vector<bool>& isPointsDirX) {
  std::vector<WeightTrapSetting> switchable;
  std::ranges::copy_if(chapterSetting->trapSettings, std::back_inserter(switchable),
                       [](const WeightTrapSetting& setting) { return !setting.isTiles; });
  const WeightTrapSetting setting = RollTrapSetting(switchable, kDefaultCorridorBlock);
  std::vector<Ref<TrapEntity>> traps;
  for (size_t i = 0; i < points.size(); ++i) {
    map->trapPoints.insert(points[i]);
    // `isPointsDirX` must be at least as long as `points`, or `at` throws.
    const IntVector2 along = isPointsDirX.at(i) ? IntVector2{1, 0} : IntVector2{0, 1};
    // The point is the low corner of the block, and the ray runs along its middle line. For point
    // (10, 5), direction x and both sizes 2, it goes from (10, 6) to (12, 6) in cells, with the
    // trap at (11, 6).
    const Vec2 from = map->PointToRealPosition(points[i]) +
                      map->PointDisToFloatDis(IntVector2{along.y, along.x} * setting.baseSize2) / 2.f;
    const Vec2 to = from + map->PointDisToFloatDis(along * setting.baseSize);
    // A trap that could not be made is left out, so the result may be shorter than `points`,
    // though its point stays in `trapPoints`.
    if (TrapEntity* trap = GenOneTrap(ToVec3((from + to) / 2.f), IsHalf(points[i], setting.baseSize),
                                      setting.prefab, setting.extraSize, from, to))
      traps.emplace_back(trap);
  }
  return traps;
}

}  // namespace game
