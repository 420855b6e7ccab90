#include "game/level/generation/layout/wall_smoother.h"

#include "game/foundation/helpers/random_picks.h"

namespace game {

WallSmoother::WallSmoother(const CellList& floor, IntVector2 mapSize, const ExtraRoomList& rooms)
    : isWall(mapSize.x, mapSize.y, true) {
  for (IntVector2 cell : floor) isWall[cell] = false;
  for (const auto& room : rooms) {
    for (IntVector2 cell : room->points) pointInRoom[cell] = room.get();
  }
}

void WallSmoother::Smooth(CellList& floor, IntVector2 mapSize, const ExtraRoomList& rooms) {
  WallSmoother smoother(floor, mapSize, rooms);
  Grid<bool> smoothVisited(mapSize.x, mapSize.y);
  for (IntVector2 cell : floor) {
    for (IntVector2 step : Near4PointAdd) {
      const IntVector2 near = cell + step;
      if (smoother.IsWall(near) && !std::exchange(smoothVisited[near], true))
        smoother.CheckWallSmoothAndNear(near);
    }
  }
  smoother.ThinOutPillars();
  floor.insert(floor.end(), smoother.listSmoothNewPoints.begin(), smoother.listSmoothNewPoints.end());
}

// Opening a wall can leave its neighbours thin, so it spreads, depth first.
void WallSmoother::CheckWallSmoothAndNear(IntVector2 wall) {
  CellList pending{wall};
  while (!pending.empty()) {
    const IntVector2 cell = pending.back();
    pending.pop_back();
    const auto isThinAlong = [&](IntVector2 axis) { return !IsWall(cell + axis) && !IsWall(cell - axis); };
    const int thinAxes = isThinAlong({0, 1}) + isThinAlong({1, 0});
    if (!IsWall(cell) || thinAxes == 0) continue;

    JoinNearRoom(cell);
    if (thinAxes == 2) {
      alonePoints.push_back(cell);
      continue;
    }
    isWall[cell] = false;
    listSmoothNewPoints.push_back(cell);
    for (auto step = Near4PointAdd.rbegin(); step != Near4PointAdd.rend(); ++step)
      pending.push_back(cell + *step);
  }
}

void WallSmoother::JoinNearRoom(IntVector2 cell) {
  for (IntVector2 step : Near4PointAdd) {
    const auto near = pointInRoom.find(cell + step);
    if (near == pointInRoom.end()) continue;
    ExtraRoomData* room = near->second;
    pointInRoom[cell] = room;
    room->points.push_back(cell);
    return;
  }
}

void WallSmoother::ThinOutPillars() {
  std::ranges::sort(alonePoints);
  alonePoints.erase(std::unique(alonePoints.begin(), alonePoints.end()), alonePoints.end());
  const int surplus =
      static_cast<int>(alonePoints.size()) - Random::Range(MinAlonePoints, MaxAlonePoints + 1);
  if (surplus <= 0) return;
  for (IntVector2 pillar : CommonFunctions::RandomElements(alonePoints, surplus))
    listSmoothNewPoints.push_back(pillar);
}

}  // namespace game
