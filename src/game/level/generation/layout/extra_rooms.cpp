// The side rooms of a level: what they are for, where they go, and the walls and traps in their corridors.

#include "engine/physics/collider.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/data/rows/level_rows.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/layout/breakable_wall.h"
#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/layout/room_placer.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/map/hidden_path.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/map/shadow_mesh_builder.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using Id = LevelSettingID;
using Purpose = ExtraRoomSpecialType;
using RoomSettings = std::vector<ExtraRoomSettingForGen>;

constexpr IntVector2 kShopPlot{11, 9};
constexpr IntVector2 kBigRoomPlot{10, 10};
constexpr IntVector2 kRemoteRoomPlot{8, 8};
// Includes the two door posts, so the opening is two cells narrower. It should be odd: halved both
// ways, 5 gives offsets from -2 to 2, while 6 would give seven cells.
constexpr int ExitDoorLength = 5;
// How far from the middle of a room its floor stays free of objects.
constexpr IntVector2 kShopClearance{4, 2};
constexpr IntVector2 kRoomClearance{4, 4};

// The chance is the highest that any player's talent gives, and zero without one, so then no room
// is planned. The rune kind joins the draw only if some player has the talent for it.
std::optional<NpcType> RollNpc() {
  const RunSession& session = RunSession::Current();
  const float chance = session.FindPlayersHighestTalent(EffectSubType::MetaDungeonLevelStatue,
                                                        EffectParameter::EffectRatio, 0);
  if (chance <= 0 || Random::Value() > chance) return std::nullopt;
  std::vector<NpcType> types{NpcType::Enhance, NpcType::Heal};
  if (session.CheckAnyPlayerHaveTalent(EffectSubType::MetaDungeonStatueRune)) types.push_back(NpcType::Rune);
  const NpcType type = CommonFunctions::RandomElement(types);
  LogInfo("Random NPC in Level {}", type);
  return type;
}

// Takes settings off the end of `plain` and puts them in front of `remote`.
void MakeRemote(RoomSettings& plain, RoomSettings& remote, ExtraRoomPathType pathType, int count) {
  // Going from the back of one list to the front of the other keeps the order: taking two from A,
  // B, C leaves A, and `remote` starts with B, C. If `plain` runs out first, fewer are moved.
  for (; count > 0 && !plain.empty(); --count) {
    remote.insert(remote.begin(), plain.back())->pathType = pathType;
    plain.pop_back();
  }
}

// Puts the start and the exit in the two rooms farthest apart, and a second exit far from the start. The
// lists are parallel.
void SpreadStartAndExits(RoomSettings& settings, const ExtraRoomList& rooms) {
  // Answers the size of the list when no room has that purpose, which is how a missing second exit
  // is noticed below.
  const auto indexOf = [&](Purpose purpose) {
    return static_cast<size_t>(std::ranges::find(settings, purpose, &ExtraRoomSettingForGen::specialType) -
                               settings.begin());
  };
  const auto distance = [&](size_t a, size_t b) {
    return IntVector2::Distance(rooms[a]->center, rooms[b]->center);
  };

  // Needs at least two rooms, as the first pair is the starting guess. Distances run straight
  // between centres, whatever the way on foot.
  std::pair<size_t, size_t> farthest{0, 1};
  for (size_t i = 0; i < rooms.size(); ++i) {
    for (size_t j = i + 1; j < rooms.size(); ++j) {
      if (distance(i, j) > distance(farthest.first, farthest.second)) farthest = {i, j};
    }
  }
  auto [start, exit] = farthest;
  // Only the settings change places; the rooms stay in order. Each index is looked up just before
  // its swap, because the swap before may have moved it. The second swap cannot displace the
  // start, since Exit is no longer at that index.
  std::swap(settings[start], settings[indexOf(Purpose::Start)]);
  std::swap(settings[exit], settings[indexOf(Purpose::Exit)]);
  // Without this toss the start would always fall to the room that comes earlier in the list.
  if (Random::Range(0, 100) < 50) {
    std::swap(settings[start], settings[exit]);
    // The indices must follow the settings, as the search for the second exit measures from
    // `start`.
    std::swap(start, exit);
  }

  if (indexOf(Purpose::ExitSp) == settings.size()) return;
  // The start has a distance of zero to itself, so any room elsewhere beats it. The exit is
  // skipped, so the last swap leaves both rooms where they are.
  size_t best = start;
  for (size_t i = 0; i < rooms.size(); ++i) {
    if (i != exit && distance(start, i) > distance(start, best)) best = i;
  }
  std::swap(settings[best], settings[indexOf(Purpose::ExitSp)]);
}

