// The small things strewn over free cells: rows of breakables, floor buttons, props and wall decorations.

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using Id = LevelSettingID;

constexpr int kRetries = 300;
constexpr int kRowsPerLoneDestroyable = 3;
constexpr int kMaxRowBlocks = 5;
constexpr int kMaxRowFailures = 4;
constexpr float kRowPushTiles = 1.5f;
// Props stand this far from walls and from each other, beyond the skin by which the solver sees them touch.
constexpr float kRestGap = 0.03f;
constexpr float kBackStep = 0.04f;
constexpr int kButtonReach = 4;
constexpr int kButtonWallReach = 2;

// The first of the four directions that passes the test, as an index into Near4PointAdd.
std::optional<int> FindSide(FunctionRef<bool(IntVector2)> test) {
  const auto found = std::ranges::find_if(Near4PointAdd, test);
  return found == Near4PointAdd.end() ? std::nullopt
                                      : std::optional(static_cast<int>(found - Near4PointAdd.begin()));
}

IntVector2 Turned(int side, int quarterTurns) { return Near4PointAdd[(side + quarterTurns) % 4]; }

// Goes along the wall in free blocks of 2 x 2 cells, and back from the start once that way is shut. It keeps
// to the wall: a row carried on past a wall's end stands across the doorway there and shuts it.
CellBox RowExtent(const MapData& map, IntVector2 start, IntVector2 along, IntVector2 away) {
  const auto isFree = [&](IntVector2 cell) {
    return map.IsValidPoint(cell) && !map.HasFlagWallOrAnyObj(cell);
  };
  const auto isWall = [&](IntVector2 cell) { return map.IsValidAndWall(cell); };
  CellBox extent{start, start};
  IntVector2 block = start;
  IntVector2 stride = along * 2;
  for (int steps = Random::Range(1, kMaxRowBlocks + 1); steps > 0; block += stride) {
    if (isFree(block) && isFree(block + along) && isFree(block + away) && isFree(block + along + away) &&
        isWall(block - away) && isWall(block + along - away)) {
      extent.Include(block);
      --steps;
    } else if (stride == along * 2) {
      block = start;
      stride = -stride;
    } else {
      break;
    }
  }
  return extent;
}

// Walls, and the props already placed, which a new one must not be dropped into either.
LayerMask Solids() { return Layers::Mask({"Wall", "BlockSelfAndWall", "Object"}); }

// Whether the prop comes nearer than the solver's reach to a wall or to another prop. The solver pushes apart
// what touches, so a prop left that near would move once the level runs, by as much as the physics has
// happened to step it, and a saved level would not come back as it was.
bool IsCrowded(const RenderEntity& entity, const Collider& collider) {
  static std::vector<Collider*> near;
  Physics::OverlapColliderWithin(collider, kRestGap, Solids(), near);
  return std::ranges::any_of(near, [&](const Collider* each) { return FindEntityInParent(each) != &entity; });
}

// Answers false, leaving it where it is, when it stands in something. It stops short of what it meets, and
// goes back as far as it must when the cast, which is round, let a corner through.
bool PushAgainstWall(RenderEntity& entity, const Collider& collider, Vec2 direction, float maxDistance) {
  if (IsCrowded(entity, collider)) return false;
  const Vec2 start = entity.Position2D();
  const Bounds bounds = collider.WorldBounds();
  std::vector<CastHit> hits;
  Physics::CircleCastAll(bounds.center, std::max(bounds.extents.x, bounds.extents.y), direction, maxDistance,
                         Solids(), hits);
  for (const CastHit& hit : hits) {
    if (FindEntityInParent(hit.collider) != &entity)
      maxDistance = std::min(maxDistance, hit.distance - kRestGap);
  }
  for (float distance = std::max(maxDistance, 0.f);; distance = std::max(distance - kBackStep, 0.f)) {
    entity.MoveTo(start + direction * distance);
    Physics::SyncTransforms();
    if (distance <= 0 || !IsCrowded(entity, collider)) return true;
  }
}

// The walls have no colliders while the level is being built, and the props of other rows may have been put
// away out of view, so both are asked of the map. Only the row's own cell may be taken already.
float RoomBeforeWall(const MapData& map, const Bounds& bounds, Vec2 direction, float maxDistance,
                     IntVector2 rowCell) {
  constexpr float kStep = 0.08f;
  const Vec2 gap{kRestGap, kRestGap};
  const auto isClearAt = [&](float distance) {
    const CellBox cells = map.CellsBetween(bounds.Min() - gap + direction * distance,
                                           bounds.Max() + gap + direction * distance);
    for (IntVector2 cell : cells) {
      if (!map.IsValidPoint(cell) || map.HasFlagWallOrBlock(cell)) return false;
      if (cell != rowCell && map.HasFlagAnyObj(cell)) return false;
    }
    return true;
  };
  float room = -kStep;
  while (room + kStep <= maxDistance && isClearAt(room + kStep)) room += kStep;
  return room;
}

