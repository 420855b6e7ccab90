// The main floor of a level: a frame of corridors, rooms carved around it, and the scaling to its final size.

#include "game/data/rows/level_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/layout/frame_builder.h"
#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

using enum LevelSettingID;

constexpr int kSplitMargin = 2;
constexpr float kCrowdedSplitCell = 1.2f;

// The floor cells of one part of the frame's bounding box.
using SplitCell = WeightT<CellList>;

int DivideUp(int value, int divisor) {
  return CeilToInt(static_cast<float>(value) / static_cast<float>(divisor));
}

// Cuts the floor into about `target` parts, which weigh the more the less floor they have.
std::vector<SplitCell> SplitFloor(const CellList& floor, int target) {
  const CellBox box = CellBox::Holding({0, 0}, floor).Grown(kSplitMargin);
  const IntVector2 size = box.Size();
  // This is the number of parts per cell of length. A box of 40 by 20 with a target of 10 gives
  // about 0.112, hence a grid of 5 by 3: rounding up can exceed the target. Raising the target to
  // at least 1 keeps the grid from being empty.
  const float scale =
      std::sqrt(static_cast<float>(std::max(target, 1)) / static_cast<float>(size.x * size.y));
  Grid<CellList> splitPoints(CeilToInt(scale * static_cast<float>(size.x)),
                             CeilToInt(scale * static_cast<float>(size.y)));
  // Rounding up keeps the index of the last cell inside the grid. For 40 cells in 5 parts the size
  // is 8, and 39 / 8 is 4.
  const IntVector2 partSize{DivideUp(size.x, splitPoints.Width()), DivideUp(size.y, splitPoints.Height())};
  LogInfo("split {} {} {}", splitPoints.Width(), splitPoints.Height(), partSize.ToString());

  size_t most = 0;
  for (IntVector2 cell : floor) {
    CellList& part = splitPoints((cell.x - box.min.x) / partSize.x, (cell.y - box.min.y) / partSize.y);
    part.push_back(cell);
    most = std::max(most, part.size());
  }

  std::vector<SplitCell> pool;
  for (CellList& part : splitPoints) {
    // The weights need the fullest part, so they wait until the whole floor is sorted. If that
    // part has 50 cells, it has 10 to spare and weighs 100, while a part of 10 cells has 50 to
    // spare and weighs 2500.
    const int spare =
        TruncateToInt(static_cast<float>(most) * kCrowdedSplitCell) - static_cast<int>(part.size());
    if (!part.empty()) pool.emplace_back(std::move(part), spare * spare);
  }
  LogInfo("split valid {}", pool.size());
  return pool;
}

// A blob of up to `fill` cells inside the bounds.
std::shared_ptr<TriggerRoom> CarveRoom(IntVector2 center, const CellBox& bounds, int fill) {
  CellSet currentRoomSet;
  IntVector2 minP = center;
  IntVector2 maxP = center;
  CellLookup visited{center};
  // The pool holds cells that touch the blob but are not in it yet. Random draws from it give an
  // irregular but connected shape, and `visited` lets each cell in only once. Growth ends early
  // when the bounds are full. A `fill` of zero or less gives a room without cells, which
  // ExpandFromFrame drops.
  CellList pool{center};
  for (; fill > 0 && !pool.empty(); --fill) {
    const IntVector2 cell = std::exchange(pool[Random::Range(0, static_cast<int>(pool.size()))], pool.back());
    pool.pop_back();
    currentRoomSet.insert(cell);
    minP = IntVector2::MinXY(minP, cell);
    maxP = IntVector2::MaxXY(maxP, cell);
    for (IntVector2 step : Near4PointAdd) {
      if (bounds.Contains(cell + step) && visited.insert(cell + step).second) pool.push_back(cell + step);
    }
  }
  auto room = std::make_shared<TriggerRoom>();
  room->points = std::move(currentRoomSet);
  room->min = minP;
  room->max = maxP;
  return room;
}