// Divides by the number of cells, so the list must not be empty.
Vec2 MiddleOf(const MapData& map, const CellList& cells) {
  Vec2 sum{};
  for (IntVector2 cell : cells) sum += map.PointToCenterPosition(cell);
  return sum / static_cast<float>(cells.size());
}

}  // namespace

ENGINE_DESCRIBE(BreakableWall) {
  type.Base<Component>();
  ENGINE_FIELDS(sprite1, sprite2);
}

// One entry for each room wanted, before any place is known. A negative count is taken as zero,
// and a setting with a count of 3 yields three equal entries.
RoomSettings LevelGeneratorNew::PlanPlainRooms() {
  RoomSettings settings(std::max(Setting(Id::MapTreasureRoom).GetInt(), 0),
                        ExtraRoomSettingForGen(Purpose::Treasure, 0));
  for (LevelSettingElement* other : OtherSettings()) {
    if (!HasAnyFlag(other->options, LevelSettingOption::Room)) continue;
    other->IsSaving = true;
    settings.insert(settings.end(), std::max(other->GetInt(), 0), ExtraRoomSettingForGen(other));
  }
  if (const std::optional<NpcType> npc = RollNpc()) {
    settings.emplace_back(Purpose::Npc, static_cast<int>(*npc));
  }
  return settings;
}

