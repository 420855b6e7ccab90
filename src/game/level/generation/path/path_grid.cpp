// The two levels of the path grid, the junctures between them, and the costs of their points.

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/path/rect_searcher.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// A point's adjoinPointsInfoIndex is one of these two (the second plus its side), or else names a juncture
// list.
constexpr int SubMapRelativeAdjoinsInfoIndex = -1;
// The nine sides take -100 to -92, which keeps them clear of -1 and of the juncture lists,
// numbered from 0.
constexpr int OriMapRelativeAdjoinsInfoIndexOffset = -100;

constexpr int CostEnemyCenter = 50;
constexpr int CostEnemyMin = 10;
constexpr int CostEnemyRange = 2;
constexpr int CostNearDestroyableObject = 4;
// The most that a point's `objCost` can hold, so further objects on the same sub-cell add nothing.
constexpr int kCostInsideObject = 255;
constexpr Vec2 kViewWithoutCamera{16, 9};

// Row by row from the bottom.

// Which ninth of a box a cell lies in, counting rows from the bottom: 4 is the inside.
int GetBorderSideIndex(IntVector2 cell, const CellBox& box) {
  // In a box from (0, 0) to (9, 9), the cell (0, 0) gives 0, (9, 0) gives 2, (5, 5) gives 4 and
  // (9, 9) gives 8.
  const auto third = [](int value, int min, int max) { return value == min ? 0 : value == max ? 2 : 1; };
  return 3 * third(cell.y, box.min.y, box.max.y) + third(cell.x, box.min.x, box.max.x);
}

// Bottom, top, left, right.
CellList GetBoarderPoints(const CellBox& box) {
  // The juncture lists are numbered in this order, so building and assigning them must both go
  // through here. The side columns leave out the corners, which the rows already hold; a box of 64
  // by 36 gives 196 cells, none twice.
  CellList cells;
  for (int y : {box.min.y, box.max.y}) {
    for (int x = box.min.x; x <= box.max.x; ++x) cells.emplace_back(x, y);
  }
  for (int x : {box.min.x, box.max.x}) {
    for (int y = box.min.y + 1; y < box.max.y; ++y) cells.emplace_back(x, y);
  }
  return cells;
}

// Rounds down also below zero: -0.5 becomes -1, where a plain cast would give 0 and place a point
// outside the map on its first cell.
IntVector2 Floored(Vec2 value) { return {FloorToInt(value.x), FloorToInt(value.y)}; }

}  // namespace

ENGINE_DESCRIBE(MapPathController) { type.Base<Component>(); }

MapPathController::MapPathController() = default;
MapPathController::~MapPathController() = default;

void MapPathController::Init(std::shared_ptr<MapData> levelMap) {
  const Camera* camera = Camera::Main();
  InitMap(std::move(levelMap), camera ? camera->VisibleRect().Size() / 2.f : kViewWithoutCamera);
  const RunContext* run = RunContext::Current();
  LevelGeneratorNew* level = run ? run->LevelGenerator() : nullptr;
  if (!level) return;
  // Unsubscribing first keeps a single subscription when Init runs again for the same level.
  level->onTileFlagChanged.Unsubscribe(this);
  level->onTileFlagChanged.Subscribe(this, [this](int x, int y) { OnTileFlagChanged(x, y); });
}

void MapPathController::InitMap(std::shared_ptr<MapData> levelMap, Vec2 halfView) {
  constexpr float kSlack = 0.01f;
  map = std::move(levelMap);
  pointsHavePathInRectSearcher = std::make_unique<GraphSearcher_FindPointsHavePathInRect>(*map);
  // Rounds half the view up to whole cells, at least one, and doubles it, so the size is even and
  // the player's cell has half of it on either side. With tiles of 1, a half view of 16 gives 32
  // cells and one of 16.5 gives 34.
  subMapSizeOri = IntVector2::MaxXY(Floored((halfView + map->tileSize - kSlack) / map->tileSize), {1, 1}) * 2;
  subMapSize = subMapSizeOri * SubMapDivision;
  subMapPosition = subMapPositionOri = {};
  subMapTileSize = map->tileSize / static_cast<float>(SubMapDivision);
  subMapPointCount = subMapSize.x * subMapSize.y;
  // The number of sub-cells on the border, and so also the number of the first ring list.
  subMapJunctureCount = 2 * (subMapSize.x + subMapSize.y) - 4;
  // Sub-cells fill the indices below `subMapPointCount` and map cells follow row by row. All start
  // with the inner sub-cell table; map cells and border sub-cells get their own below.
  concordMapPoints.assign(subMapPointCount + map->size.x * map->size.y,
                          {.adjoinPointsInfoIndex = SubMapRelativeAdjoinsInfoIndex});
  concordMarks.assign(concordMapPoints.size(), {});
  mapObjectCosts.assign(static_cast<size_t>(map->size.x) * map->size.y, 0);

  // InitMapPoints gives every map cell its ordinary table, so it has to run before
  // UpdateJuncturePoints puts the ring's lists in place.
  InitRelativeAdjoins();
  InitMapPoints();
  MeasureMapWallDistances();
  CalculateJunctureAdjoins();
  // A search may come before the first update.
  UpdateJuncturePoints({}, {});
  RebuildWalls();
}