void ScaleRoom(ExtraRoomData& room, int basicSize) {
  for (CellList* cells : {&room.points, &room.linkPoints, &room.linkShadowPoints, &room.doorPoints,
                          &room.linkAdjacent2Points}) {
    ExpandPointsWithBasicSize(*cells, basicSize);
  }
  // linkBaseIsDirX is not touched here although it is filled in step with linkBasePoints, so this
  // move has to keep the number and order of the points.
  MovePointsEachWithBasicSize(room.linkBasePoints, basicSize);
  MovePointsCenterWithBasicSize(room.reservedPoints, basicSize);
  MovePointsCenterWithBasicSize(room.linkAdjacent1Points, basicSize);
  MoveOnePointWithBasicSize(room.center, basicSize);
}

}  // namespace

IntVector2 LevelGeneratorNew::ExitStripShift(IntVector2 pathDirection) {
  if (pathDirection.x >= 1) return {1, 0};
  if (pathDirection.y >= 1) return {0, 1};
  return {0, 0};
}

Routine LevelGeneratorNew::GenFrame() {
  const int nodeCount = Setting(MapFrame).GetInt();
  const int branches = Setting(MapBranch).GetInt();
  const float heading = Random::Range(0.0f, 360.0f);
  const int rangeX = Setting(MapFrameRangeX).GetInt();
  const int rangeY = Setting(MapFrameRangeY).GetInt();
  const FrameBuilder::Shape shape{.range = {rangeX, rangeY},
                                  .cellSize = Setting(MapCellSize).GetInt(),
                                  .frameSize = Setting(MapFrameSize).GetInt()};
  FrameBuilder frame(shape, heading);

  // The builder starts with one node, hence one less to hand out. With 20 nodes and branches of 8
  // the lengths are 8, 8 and 3, and a fourth round breaks off at 0.
  for (int branch = 0, left = nodeCount - 1; branch < branches; ++branch) {
    const int length = std::min(left, Setting(MapBranchLen).GetInt());
    if (length <= 0) break;
    left -= length;
    if (!frame.AddBranch(length)) {
      LogWarning("The frame has room for {} of its {} nodes: range {}, cell size {}, frame size {}",
                 frame.Nodes().size(), nodeCount, shape.range.ToString(), shape.cellSize, shape.frameSize);
      break;
    }
    co_await NextFrame();
  }
  floorPointsList = frame.ToCells();
}

Routine LevelGeneratorNew::ExpandFromFrame() {
  drawExpandingSplit = true;
  const int roomCount = Setting(MapExpandRoom).GetInt();
  CellList addPoints;  // the floor that the rooms add to the frame's
  std::vector<SplitCell> partPool =
      SplitFloor(floorPointsList, roomCount * Setting(MapExpandRoomSplitMult).GetInt());
  // The loop below tells new floor from old by what floorPoints holds, so the set has to match the
  // frame's floor before the first room is carved.
  TryResetFloorPointsSet();
  co_await NextFrame();
  LogInfo("frame points {}", floorPointsList.size());

  for (int tried = 0; tried < roomCount && !partPool.empty(); ++tried) {
    if (tried > 0) co_await NextFrame();
    // The draw yields a pointer into the pool, while erase needs an iterator. Erasing the part
    // means that no two rooms start from the same one.
    const auto part = partPool.begin() + (CommonFunctions::RandomWeightElement(partPool) - partPool.data());
    const IntVector2 center = CommonFunctions::RandomElement(part->value);
    partPool.erase(part);

    const int area = Setting(MapExpandRoomArea).GetInt();
    const LevelSettingElement& wide = Setting(MapExpandRoomWide);
    // The upper bound is exclusive, hence the + 1. With an area of 60 and widths from 6 to 20 the
    // cap is 60 / 6 = 10, which still leaves a height of 6, so rooms do not become thin strips.
    const int width = Random::Range(wide.intValue, std::min(wide.intMax, DivideUp(area, wide.intValue)) + 1);
    const int height = DivideUp(area, width);
    const int fill = TruncateToInt(Setting(MapExpandRoomFill).GetFloat() * static_cast<float>(area));
    LogInfo("room {} {} {} {} {}", center.ToString(), width, height, fill, width * height);
    auto room = CarveRoom(center, CellBox::Around(center, IntVector2{width, height} / 2), fill);

    for (IntVector2 cell : room->points) {
      // A room keeps the cells that were floor before, but only new ones are listed, or the floor
      // list would get duplicates when the two are joined.
      if (floorPoints.insert(cell).second) addPoints.push_back(cell);
    }
    if (!room->points.empty()) triggerRooms.push_back(std::move(room));
  }
  SelectTriggerRooms();
  floorPointsList.insert(floorPointsList.end(), addPoints.begin(), addPoints.end());
  drawExpandingSplit = false;
}

