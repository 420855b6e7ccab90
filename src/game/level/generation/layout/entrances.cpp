// The ways into, out of and across a level: the players' start, exits, doors and portals.

#include "game/data/rows/level_rows.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/lock_door_entity.h"
#include "game/player/player_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using Nodes = std::deque<Graph2dNode>;
using WeightPoint = WeightT<IntVector2>;

// Enough candidates to stop looking, once the scan has also left the preferred range of depths; it
// is not an upper limit.
constexpr size_t kPortalCandidates = 15;
constexpr float kMinPortalDistance = 15;
// In steps of a floor search around each unfit cell.
constexpr int kPortalClearance = 2;
constexpr int kStartClearance = 12;
constexpr int kExitWallDepth = 2;

// Where further players may stand, seen from the first.
constexpr int kPartyWindow = 5;
// The distance field reaches further than kPartyMaxSteps, so every distance that can be accepted
// lies within it.
constexpr int kPartyFieldSteps = 20;
constexpr int kPartyMaxSteps = 15;
constexpr int kPartyTries = 200;

// No pick becomes an empty optional, which GenPortals takes as having no place for that portal.
std::optional<IntVector2> PickByWeight(const std::vector<WeightPoint>& candidates) {
  const WeightPoint* picked = CommonFunctions::RandomWeightElement(candidates);
  return picked ? std::optional(picked->value) : std::nullopt;
}

// Near the start of a search that went `far` steps.
std::optional<IntVector2> TryRandomPortalPointNear(const Nodes& nodes, int far, const CellLookup& excluded) {
  std::vector<WeightPoint> candidates;
  for (const Graph2dNode& node : nodes) {
    if (excluded.contains(node.point)) continue;
    // The weight falls with depth until a quarter of the way, then stays at a small base. With
    // `far` at 64 the base is 4: depth 0 weighs 20, depth 10 weighs 10, and depth 16 or more
    // weighs 4.
    candidates.emplace_back(node.point, far / 16 + std::max(0, far / 4 - node.depth));
    // The nodes come in order of depth, so past a quarter of the way only base weights would
    // follow.
    if (candidates.size() >= kPortalCandidates && node.depth > far / 4) break;
  }
  return PickByWeight(candidates);
}

// Near the end of it, but rather not at the very end.
std::optional<IntVector2> TryRandomPortalPointFar(const Nodes& nodes, int far, const CellLookup& excluded) {
  std::vector<WeightPoint> candidates;
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    if (excluded.contains(node->point)) continue;
    // The appeal rises from a third of the way to five sixths, then drops. With `far` at 60 and a
    // base of 5, depth 20 weighs 5, depth 50 weighs 35, depth 51 only 14, and depth 60 again 5.
    const int appeal = node->depth > far / 6 * 5 ? far - node->depth : node->depth - far / 3;
    candidates.emplace_back(node->point, far / 12 + std::max(0, appeal));
    // Read from the back, the depths fall, so this stops the scan once it is well below the
    // favoured range.
    if (candidates.size() >= kPortalCandidates && node->depth < far / 3 * 2) break;
  }
  return PickByWeight(candidates);
}

// Each pair is measured in turn, and the later of two that stand too near each other goes.
CellList WithoutCrowding(CellList portals) {
  for (size_t i = 0; i < portals.size(); ++i) {
    for (size_t j = i + 1; j < portals.size();) {
      const float distance = IntVector2::Distance(portals[i], portals[j]);
      LogInfo("portals dis {4}: [{0}]{1} & [{2}]{3} ", i, portals[i].ToString(), j, portals[j].ToString(),
              distance);
      if (distance < kMinPortalDistance) {
        LogInfo("portals dis too near [{0}]{1} & [{2}]{3} ", i, portals[i].ToString(), j,
                portals[j].ToString());
        // After an erase the next portal has moved into place `j`, so `j` must not advance. The
        // portal at `i` stays, which means the first one is never removed.
        portals.erase(portals.begin() + static_cast<std::ptrdiff_t>(j));
      } else {
        ++j;
      }
    }
  }
  return portals;
}