// Answers by how much all cells have moved.
IntVector2 LevelGeneratorNew::GenExtraRooms() {
  // Each batch of rooms may shift the whole floor, so the total is read from the start point
  // before and after.
  const IntVector2 startPointBefore = genStartPoint;
  // `shortOfRooms` is the error's text for the rooms that did not fit.
  const auto addRooms = [&](RoomPlacer::Plan plan, int count, std::string_view shortOfRooms) {
    plan.brushSize = Setting(Id::MapFrameSize).GetInt();
    // A plan without its own path width gets paths as wide as the brush.
    if (plan.pathSize == 0) plan.pathSize = plan.brushSize;
    // The exits are entered in `exitRooms` only after the big rooms are laid, so the remote rooms
    // are the batch that is placed with them known.
    const ExtraRoomList rooms = RoomPlacer(plan, floorPointsList, size, exitRooms).AddExtraRoom(count);
    if (std::ssize(rooms) < count) LogError("{}{} {}", shortOfRooms, rooms.size(), count);
    // The new rooms join the list before the shift, and the shift goes to rooms of earlier batches
    // too. Otherwise their cells would no longer match the floor.
    extraRooms.insert(extraRooms.end(), rooms.begin(), rooms.end());
    const IntVector2 shift = MoveFloorPositive();
    for (const auto& room : extraRooms) room->Move(shift);
    return rooms;
  };

  const int shopCount = Setting(Id::MapShop).GetInt();
  RoomSettings near = PlanPlainRooms();
  shopRooms = addRooms({.plotSize = kShopPlot}, shopCount, "AddExtraRoom less shopRooms ");
  // Shops are a batch of their own with a plot of their own, so their purpose is set here and they
  // do not pass through CheckExtraRoom.
  for (const auto& shop : shopRooms) shop->setting.specialType = Purpose::Shop;

  // The remote rooms are taken from the end of the list, so this shuffle decides which rooms
  // become hidden or trapped.
  CommonFunctions::Shuffle(near);
  const LevelSettingElement* baseWidth = FindSetting(Id::MapHiddenRoomPathBaseWidth);
  const RoomPlacer::Plan remotePlan{.plotSize = kRemoteRoomPlot,
                                    .distance = 1,
                                    .straight = true,
                                    .pathSize = Setting(Id::MapHiddenRoomPathSize).GetInt(),
                                    .linkBaseSize = Setting(Id::MapHiddenRoomPathBaseSize).GetInt(),
                                    .linkBaseWidth = baseWidth ? baseWidth->GetInt() : 0};
  RoomSettings remote;
  // Hidden rooms choose first: of three plain rooms, with two hidden and two trapped wanted, one
  // is left for a trap. The trapped ones are then put in front, so if too few remote rooms fit,
  // hidden ones are the first to be lost.
  MakeRemote(near, remote, ExtraRoomPathType::Hidden, Setting(Id::MapHiddenRoom).GetInt());
  MakeRemote(near, remote, ExtraRoomPathType::Trap, Setting(Id::MapTrapRoom).GetInt());

  // The first `plainCount` entries may be given up; the start and the exits are added behind them
  // and must stay.
  int plainCount = static_cast<int>(near.size());
  near.emplace_back(Purpose::Start, 0);
  near.emplace_back(Purpose::Exit, 0);
  if (currentLevelMeta && currentLevelMeta->nextLevels.size() >= 2) near.emplace_back(Purpose::ExitSp, 0);
  const ExtraRoomList bigRooms = addRooms({.plotSize = kBigRoomPlot, .pathSize = remotePlan.pathSize},
                                          static_cast<int>(near.size()), "AddExtraRoom less bigRooms ");
  // Drops random plain entries until the settings match the rooms one to one, as
  // SpreadStartAndExits needs. With four plain rooms, a start and an exit but only five places,
  // one of the first four goes. The level fails only when there are too few places for the start
  // and the exits themselves.
  while (near.size() > bigRooms.size()) {
    if (plainCount == 0)
      throw std::runtime_error(fmt::format("level {} has no room for its start and exits",
                                           RunSession::Current().CurrentLevelId()));
    near.erase(near.begin() + Random::Range(0, plainCount--));
  }
  SpreadStartAndExits(near, bigRooms);
  for (size_t i = 0; i < bigRooms.size(); ++i) CheckExtraRoom(near[i], bigRooms[i]);

  if (!remote.empty()) {
    const ExtraRoomList remoteRooms =
        addRooms(remotePlan, static_cast<int>(remote.size()), "AddExtraRoom less HiddenAndTrap");
    // Goes by the rooms that were placed, so settings beyond them are left out.
    for (size_t i = 0; i < remoteRooms.size(); ++i) CheckExtraRoom(remote[i], remoteRooms[i]);
  }
  // CheckExtraRoom has set this room, because the Exit entry is never among those dropped.
  GetExitDoorPoints(*exitRoom);
  if (exitRoomSp) GetExitDoorPoints(*exitRoomSp);

  // The trigger rooms have stayed where the frame was laid.
  for (const auto& room : triggerRooms) {
    // The list is moved and `points` is rebuilt from it. This adds the whole start point, not the
    // latest shift, so it must be done just once and after the last batch.
    room->listPoints.assign(room->points.begin(), room->points.end());
    MovePoints(room->listPoints, genStartPoint);
    room->points = {room->listPoints.begin(), room->listPoints.end()};
    room->min += genStartPoint;
    room->max += genStartPoint;
  }
  return genStartPoint - startPointBefore;
}

// A room can be entered under both its purpose and its path: a treasure room behind a hidden path
// is in `treasureRooms` and in `hiddenRooms`.
void LevelGeneratorNew::CheckExtraRoom(const ExtraRoomSettingForGen& setting,
                                       const std::shared_ptr<ExtraRoomData>& room) {
  room->setting = setting;
  switch (setting.specialType) {
    case Purpose::Start: startRoom = room; break;
    case Purpose::Exit: exitRooms.push_back(exitRoom = room); break;
    case Purpose::ExitSp: exitRooms.push_back(exitRoomSp = room); break;
    case Purpose::Treasure: treasureRooms.push_back(room); break;
    case Purpose::Npc: prefabRooms.push_back(room); break;
    default:
      if (setting.roomSettingElement) prefabRooms.push_back(room);
  }
  if (setting.pathType == ExtraRoomPathType::Hidden) hiddenRooms.push_back(room);
  if (setting.pathType == ExtraRoomPathType::Trap) {
    LogInfo("trapRoom genned {}", room->center.ToString());
    trapRooms.push_back(room);
  }
}

