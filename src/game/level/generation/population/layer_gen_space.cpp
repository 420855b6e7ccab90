#include "game/level/generation/population/layer_gen_space.h"

#include "game/foundation/collection_extension.h"

namespace game {

void LayerGenSpace::Init(IntVector2 mapSize, const CellLookup& floor, const CellList& outWallPoints,
                         const std::vector<CellBox>& objects, const Rules& newRules) {
  Reset();
  rules = newRules;
  floorPoints = &floor;
  spaces = {mapSize.x, mapSize.y, kUnreached};

  CellList blocking;
  if (rules.exceedWall >= 1) {
    RealBfs(outWallPoints, /*isFromWall=*/true);
  } else {
    blocking = outWallPoints;
  }
  LogInfo("bfsStart a {}", blocking.size());
  for (const CellBox& object : objects) {
    for (IntVector2 cell : UsableCells(object)) {
      if (++used[cell] > rules.maxOverlap) blocking.push_back(cell);
    }
  }
  LogInfo("bfsStart b {} {}", blocking.size(), rules.exceedWall);
  RealBfs(blocking);
}

void LayerGenSpace::Reset() { *this = {}; }

CellList LayerGenSpace::UsableCells(const CellBox& box) const {
  CellList cells;
  for (IntVector2 cell : box) {
    if (rules.exceedWall > 0 || floorPoints->contains(cell)) cells.push_back(cell);
  }
  return cells;
}

std::deque<Graph2dNode> LayerGenSpace::RealBfs(const CellList& starts, bool isFromWall) {
  const bool leavesFloor = isFromWall && rules.realExceedWall;
  const bool keepInside = !leavesFloor && (isFromWall || rules.exceedWall == 0);
  const int startSpace = isFromWall ? rules.exceedWall : 0;
  const int bound = std::max(maxDistance, startSpace);
  const auto lowersSpace = [&](const Graph2dNode& node) {
    const int space = spaces[node.point];
    if (space != kUnreached && node.depth + startSpace >= space) return false;
    return !keepInside || floorPoints->contains(node.point);
  };

  auto nodes = CommonFunctions::Graph2dBfs(
      spaces.Width(), spaces.Height(), starts,
      {.edge = GraphEdgeType::Near8, .checkNearNode = lowersSpace, .maxDepth = keepInside ? 0 : bound});
  for (const Graph2dNode& node : nodes) {
    const bool isNew = std::exchange(spaces[node.point], node.depth + startSpace) == kUnreached;
    if (isNew && (leavesFloor || floorPoints->contains(node.point))) list.push_back(node.point);
    if (!keepInside && node.depth == bound) pointsSkippedAtMaxDistance.push_back(node.point);
  }
  return nodes;
}

std::deque<Graph2dNode> LayerGenSpace::AddUsedPoints(const CellList& points) {
  for (IntVector2 cell : points) ++used[cell];
  CellList crowded = points;
  std::erase_if(crowded, [this](IntVector2 cell) { return used[cell] <= rules.maxOverlap; });
  return RealBfs(crowded);
}

std::deque<Graph2dNode> LayerGenSpace::AddUsedPointsSquare(const CellBox& box) {
  return AddUsedPoints(UsableCells(box));
}

void LayerGenSpace::EnsureMaxDistance(int newMaxDistance) {
  if (rules.exceedWall <= 0 || maxDistance >= newMaxDistance) return;
  maxDistance = newMaxDistance;
  AddUsedPoints(std::exchange(pointsSkippedAtMaxDistance, {}));
}

void LayerGenSpace::TryUpdateMaxOverlap(int newMaxOverlap) {
  if (!IsInited() || newMaxOverlap == rules.maxOverlap) return;
  if (newMaxOverlap > rules.maxOverlap) {
    LogWarning("maxOverlap变大 {}->{}", rules.maxOverlap, newMaxOverlap);
    return Reset();
  }
  CellList crowded;
  for (const auto& [cell, count] : used) {
    if (count > newMaxOverlap && count <= rules.maxOverlap) crowded.push_back(cell);
  }
  RealBfs(crowded);
}

void LayerGenSpace::SortList() {
  std::ranges::stable_sort(list, std::greater(), [this](IntVector2 cell) { return spaces[cell]; });
}

bool LayerGenSpace::CheckHaveSpace(int space) {
  if (list.empty()) return false;
  EnsureMaxDistance(space);
  return spaces[list.front()] > space;
}

// The list goes from the roomiest cell down: the last one with that much room, and any before it.
std::optional<IntVector2> LayerGenSpace::TryGetRandomPointForSpace(int space) const {
  if (list.empty()) return std::nullopt;
  const int last = CommonFunctions::BinarySearchLastMatch(
      list, space, [&](IntVector2 cell, int wanted) { return spaces[cell] < wanted ? 1 : 0; });
  if (last < 0) return std::nullopt;
  return list[Random::Range(0, last + 1)];
}

}  // namespace game
