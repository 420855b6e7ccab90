/*
 * Places extra rooms around an existing floor and joins each to it by a corridor. The constructor
 * divides the map into plots, numbers the free ones by their distance from the floor and gathers
 * those at the wanted distance. AddExtraRoom draws from these, follows the falling numbers back to
 * the floor, blocks the plots on the way, then carves and links the room. The floor list and the
 * lookup set must be kept in step, because the searches for link points, doors and extents read
 * the set.
 */
#include "game/level/generation/layout/room_placer.h"

#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/layout/cell_shapes.h"

namespace game {
namespace {

constexpr IntVector2 kRoomBorder{1, 1};

// Looks at a plot line by line from one of its sides. A position runs along a line.
struct PlotScan {
  // The direction points to the side where the scan starts: {1, 0} takes columns from the right
  // edge leftward, {0, -1} takes rows from the bottom up. A zero direction counts as columns from
  // the low side.
  PlotScan(const CellBox& plot, IntVector2 direction) : byRows(direction.y != 0) {
    const bool fromFarSide = (byRows ? direction.y : direction.x) > 0;
    const IntVector2 start = fromFarSide ? plot.max : plot.min;
    line = byRows ? start.y : start.x;
    inward = fromFarSide ? -1 : 1;
    lineCount = byRows ? plot.Size().y : plot.Size().x;
    first = byRows ? plot.min.x : plot.min.y;
    last = byRows ? plot.max.x : plot.max.y;
  }

  IntVector2 Cell(int position, int depth = 0) const {
    const int across = line + depth * inward;
    return byRows ? IntVector2{position, across} : IntVector2{across, position};
  }

  // Moves on to the first line with floor and picks a position of it, away from its ends if it can.
  int PickFloor(const CellLookup& isFloor) {
    // This moves `line` itself, so Cell and LongestRun refer to the line found here and have to be
    // called afterwards.
    for (int i = 0; i < lineCount; ++i, line += inward) {
      std::vector<int> all;
      std::vector<int> inner;
      for (int position = first; position <= last; ++position) {
        if (!isFloor.contains(Cell(position))) continue;
        all.push_back(position);
        if (position != first && position != last) inner.push_back(position);
      }
      if (!all.empty()) return CommonFunctions::RandomElement(inner.empty() ? all : inner);
    }
    throw std::logic_error("a corridor was aimed at a plot without floor");
  }

  struct Run {
    int start;
    int length;
  };

  // The longest stretch of floor near a position, or the first that is `enough`.
  Run LongestRun(const CellLookup& isFloor, int around, int enough) const {
    Run best{around, 0};
    int length = 0;
    // The window leaves out the ends of the line. For 3 cells around 5 it runs from 3 to 7. The
    // length stays 0 when the picked cell is an end, since PickFloor takes an end only if no inner
    // cell is floor.
    const int end = std::min(around + enough - 1, last - 1);
    for (int position = std::max(around - enough + 1, first + 1); position <= end && best.length < enough;
         ++position) {
      length = isFloor.contains(Cell(position)) ? length + 1 : 0;
      if (length > best.length) best = {position - length + 1, length};
    }
    return best;
  }