// Keeps the largest rooms that stay clear of each other; the others remain plain floor.
void LevelGeneratorNew::SelectTriggerRooms() {
  auto carved = std::exchange(triggerRooms, {});
  // Going from large to small means that a room is only ever dropped in favor of one at least as
  // large. The test compares bounding boxes, so two rooms can exclude each other without sharing a
  // cell.
  std::ranges::stable_sort(carved, std::greater(), [](const auto& room) { return room->points.size(); });
  const int wanted = Setting(MapTriggerRoom).GetInt();
  for (auto& room : carved) {
    const auto overlaps = [&](const auto& kept) {
      return CellBox{kept->min, kept->max}.Overlaps({room->min, room->max});
    };
    if (std::ssize(triggerRooms) < wanted && std::ranges::none_of(triggerRooms, overlaps)) {
      LogInfo("TriggerRoom {}", room->points.size());
      triggerRooms.push_back(room);
    }
  }
  // Elites are handed out from the front, so without the shuffle they would go to the largest
  // rooms.
  CommonFunctions::Shuffle(triggerRooms);

  int elites = Setting(TriggerRoomElite).GetInt();
  // A negative scale leaves the setting as it is. Otherwise the product rounds up: 3 elites at 0.5
  // become 2, and a scale of 0 gives none.
  if (difficultySettings && difficultySettings->eliteAmountScale >= 0) {
    elites = CeilToInt(difficultySettings->eliteAmountScale * static_cast<float>(elites));
  }
  triggerRoomEliteCount = std::min(elites, static_cast<int>(triggerRooms.size()));
  for (int i = 0; i < triggerRoomEliteCount; ++i) triggerRooms[i]->elite = 1;

  const int extraWaves = difficultySettings ? difficultySettings->triggerRoomWaveAdd : 0;
  for (const auto& room : triggerRooms) {
    room->waveMax = extraWaves + Setting(TriggerRoomWave).GetInt();
    LogInfo("Trigger Room wave {} {}", room->waveMax,
            room->points.empty() ? std::string() : room->points.front().ToString());
  }
}

void LevelGeneratorNew::ExpandWithBasicSize(CellList& listOrigin) {
  if (basicSizeToExpand < 2) return;
  // With the factor set to 0, a second call returns at once instead of scaling the level again.
  const int basicSize = savedBasicSizeToExpand = std::exchange(basicSizeToExpand, 0);
  size = size * basicSize;
  ExpandPointsWithBasicSize(floorPointsList, basicSize);
  // The caller's list must not be floorPointsList itself, which would then be expanded twice.
  ExpandPointsWithBasicSize(listOrigin, basicSize);
  for (const auto& room : extraRooms) ScaleRoom(*room, basicSize);

  for (const auto& room : exitRooms) {
    // The strip on a room's right or upper side moves one cell out, whatever the factor.
    MovePoints(room->reservedPoints, ExitStripShift(room->pathDirection));
    // The strips join only after both lists were expanded; added earlier, they would be expanded
    // with the rest.
    for (CellList* list : {&floorPointsList, &listOrigin}) {
      list->insert(list->end(), room->reservedPoints.begin(), room->reservedPoints.end());
    }
  }

  for (const auto& room : triggerRooms) {
    room->min = room->min * basicSize;
    room->max = room->max * basicSize;
    ExpandPointsWithBasicSize(room->listPoints, basicSize);
    // The set is rebuilt rather than scaled, so listPoints has to hold the room's cells by now, or
    // the room ends up empty.
    room->points = {room->listPoints.begin(), room->listPoints.end()};
  }
  MoveObjs({0, 0}, Vec2(static_cast<float>(basicSize)));
}

}  // namespace game
