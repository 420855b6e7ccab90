// The best-first search over the path grid, and the other questions that the grid answers.

#include "game/foundation/map/map_data.h"
#include "game/level/generation/path/map_path_controller.h"
#include "game/level/generation/path/path_finder.h"
#include "game/level/generation/path/rect_searcher.h"

namespace game {
namespace {

// FindPathInter places both ends on the grid and expands points from a heap ordered by cost so far
// plus an estimate of the rest, with StepCost pricing each step. Reached points go into
// concordMarks with the index they came from; TracePath follows those links back from the goal,
// and PartialPath follows them forward when the budget runs out. The marks, the heap and
// tempAdjoins belong to the controller and are reused, so one search must end before the next
// begins. A failed search leaves the path empty. PathCost prices a finished way with the same
// StepCost.
constexpr float CostNearTarget = 12;  // for each unit inside the distance to keep
constexpr float CostTurning = 10;
constexpr float CostFirstTuring = 400;
constexpr float CostMax = 60535;
constexpr int kMapPointCostFactor = 2;  // a map cell is twice as long as a sub-cell
constexpr float kDiagonal = 0.1f;
constexpr size_t kMaxPathLength = 251;
constexpr size_t kMaxPartialPathLength = 32;
constexpr float kMinNearTiles = 1.9f;

float Manhattan(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

bool IsOpenGround(const MapPoint& point) {
  return point.GetCost({.checkTrap = true, .checkObj = true, .checkEnemy = true}) < MapPoint::CostNearWall;
}

}  // namespace

int MapPoint::GetCost(const PathCosts& costs) const {
  const auto base = [&] {
    if (wall_sdf == WallSDF_Ground || costs.canGoThroughWall) return CostGround;
    if (wall_sdf == WallSDF_Inside) return CostWall;
    // For a radius of 0.5 the clearance is (0.5 + 1.5) * 2 = 4: a distance below 4 is priced as
    // contact, exactly 4 as near a wall, and more as plain ground.
    const int clearance =
        costs.objRadius < 0 ? NearWallDistanceDefault : TruncateToInt((costs.objRadius + 1.5f) * 2);
    const int distance = WallSDF_Inside - wall_sdf;
    return distance < clearance ? CostContactWall : distance == clearance ? CostNearWall : CostGround;
  };
  return base() + (costs.checkEnemy ? enemyCost : 0) + (costs.checkTrap ? trapCost : 0) +
         (costs.checkObj ? objCost : 0);
}

// From (0, 0) to (3, 4) this gives (3 + 4 + 3) * 2 = 20, well above the straight distance of 5,
// which draws the search towards the target.
float MapPathController::EstimateCost(Vec2 start, Vec2 target) {
  const Vec2 span = glm::abs(target - start);
  return (span.x + span.y + std::min(span.x, span.y)) * 2;
}

int MapPathController::SearchBudget(const PathQuery& query) const {
  if (query.maxSearchCount >= 1) return query.maxSearchCount;
  // A query late in a busy frame still gets ExceedSearchCount, even when the frame's allowance is
  // used up.
  return Clamp(MaxSearchCountPerFrame - currentFrameSearchCount, ExceedSearchCount, MaxSearchCountPerTask);
}

bool MapPathController::IsConcordMapPointInSearchRange(int cmpIndex, IntVector2 sourceOriPoint) const {
  const IntVector2 reach{MaxSearchRadiusOri, MaxSearchRadiusOri};
  return IsSubMapConcordIndex(cmpIndex) ||
         CellBox::Sized(sourceOriPoint - reach, reach * 2).Contains(ConcordMapPointIndexToPoint(cmpIndex));
}

// None for a step that would cut a wall's corner, unless such steps are let through.
std::optional<float> MapPathController::StepCost(const PathQuery& query, int from, int to, Vec2 heading,
                                                 float turnCost, bool mayCutCorners) const {
  const MapPoint& point = concordMapPoints[to];
  const Vec2 position = ConcordMapPointIndexToPosition(to);
  const Vec2 step = position - ConcordMapPointIndexToPosition(from);
  const Vec2 direction = Normalized(step);
  const bool isAtWall = point.IsNearWall(1);
  // The product of a unit direction's parts is 0 along an axis and 0.5 at 45 degrees, so the
  // threshold of 0.1 tells diagonal steps from straight ones.
  if (isAtWall && !mayCutCorners && std::abs(direction.x * direction.y) > kDiagonal) return std::nullopt;

  int ground = point.GetCost(query.costs);
  if (!IsSubMapConcordIndex(to)) {
    ground = MapPointGroundCost(to, query.costs) * kMapPointCostFactor;
  } else if (query.ignoreSrcEnemy) {
    // Takes back the near cost of an enemy standing at src, or a walking enemy would be pushed
    // about by its own cost.
    ground -= GetEnemyNearCost(PositionToSubMapLocalPoint(query.src), ConcordIndexToSubMapPoint(to));
  }

  float cost = glm::length(step) + static_cast<float>(ground);
  // The squared factor is 0 straight on, 1 at a right angle and 4 for turning back, so CostTurning
  // yields 0, 10 and 40. A zero heading yields 1 for every direction and so favours none.
  if (!isAtWall) cost += turnCost * Square(1 - Dot(heading, direction));
  // With a keepDistance of 5, a point at Manhattan distance 3 pays 2 * 12 = 24 extra: a path may
  // pass through the zone, but a detour soon becomes cheaper.
  if (!query.keepDistanceAsGoal)
    cost += std::max(query.keepDistance - Manhattan(query.dst, position), 0.0f) * CostNearTarget;
  return cost;
}

// A point keeps the cost with which it was first reached, and the goal is taken as soon as it is seen: paths
// are cheap to find and good, not optimal.
std::vector<Vec2> MapPathController::FindPathInter(const PathQuery& query) {
  std::vector<Vec2> path;
  FindPathInter(query, path);
  return path;
}

std::vector<Vec2> MapPathController::FindPathInter(Vec2 src, Vec2 dst, Vec2 startDirection, float objRadius,
                                                   bool ignoreCost, bool checkTrap, bool checkObj,
                                                   bool checkEnemy, bool ignoreSrcEnemy, bool fullSearch,
                                                   float keepDistance, bool keepDistanceAsGoal,
                                                   int maxSearchCount, bool canGoThroughWall) {
  return FindPathInter({.src = src,
                        .dst = dst,
                        .startDirection = startDirection,
                        .costs = {objRadius, checkTrap, checkObj, checkEnemy, canGoThroughWall},
                        .ignoreCost = ignoreCost,
                        .ignoreSrcEnemy = ignoreSrcEnemy,
                        .fullSearch = fullSearch,
                        .keepDistance = keepDistance,
                        .keepDistanceAsGoal = keepDistanceAsGoal,
                        .maxSearchCount = maxSearchCount});
}

void MapPathController::FindPathInter(const PathQuery& query, std::vector<Vec2>& path) {
  path.clear();
  if (mapWallDistancesStale) MeasureMapWallDistances();
  const std::optional<int> start = PositionToConcordMapPointIndex(query.src);
  const std::optional<int> goal = PositionToConcordMapPointIndex(query.dst);
  if (!start || !goal || Approximately(query.src, query.dst)) return;
  // Sharing a point with the target ends the search only if the target is the goal; a walker that
  // has to gain distance must still move.
  if (start == goal && !query.keepDistanceAsGoal) return;

  const IntVector2 startCell = ConcordMapPointIndexToPoint(*start);
  const bool startsInside = Manhattan(query.dst, query.src) < query.keepDistance;
  const int goalCost =
      concordMapPoints[*goal].GetCost(query.costs) * (IsSubMapConcordIndex(*start) ? 1 : kMapPointCostFactor);
  // None at the goal.
  const auto estimateRest = [&](int index) -> std::optional<float> {
    const Vec2 position = ConcordMapPointIndexToPosition(index);
    if (!query.keepDistanceAsGoal) {
      if (index == *goal) return std::nullopt;
      return static_cast<float>(goalCost) + EstimateCost(position, query.dst) - 2;
    }
    const float beyond = Manhattan(query.dst, position) - query.keepDistance;
    // The goal is the border of the zone, crossed from either side. With a keepDistance of 5, a
    // start at distance 3 ends at the first point beyond 5, and a start at distance 9 at the first
    // point below 5.
    if (startsInside ? beyond > 0 : beyond < 0) return std::nullopt;
    return std::abs(beyond) * 2;
  };

  // A new sequence number makes the marks of earlier searches stale without clearing the array.
  // The start is marked as its own origin.
  concordMarks[*start] = {++searchingSequence, 0, *start};
  searchingPoints.Clear();
  searchingPoints.Enqueue({*start, 0});
  for (int budget = SearchBudget(query); searchingPoints.Count() > 0;) {
    ++currentFrameSearchCount;
    // Counted before the dequeue, so a budget of N expands N - 1 points.
    if (--budget == 0) return PartialPath(*start, path);

    const int index = searchingPoints.Dequeue().concordMapPointIndex;
    const FindPathMarkPoint mark = concordMarks[index];
    const Vec2 cameFrom = ConcordMapPointIndexToPosition(mark.fromConcordMapPointIndex);
    // The start came from itself and has no step to take a heading from, so the query supplies
    // one.
    const Vec2 heading =
        index == *start ? query.startDirection : Normalized(ConcordMapPointIndexToPosition(index) - cameFrom);

    GetAdjoinCmpIndexs(index, tempAdjoins);
    for (int near : tempAdjoins) {
      if (concordMarks[near].sequence == searchingSequence) continue;
      if (!query.fullSearch && !IsConcordMapPointInSearchRange(near, startCell)) continue;
      const std::optional<float> step =
          StepCost(query, index, near, heading, mark.currentCost == 0 ? CostFirstTuring : CostTurning);
      // A refused point stays unmarked, so another neighbour can still reach it, for example by a
      // straight step where the diagonal one was refused.
      if (!step) continue;
      const float cost = mark.currentCost + *step;
      // Gives up the whole search, not just this point, and leaves the path empty.
      if (cost > CostMax) return;

      // Marked before the goal test, because TracePath reads this link first.
      concordMarks[near] = {searchingSequence, cost, index};
      const std::optional<float> rest = estimateRest(near);
      if (!rest) return TracePath(query, *start, near, path);
      searchingPoints.Enqueue({near, cost + *rest});
    }
  }
}

// Every way is priced on the map's own points, the fine grid's too: the fine grid moves with the walker, and
// a way found while it lay elsewhere would otherwise be priced on points it was never searched on. Near a gap
// a fine cell and the map point under it cost very differently, and two ways would take turns seeming
// cheaper.
std::optional<float> MapPathController::PathCost(const PathQuery& query, std::span<const Vec2> path) const {
  const auto onMap = [this](Vec2 position) -> std::optional<int> {
    const Vec2 cells = (position - map->offset) / map->tileSize;
    const IntVector2 cell{FloorToInt(cells.x), FloorToInt(cells.y)};
    if (!map->IsValidPoint(cell)) return std::nullopt;
    return OriMapPointToConcordIndex(cell);
  };
  std::optional<int> from = onMap(query.src);
  if (!from) return std::nullopt;
  Vec2 heading = query.startDirection;
  float total = 0;
  for (Vec2 node : path) {
    const std::optional<int> to = onMap(node);
    if (!to) return std::nullopt;
    if (*to == *from) continue;
    const float turnCost = total == 0 ? CostFirstTuring : CostTurning;
    // The value is always there: StepCost returns none only for a cut corner, and those are let
    // through here.
    total += StepCost(query, *from, *to, heading, turnCost, /*mayCutCorners=*/true).value();
    heading = Normalized(ConcordMapPointIndexToPosition(*to) - ConcordMapPointIndexToPosition(*from));
    from = to;
  }
  return total;
}

void MapPathController::TracePath(const PathQuery& query, int start, int goal,
                                  std::vector<Vec2>& path) const {
  // Collects from the goal backwards and leaves the start out, so the reversed path begins with
  // the first step and ends with the goal. The length limit also stops a loop in the links.
  for (int index = goal; index != start; index = concordMarks[index].fromConcordMapPointIndex) {
    if (path.size() == kMaxPathLength) {
      LogError("Find PathError: 路径太长 可能有死循环 ({}, {}) -> ({}, {})", query.src.x, query.src.y,
               query.dst.x, query.dst.y);
      path.clear();
      return;
    }
    path.push_back(ConcordMapPointIndexToPosition(index));
  }
  std::ranges::reverse(path);
}

// Follows the cheapest branch found so far.
void MapPathController::PartialPath(int start, std::vector<Vec2>& path) {
  // Goes down from the start to points whose mark names the current one as origin, taking the
  // lowest cost each time, until a point has no such neighbour or 32 points are collected.
  for (int index = start; path.size() < kMaxPartialPathLength;) {
    GetAdjoinCmpIndexs(index, tempAdjoins);
    std::erase_if(tempAdjoins, [&](int near) {
      return concordMarks[near].sequence != searchingSequence ||
             concordMarks[near].fromConcordMapPointIndex != index;
    });
    if (tempAdjoins.empty()) break;
    index = std::ranges::min(tempAdjoins, {}, [this](int near) { return concordMarks[near].currentCost; });
    path.push_back(ConcordMapPointIndexToPosition(index));
  }
}

std::unique_ptr<PathFinder> MapPathController::CreatePathFinder() {
  return std::make_unique<PathFinder>(this);
}

Vec2 MapPathController::GetPathPosTo(const RenderEntity* /*obj*/, IntVector2 /*srcPoint*/,
                                     IntVector2 dstPoint, float /*dis*/) const {
  return map->PointToCenterPosition(dstPoint);
}

bool MapPathController::CheckIsEmptyGrid(IntVector2 point) const {
  return map->IsValidPoint(point) && IsOpenGround(concordMapPoints[OriMapPointToConcordIndex(point)]);
}

bool MapPathController::CheckIsEmptyGrid(Vec2 position) const {
  const std::optional<int> index = PositionToConcordMapPointIndex(position);
  return index && IsOpenGround(concordMapPoints[*index]);
}

std::vector<IntVector2> MapPathController::FindPointsNear(Vec2 center, float dis) const {
  return FindPointsNear(map->PositionToPoint(center), dis);
}

std::vector<IntVector2> MapPathController::FindPointsNear(IntVector2 center, float dis) const {
  // With a tile size of 1 and a dis of 0 the limit is 1.9: the straight neighbours at distance 1
  // are in, cells two away in line are out.
  const float limit = std::max(dis, kMinNearTiles * map->tileSize.x);
  // The test also bounds the flood itself, so a floor cell in range whose only way leads out of
  // range is not found.
  const auto isNear = [&](const Graph2dNode& node) {
    return map->IsFloor(node.point) && IntVector2::Distance(node.point, center) <= limit;
  };
  CellList cells;
  for (const Graph2dNode& node : map->Search({center}, {.checkNearNode = isNear}))
    cells.push_back(node.point);
  return cells;
}

void MapPathController::FindPointsHavePathInRect(
    IntVector2 origin, IntVector2 rectP1, IntVector2 rectP2, int wallDepth,
    std::vector<GraphSearcher_BFS2D::VisitedPoint>& visitedPoints) {
  pointsHavePathInRectSearcher->Search(origin, {rectP1, rectP2}, wallDepth);
  pointsHavePathInRectSearcher->GetVisitedPointInfos(visitedPoints);
}

// From (1, 2) along (1, 2), the cut at y = 6 is x = 1 + 4 * 1 / 2 = 3. A y behind the start gives
// a point behind it, and a level direction, which has no single cut, returns the start.
Vec2 MapPathController::CutRayHorizontal(Vec2 from, Vec2 direction, float y) {
  return direction.y == 0 ? from : Vec2(from.x + (y - from.y) * direction.x / direction.y, y);
}

Vec2 MapPathController::CutRayVertical(Vec2 from, Vec2 direction, float x) {
  return direction.x == 0 ? from : Vec2(x, from.y + (x - from.x) * direction.y / direction.x);
}

void GraphSearcher_FindPointsHavePathInRect::Search(IntVector2 from, const CellBox& within,
                                                    int depthIntoWalls) {
  // CheckNearNode reads these three fields, so they must be set before the search runs.
  origin = from;
  rect = within;
  wallDepth = depthIntoWalls;
  Restart();
  AddInitialPoint(origin);
  ExecuteSearch();
}

bool GraphSearcher_FindPointsHavePathInRect::CheckNearNode(IntVector2 cell) {
  if (!rect.Contains(cell)) return false;
  if (map.IsFloor(cell)) {
    const IntVector2 previous = GetPreviousPoint(cell);
    // Floor entered from a wall cell is refused, which keeps the flood from coming out on the far
    // side. The origin is exempt, so a search may start inside a wall.
    return wallDepth <= 0 || previous == origin || map.IsFloor(previous);
  }
  // Walks back along the way the flood came, looking for floor within wallDepth steps. At a depth
  // of 2 the first and second wall cells pass and the third fails; at a depth of 0 every wall cell
  // fails.
  for (int steps = 0; steps < wallDepth && TryGetPreviousPoint(cell, cell); ++steps) {
    if (map.IsFloor(cell)) return true;
  }
  return false;
}

}  // namespace game