// The free cells around `cells`, each with whether it touches a wall.
template <class Visit>
void ForEachFloorAround(const MapData& map, const CellList& cells, Visit visit) {
  // A free cell is visited once for every listed cell it touches, so `visit` must bear being
  // repeated. The door functions change the Wall flags before they call this, so that the wall
  // test sees the door's new state.
  for (IntVector2 cell : cells) {
    for (IntVector2 step : Near8PointAdd) {
      const IntVector2 near = cell + step;
      const auto isWall = [&](IntVector2 further) { return map.IsValidAndWall(near + further); };
      if (map.IsFloor(near)) visit(near, std::ranges::any_of(Near8PointAdd, isWall));
    }
  }
}

}  // namespace

// The first two go to the two ends of the level, and each further one far from those before it.
void LevelGeneratorNew::GenPortals() {
  // A missing setting or a count of zero means a level without portals.
  const LevelSettingElement* setting = GetPrefabSetting(LevelSettingPortalKey);
  if (!setting || setting->GetInt() == 0) return;
  const int count = setting->GetInt();

  const auto searchFloor = [this](const CellList& starts, int maxDepth = 0) {
    return map->Search(
        starts, {.checkNearNode = [this](const Graph2dNode& node) { return MapBfsCheckFloorNode(node); },
                 .maxDepth = maxDepth});
  };
  // The inner search starts at an arbitrary floor cell, and the last cell it reaches is taken as
  // one end of the level. A search from there ends at the other end, and its greatest depth serves
  // as the length of the level.
  const Nodes fromOneEnd = searchFloor({searchFloor({floorPointsList.front()}).back().point});
  const Nodes fromOtherEnd = searchFloor({fromOneEnd.back().point});
  const int span = fromOneEnd.back().depth;
  const CellLookup excluded = CellsUnfitForPortals();
  const std::optional<IntVector2> first = TryRandomPortalPointNear(fromOneEnd, span, excluded);
  const std::optional<IntVector2> second = TryRandomPortalPointNear(fromOtherEnd, span, excluded);
  // With only one usable end there could be no pair, so nothing is placed.
  if (!first || !second) return;

  CellList portals{*first, *second};
  for (int i = 2; i < count; ++i) {
    // All portals so far are starting points together, so a node's depth is its distance to the
    // nearest of them.
    const Nodes fromPortals = searchFloor(portals);
    const int far = fromPortals.back().depth;
    // Once the floor left between portals is too small, adding stops: with a span of 100, at a
    // `far` below 20. This holds only from the fourth portal on; the third is tried in any case.
    if (far < span / 5 && portals.size() > 2) break;
    if (const auto next = TryRandomPortalPointFar(fromPortals, far, excluded)) portals.push_back(*next);
  }
  portals = WithoutCrowding(portals);
  // Crowding may have removed portals, and a single one would have no partner.
  if (portals.size() < 2) return LogInfo("portals not enough {}", portals.size());
  GenSelectPrefabsAtPoints(portals, LevelSettingPortalKey);
}

// Gathers the cells of side rooms and trigger rooms, and the floor that is near a wall or holds an
// object, then widens them all by kPortalClearance. Rooms must therefore be laid and flagged
// before portals are chosen.
CellLookup LevelGeneratorNew::CellsUnfitForPortals() const {
  CellList taken;
  const auto add = [&](const CellList& cells) { taken.insert(taken.end(), cells.begin(), cells.end()); };
  for (const auto& room : extraRooms) add(room->points);
  for (const auto& room : triggerRooms) {
    add(room->listPoints);
    add(room->wallPoints);
  }
  for (IntVector2 cell : floorPointsList) {
    if (map->HasAnyInCombineFlag(cell, TileFlag::NearWall | TileFlag::AnyObj)) taken.push_back(cell);
  }
  // The groups overlap, for instance where a room's floor runs along a wall. Sorting brings equal
  // cells together, so that each is a starting point just once.
  std::ranges::sort(taken);
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());

  CellLookup unfit;
  for (const Graph2dNode& node : map->SearchFloor(taken, kPortalClearance)) unfit.insert(node.point);
  return unfit;
}

