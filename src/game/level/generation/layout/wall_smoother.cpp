// Opens every wall that is only one cell thick, and all but a few free-standing pillars, before the layout is
// scaled up. What it opens beside a side room joins that room.

#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {

// Only the smoothing reads these flags; the map gets its own once its size is final.
void LevelGeneratorNew::TempGenWallFlags() {
  if (!map->tileFlags.empty()) return;
  map->size = size;
  map->ClearFlags();
  for (IntVector2 cell : map->AllCells()) map->TryAddFlag(cell, TileFlag::Wall);
  for (IntVector2 cell : floorPointsList) map->RemoveFlag(cell, TileFlag::Wall);
}

void LevelGeneratorNew::SmoothWallEarly(CellList& list) {
  TempGenWallFlags();
  pointInRoom.clear();
  for (const auto& room : extraRooms) {
    for (IntVector2 cell : room->points) pointInRoom[cell] = room.get();
  }
  alonePoints.clear();
  listSmoothNewPoints.clear();
  smoothVisited.assign(static_cast<size_t>(map->size.x) * static_cast<size_t>(map->size.y), false);
  for (IntVector2 cell : list) {
    for (IntVector2 step : Near4PointAdd) {
      const IntVector2 near = cell + step;
      if (!map->IsValidAndWall(near)) continue;
      const size_t index = static_cast<size_t>(near.x + near.y * map->size.x);
      if (smoothVisited[index]) continue;
      smoothVisited[index] = true;
      CheckWallSmoothAndNear(near);
    }
  }
  list.insert(list.end(), listSmoothNewPoints.begin(), listSmoothNewPoints.end());

  std::ranges::sort(alonePoints);
  alonePoints.erase(std::unique(alonePoints.begin(), alonePoints.end()), alonePoints.end());
  const int keep = Random::Range(MinAlonePoints, MaxAlonePoints + 1);
  if (keep >= std::ssize(alonePoints)) return;
  for (IntVector2 pillar :
       CommonFunctions::RandomElements(alonePoints, static_cast<int>(alonePoints.size()) - keep)) {
    map->RemoveFlag(pillar, TileFlag::Wall | TileFlag::StaticWall);
    listSmoothNewPoints.push_back(pillar);
    list.push_back(pillar);
  }
}

// Opening a wall can leave its neighbours thin, so it spreads, depth first: each opened cell's neighbours up,
// right, down and left, each wholly before the next. A stack in place of calls keeps long walls from running
// deep.
void LevelGeneratorNew::CheckWallSmoothAndNear(IntVector2 wall) {
  CellList pending{wall};
  while (!pending.empty()) {
    const IntVector2 cell = pending.back();
    pending.pop_back();
    if (!map->IsValidAndWall(cell)) continue;
    const auto isThinAlong = [&](IntVector2 axis) {
      return !map->IsValidAndWall(cell + axis) && !map->IsValidAndWall(cell - axis);
    };
    const int thinAxes = isThinAlong(Near4PointAdd[0]) + isThinAlong(Near4PointAdd[1]);
    if (thinAxes == 0) continue;

    for (IntVector2 step : Near4PointAdd) {
      const auto near = pointInRoom.find(cell + step);
      if (near == pointInRoom.end()) continue;
      ExtraRoomData* room = near->second;
      pointInRoom[cell] = room;
      room->points.push_back(cell);
      break;
    }
    if (thinAxes == 2) {
      alonePoints.push_back(cell);
      continue;
    }
    map->RemoveFlag(cell, TileFlag::Wall | TileFlag::StaticWall);
    listSmoothNewPoints.push_back(cell);
    for (auto step = Near4PointAdd.rbegin(); step != Near4PointAdd.rend(); ++step)
      pending.push_back(cell + *step);
  }
}

}  // namespace game
