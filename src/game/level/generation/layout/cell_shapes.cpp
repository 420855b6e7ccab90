/*
 * Builds and reshapes lists of grid cells: blobs and patches grow at random, and finished shapes
 * are shifted or scaled. RandomRoom first grows a set of brush anchors inside a box and then
 * paints the cells, while RandomFlood works straight on a map and flags what it takes. The moving
 * and scaling functions change the caller's list in place, so cells held elsewhere stay behind
 * unless the caller moves them too.
 */
#include "game/level/generation/layout/cell_shapes.h"

#include <deque>

#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/map/map_data.h"

namespace game {
namespace {

// The share of the room around a blob's start that it grows into.
constexpr int kBlobGrowthDivisor = 3;

// A cell is on the edge when at least one of its four neighbours is not in the set; a diagonal gap
// alone does not count.
CellList EdgeOf(const CellSet& cells) {
  CellList edge;
  for (IntVector2 cell : cells) {
    if (!std::ranges::all_of(Near4PointAdd, [&](IntVector2 step) { return cells.contains(cell + step); })) {
      edge.push_back(cell);
    }
  }
  return edge;
}

// Steps are spent only on anchors really added. The edge list may hold cells that have since been
// closed in; such a cell is dropped when it is drawn, so the loop ends early once nothing can
// grow.
void GrowAnchors(CellSet& anchors, const CellBox& allowed, int steps) {
  CellList edge = EdgeOf(anchors);
  LogInfo("edgePoints {}", edge.size());
  CellList candidates;
  while (steps > 0 && !edge.empty()) {
    const auto taken = edge.begin() + Random::Range(0, static_cast<int>(edge.size()));
    candidates.clear();
    for (IntVector2 step : Near4PointAdd) {
      if (allowed.Contains(*taken + step) && !anchors.contains(*taken + step))
        candidates.push_back(*taken + step);
    }
    if (candidates.empty()) {
      edge.erase(taken);
      continue;
    }
    edge.push_back(CommonFunctions::RandomElement(candidates));
    anchors.insert(edge.back());
    --steps;
  }
}

}  // namespace

// The lowest cell on each axis lands on MapBorderSize: with a border of 4, a corner at (10, -3)
// gives a movement of (-6, 7).
MovedFloor MovePointsPositive(CellList& points) {
  const CellBox box = CellBox::Holding(points.at(0), points);
  LogInfo("old bottomLeft {}", box.min.ToString());
  const IntVector2 border{MapBorderSize, MapBorderSize};
  const MovedFloor moved{.size = box.Size() + border * 2, .movement = border - box.min};
  MovePoints(points, moved.movement);
  LogInfo("new bottomLeft {}", (box.min - border).ToString());
  LogInfo("movement {}", moved.movement.ToString());
  return moved;
}

void ExpandPointsWithBasicSize(CellList& points, int basicSize) {
  // The old cells are taken out first, so the loop does not read what it appends. With a size of
  // 3, (2, 1) becomes the nine cells from (6, 3) to (8, 5).
  for (IntVector2 point : std::exchange(points, {})) {
    for (IntVector2 cell : CellBox::Sized(point * basicSize, {basicSize, basicSize})) points.push_back(cell);
  }
}

void MoveOnePointWithBasicSize(IntVector2& point, int basicSize) { point = point * basicSize; }

void MovePointsEachWithBasicSize(CellList& points, int basicSize) {
  for (IntVector2& point : points) MoveOnePointWithBasicSize(point, basicSize);
}

void MovePointsCenterWithBasicSize(CellList& points, int basicSize) {
  if (points.empty()) return;  // no centre
  IntVector2 sum;
  for (IntVector2 point : points) sum += point;
  // The centre is rounded to a whole cell before it is scaled. For (2, 0) and (4, 0) with a size
  // of 3 it is (3, 0), so both cells move by (6, 0).
  MovePoints(points, sum / static_cast<int>(points.size()) * (basicSize - 1));
}

ConnectDirection CheckNearExist(const CellLookup& cells, IntVector2 point) {
  ConnectDirection sides = ConnectDirection::None;
  for (ConnectDirection side : AllDirections) {
    if (cells.contains(point + DirectionToOffset(side))) sides |= side;
  }
  return sides;
}

CellList RandomRoom(IntVector2 from, IntVector2 to, IntVector2 startFrom, IntVector2 startTo, int brushSize) {
  const auto area = [](IntVector2 size) { return size.x * size.y; };
  // Counts anchors, not cells: a 10 by 10 room with a 4 by 4 start gets (100 - 16) / 3 = 28 steps.
  const int steps = (area(to - from) - area(startTo - startFrom)) / kBlobGrowthDivisor;
  LogInfo("RandomRoom {} {} {} {} {}", from.ToString(), to.ToString(), startFrom.ToString(),
          startTo.ToString(), steps);
  const IntVector2 brush{brushSize, brushSize};

  // An anchor is the lower left cell of one dab of the brush.
  CellSet anchors;
  const IntVector2 startSize = IntVector2::MaxXY(startTo - startFrom - brush, {1, 1});
  for (IntVector2 anchor : CellBox::Sized(startFrom, startSize)) anchors.insert(anchor);
  // The upper limit is the last anchor whose whole dab still ends before `to`.
  GrowAnchors(anchors, {from, to - brush}, steps);

  CellSet cells;
  for (IntVector2 anchor : anchors) {
    for (IntVector2 cell : CellBox::Sized(anchor, brush)) cells.insert(cell);
  }
  return {cells.begin(), cells.end()};
}

CellList RandomFlood(MapData& map, IntVector2 point, int num, float floodRate, float pickRate,
                     TileFlag checkFlags, TileFlag addFlags, CellLookup* visitedSet) {
  CellList result;
  std::deque<IntVector2> open{point};
  CellList waiting;
  CellLookup seen;
  const auto isDone = [&] { return std::ssize(result) >= num; };
  const auto isFree = [&](IntVector2 cell) {
    return map.IsValidPoint(cell) && !map.HasAnyInCombineFlag(cell, checkFlags) &&
           !(visitedSet && visitedSet->contains(cell));
  };
  const auto tryPick = [&](IntVector2 cell, float rate) {
    // A rate of 1 passes on every roll, and a rate of 0 still passes on a roll of 0.
    if (rate * 100 < static_cast<float>(Random::Range(0, 100))) return false;
    // Only the flag and `visitedSet` mark a cell as picked, so `addFlags` must share a flag with
    // `checkFlags`, or the set be given, for no cell to be counted twice.
    map.AddFlag(cell, addFlags);
    if (visitedSet) visitedSet->insert(cell);
    result.push_back(cell);
    open.push_back(cell);
    return true;
  };

  while (!open.empty() && !isDone()) {
    const IntVector2 from = open.front();
    open.pop_front();
    for (IntVector2 step : Near4PointAdd) {
      const IntVector2 cell = from + step;
      if (isDone() || !isFree(cell) || tryPick(cell, floodRate)) continue;
      if (seen.insert(cell).second) waiting.push_back(cell);
    }
    // The second chance comes only when the queue has run dry. If no waiting cell passes then, the
    // flood ends with fewer than `num` cells.
    if (!open.empty()) continue;
    // The cells that were passed over get another chance.
    for (IntVector2 cell : std::exchange(waiting, {})) {
      if (!isDone() && isFree(cell) && !tryPick(cell, pickRate)) waiting.push_back(cell);
    }
  }
  return result;
}

}  // namespace game