bool LevelGeneratorNew::MapBfsCheckFloorNode(const Graph2dNode& node) const {
  return map->IsFloor(node.point);
}

bool LevelGeneratorNew::MapBfsCheckInnterFloorNode(const Graph2dNode& node) const {
  return map->IsFloor(node.point) && !map->HasFlag(node.point, TileFlag::NearWall);
}

// Generated levels have no locked doors: only the boss's arena makes them.
void LevelGeneratorNew::GenDoors() { doorSideWall.clear(); }

// Only the first and last transforms count; the box between them supplies the cells in the middle.
LockDoorEntity* LevelGeneratorNew::GenDoor(const std::vector<Ref<Transform>>& ends, bool isGold) {
  const IntVector2 first = map->PositionToPoint(ends.at(0)->Position2D());
  CellList cells;
  for (IntVector2 cell : CellBox::Holding(first, {map->PositionToPoint(ends.back()->Position2D())}))
    cells.push_back(cell);
  return GenDoor(cells, isGold);
}

// The cells must form a straight line and there must be at least one. The door's tiles and blocked
// cells are stored under its id before its first state is applied, because OnDoorOpen and
// OnDoorClose find their cells by that id.
LockDoorEntity* LevelGeneratorNew::GenDoor(const CellList& cells, bool isGold) {
  if (cells.size() < 2) LogInfo("!!! door.Count {}", cells.size());
  // The first two cells decide the direction, and a single cell counts as vertical.
  const bool isVertical = cells.size() < 2 || cells[0].x == cells[1].x;
  // A horizontal door on a boss map is named after the chapter and ignores `isGold`. Otherwise the
  // name is put together from its parts, as in "DoorVertiGold" or "DoorHori".
  const std::string name = !isVertical && bossMap
                               ? fmt::format("DoorBoss{}", RunSession::Current().Chapter())
                               : fmt::format("Door{}{}", isVertical ? "Verti" : "Hori", isGold ? "Gold" : "");
  const CellBox box = CellBox::Holding(cells.at(0), cells);
  const IntVector2 first = cells.front();
  // Records the two cells just beyond the ends of the door, in line with it.
  if (isVertical) {
    doorSideWall.push_back({first.x, box.min.y - 1});
    doorSideWall.push_back({first.x, box.max.y + 1});
  } else {
    doorSideWall.push_back({box.min.x - 1, first.y});
    doorSideWall.push_back({box.max.x + 1, first.y});
  }
  // The midpoint of the two end cells: a door of even length is centred on the border between its
  // two middle cells.
  const Vec2 middle = (map->PointToCenterPosition(box.min) + map->PointToCenterPosition(box.max)) / 2.f;
  LockDoorEntity& door = Deref(GetEntity<LockDoorEntity>(ObjectsManager::Instance()->CreateObject(
      ResType::PrefabUndefined, name, ToVec3(middle), {.setting = CreateObjectSetting::KeepMount})));

  const TileType open = isVertical ? TileType::DoorVerti : TileType::DoorHori;
  const TileType shut = isVertical ? TileType::DoorVertiLock : TileType::DoorHoriLock;
  for (IntVector2 cell : cells) {
    map->SetMiniTileType(cell, shut);
    map->objectRelatedTiles[door.id].push_back({cell, open, shut});
  }
  // The door blocks more than its own tiles: the box is widened by the object's own extent, and
  // only what is floor at this moment is kept. Opening the door later therefore takes no Wall flag
  // from cells that were not floor here.
  for (IntVector2 cell : box.Grown(map->FloatDisToPointDisCell(door.View().sizeExtend))) {
    if (map->IsFloor(cell)) map->objectBlockPoints[door.id].push_back(cell);
  }

  door.InitDoor(map->PointDisToFloatDis(static_cast<int>(cells.size())));
  door.OnOpen = [self = Ref(this)](LockDoorEntity& opened) { self->OnDoorOpen(opened.id); };
  door.OnClose = [self = Ref(this)](LockDoorEntity& closed) { self->OnDoorClose(closed.id); };
  // The callbacks were attached only after InitDoor, so the state the door starts in is applied to
  // the map by hand.
  door.IsOpened ? OnDoorOpen(door.id) : OnDoorClose(door.id);
  return &door;
}