// Whether the prop stands within the row's first line of cells from the wall. The props stop against each
// other, so one more than the wall holds would stand out across the floor, and rows on a corridor's wall
// then shut the corridor behind breakables that a player takes for its end.
bool KeepsToTheWall(const MapData& map, const Bounds& bounds, IntVector2 rowCell, IntVector2 away) {
  constexpr float kSlack = 0.02f;
  const int axis = away.x != 0 ? 0 : 1;
  const Vec2 low = map.PointToRealPosition(rowCell),
             high = map.PointToRealPosition(rowCell + IntVector2{1, 1});
  const int outwards = axis == 0 ? away.x : away.y;
  return outwards > 0 ? bounds.Max()[axis] <= high[axis] + kSlack : bounds.Min()[axis] >= low[axis] - kSlack;
}

}  // namespace

// An attempt that meets a taken cell, or that `place` refuses, does not count while there are retries left.
void LevelGeneratorNew::TryRandomCells(const CellList& cells, int attempts, int& retries,
                                       FunctionRef<bool(IntVector2)> place) {
  while (attempts > 0 && !cells.empty()) {
    const IntVector2 cell = CommonFunctions::RandomElement(cells);
    const bool isPlaced = !map->HasFlagAnyObj(cell) && place(cell);
    --(isPlaced || retries <= 0 ? attempts : retries);
  }
}

void LevelGeneratorNew::GenPropsBeforeEnemies(int freeCells, const CellList& points,
                                              const CellList& outterPoints) {
  const auto strew = [this](const CellList& cells, int attempts, auto place) {
    int retries = kRetries;
    TryRandomCells(cells, attempts, retries, [&](IntVector2 cell) { return place(cell), true; });
  };
  const int rows = Setting(Id::Destroyable).GetRateResult(freeCells);
  strew(outterPoints, rows, [this](IntVector2 cell) {
    map->AddFlagAnyObj(cell);
    GenOneRowObject(cell);
  });
  GenBlockingDestroyable(rows / kRowsPerLoneDestroyable);
  if (const LevelSettingElement* buttons = FindSetting(Id::WallTrap)) {
    strew(outterPoints, buttons->GetRateResult(freeCells), [this](IntVector2 cell) { GenOneWallTrap(cell); });
  }
  strew(points, Setting(Id::Trap).GetRateResult(freeCells),
        [this](IntVector2 cell) { GenOneGroupTrap(cell); });
}

void LevelGeneratorNew::GenPropsAfterEnemies(int freeCells, const CellList& points,
                                             const CellList& outterPoints) {
  using Option = LevelSettingOption;
  int retries = kRetries;
  for (const LevelSettingElement* setting : OtherSettings()) {
    if ((setting->options & (Option::Prefab | Option::Room | Option::Block)) != Option::Prefab) continue;
    if (hasGenned.contains(setting)) continue;
    TryRandomCells(points, setting->GetRateResult(freeCells), retries, [&](IntVector2 cell) {
      map->AddFlagAnyObj(cell);
      GenSomething(ToVec3(map->PointToCenterPosition(cell)), cell, *setting);
      return true;
    });
  }

  LogInfo("GenEnemies 12 ");
  const int decorations = Setting(Id::DecorateWall).GetRateResult(freeCells);
  LogInfo("GenEnemies 13 {}", decorations);
  if (chapterSetting->wallDecoratePrefabs.empty()) return;
  retries = kRetries;
  TryRandomCells(outterPoints, decorations, retries,
                 [this](IntVector2 cell) { return GenOneWallDecorate(cell); });
  LogInfo("GenEnemies 14 ");
}