void MapPathController::InitRelativeAdjoins() {
  const int row = subMapSize.x;
  // These offsets hold only for inner sub-cells. On the border they would run into another row or
  // out of the sub-map, which is why border sub-cells have juncture lists.
  subMapRelativeAdjoins = {-1, 1, -row, -row - 1, -row + 1, row, row - 1, row + 1};
  // A box of 3 by 3 stands for the whole map, one cell for each side. The steps that stay inside
  // it are the ones allowed there: 3 from a corner, 5 from an edge, 8 from the middle.
  const CellBox sides = CellBox::Sized({0, 0}, {3, 3});
  for (IntVector2 side : sides) {
    std::vector<int>& offsets = oriMapRelativeAdjoins[GetBorderSideIndex(side, sides)];
    offsets.clear();
    for (IntVector2 step : adjoin8DirsList) {
      if (sides.Contains(side + step)) offsets.push_back(step.x + step.y * map->size.x);
    }
  }
}

void MapPathController::InitMapPoints() {
  for (IntVector2 cell : map->AllCells()) {
    UseOrdinaryAdjoins(cell);
    UpdateOriginalMapPoint(cell);
  }
  // Traps are laid once here. UpdateOriginalMapPoint changes only the wall value, so a door that
  // opens or closes leaves them as they are.
  for (IntVector2 trap : map->trapPoints) {
    if (!map->IsValidPoint(trap)) continue;
    concordMapPoints[OriMapPointToConcordIndex(trap)].SetAsTrap();
    // A neighbour that is itself a trap keeps the full trap cost, so the order of the traps does
    // not matter.
    for (IntVector2 step : Near4PointAdd) {
      if (map->IsValidPoint(trap + step))
        concordMapPoints[OriMapPointToConcordIndex(trap + step)].SetAsNearTrap();
    }
  }
}

void MapPathController::UseOrdinaryAdjoins(IntVector2 point) {
  concordMapPoints[OriMapPointToConcordIndex(point)].adjoinPointsInfoIndex =
      BorderSideIndexToRelativeAdjoinsIndex(GetBorderSideIndex(point, map->AllCells()));
}

void MapPathController::OnTileFlagChanged(int x, int y) {
  UpdateOriginalMapPoint({x, y});
  // A trigger room closes or opens many cells at once: measure once, before the next search.
  mapWallDistancesStale = true;
}