// Wall must go first: the clearing step looks at the walls still standing, and the door's own
// cells must no longer count among them.
void LevelGeneratorNew::OnDoorOpen(int doorId) {
  const CellList cells = map->objectBlockPoints.GetOr(doorId);
  for (IntVector2 cell : cells) map->RemoveFlag(cell, TileFlag::Wall);
  TryClearNearWallFlagsAround(cells);
}

// The mirror of opening: the cells become wall first, so that the floor around them is found to
// touch one.
void LevelGeneratorNew::OnDoorClose(int doorId) {
  const CellList cells = map->objectBlockPoints.GetOr(doorId);
  map->AddFlagToPoints(cells, TileFlag::Wall);
  TryAddNearWallFlagsAround(cells);
}

void LevelGeneratorNew::TryAddNearWallFlagsAround(const CellList& cells) {
  ForEachFloorAround(*map, cells, [this](IntVector2 cell, bool touchesWall) {
    if (touchesWall) map->AddFlag(cell, TileFlag::NearWall);
  });
}

// A cell beside the door that also touches another wall keeps its NearWall flag.
void LevelGeneratorNew::TryClearNearWallFlagsAround(const CellList& cells) {
  ForEachFloorAround(*map, cells, [this](IntVector2 cell, bool touchesWall) {
    if (!touchesWall) map->RemoveFlag(cell, TileFlag::NearWall);
  });
}

void LevelGeneratorNew::InitPlayersPosition() {
  const IntVector2 start = startRoom->center;
  Vec2 toDoor{};
  // The players look towards the doors of the room. With door cells 5 to the right and -1, 0 and 1
  // up, the sum is (15, 0) and the facing (1, 0).
  for (IntVector2 cell : startRoom->doorPoints) toDoor += (cell - start).ToVector2();
  PlacePlayers(start, Normalized(toDoor));
  // Reserves the floor around the start, and must come after the players are placed: PlacePlayers
  // turns down cells that carry this flag, so the others would all end up on the start cell.
  for (const Graph2dNode& node : map->SearchFloor({start}, kStartClearance)) map->AddFlagAnyObj(node.point);
}

void LevelGeneratorNew::InitPlayersPositionSpecial(IntVector2 start) { PlacePlayers(start, {1, 0}); }

// The first player stands on the start cell and takes the camera there; the others are spread over
// near cells that can be reached on foot. The entry point is recorded and flagged even when there
// is no run and so no players.
void LevelGeneratorNew::PlacePlayers(IntVector2 start, Vec2 facing) {
  map->enterPoint = start;
  map->AddFlagAnyObj(start);
  const ShortestInfo* field = CalcDistance(start, {.max = kPartyFieldSteps, .checkEnemy = true});
  const auto findPlace = [&] {
    for (int tries = 0; tries < kPartyTries; ++tries) {
      const IntVector2 cell = start + IntVector2{Random::Range(-kPartyWindow, kPartyWindow),
                                                 Random::Range(-kPartyWindow, kPartyWindow)};
      // Without a field every try fails, and the further players share the start cell.
      const int steps = field ? field->GetShortest(cell) : -1;
      // More than zero steps rules out the start cell itself. The limit on steps rules out cells
      // that are close by but lie behind a wall, a long walk away.
      if (steps > 0 && steps <= kPartyMaxSteps && !map->HasFlagWallOrNear(cell) && !map->HasFlagAnyObj(cell))
        return cell;
    }
    return start;
  };

  const RunControl* run = RunControl::Current();
  const std::vector<PlayerEntity*> players = run ? run->CurrentHeroes() : std::vector<PlayerEntity*>{};
  if (!players.empty()) {
    PlayerEntity& lead = Deref(players.front());
    lead.SetPosition(map->PointToCenterPosition(start));
    lead.FaceDirection(facing);
    lead.ForceSetCamera();
  }
  for (size_t i = 1; i < players.size(); ++i) {
    const IntVector2 cell = findPlace();
    // Flagged at once, so that the next player is not given the same cell.
    map->AddFlagAnyObj(cell);
    players[i]->SetPosition(map->PointToCenterPosition(cell));
    players[i]->FaceDirection(facing);
  }
}