// Breakables are dropped a cell off the wall and pushed up to it, until they cover about as much as the row
// does.
bool LevelGeneratorNew::GenOneRowObject(IntVector2 point) {
  const auto hasWallOnOneSide = [&](IntVector2 step) {
    return map->HasFlagWallOrAnyObj(point + step) && !map->HasFlagWallOrAnyObj(point - step);
  };
  const int wallSide = FindSide(hasWallOnOneSide).value_or(IndexLeft);
  const IntVector2 along = Turned(wallSide, 1);
  const IntVector2 away = Turned(wallSide, 2);
  const CellBox extent = RowExtent(*map, point, along, away);
  const Rect area = Rect::FromMinMax(map->PointToRealPosition(extent.min),
                                     map->PointToRealPosition(extent.max + IntVector2{1, 1}));

  std::vector<DestroyableEntity*> placed;
  std::vector<CellBox> covered;
  float budget = Random::Range(0.5f, 1.5f) * area.width * area.height;
  for (int failures = 0;
       budget > 0 && failures < kMaxRowFailures && !chapterSetting->destroyablePrefabs.empty();) {
    Vec2 position = area.Center() + map->PointDisToFloatDis(away);
    const int axis = along.x != 0 ? 0 : 1;
    position[axis] = Random::Range(area.Min()[axis], area.Max()[axis]);
    const PrefabInfo prefab(CommonFunctions::RandomWeightElement(chapterSetting->destroyablePrefabs)->prefab);
    RenderObject& view = Deref(ObjectsManager::Instance()->CreateObject(
        prefab, ToVec3(position), {.setting = CreateObjectSetting::None}));
    view.Object().name = ResourceManager::GetPrefabName(prefab.prefab) + "_Row" + point.ToString();
    DestroyableEntity& entity = Deref(GetEntity<DestroyableEntity>(&view));

    const Collider& collider = Deref(view.GetComponentInChildren<Collider>());
    const Bounds bounds = collider.WorldBounds();
    const Vec2 toWall = -away.ToVector2();
    const float room = RoomBeforeWall(*map, bounds, toWall, kRowPushTiles * map->tileSize.x, point);
    const float footprint = bounds.Size().x * bounds.Size().y;
    if (room < 0 || footprint <= 0 || !PushAgainstWall(entity, collider, toWall, room) ||
        !KeepsToTheWall(*map, collider.WorldBounds(), point, away)) {
      entity.DestroyThis(/*immediately=*/true);
      ++failures;
      continue;
    }
    placed.push_back(&entity);
    covered.push_back(map->CellsBetween(collider.WorldBounds().Min(), collider.WorldBounds().Max()));
    budget -= footprint;
  }
  // Monsters and later props keep off its cells: the physics would shove one of them out of the other.
  LayerGenSpace& floorSpace = layerSpaceDict[LevelGenObjectLayer::FloorObject];
  floorSpace.layer = LevelGenObjectLayer::FloorObject;
  for (size_t i = 0; i < placed.size(); ++i) {
    placed[i]->SetCanBeDeactive();
    for (IntVector2 cell : covered[i]) map->TryAddFlagAnyObj(cell);
    entitiesByObjectLayer[LevelGenObjectLayer::FloorObject].emplace_back(placed[i]);
    if (floorSpace.IsInited) floorSpace.AddUsedPointsSquare(covered[i].min, covered[i].max);
  }
  return !placed.empty();
}

bool LevelGeneratorNew::GenOneWallTrap(IntVector2 point) {
  const auto facing = FindSide([&](IntVector2 step) {
    return !map->HasFlagWallOrBlock(point + step) && map->HasFlagWall(point - step);
  });
  if (!facing) return false;
  const IntVector2 outward = Near4PointAdd[*facing];
  std::optional<IntVector2> button;
  for (int steps = 1; steps <= kButtonReach; ++steps) {
    const IntVector2 cell = point + outward * steps;
    if (!map->IsValidPoint(cell) || map->HasFlagWallOrBlock(cell)) break;
    if (!map->HasFlagAnyObj(cell)) button = cell;
  }
  if (!button) return false;

  map->AddFlagAnyObj(*button);
  ObjectsManager::Instance()->CreateObject(ResType::PrefabObjects, "Dung/FloorButton",
                                           ToVec3(map->PointToCenterPosition(*button)));
  for (int offset = -kButtonWallReach; offset <= kButtonWallReach; ++offset) {
    const IntVector2 floor = point + Turned(*facing, 1) * offset;
    if (map->IsFloor(floor) && map->IsValidAndWall(floor - outward)) map->AddFlagAnyObj(floor - outward);
  }
  return true;
}

// It needs a wall that runs straight for three cells.
bool LevelGeneratorNew::GenOneWallDecorate(IntVector2 point) {
  const auto wallSide = FindSide([&](IntVector2 step) { return map->HasFlagWall(point + step); });
  if (!wallSide) return false;
  const CellList cells{point - Turned(*wallSide, 1), point, point + Turned(*wallSide, 1)};
  const auto isBeforeWall = [&](IntVector2 cell) {
    return map->IsFloor(cell) && map->HasFlagWall(cell + Near4PointAdd[*wallSide]);
  };
  if (!std::ranges::all_of(cells, isBeforeWall)) return false;

  const PrefabInfo prefab(CommonFunctions::RandomWeightElement(chapterSetting->wallDecoratePrefabs)->prefab);
  ObjectsManager::Instance()->CreateObject(
      prefab, ToVec3(map->PointToCenterPosition(point)),
      {.rotation = RotationZ(Near4PointAngleFromUp[GetNear4OppositeIndex(*wallSide)])});
  map->AddFlagToPoints(cells, TileFlag::AnyObj);
  return true;
}

}  // namespace game