// Straightens the room's far edge, and reserves the strip behind it for the door.
void LevelGeneratorNew::GetExitDoorPoints(ExtraRoomData& room) {
  // The door goes on the side opposite to the path. With a path direction of (0, -1), a centre of
  // (10, 10) and a top row of 14, the edge is (10, 14), and the strip covers x from 8 to 12 in row
  // 15.
  const IntVector2 outward = -room.pathDirection;
  const IntVector2 across{std::abs(outward.y), std::abs(outward.x)};
  const CellBox box = CellBox::Holding(room.center, room.points);
  IntVector2 edge = room.center;
  while (box.Contains(edge + outward)) edge += outward;

  for (int offset = -ExitDoorLength / 2; offset <= ExitDoorLength / 2; ++offset) {
    const IntVector2 cell = edge + across * offset;
    room.reservedPoints.push_back(cell + outward);
    // Gaps in the edge row are filled, so that floor lies along the whole strip. Cells already in
    // the room are skipped to keep both lists free of doubles, and nothing is filled if the edge
    // is still the centre.
    if (edge == room.center || std::ranges::count(room.points, cell) > 0) continue;
    room.points.push_back(cell);
    floorPointsList.push_back(cell);
  }
}

void LevelGeneratorNew::SetExtraRoomUsedPoints() {
  constexpr LevelGenObjectLayer kLayer = LevelGenObjectLayer::FloorObject;
  GetLayerGenSpaceData(kLayer);
  for (const auto& room : extraRooms) {
    const Purpose purpose = room->setting.specialType;
    LogInfo("TrySetPointsUsedInLayer for room {}", purpose);
    // An exit room is kept free as a whole; the others only around the centre, which leaves their
    // borders open to floor objects.
    if (purpose == Purpose::Exit || purpose == Purpose::ExitSp) {
      TrySetPointsUsedInLayer(kLayer, room->points, /*tryCreate=*/true);
    } else {
      const IntVector2 reach = purpose == Purpose::Shop ? kShopClearance : kRoomClearance;
      TrySetPointsUsedInLayer(kLayer, room->center - reach, room->center + reach, /*tryCreate=*/true);
    }
  }
}

// A scale of (0, 0) leaves the positions unscaled.
void LevelGeneratorNew::MoveObjs(IntVector2 shift, Vec2 scale) {
  constexpr float kNoScale = 9.99999944e-11f;
  const bool isScaled = LengthSquared(scale) >= kNoScale;
  // Returning here also keeps the layer spaces, which are still right when nothing moves.
  if (shift == IntVector2{} && !isScaled) return;
  for (const auto& [layer, entities] : entitiesByObjectLayer) {
    for (const Ref<RenderEntity>& entity : entities) {
      entity->EnsureMounted();
      const Vec2 offset = map->PointDisToFloatDis(shift);
      const Vec2 old = entity->Position2D();
      entity->MoveTo(old + offset);
      // The shift comes before the scale: an object at 3 with a shift of 2 and a scale of 2 ends
      // at 10, not at 8.
      if (isScaled) entity->MoveTo(ToVec3(entity->Position2D() * scale));
      const Vec2 now = entity->Position2D();
      LogInfo("MoveObj {} {} ({}, {}) ({}, {}) ({}, {}) ({}, {})", entity->id, entity->Name(), offset.x,
              offset.y, scale.x, scale.y, old.x, old.y, now.x, now.y);
      entity->UpdatePooling();
    }
  }
  // What the layers had noted as used belongs to the old positions.
  for (auto& [layer, space] : layerSpaceDict) space.Reset();
}

Routine LevelGeneratorNew::GenHiddenRoomPaths() {
  co_await FixHiddenRoom();
  for (const auto& room : trapRooms) {
    room->traps = GenOneGroupTrap(room->linkBasePoints, room->linkBaseIsDirX);
    map->AddFlagToPoints(room->linkPoints, TileFlag::AnyObj);
  }
}