// Four-neighbour distances in map cells from the walls (and the map's edge), as the sub-map measures its own.
void MapPathController::MeasureMapWallDistances() {
  // The farthest distance that still fits the byte: 127 cells are stored as 255 - 253 = 2, while
  // 128 would give 0, which means unmeasured.
  constexpr int kFar = (MapPoint::WallSDF_Inside - 1) / SubMapDivision;
  mapWallDistancesStale = false;
  // Starts every cell one beyond the farthest, which marks it as not reached.
  Grid<int> distances(map->size.x, map->size.y, kFar + 1);
  const CellBox inside = map->AllCells().Grown(-1);
  CellList queue;
  for (IntVector2 cell : map->AllCells()) {
    if (map->HasFlagWallOrBlock(cell)) {
      distances[cell] = 0;
      queue.push_back(cell);
    } else if (!inside.Contains(cell)) {
      distances[cell] = 1;  // beyond the edge lies wall
      queue.push_back(cell);
    }
  }
  // The queue starts with walls at 0 and edge cells at 1 mixed in map order, so a cell may first
  // be reached by a longer way. It is therefore compared and queued again when a shorter one turns
  // up, not skipped once visited.
  for (size_t next = 0; next < queue.size(); ++next) {
    const IntVector2 cell = queue[next];
    if (distances[cell] >= kFar) continue;
    for (IntVector2 step : Near4PointAdd) {
      const IntVector2 near = cell + step;
      if (!map->IsValidPoint(near) || distances[near] <= distances[cell] + 1) continue;
      distances[near] = distances[cell] + 1;
      queue.push_back(near);
    }
  }
  // A map cell spans two sub-cells each way; its nearer one stands for it.
  mapWallDistances.assign(static_cast<size_t>(map->size.x) * map->size.y, MapPoint::WallSDF_Ground);
  for (IntVector2 cell : map->AllCells()) {
    const int distance = distances[cell];
    // Walls and far cells keep 0 here. For a wall that does no harm to the cost, as
    // MapPointGroundCost reads this table only when the point itself holds no wall value.
    if (distance < 1 || distance > kFar) continue;
    // A distance of 1 gives 254, the same value that a cell flagged as near a wall holds, and a
    // distance of 2 gives 252.
    mapWallDistances[cell.x + cell.y * map->size.x] =
        static_cast<uint8_t>(MapPoint::WallSDF_Inside - (SubMapDivision * distance - 1));
  }
}

// What a step onto a map point costs before the doubling for its length.
int MapPathController::MapPointGroundCost(int cmpIndex, const PathCosts& costs) const {
  // Works on a copy, so the measured values do not end up in the stored point. The index must be
  // that of a map cell, since both tables are read at `cmpIndex - subMapPointCount`.
  MapPoint point = concordMapPoints[cmpIndex];
  if (point.wall_sdf == MapPoint::WallSDF_Ground)
    point.wall_sdf = mapWallDistances[cmpIndex - subMapPointCount];
  constexpr int kSubCellsPerCell = SubMapDivision * SubMapDivision;
  // The sum over four sub-cells becomes the average of one: 4 on each adds up to 16 and gives 4.
  // Overlapping objects can push the average past 255, hence the cap before the cast.
  point.objCost = static_cast<uint8_t>(
      std::min<int>(mapObjectCosts[cmpIndex - subMapPointCount] / kSubCellsPerCell, UINT8_MAX));
  return point.GetCost(costs);
}

void MapPathController::UpdateOriginalMapPoint(IntVector2 point) {
  if (!map->IsValidPoint(point)) return;
  MapPoint& mapPoint = concordMapPoints[OriMapPointToConcordIndex(point)];
  // Wall is tested first, so a cell that carries both flags counts as wall.
  if (map->HasFlagWallOrBlock(point)) {
    mapPoint.SetAsWall();
  } else if (map->HasFlag(point, TileFlag::NearWall)) {
    mapPoint.SetWallDistance(1);
  } else {
    mapPoint.SetAsFloor();
  }
}

// The lists are relative to the sub-map, and stay good as it moves.
void MapPathController::CalculateJunctureAdjoins() {
  // Border sub-cells take the lists from 0 and the ring of map cells around them the lists that
  // follow. A border sub-cell keeps its number for good, because Reset leaves it alone; ring cells
  // change with each move and are numbered by UpdateJuncturePoints.
  juncturesAdjoinConcordIndexs.clear();
  for (IntVector2 subCell : GetBoarderPoints(CellBox::Sized({0, 0}, subMapSize))) {
    SubCell(subCell).adjoinPointsInfoIndex = static_cast<int16_t>(juncturesAdjoinConcordIndexs.size());
    juncturesAdjoinConcordIndexs.push_back(BorderAdjoins(subCell));
  }
  for (IntVector2 ringCell : GetBoarderPoints(CellBox::Sized({0, 0}, subMapSizeOri).Grown(1))) {
    juncturesAdjoinConcordIndexs.push_back(RingAdjoins(ringCell));
  }
}

std::vector<MapPathController::JunctureAdjoin> MapPathController::BorderAdjoins(IntVector2 subCell) const {
  std::vector<JunctureAdjoin> adjoins;
  for (IntVector2 step : adjoin8DirsList) {
    const IntVector2 near = subCell + step;
    const bool isSubCell = IsLocalPointInsideSubMap(near);
    // Neighbours beyond the border become map cells by halving and rounding down, so several can
    // fall on the same cell. From sub-cell (0, 0), both (-1, 0) and (-1, 1) lead to map cell (-1,
    // 0).
    const JunctureAdjoin adjoin{
        isSubCell, isSubCell ? near : Floored(near.ToVector2() / static_cast<float>(SubMapDivision))};
    // Drops those repeats: the corner (0, 0) ends up with three sub-cells and three map cells.
    if (std::ranges::count(adjoins, adjoin) == 0) adjoins.push_back(adjoin);
  }
  return adjoins;
}

