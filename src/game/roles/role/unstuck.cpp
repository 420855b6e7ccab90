#include "engine/physics/physics.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/run_context.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/roles/role/role_entity.h"

namespace game {
namespace {

constexpr float UnstuckingPosRecordDis = 0.01f;
constexpr float UnstuckingPosRecordFarDis = 0.5f;
constexpr float UnstuckingPosRayCheckDis = 0.01f;
constexpr float RecordPosesIntervalDis = 0.1f;
constexpr float RecordPosesMaxDis = 4;
// The most passed positions kept at once: each is more than the interval from the one before.
constexpr size_t kMostPassedPoses = static_cast<size_t>(RecordPosesMaxDis / RecordPosesIntervalDis) + 2;

// Shares of its size: a role that only leans on a wall is not in it.
constexpr float kStuckRadius = 0.9f;
constexpr float kSmallStuckRadius = 0.3f;
constexpr int kRingsSearched = 10;

constexpr IntVector2 kProbes[] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
constexpr IntVector2 kEightSteps[] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

const MapData* CurrentMap() {
  const RunContext* run = RunContext::Current();
  return run ? run->Map() : nullptr;
}

const TriggerRoom* RoomThatHolds(const RoleEntity& role) {
  const RunContext* run = RunContext::Current();
  return run && role.ShouldBeInTriggerRoom() ? run->TriggeredRoom() : nullptr;
}

bool IsHero(const RoleEntity& role) { return role.ObjectType == RenderObjectType::Player; }

Vec2 ProbeAt(Vec2 position, IntVector2 probe, float radius) { return position + probe.ToVector2() * radius; }

}  // namespace

void RoleEntity::SetPosition(Vec2 position) {
  MoveTo(ToVec3(position));
  AfterSetPosition();
}

void RoleEntity::AfterSetPosition() {
  unstuckingPoses.clear();
  TryRecordUnstuckingPos();
}

void RoleEntity::TryRecordUnstuckingPos() {
  TryRecordUnstuckingPosTo(Position2D(), UnstuckingPosRecordDis, unstuckingPoses, UnstuckingPosRecordFarDis,
                           &unstuckingFarPoses);
}

void RoleEntity::TryRecordUnstuckingPosTo(Vec2 position, float recordDis, std::vector<Vec2>& list,
                                          float recordFarDis, std::vector<Vec2>* listFar) {
  if (list.empty() || Distance(position, list.back()) >= recordDis) {
    // Room for the whole record at once, in place of growing into it step by step.
    if (list.capacity() == 0) list.reserve(static_cast<size_t>(std::max(UnstuckingPosRecordNum(), 0)) + 1);
    list.push_back(position);
  }
  while (std::ssize(list) > std::max(UnstuckingPosRecordNum(), 0)) {
    if (listFar) TryRecordUnstuckingPosTo(list.front(), recordFarDis, *listFar);
    list.erase(list.begin());
  }
}

void RoleEntity::AvoidStuckingInWall(CheckLevel checkLevel) {
  if (!IsActive() || !IsBattleActive() || HaveStaticFlag(ObjectStaticFlag::OnWall)) return;
  const StuckCheck check{
      .checkRay = true, .setToLastUnstuckingPos = true, .SetToPos = true, .checkLevel = checkLevel};
  if (!CheckPosStucking(Position2D(), check)) TryRecordUnstuckingPos();
}

bool RoleEntity::CheckPosStucking(Vec2 position, const StuckCheck& check) {
  const float radius = BlockSize() * (check.withSmallSize ? kSmallStuckRadius : kStuckRadius);
  const bool stuck =
      (check.checkLevel >= CheckLevel::Collider && IsStuckInColliders(position, radius, check)) ||
      (check.checkLevel >= CheckLevel::Tile && IsStuckInTiles(position, radius));
  if (!stuck || !check.SetToPos || !check.setToLastUnstuckingPos) return stuck;
  if (HasUnstuckingPos()) {
    FreeFromWall(check.checkLevel);
  } else if (StandsOutOfItsRoom(position)) {
    // A room's start forgets the free places, so one whose walls rose under it would stay in them for good.
    TrySetIntoTriggerRoom();
  }
  return stuck;
}

bool RoleEntity::IsStuckInColliders(Vec2 position, float radius, const StuckCheck& check) const {
  // A trigger on the wall layer is a wall that has not risen yet.
  const QueryFilter walls{Layers::Mask({"Wall"}), /*triggers=*/false};
  if (Physics::OverlapCircle(position, radius, walls)) return true;
  if (check.checkLevel < CheckLevel::Ray || !check.checkRay || !HasUnstuckingPos()) return false;
  const Vec2 way = position - unstuckingPoses.back();
  return Length(way) >= UnstuckingPosRayCheckDis &&
         Physics::CircleCast(unstuckingPoses.back(), radius, way, Length(way), walls);
}

bool RoleEntity::IsStuckInTiles(Vec2 position, float radius) const {
  const MapData* map = CurrentMap();
  if (!map) return false;
  const TriggerRoom* room = RoomThatHolds(*this);
  const ClearOfTiles* clear = clearOfTiles ? &*clearOfTiles : nullptr;
  if (!room && clear && clear->map == map && clear->flagChanges == MapData::FlagChanges() &&
      clear->radius == radius && clear->low.x <= position.x && position.x <= clear->high.x &&
      clear->low.y <= position.y && position.y <= clear->high.y) {
    return false;
  }
  // Asked once at most: beside a wall several probes fall in its outer cells, more of a larger crowd stands
  // there, and the role does not move during the check.
  std::optional<bool> outsideScreen;
  const auto isOutsideScreen = [&] {
    if (!outsideScreen)
      outsideScreen = Deref(RunContext::Current()).CheckIsRoleOutsideScreen(*this, /*asCircle=*/true);
    return *outsideScreen;
  };
  std::array<IntVector2, std::size(kProbes)> cells;
  tmpCurPoints.clear();
  for (size_t i = 0; i < std::size(kProbes); ++i) {
    cells[i] = map->PositionToPoint(ProbeAt(position, kProbes[i], radius));
    if (std::ranges::find(tmpCurPoints, cells[i]) == tmpCurPoints.end()) tmpCurPoints.push_back(cells[i]);
  }
  bool allFloor = true;
  for (const IntVector2 cell : tmpCurPoints) {
    // On screen it may overlap a wall's outer cells, which the colliders look after.
    const bool stuck = map->IsUnValidOrTriggerWall(cell) || map->IsUnValidOrInnerWall(cell) ||
                       (map->IsUnValidOrWall(cell) && isOutsideScreen()) ||
                       (room && !room->points.contains(cell));
    allFloor = allFloor && !map->IsUnValidOrWall(cell);
    if (!stuck) continue;
    if (IsHero(*this))
      LogInfo("CheckPosStucking CheckWall {} {}", isOutsideScreen() ? "True" : "False", cell.ToString());
    return true;
  }
  // Nothing here read the screen, or a room.
  if (allFloor && !room) clearOfTiles = SameCellsAround(*map, position, radius, cells);
  return false;
}

// A box around the position in which every probe falls in the cell it falls in from there, or none. A probe's
// cell grows with each coordinate of the position, so a box whose corners put each probe in its cell puts it
// there from anywhere inside.
std::optional<RoleEntity::ClearOfTiles> RoleEntity::SameCellsAround(const MapData& map, Vec2 position,
                                                                    float radius,
                                                                    std::span<const IntVector2> cells) {
  if (!(map.tileSize.x > 0 && map.tileSize.y > 0)) return std::nullopt;
  Vec2 below{kInfinity};
  Vec2 above{kInfinity};
  for (size_t i = 0; i < std::size(kProbes); ++i) {
    const Vec2 along = (ProbeAt(position, kProbes[i], radius) - map.offset) / map.tileSize;
    if (!(along.x >= 0 && along.y >= 0)) return std::nullopt;
    const Vec2 cell = cells[i].ToVector2();
    below = glm::min(below, (along - cell) * map.tileSize);
    above = glm::min(above, (cell + Vec2(1) - along) * map.tileSize);
  }
  // Half the way to the nearest edge, clear of rounding.
  const ClearOfTiles box{.map = &map,
                         .flagChanges = MapData::FlagChanges(),
                         .radius = radius,
                         .low = position - below / 2.f,
                         .high = position + above / 2.f};
  for (const Vec2& corner : {box.low, box.high}) {
    for (size_t i = 0; i < std::size(kProbes); ++i) {
      if (map.PositionToPoint(ProbeAt(corner, kProbes[i], radius)) != cells[i]) return std::nullopt;
    }
  }
  return box;
}

void RoleEntity::FreeFromWall(CheckLevel checkLevel) {
  for (std::vector<Vec2>* list : {&unstuckingPoses, &unstuckingFarPoses}) {
    if (TrySetToUnstuckingPos(*list, /*setPos=*/true, checkLevel)) return;
    list->clear();
  }
  if (!TrySetIntoTriggerRoom() && !TrySetToNearFloor() && IsHero(*this))
    LogError("Cannot resolve UnstuckingPos");
}

bool RoleEntity::TrySetToUnstuckingPos(std::vector<Vec2>& list, bool setPos, CheckLevel checkLevel) {
  for (size_t count = list.size(); count > 0; --count) {
    if (CheckPosStucking(list[count - 1], {.checkLevel = checkLevel})) continue;
    list.resize(count);
    if (setPos) SetPositionToUnstuck(list.back());
    return true;
  }
  return false;
}

bool RoleEntity::StandsOutOfItsRoom(Vec2 position) const {
  const TriggerRoom* room = RoomThatHolds(*this);
  const MapData* map = CurrentMap();
  return room && map && !room->points.contains(map->PositionToPoint(position));
}

bool RoleEntity::TrySetIntoTriggerRoom() {
  const TriggerRoom* room = RoomThatHolds(*this);
  const MapData* map = CurrentMap();
  if (!map || !room || room->listPoints.empty()) return false;
  const IntVector2 here = map->PositionToPoint(Position2D());
  const auto distance = [&](IntVector2 cell) { return IntVector2::GridDistance(cell, here); };
  SetPositionToUnstuck(map->PointToCenterPosition(std::ranges::min(room->listPoints, {}, distance)));
  if (IsHero(*this)) LogError("Resolve UnstuckingPos to TriggerRoom");
  return true;
}

bool RoleEntity::TrySetToNearFloor() {
  const MapData* map = CurrentMap();
  if (!map) return false;
  if (RunContext& run = Deref(RunContext::Current()); run.BossLevel()) {
    const BossMap* arena = run.BossArena();
    if (arena) SetPositionToUnstuck(arena->GetPositionToUnstuckRole());
    return arena != nullptr;
  }
  // A foe of the corridors whose cell a room's walls rose on goes back to the corridor: pushed into the room,
  // it would stand among the fight unable to strike, and be left there when the walls sink.
  const RunContext* run = RunContext::Current();
  const TriggerRoom* shut =
      run && !ShouldBeInTriggerRoom() && !HaveDynamicFlag(ObjectDynamicFlag::InsideTriggerRoom)
          ? run->TriggeredRoom()
          : nullptr;
  const IntVector2 here = map->PositionToPoint(Position2D());
  for (int ring = 1; ring <= kRingsSearched; ++ring) {
    for (IntVector2 step : kEightSteps) {
      if (!map->IsFloor(here + step * ring) || (shut && shut->points.contains(here + step * ring))) continue;
      SetPositionToUnstuck(map->PointToCenterPosition(here + step * ring));
      return true;
    }
  }
  if (IsHero(*this)) {
    SetPositionToUnstuck(map->PointToCenterPosition(map->enterPoint));
    LogError("Resolve UnstuckingPos to Enter Point");
  }
  return true;
}

void RoleEntity::TryRecordPassedPos() {
  const Vec2 position = Position2D();
  const float step = passedPoses.empty() ? 0 : Distance(position, passedPoses.back());
  if (passedPoses.empty() || step > RecordPosesIntervalDis) {
    if (passedPoses.capacity() == 0) passedPoses.reserve(kMostPassedPoses);
    passedPoses.push_back(position);
    passedPosesTotalDis += step;
  }
  if (passedPosesTotalDis <= RecordPosesMaxDis || passedPoses.size() < 2) return;
  passedPosesTotalDis -= Distance(passedPoses[0], passedPoses[1]);
  passedPoses.erase(passedPoses.begin());
}

}  // namespace game
