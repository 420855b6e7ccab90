/*
 * Keeps, for the cells of one layer, the distance to the nearest wall or crowded cell, and uses it
 * to find places with enough room. Init spreads these distances outwards from walls and existing
 * objects, and later placements lower them through AddUsedPoints. The grid and the list share the
 * same entries, so new distances show in both, but the order of the list does not follow. SortList
 * must therefore run after changes and before CheckHaveSpace or TryGetRandomPointForSpace, which
 * rely on that order.
 */
#include "game/level/generation/population/layer_gen_space.h"

#include "game/foundation/collection_extension.h"
#include "game/foundation/map/map_data.h"
#include "game/world/entity/render_entity.h"

namespace game {

// Keeps pointers to the map and the floor cells, so both must outlive the use of this object. A
// distance limit below 1 falls back to the default.
void LayerGenSpace::Init(const MapData& map, const CellLookup& floorPoints, const CellList& outWallPoints,
                         const std::vector<Ref<RenderEntity>>& objectsOfLayer, int setExceedWall,
                         int setMaxDistance, int setMaxOverlap, bool realExceedWall) {
  maxDistance = setMaxDistance < 1 ? DefaultMaxDistance : setMaxDistance;
  maxOverlap = setMaxOverlap;
  exceedWall = setExceedWall;
  this->map = &map;
  this->floorPoints = &floorPoints;
  dict = {map.size.x, map.size.y, nullptr};

  CellList bfsStart = outWallPoints;
  // Walls get a pass of their own here, as their distances start at exceedWall. Otherwise they
  // stay in the start list and spread from 0 together with the crowded cells.
  if (exceedWall >= 1) {
    RealBfs(bfsStart, /*isFromWall=*/true, realExceedWall);
    bfsStart.clear();
  }
  LogInfo("bfsStart a {}", bfsStart.size());
  for (const Ref<RenderEntity>& entity : objectsOfLayer) {
    if (!entity) continue;
    for (IntVector2 cell : map.CellsBetween(entity->GetWorldRange().Min(), entity->GetWorldRange().Max())) {
      if (exceedWall <= 0 && !floorPoints.contains(cell)) continue;
      // With maxOverlap 0 the first object on a cell makes it a start; with 1 it takes a second.
      if (++used[cell] > maxOverlap) bfsStart.push_back(cell);
    }
  }
  LogInfo("bfsStart b {} {}", bfsStart.size(), exceedWall);
  RealBfs(bfsStart, /*isFromWall=*/false, /*realExceedWall=*/false);
  IsInited = true;
}

void LayerGenSpace::Reset() {
  LogInfo("Reset LayerGenSpace {}", layer);
  dict = {};
  list.clear();
  used.clear();
  pointsSkippedAtMaxDistance.clear();
  IsInited = false;
}

std::deque<Graph2dNode> LayerGenSpace::RealBfs(const CellList& bfsStart, bool isFromWall,
                                               bool realExceedWall) {
  const bool keepInside = !realExceedWall && (isFromWall || exceedWall == 0);
  const bool fromWallOver = exceedWall >= 1 && isFromWall;
  const int startSpace = fromWallOver ? exceedWall : 0;
  const int bound = fromWallOver ? std::max(maxDistance, exceedWall) : maxDistance;
  const auto lowersSpace = [&](const Graph2dNode& node) {
    if (keepInside && !floorPoints->contains(node.point)) return false;
    const std::shared_ptr<PointSpace>& entry = dict[node.point];
    // Spreads only into cells that have no distance yet or would get a smaller one. A cell at 4
    // reached at depth 2 drops to 2; reached at depth 4 it stops the spread.
    return !entry || entry->space < 0 || node.depth + startSpace < entry->space;
  };

  auto nodes = CommonFunctions::Graph2dBfs(
      dict.Width(), dict.Height(), bfsStart,
      {.edge = GraphEdgeType::Near8, .checkNearNode = lowersSpace, .maxDepth = keepInside ? 0 : bound});
  for (const Graph2dNode& node : nodes) {
    std::shared_ptr<PointSpace>& entry = dict[node.point];
    if (!entry) {
      entry = std::make_shared<PointSpace>(PointSpace{.point = node.point});
      // Cells off the floor normally get a distance in the grid only, which keeps them out of the
      // random choice.
      if (realExceedWall || floorPoints->contains(node.point)) list.push_back(entry);
    }
    entry->space = node.depth + startSpace;
    if (node.depth == bound && !keepInside) pointsSkippedAtMaxDistance.push_back(node.point);
  }
  return nodes;
}

std::deque<Graph2dNode> LayerGenSpace::AddUsedPoints(const CellList& points) {
  for (IntVector2 cell : points) ++used[cell];
  CellList crowded = points;
  // With maxOverlap 0 the filter is not needed, since the counts have just been raised to at least
  // 1.
  if (maxOverlap != 0) std::erase_if(crowded, [this](IntVector2 cell) { return used[cell] <= maxOverlap; });
  return RealBfs(crowded, /*isFromWall=*/false, /*realExceedWall=*/false);
}

std::deque<Graph2dNode> LayerGenSpace::AddUsedPointsSquare(IntVector2 p1, IntVector2 p2) {
  CellList cells;
  for (IntVector2 cell : CellBox{p1, p2}) {
    if (exceedWall > 0 || floorPoints->contains(cell)) cells.push_back(cell);
  }
  return AddUsedPoints(cells);
}

void LayerGenSpace::EnsureMaxDistance(int newMaxDistance) {
  if (exceedWall <= 0 || maxDistance >= newMaxDistance) return;
  maxDistance = newMaxDistance;
  AddUsedPoints(std::exchange(pointsSkippedAtMaxDistance, {}));
}

void LayerGenSpace::TryUpdateMaxOverlap(int newMaxOverlap) {
  if (!IsInited) return;
  // A higher limit would have to give room back, but spreading only lowers distances. The data is
  // dropped instead, and Init must run again.
  if (newMaxOverlap > maxOverlap) {
    LogWarning("maxOverlap变大 {} {}->{}", layer, maxOverlap, newMaxOverlap);
    return Reset();
  }
  CellList crowded;
  for (const auto& [cell, count] : used) {
    // Picks the cells that only the lower limit makes crowded: going from 3 to 1, those used 2 or
    // 3 times.
    if (count > newMaxOverlap && count <= maxOverlap) crowded.push_back(cell);
  }
  RealBfs(crowded, /*isFromWall=*/false, /*realExceedWall=*/false);
}

// Negative distances come first, then larger before smaller: 3, -1, 5 sorts to -1, 5, 3.
bool LayerGenSpace::comparison(const PointSpace& a, const PointSpace& b) {
  if (a.space < 0 || b.space < 0) return a.space < b.space;
  return a.space > b.space;
}

void LayerGenSpace::SortList() {
  std::ranges::stable_sort(list, [](const auto& a, const auto& b) { return comparison(*a, *b); });
}

bool LayerGenSpace::CheckHaveSpace(int space) {
  if (list.empty()) return false;
  EnsureMaxDistance(space);
  // Looking at the front is enough, because no cell further down has more room.
  return list.front()->space > space || (exceedWall >= 1 && list.front()->space < 0);
}

// The list goes from the roomiest cell down: the last one with that much room, and any before it.
bool LayerGenSpace::TryGetRandomPointForSpace(int space, IntVector2& point) {
  point = {};
  if (list.empty()) return false;
  searchPoint.space = space;
  const int last = CommonFunctions::BinarySearchLastMatch(
      list, searchPoint, [](const std::shared_ptr<PointSpace>& entry, const PointSpace& wanted) {
        return comparison(wanted, *entry) ? 1 : 0;
      });
  // In a list of 5, 4, 2 and a wanted space of 3, the last match is index 1, so either of the
  // first two may be drawn. Without a match the point stays zero.
  if (last < 0) return false;
  point = list[Random::Range(0, last + 1)]->point;
  return true;
}

}  // namespace game