std::vector<MapPathController::JunctureAdjoin> MapPathController::RingAdjoins(IntVector2 ringCell) const {
  const IntVector2 cellSize{SubMapDivision, SubMapDivision};
  // The ring cell's own sub-cells and one more all round, so that only sub-cells that touch it
  // become neighbours.
  const CellBox touching = CellBox::Sized(ringCell * SubMapDivision, cellSize).Grown(1);
  std::vector<JunctureAdjoin> adjoins;
  for (IntVector2 step : adjoin8DirsList) {
    const IntVector2 near = ringCell + step;
    if (!CellBox::Sized({0, 0}, subMapSizeOri).Contains(near)) {
      adjoins.push_back({false, near});
      continue;
    }
    // Mirrors BorderAdjoins, so that a step across the border can be taken both ways. Ring cell
    // (-1, 0) gets (0, 0) and (0, 1) out of map cell (0, 0), and (0, 2) out of map cell (0, 1).
    for (IntVector2 subCell : CellBox::Sized(near * SubMapDivision, cellSize)) {
      if (touching.Contains(subCell)) adjoins.push_back({true, subCell});
    }
  }
  return adjoins;
}

void MapPathController::GetAdjoinCmpIndexs(int cmpIndex, std::vector<int>& adjoins) const {
  adjoins.clear();
  const int info = concordMapPoints[cmpIndex].adjoinPointsInfoIndex;
  // The sign and size of the number choose the table: -1 for an inner sub-cell, -100 and up to -92
  // for a map cell by its side, 0 and above for a juncture list.
  if (info == SubMapRelativeAdjoinsInfoIndex) {
    for (int offset : subMapRelativeAdjoins) adjoins.push_back(cmpIndex + offset);
  } else if (info < 0) {
    for (int offset : oriMapRelativeAdjoins[info - OriMapRelativeAdjoinsInfoIndexOffset])
      adjoins.push_back(cmpIndex + offset);
  } else {
    for (const auto& [isSubCell, point] : juncturesAdjoinConcordIndexs[info]) {
      // Sub-cells need no check, since the lists name only those inside the sub-map. Map cells do,
      // because the ring can reach past the map's edge.
      if (isSubCell) {
        adjoins.push_back(SubMapPointToConcordIndex(point));
      } else if (map->IsValidPoint(subMapPositionOri + point)) {
        adjoins.push_back(OriMapPointToConcordIndex(subMapPositionOri + point));
      }
    }
  }
}

void MapPathController::UpdateJuncturePoints(IntVector2 lastSubMapOriPos, IntVector2 newSubMapOriPos) {
  // The old ring is put back before the new one is set. After a move by one cell the two overlap,
  // and the other order would wipe lists just assigned.
  for (IntVector2 cell : GetBoarderPoints(CellBox::Sized(lastSubMapOriPos, subMapSizeOri).Grown(1))) {
    if (map->IsValidPoint(cell)) UseOrdinaryAdjoins(cell);
  }
  auto list = static_cast<int16_t>(subMapJunctureCount);
  for (IntVector2 cell : GetBoarderPoints(CellBox::Sized(newSubMapOriPos, subMapSizeOri).Grown(1))) {
    if (map->IsValidPoint(cell))
      concordMapPoints[OriMapPointToConcordIndex(cell)].adjoinPointsInfoIndex = list;
    // Counts cells outside the map too, since a list was built for each cell of the ring; skipping
    // one would shift all that follow.
    ++list;
  }
}

void MapPathController::OnFrame() {
  const RunContext* run = RunContext::Current();
  if (!map || !run || !run->InGamePhase()) return;
  if (const BattleEntity* player = run->HeroEntity()) UpdateSubMap(player->Position2D());
  // Gives the searches of the coming frame a full shared budget again.
  currentFrameSearchCount = 0;
}