// The camera jumps there too.
void LevelGeneratorNew::PlacePlayer(PlayerEntity* player, Vec2 position, std::optional<Vec2> facing) {
  // Unlike PlacePlayers, this leaves the map's entry point and flags alone. Without a facing the
  // player keeps the present one.
  Deref(player).SetPosition(position);
  if (facing) player->FaceDirection(*facing, {.immediate = true});
  player->ForceSetCamera();
}

// Needs the strip that GetExitDoorPoints has reserved. A null room is passed over, so a level
// without a second exit may call this too.
void LevelGeneratorNew::SetExitPoint(const std::shared_ptr<ExtraRoomData>& room) {
  if (!room) return;
  const CellList& strip = room->reservedPoints;
  const bool isSecond = room->setting.specialType == ExtraRoomSpecialType::ExitSp;
  map->exitPoint = strip.at(strip.size() / 2);
  // The door faces into its room: the side of the strip, seen from the room's centre, that no step of the
  // four leads from. A strip not straight on one side leaves the door unturned.
  const auto sign = [](int value) { return (value > 0) - (value < 0); };
  // With the centre at (10, 10) and the exit at (10, 16), `away` is (0, 1), and the matching step
  // is (0, -1), back into the room. An exit at (12, 16) gives (1, 1), which matches none.
  const IntVector2 away{sign(map->exitPoint.x - room->center.x), sign(map->exitPoint.y - room->center.y)};
  const auto found = std::ranges::find_if(
      Near4PointAdd, [&](IntVector2 step) { return away == IntVector2{-step.x, -step.y}; });
  const auto side = found == Near4PointAdd.end() ? 0 : found - Near4PointAdd.begin();
  ExitPointEntity& door = Deref(GetEntity<ExitPointEntity>(ObjectsManager::Instance()->CreateObject(
      ResType::PrefabOtherEffect, isSecond ? "ExitDoorSp" : "ExitDoor",
      ToVec3(map->PointToCenterPosition(map->exitPoint)),
      {.setting = CreateObjectSetting::None, .rotation = RotationZ(Near4PointAngleFromUp.at(side))})));

  CellList reserved = room->points;
  for (IntVector2 cell : strip) {
    map->RemoveFlag(cell, TileFlag::Wall);
    map->SetMiniTileType(cell, TileType::Exit);
    reserved.push_back(cell);
  }
  const auto isWall = [this](const Graph2dNode& node) { return map->HasFlagWall(node.point); };
  // Spreads from the room and its strip through wall cells only, corners included, and flags the
  // wall up to kExitWallDepth deep as taken.
  for (const Graph2dNode& node : map->Search(
           reserved, {.edge = GraphEdgeType::Near8, .checkNearNode = isWall, .maxDepth = kExitWallDepth})) {
    map->AddFlagAnyObj(node.point);
  }
  // The door frame: its posts are wall pieces that block as any wall does, so the map must call them wall, or
  // a walker sent past one would plan its way through it.
  for (IntVector2 post : {strip.front(), strip.back()}) {
    // Must come after the loop that clears the strip, since that takes Wall off the end cells as
    // well. Of a strip of five, the three in the middle stay open.
    map->SetTileType(post, MapLayer::OutWall1, TileType::WallDoor);
    FlagDoorPost(post);
  }

  const bool isProgressLock = isSecond && RunSession::Current().IsNextSpLock();
  // The lock is decided here once, so the enemy group of this exit must be settled before the
  // call. Only the second exit can also be locked by progress.
  const bool isLocked = isProgressLock || (isSecond ? exitEnemyGroupSp : exitEnemyGroup);
  door.SetLock(isLocked, isProgressLock);
  (isSecond ? exitDoorSp : exitDoor) = &door;
  RunControl::Current()->AddExitInfo(room, &door, isLocked);
}

}  // namespace game