  bool byRows;
  int line = 0;
  int inward = 0;
  int lineCount = 0;
  int first = 0;
  int last = 0;
};

}  // namespace

RoomPlacer::RoomPlacer(const Plan& plan, CellList& floor, IntVector2 mapSize, const ExtraRoomList& keepOff)
    : plan(plan), pad(plan.distance + 2), floor(floor), isFloor(floor.begin(), floor.end()) {
  // Candidates lie up to distance + 1 plots outside the map and their neighbors are read too,
  // hence a pad of distance + 2. A map 50 cells wide with plots of 20 and a distance of 1 gets 3 +
  // 3 + 3 = 9 columns.
  const IntVector2 count = PlotOf(mapSize + plan.plotSize - IntVector2{1, 1}) + IntVector2{pad, pad};
  plots = {count.x, count.y, RoadUnsetValue};
  for (IntVector2 cell : floor) plots[PlotOf(cell)] = 0;
  // Coming after the floor, this leaves a plot blocked that holds both floor and a room to avoid.
  for (const auto& room : keepOff) {
    for (IntVector2 cell : room->points) plots[PlotOf(cell)] = RoadInvalidValue;
  }
  FindCandidates();
}

IntVector2 RoomPlacer::PlotOf(IntVector2 cell) const {
  return {cell.x / plan.plotSize.x + pad, cell.y / plan.plotSize.y + pad};
}

CellBox RoomPlacer::CellsOf(IntVector2 plot) const {
  return CellBox::Sized({(plot.x - pad) * plan.plotSize.x, (plot.y - pad) * plan.plotSize.y}, plan.plotSize);
}

void RoomPlacer::FindCandidates() {
  const CellBox inner{{1, 1}, {plots.Width() - 2, plots.Height() - 2}};
  // Each pass numbers the free plots beside the last layer, with the floor at 0. For a distance of
  // 1 the floor's neighbors become 1 and theirs become 2, which makes them candidates. Marking in
  // place does no harm, as a pass looks for `steps` and writes `steps` + 1.
  for (int steps = 0; steps <= plan.distance; ++steps) {
    for (IntVector2 plot : inner) {
      const auto isLastLayer = [&](IntVector2 step) { return plots[plot + step] == steps; };
      if (plots[plot] != RoadUnsetValue || std::ranges::none_of(Near4PointAdd, isLastLayer)) continue;
      plots[plot] = steps + 1;
      if (steps == plan.distance) candidates.push_back(plot);
    }
  }
}

ExtraRoomList RoomPlacer::AddExtraRoom(int count) {
  ExtraRoomList rooms;
  while (std::ssize(rooms) < count && !candidates.empty()) {
    const auto candidate = candidates.begin() + Random::Range(0, static_cast<int>(candidates.size()));
    const CellList path = PathToFloor(*candidate);
    candidates.erase(candidate);
    if (path.empty()) continue;
    // The floor plot at the end of the path is blocked too, so no later room joins the floor
    // there.
    for (IntVector2 plot : path) plots[plot] = RoadInvalidValue;
    rooms.push_back(BuildRoom(path));
  }
  return rooms;
}

// Empty when earlier rooms have used up the way.
CellList RoomPlacer::PathToFloor(IntVector2 plot) const {
  CellList path{plot};
  // A candidate carries distance + 1, so a full path has distance + 2 plots, the candidate first
  // and the floor plot last.
  for (int steps = plan.distance; steps >= 0; --steps) {
    const auto step = std::ranges::find_if(
        Near4PointAdd, [&](IntVector2 each) { return plots[path.back() + each] == steps; });
    if (step == Near4PointAdd.end()) return {};
    path.push_back(path.back() + *step);
  }
  return path;
}

std::shared_ptr<ExtraRoomData> RoomPlacer::BuildRoom(const CellList& path) {
  auto room = std::make_shared<ExtraRoomData>();
  const CellBox plot = CellsOf(path.front());
  const IntVector2 from = plot.min + kRoomBorder;
  const IntVector2 to = plot.min + plan.plotSize - kRoomBorder;
  const IntVector2 inset = (to - from) / 4;
  room->center = plot.min + (plan.plotSize - IntVector2{1, 1}) / 2;
  room->points = RandomRoom(from, to, from + inset, to - inset, plan.brushSize);
  floor.insert(floor.end(), room->points.begin(), room->points.end());
  // LinkRoom searches this set for the room's floor, and PickFloor throws if it finds none, so the
  // room has to be entered first.
  isFloor.insert(room->points.begin(), room->points.end());

  // Measured before the corridor is dug, or corridor cells would count as main floor and
  // RecordCorridor would leave them out.
  const CellBox mainFloor = FloorExtent(path.back());
  IntVector2 fromDirection;
  added = LinkRoom(isFloor, *room, plan.plotSize, path, path.front(), pad, plan.pathSize, kRoomBorder,
                   plan.straight, plan.linkBaseSize, plan.linkBaseWidth, fromDirection);
  if (plan.straight) RecordCorridor(*room, mainFloor, fromDirection);
  // RecordCorridor reads `added`, so it is emptied only now. LinkRoom has already put these cells
  // in isFloor; the list still lacks them.
  for (IntVector2 cell : std::exchange(added, {})) {
    floor.push_back(cell);
    if (plot.Contains(cell)) room->points.push_back(cell);
  }

  const IntVector2 toFloor = path.back() - path.front();
  room->pathDirection =
      toFloor.x == 0 ? IntVector2{0, toFloor.y > 0 ? 1 : -1} : IntVector2{toFloor.x > 0 ? 1 : -1, 0};
  FindDoor(*room, path.front());
  return room;
}

// The box of the floor in a plot and in the row above it.
CellBox RoomPlacer::FloorExtent(IntVector2 plot) const {
  CellBox searched = CellsOf(plot);
  ++searched.max.y;
  // The box starts inside out, so that the first floor cell sets both corners. Without floor it
  // stays that way.
  CellBox extent{searched.max, searched.min};
  for (IntVector2 cell : searched) {
    if (isFloor.contains(cell)) extent.Include(cell);
  }
  return extent;
}

void RoomPlacer::RecordCorridor(ExtraRoomData& room, const CellBox& mainFloor, IntVector2 outward) const {
  const auto isBeyond = [&](IntVector2 p) {
    return (p.x < mainFloor.min.x && outward.x < 0) || (p.x > mainFloor.max.x && outward.x > 0) ||
           (p.y < mainFloor.min.y && outward.y < 0) || (p.y > mainFloor.max.y && outward.y > 0);
  };
  const auto isWithinRows = [&](IntVector2 p, int rows) {
    const IntVector2 margin =
        outward.x != 0 ? IntVector2{rows, plan.pathSize} : IntVector2{plan.pathSize, rows};
    return CellBox{mainFloor.min - margin, mainFloor.max + margin}.Contains(p);
  };
  // With floor up to x = 30 and a corridor leaving to the right, cells from 31 on are link points
  // and those at 31 form the first row.
  for (IntVector2 cell : added) {
    if (!isBeyond(cell)) continue;
    room.linkPoints.push_back(cell);
    if (isWithinRows(cell, 1)) room.linkAdjacent1Points.push_back(cell);
  }
  // The wall stands on the corridor's first two rows, and no more: a corridor that turns close to the floor
  // has more of itself within two rows of it, and the wall, set at the middle of them all, would leave a gap.
  const CellLookup linked(room.linkPoints.begin(), room.linkPoints.end());
  for (IntVector2 cell : added) {
    const bool behindFirstRow = std::ranges::count(room.linkAdjacent1Points, cell - outward) > 0;
    if (isWithinRows(cell, 2) && linked.contains(cell) &&
        (std::ranges::count(room.linkAdjacent1Points, cell) > 0 || behindFirstRow)) {
      room.linkAdjacent2Points.push_back(cell);
    }
  }

  const CellLookup firstRow(room.linkAdjacent1Points.begin(), room.linkAdjacent1Points.end());
  // Collecting the neighbors of corridor cells makes the shadow reach one cell past the corridor's
  // sides, and the set drops repeats.
  CellSet shadow;
  for (IntVector2 cell : added) {
    if (firstRow.contains(cell)) continue;
    for (IntVector2 step : Near4PointAdd) {
      if (isBeyond(cell + step) && !firstRow.contains(cell + step)) shadow.insert(cell + step);
    }
  }
  room.linkShadowPoints.assign(shadow.begin(), shadow.end());
}

void RoomPlacer::FindDoor(ExtraRoomData& room, IntVector2 plot) const {
  const CellBox cells = CellsOf(plot);
  // A door cell is floor whose next cell toward the main floor lies outside the plot, so the
  // corridor has to be dug before this runs.
  for (IntVector2 cell : cells) {
    if (!cells.Contains(cell + room.pathDirection) && isFloor.contains(cell)) room.doorPoints.push_back(cell);
  }
}

CellList RoomPlacer::LinkRoom(CellLookup& floorSet, ExtraRoomData& room, IntVector2 cellSize,
                              const CellList& connectPath, IntVector2 roomCell, int pad, int pathSize,
                              IntVector2 border, bool straight, int linkBaseSize, int linkBaseWidth,
                              IntVector2& fromDirection) {
  CellList added;
  const IntVector2 floorCell = connectPath.back();
  fromDirection = connectPath[connectPath.size() - 2] - floorCell;
  const IntVector2 floorEnd =
      FindLinkPoint(floorSet, cellSize, floorCell, pad, pathSize, border, fromDirection, added);
  const IntVector2 roomEnd = FindLinkPoint(floorSet, cellSize, roomCell, pad, pathSize, border,
                                           connectPath.front() - roomCell, added);
  ExtraRoomData* bases = straight ? &room : nullptr;
  if (!straight) {
    LinkPoint(floorEnd, roomEnd, pathSize, floorSet, added, bases, linkBaseSize, linkBaseWidth);
    return added;
  }
  // The first leg leaves the floor straight and the second meets it at the corner. From (10, 30)
  // upward to a room end at (14, 50), the corner is (10, 50).
  const IntVector2 corner =
      fromDirection.x == 0 ? IntVector2{floorEnd.x, roomEnd.y} : IntVector2{roomEnd.x, floorEnd.y};
  LinkPoint(floorEnd, corner, pathSize, floorSet, added, bases, linkBaseSize, linkBaseWidth);
  LinkPoint(roomEnd, corner, pathSize, floorSet, added, bases, linkBaseSize, linkBaseWidth);
  return added;
}

IntVector2 RoomPlacer::FindLinkPoint(CellLookup& floorSet, IntVector2 cellSize, IntVector2 cell, int pad,
                                     int pathSize, IntVector2 /*border*/, IntVector2 direction,
                                     CellList& added) {
  PlotScan scan(CellBox::Sized({(cell.x - pad) * cellSize.x, (cell.y - pad) * cellSize.y}, cellSize),
                direction);
  const int picked = scan.PickFloor(floorSet);
  LogInfo("select connect point {}", scan.Cell(picked).ToString());
  const PlotScan::Run run = scan.LongestRun(floorSet, picked, pathSize);
  const int reach = pathSize - 1;
  int result = run.start;

  if (run.length < pathSize) {
    // The floor is too narrow for the corridor, so its mouth is dug, and past the middle it grows
    // backward to stay in the plot. On a line from 0 to 9 with a width of 3 and floor at 6 and 7,
    // cells 4 to 6 are dug and the corridor starts at 4.
    const bool growsBack = run.start > (scan.first + scan.last + 1) / 2;
    int from = growsBack ? run.start - reach : run.start;
    int to = from + reach;
    result = growsBack ? from : picked;
    // An empty run means the picked cell is an end of the line. The corridor moves one cell inward
    // while the dig still covers the end: with a width of 3, picking 0 digs 0 to 3 and starts at
    // 1.
    if (run.length == 0 && run.start == scan.first) {
      ++result;
      ++to;
    } else if (run.length == 0 && run.start == scan.last) {
      --result;
      --from;
    }
    for (int position = from; position <= to; ++position) {
      for (int depth = 0; depth <= reach; ++depth) {
        const IntVector2 dug = scan.Cell(position, depth);
        if (floorSet.insert(dug).second) added.push_back(dug);
      }
    }
  }
  return scan.Cell(result, scan.inward < 0 ? reach : 0);
}

void RoomPlacer::LinkPoint(IntVector2 from, IntVector2 to, int pathSize, CellLookup& floorSet,
                           CellList& added, ExtraRoomData* room, int linkBaseSize, int linkBaseWidth) {
  // Each column reaches a hair into the next, so that a sloped corridor has no gaps.
  constexpr double kOverlap = 1.01;
  const IntVector2 step{to.x < from.x ? -1 : 1, to.y < from.y ? -1 : 1};
  // The extra step keeps the divisor from being zero when both ends share a column, and spreads
  // the climb over all columns. From (0, 0) to (3, 8) the slope is 2, and the columns cover 0 to
  // 2, 2 to 4, 4 to 6 and 6 to 8.
  const float slope = static_cast<float>(to.y - from.y) / static_cast<float>(to.x - from.x + step.x);
  LogInfo("connect {} {} {} {} {}", from.ToString(), to.ToString(), step.x, step.y, slope);
  const bool alongX = from.x != to.x;
  const int along = linkBaseSize != 0 ? linkBaseSize : pathSize;
  const int across = linkBaseWidth >= 1 ? linkBaseWidth : along;
  // Bases form a grid counted from `to`. With a size of 3 and a width of 2, a horizontal corridor
  // has them at every third x and every second y.
  const auto isTrapBase = [&](IntVector2 fromEnd) {
    return fromEnd.x % (alongX ? along : across) == 0 && fromEnd.y % (alongX ? across : along) == 0;
  };

  for (int x = from.x; x != to.x + step.x; x += step.x) {
    const int firstY = TruncateToInt(slope * static_cast<float>(x - from.x) + static_cast<float>(from.y));
    const int lastY = TruncateToInt((step.x * kOverlap + (x - from.x)) * slope + from.y);
    for (int y = firstY; (lastY - y) * step.y >= 0; y += step.y) {
      for (IntVector2 cell : CellBox::Sized({x, y}, {pathSize, pathSize})) {
        // Skipping cells that are floor already lists a cell once although the squares overlap,
        // and puts bases on newly dug cells only.
        if (!floorSet.insert(cell).second) continue;
        added.push_back(cell);
        if (!room || !isTrapBase(cell - to)) continue;
        room->linkBasePoints.push_back(cell);
        room->linkBaseIsDirX.push_back(alongX);
      }
    }
  }
}

}  // namespace game