// Covers the corridor of every hidden room that is still walled up, and builds the wall if it is new.
Routine LevelGeneratorNew::FixHiddenRoom() {
  constexpr MapLayer kLayer = MapLayer::AlphaCollider;
  for (const auto& room : hiddenRooms) {
    // An id of 1 or more means that a wall was built for this room earlier; such a wall is looked
    // up by its id and used again.
    const bool hadWall = room->breakableWallId >= 1;
    // A wall broken before the save was not saved with the level's objects: its path is open.
    Ref<DestroyableEntity> wall =
        hadWall ? ObjectsManager::Instance()->GetActiveObject<DestroyableEntity>(room->breakableWallId)
                : nullptr;
    if (hadWall && (!wall || wall->IsTrash() || wall->IsDead())) continue;

    // Each room gets a part of its own, so that its cover carries its own HiddenPath and is tied
    // to its own wall.
    const int part = levelMap->ManualGenPart(kLayer);
    levelMap->SetManualPartActive(kLayer, part, true);
    for (IntVector2 cell : room->linkShadowPoints) {
      levelMap->SetTile(kLayer, cell, paletteTilesSetting->GetRandomTileId(TileType::ColBox), 0, part);
    }
    levelMap->SetManualPartTrigger(kLayer, part, true);
    // The routine pauses here inside the loop, once for each covered room, so `hiddenRooms` must
    // not change until it has finished.
    co_await EndOfFrame();

    SceneObject& cover = Deref(levelMap->GetManualPartSceneObject(kLayer, part));
    cover.SetLayer(Layers::IndexOf("Object"));
    HiddenPath& path = cover.AddComponent<HiddenPath>();
    path.sightBlockFade =
        &Deref(levelMap->BuildManualFlatShadowMesh(kLayer, part, MapLayer::TriggerWall1, 0)).Object();
    path.sightBlockNotFade =
        &Deref(levelMap->BuildManualShadowMesh(kLayer, part, MapLayer::TriggerWall2, 1)).Object();
    hiddenPoints.insert(hiddenPoints.end(), room->linkPoints.begin(), room->linkPoints.end());
    // Besides marking the path as hidden, this flags it as occupied, as is done for the corridors
    // of trap rooms.
    map->AddFlagToPoints(room->linkPoints, TileFlag::HiddenPath | TileFlag::AnyObj);

    if (!wall) wall = GenBreakableWall(room->linkAdjacent1Points, room->linkAdjacent2Points);
    // Remembered in the room so that the next pass finds this wall instead of building a second
    // one.
    room->breakableWallId = wall->id;
    path.relatedWall = wall;
    // The wall is mounted first because the component is read from its mounted object. Its prefab
    // must carry a BreakableWall with both sprites set.
    const BreakableWall& faces = Deref(Deref(wall->EnsureMounted()).GetComponent<BreakableWall>());
    ShadowMeshBuilder::BuildForSprite(*faces.sprite1, LevelMap::ShadowGoLayerNames[0]);
    ShadowMeshBuilder::BuildForSprite(*faces.sprite2, LevelMap::ShadowGoLayerNames[1]);
  }
}

DestroyableEntity* LevelGeneratorNew::GenBreakableWall(const CellList& firstRow, const CellList& twoRows) {
  PrefabInfo prefab(ResType::PrefabUndefined,
                    fmt::format("BreakableWall{}", RunSession::Current().Chapter()));
  // A chapter without a wall of its own gets the common one.
  if (!ResourceManager::GetResourceGO(prefab)) prefab.resName = "BreakableWall";
  // The wall lies flat when the whole first row shares one y; a single cell counts as flat as
  // well. Otherwise the object is turned by a quarter.
  const bool isHorizontal =
      std::ranges::all_of(firstRow, [&](IntVector2 cell) { return cell.y == firstRow.front().y; });
  // Centred on both rows together, so the wall stands over the border between them: rows 4 and 5
  // put it halfway between their centres.
  const RenderObject* view = ObjectsManager::Instance()->CreateObject(
      prefab, ToVec3(MiddleOf(*map, twoRows)),
      {.setting = CreateObjectSetting::None, .rotation = RotationZ(isHorizontal ? 0 : 90)});
  DestroyableEntity& wall = Deref(GetEntity<DestroyableEntity>(view));
  wall.SetCanBeDeactive();
  return &wall;
}

}  // namespace game