void MapPathController::UpdateSubMap(Vec2 playerPosition) {
  // With a sub-map of 32 by 18 cells and the player in cell (20, 15), the corner is (4, 6). It may
  // be negative near the map's edge.
  const IntVector2 corner = map->PositionToPoint(playerPosition) - subMapSizeOri / 2;
  // Unscaled time, so the refresh does not slow down with the game's time scale.
  mapUpdateTimer += Clock::UnscaledDeltaTime();
  if (corner != subMapPositionOri) {
    // Needs the old corner, so it comes before the corner is replaced. A move also rebuilds at
    // once, whatever the timer says, because each local sub-cell now stands for another place.
    UpdateJuncturePoints(subMapPositionOri, corner);
    subMapPositionOri = corner;
    subMapPosition = corner * SubMapDivision;
  } else if (mapUpdateTimer < MapUpdateInterval) {
    return;
  }
  mapUpdateTimer = 0;
  // Must come first: it clears the trap, object and enemy costs that the following steps add.
  RebuildWalls();
  RebuildTraps();
  // Objects and enemies belong to a run; without one, the sub-map knows only walls and traps.
  if (!RunContext::Current()) return;
  RebuildObjects(playerPosition);
  MeasureMapObjectCosts();
  RebuildEnemies();
}

// Clears all costs, and measures every sub-cell's distance to the walls. What lies outside the map is wall.
void MapPathController::RebuildWalls() {
  updatingPoints.clear();
  for (IntVector2 local : CellBox::Sized({0, 0}, subMapSize)) {
    SubCell(local).Reset();
    const IntVector2 cell = SubMapLocalPointToPoint(local);
    if (map->IsValidPoint(cell) && !map->HasFlagWallOrBlock(cell)) continue;
    SubCell(local).SetAsWall();
    updatingPoints.push_back(local);
  }
  // Spreads from all walls at once, so the queue stays in order of distance and the first value a
  // sub-cell gets is its smallest.
  for (size_t next = 0; next < updatingPoints.size(); ++next) {
    const IntVector2 local = updatingPoints[next];
    // Recovers the distance from the stored value and adds one step: 255 gives 1 for a wall's
    // neighbour, 254 gives 2.
    const int distance = MapPoint::WallSDF_Inside - SubCell(local).wall_sdf + 1;
    // A distance of 255 would be stored as 0 and read as unmeasured. All that is still queued is
    // at least as far, so the whole loop can end.
    if (distance >= MapPoint::WallSDF_Inside) break;
    for (IntVector2 step : Near4PointAdd) {
      if (!IsLocalPointInsideSubMap(local + step) ||
          SubCell(local + step).wall_sdf != MapPoint::WallSDF_Ground)
        continue;
      SubCell(local + step).SetWallDistance(distance);
      updatingPoints.push_back(local + step);
    }
  }
}

void MapPathController::RebuildTraps() {
  const auto mark = [this](IntVector2 cell, void (MapPoint::*setCost)()) {
    const IntVector2 corner = PointToSubMapLocalPointMin(cell);
    // The sub-map covers whole map cells, so testing one corner sub-cell settles it for the others
    // of the cell.
    if (!map->IsValidPoint(cell) || !IsLocalPointInsideSubMap(corner)) return false;
    for (IntVector2 add : Group4PointAdd) (SubCell(corner + add).*setCost)();
    return true;
  };
  for (IntVector2 trap : map->trapPoints) {
    if (!mark(trap, &MapPoint::SetAsTrap)) continue;
    for (IntVector2 step : Near4PointAdd) mark(trap + step, &MapPoint::SetAsNearTrap);
  }
}

// Calls `mark(subCell, cost)` for each sub-cell, counted from the map's corner, that the breakable makes
// dearer.
template <class Mark>
void MapPathController::ForObjectSubCells(const DestroyableEntity& object, Mark&& mark) const {
  const Vec2 position = object.Position2D();
  // Counted from the map's corner, not the sub-map's, so that the same walk serves RebuildObjects
  // and MeasureMapObjectCosts.
  const IntVector2 center = Floored((position - map->offset) / subMapTileSize);
  const int reach = TruncateToInt(object.Size() / static_cast<float>(subMapSize.x)) + 1;
  for (IntVector2 subCell : CellBox::Sized(center - IntVector2{reach, reach}, {2 * reach, 2 * reach})) {
    // The sum of both axes makes the inside a diamond. For a size of 1, a sub-cell centre 0.25
    // away on each axis is inside at 0.5, and one 0.75 away on each is outside at 1.5.
    const Vec2 apart = glm::abs(position - (map->offset + subMapTileSize * (subCell.ToVector2() + 0.5f)));
    mark(subCell, apart.x + apart.y <= object.Size() ? kCostInsideObject : CostNearDestroyableObject);
  }
}

// Also those that stand just beyond the sub-map's edge and reach into it: a way along the edge would
// otherwise slip through them here and meet them on the map's cells once the sub-map moved on.
void MapPathController::RebuildObjects(Vec2 playerPosition) {
  const Vec2 extent = subMapTileSize * subMapSize.ToVector2();
  // Half the diagonal reaches the sub-map's corners, and a further tile takes in objects just past
  // the edge.
  const float reach = glm::length(extent) / 2 + map->tileSize.x;
  GameFunctions::ForEachBattleObjectNearExactly(
      RenderObjectType::DestroyableObject, ToVec3(playerPosition), reach, Team::Undefined, {},
      [&](BattleEntity& entity) {
        const auto* object = dynamic_cast<const DestroyableEntity*>(&entity);
        if (!object || object->IsDead() || object->IsTrash()) return;
        ForObjectSubCells(*object, [&](IntVector2 subCell, int cost) {
          const IntVector2 local = subCell - subMapPosition;
          // Objects add up on a sub-cell, up to 255, so a crowded spot costs more than a single
          // neighbour.
          if (IsLocalPointInsideSubMap(local)) SubCell(local).SetAsDestroyableObjectCost(cost);
        });
      });
}

// A walk across a map cell crosses two of its sub-cells, which on average cost half of what its four do.
// Those that sleep far from the hero count as well: a way through a row of them would otherwise cost less
// from afar than from close by, and the bot would turn away from it once near, and back once away.
void MapPathController::MeasureMapObjectCosts() {
  // The loop below only adds, so old sums must go first. This also leaves zeros when there is no
  // objects manager.
  std::ranges::fill(mapObjectCosts, 0);
  const ObjectsManager* objects = ObjectsManager::Instance();
  if (!objects) return;
  // The registered breakables, from the few that exist: the sums come out the same in any order.
  for (const DestroyableEntity* object : DestroyableEntity::Existing()) {
    if (object->ObjectType != RenderObjectType::DestroyableObject || !objects->IsRegistered(*object) ||
        object->IsDead()) {
      continue;
    }
    ForObjectSubCells(*object, [&](IntVector2 subCell, int cost) {
      // Rounding down sends sub-cell -1 to cell -1, which is then refused; a cut towards zero
      // would charge it to cell 0.
      const IntVector2 cell = Floored(subCell.ToVector2() / static_cast<float>(SubMapDivision));
      if (map->IsValidPoint(cell)) mapObjectCosts[cell.x + cell.y * map->size.x] += cost;
    });
  }
}

void MapPathController::RebuildEnemies() {
  for (const Ref<EnemyEntity>& enemy : Deref(RunContext::Current()).ActiveEnemies()) {
    if (!enemy || enemy->IsTrash() || enemy->IsDead()) continue;
    const IntVector2 center = PositionToSubMapLocalPoint(enemy->Position2D());
    // Each sub-cell is tested by itself, so an enemy just outside the sub-map still makes its
    // inner edge dearer. Where enemies overlap, the highest cost stands; they do not add up.
    for (IntVector2 local : CellBox::Around(center, {CostEnemyRange, CostEnemyRange})) {
      if (IsLocalPointInsideSubMap(local)) SubCell(local).AddEnemyCost(GetEnemyNearCost(center, local));
    }
  }
}

int MapPathController::GetEnemyNearCost(IntVector2 enemyPos, IntVector2 pos) {
  const int distance = IntVector2::GridDistance(enemyPos, pos);
  // Gives 50 on the enemy's own sub-cell, 10 up to a distance of 2, and 0 beyond, which
  // AddEnemyCost leaves without effect.
  return distance == 0 ? CostEnemyCenter : distance <= CostEnemyRange ? CostEnemyMin : 0;
}

std::optional<int> MapPathController::PositionToConcordMapPointIndex(Vec2 position) const {
  const IntVector2 cell = Floored((position - map->offset) / map->tileSize);
  // Checked before the sub-map, which can hang over the map's edge: a position out there has no
  // index, though a sub-cell covers it.
  if (!map->IsValidPoint(cell)) return std::nullopt;
  const IntVector2 local = PositionToSubMapLocalPoint(position);
  return IsLocalPointInsideSubMap(local) ? SubMapPointToConcordIndex(local) : OriMapPointToConcordIndex(cell);
}

IntVector2 MapPathController::ConcordMapPointIndexToPoint(int cmpIndex) const {
  // The four sub-cells of a map cell all answer with that cell, so this does not lead back to the
  // same index.
  if (IsSubMapConcordIndex(cmpIndex)) return SubMapLocalPointToPoint(ConcordIndexToSubMapPoint(cmpIndex));
  return {(cmpIndex - subMapPointCount) % map->size.x, (cmpIndex - subMapPointCount) / map->size.x};
}

Vec2 MapPathController::ConcordMapPointIndexToPosition(int cmpIndex) const {
  // The two levels have different centres: with tiles of 1, sub-cells lie at 0.25 and 0.75 of a
  // cell, and the map cell at 0.5.
  return IsSubMapConcordIndex(cmpIndex)
             ? SubMapLocalPointCenterToPosition(ConcordIndexToSubMapPoint(cmpIndex))
             : map->PointToCenterPosition(ConcordMapPointIndexToPoint(cmpIndex));
}

int MapPathController::OriMapPointToConcordIndex(IntVector2 point) const {
  // With 2304 sub-cells and a map 50 wide, cell (3, 4) has the index 2304 + 3 + 200 = 2507. The
  // cell must lie inside the map, or the index names another point.
  return subMapPointCount + point.x + point.y * map->size.x;
}

IntVector2 MapPathController::PositionToSubMapLocalPoint(Vec2 position) const {
  // The result can lie outside the sub-map; test it with IsLocalPointInsideSubMap before using it
  // as an index.
  return Floored((position - map->offset) / subMapTileSize) - subMapPosition;
}

int16_t MapPathController::BorderSideIndexToRelativeAdjoinsIndex(int bsIndex) {
  return static_cast<int16_t>(bsIndex + OriMapRelativeAdjoinsInfoIndexOffset);
}

IntVector2 MapPathController::PositionToSubMapWorldPoint(Vec2 position) const {
  return Floored((position - map->offset) / subMapTileSize);
}

Vec2 MapPathController::SubMapLocalPointMinToPosition(IntVector2 local) const {
  return map->offset + subMapTileSize * (subMapPosition + local).ToVector2();
}

bool MapPathController::GetConcordMapPointIndexInfo(int cmpIndex, IntVector2& subLocalPoint,
                                                    IntVector2& oriPoint, Vec2& position) const {
  const bool isSub = IsSubMapConcordIndex(cmpIndex);
  subLocalPoint = isSub ? ConcordIndexToSubMapPoint(cmpIndex) : IntVector2{};
  oriPoint = ConcordMapPointIndexToPoint(cmpIndex);
  position = ConcordMapPointIndexToPosition(cmpIndex);
  return isSub;
}

void MapPathController::OptimizeAdjoinOrder(Vec2 direction) {
  // Makes eight directions out of a normalized vector: (0.9, 0.3) becomes (1, 0) and (0.7, -0.7)
  // becomes (1, -1).
  const auto sign = [](float value) { return value > 0.5f ? 1 : value < -0.5f ? -1 : 0; };
  const IntVector2 toward{sign(direction.x), sign(direction.y)};
  // Orders by distance from the wanted step: for (1, 0), that step comes first and (-1, 1) and
  // (-1, -1) last. Ties keep their former order.
  std::ranges::stable_sort(adjoin8DirsList, {}, [&](IntVector2 step) {
    return std::abs(step.x - toward.x) + std::abs(step.y - toward.y);
  });
  // Table 4 is that of the map's inner cells. The tables of the edges and the juncture lists are
  // not reordered here.
  std::vector<int>& inner = oriMapRelativeAdjoins[4];
  inner.clear();
  for (size_t i = 0; i < adjoin8DirsList.size(); ++i) {
    const IntVector2 step = adjoin8DirsList[i];
    subMapRelativeAdjoins[i] = step.x + step.y * subMapSize.x;
    inner.push_back(step.x + step.y * map->size.x);
  }
}

Vec2 MapPathController::SubMapLocalPointCenterToPosition(IntVector2 local) const {
  // The half step goes to the sub-cell's centre: with sub-tiles of 0.5 and the sub-map at sub-cell
  // (8, 12), local (0, 0) lies at (4.25, 6.25) from the map's offset.
  return map->offset + subMapTileSize * ((subMapPosition + local).ToVector2() + 0.5f);
}

}  // namespace game
