// Battle rooms: walls that rise when the hero steps in, waves of enemies, and the reward when the last wave
// falls. While a room fights, saving keeps the run as it was before the room began. Also trap rooms, the
// battle music, and the cells near the hero.
#include "game/data/data_manager.h"
#include "game/flow/controller/battle_rooms_state.h"
#include "game/flow/controller/run_save_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/managers.h"
#include "game/foundation/map/map_data.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/areas/trigger_room_edge_line.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/traps/trap_entity.h"
#include "game/player/player_entity.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/roles/views/enemy.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Holds the countdown in CheckTriggerRooms open while the walls rise. ShowTriggerRoomEffectNew
// replaces it with kAfterWalls when it is done, so the value only has to outlast that routine.
constexpr float kWaitForWalls = 999;
// Just above 0, so the room still counts as waiting and the countdown runs out on the next check
// that takes off at least this much frame time.
constexpr float kAfterWalls = 0.001f;
constexpr float kBetweenWaves = 1;
constexpr float kWallRingsSeconds = 6;
constexpr float kMinWallInterval = 0.05f;
constexpr float kMaxWallInterval = 0.15f;
constexpr float kLowerWallInterval = 0.1f;
constexpr float kGroupBatchWait = 0.3f;
constexpr int kGroupBatches = 4;
constexpr int kRewardPlaceDistance = 3;

// Walks the room's wall cells only.
class WallSearcher final : public GraphSearcher_BFS2D {
 public:
  WallSearcher(IntVector2 size, const std::vector<IntVector2>& walls)
      : GraphSearcher_BFS2D(size), walls(walls.begin(), walls.end()) {}
  bool CheckNearNode(IntVector2 cell) override { return walls.contains(cell); }

 private:
  std::set<IntVector2> walls;
};

// Null before the managers or the map exist. Callers then leave out the tile work but carry on
// with the room.
LevelMap* TheLevelMap() {
  Managers* managers = Managers::Instance();
  return managers && managers->map ? managers->map->levelMap.Get() : nullptr;
}

void BeginBattleMusic() { AudioManager::OnBeginBattle(AudioUseType::BgmBattleTriggerRoom, 0, -1, -1, true); }

// An enemy that is gone, unmounted or has no active view counts as fallen, so it can't hold its
// wave open.
bool WaveEnemyLives(const Ref<EnemyEntity>& enemy) {
  if (!enemy || enemy->IsTrash() || enemy->IsDead() || !enemy->IsMounted()) return false;
  const RenderObject* view = enemy->OwnView();
  return view && view->Object().IsActive();
}

}  // namespace

// ---- The checks of each frame

void GameController::CheckInBattle() {
  if (DebugSettings::Instance().manuallySwitchBattleBgm) return;
  // On a boss level this check never starts music; it only ends it once no boss is listed.
  if (isBossLevel()) {
    if (bosses.empty()) AudioManager::OnEndBattle();
    return;
  }
  // A fighting room has its own music, begun in RoomTriggered and ended in RoomFinish. Without
  // this return, the call at the end would stop it whenever no elite is near.
  if (currentTriggeredRoom) return;
  if (const PlayerEntity* player = MyPlayer()) {
    for (const Ref<EnemyEntity>& enemy : player->GetNearEnemies()) {
      if (enemy && !enemy->IsDead() && enemy->IsElite()) {
        BeginBattleMusic();
        return;
      }
    }
  }
  AudioManager::OnEndBattle();
}

// Drives each room by two values. `wave` is 0 before the fight, 1 to waveMax during it, waveMax +
// 1 once all waves have fallen, and -1 when finished. `waiting` is a countdown in seconds, or -1
// when none runs. With waveMax 2, wave goes 0, 1, 2, 3, -1, and a countdown comes before each step
// that starts a wave or finishes the room.
void GameController::CheckTriggerRooms() {
  PlayerEntity* player = MyPlayer();
  if (!player || !levelGen || !map || !player->CheckCanTriggerRoom()) return;
  const IntVector2 cell = map->PositionToPoint(player->Position2D());
  const float seconds = Clock::DeltaTime();
  // A room that finishes or starts may change the rooms; walk what there was. The list keeps its room from
  // frame to frame; a call made meanwhile finds it taken and makes its own.
  thread_local std::vector<std::shared_ptr<TriggerRoom>> kept;
  std::vector<std::shared_ptr<TriggerRoom>> rooms = std::move(kept);
  rooms.clear();
  for (const auto& [id, room] : treasureBoxRoom) rooms.push_back(room);
  for (const std::shared_ptr<TriggerRoom>& room : rooms) {
    if (!room || room->wave < 0) continue;
    if (room->waiting >= 0) {
      room->waiting -= seconds;
      if (room->waiting > 0) continue;
      // Marks the countdown as over, so later frames go on to the check for a cleared wave instead
      // of starting the wave again.
      room->waiting = -1;
      if (room->wave > room->waveMax)
        RoomFinish(room);
      else
        StartRoutine(GenTriggerEnemies(room));
    } else if (room->wave != 0) {
      // Enemies arrive in batches with pauses between them. Checking in such a pause could find
      // the list empty or its few enemies dead, and end the wave early.
      if (!room->isGenningEnemies) CheckWaveCleared(*room);
    } else if (room->isTriggerByFloor && room->points.contains(cell)) {
      RoomTriggered(room, cell);
    }
  }
  rooms.clear();
  kept = std::move(rooms);
}

// Moves to the next wave once nobody listed is alive. An empty list counts as cleared, so a wave
// that spawned nothing passes by itself and can't lock the hero in.
void GameController::CheckWaveCleared(TriggerRoom& room) {
  if (std::ranges::any_of(room.currentEnemies, WaveEnemyLives)) return;
  room.currentEnemies.clear();
  room.wave += 1;
  // The same pause serves both outcomes: CheckTriggerRooms then starts the next wave or, past
  // waveMax, finishes the room.
  room.waiting = kBetweenWaves;
  if (room.wave <= room.waveMax) return;
  // A room opened from its box has the box in place and readies it now, one pause before
  // RoomFinish. A floor room's box is only moved into place by RoomFinish.
  if (!room.isTriggerByFloor) {
    if (auto* box = ObjectsManager::Instance()->GetObject<TreasureBoxEntity>(room.treasureBoxId))
      box->ReadyUnlock();
  }
  if (room.edge) {
    room.edge->FadeOut(true);
    room.edge->DisableCol();
  }
}

void GameController::CheckTrapRooms() {
  const PlayerEntity* player = MyPlayer();
  if (!player || !levelGen || !map) return;
  const IntVector2 cell = map->PositionToPoint(player->Position2D());
  for (const std::shared_ptr<ExtraRoomData>& room : levelGen->trapRooms) {
    // `enterred` makes this happen once per room: the first step onto one of its cells turns its
    // traps off, and later visits are skipped.
    if (!room || room->enterred || std::ranges::find(room->points, cell) == room->points.end()) continue;
    room->enterred = true;
    // After a restore a trap that is gone leaves an empty entry.
    for (const Ref<TrapEntity>& trap : room->traps) {
      if (trap) trap->TurnOff();
    }
  }
}

// ---- Starting a room

bool GameController::RoomTriggered(int treasureId, IntVector2 startPoint) {
  // Find gives a pointer to the map's entry, so both an unknown id and an empty entry must be
  // ruled out. Either one returns false.
  const std::shared_ptr<TriggerRoom>* room = treasureBoxRoom.Find(treasureId);
  return room && *room && RoomTriggered(*room, startPoint);
}

bool GameController::RoomTriggered(const std::shared_ptr<TriggerRoom>& room, IntVector2 startPoint) {
  // Only one room can fight at a time. A refused room is left untouched at wave 0, so stepping on
  // its floor again can still start it.
  if (DebugSettings::Instance().disableEnemy || currentTriggeredRoom || !room) return false;
  // Comes before any change to the room, so a save that is due still records the run from before
  // the fight.
  LockSaving();
  auto* line = ObjectsManager::Instance()->CreateObject(PrefabInfo(ResDefine::RoomLine), Vec3(0),
                                                        {.setting = CreateObjectSetting::KeepMount});
  if (line) room->edge = line->Object().GetComponentInChildren<TriggerRoomEdgeLine>(true);
  if (room->edge) {
    room->convex = room->edge->InitFromPoints(room->points);
    room->edge->FadeOut(false);
  }
  // Must be set before the routine starts. A room without walls gets kAfterWalls from the routine,
  // and writing the long wait after that would stall the room.
  room->waiting = kWaitForWalls;
  room->wave += 1;
  currentTriggeredRoom = room;
  StartRoutine(ShowTriggerRoomEffectNew(room, startPoint));
  for (PlayerEntity* player : CurrentPlayers()) {
    if (player) player->OnRoomTriggered(startPoint);
  }
  BeginBattleMusic();
  return true;
}

void GameController::LockSaving() {
  // A due save is written before the lock goes up, because the lock is what holds later saves
  // back.
  if (IsSaveDue()) SaveGame(true);
  isLockingSaving = true;
}

void GameController::ReleaseLockedSaving() {
  isLockingSaving = false;
  UserDataManager::GameSaveDataInfo().SetData(nullptr);
  runSave->cacheUnwritten = false;
}

// The room is taken by shared pointer and the start cell by value, so both stay valid in the
// routine across its waits, whatever happens to the caller's variables.
Routine GameController::ShowTriggerRoomEffectNew(std::shared_ptr<TriggerRoom> room, IntVector2 startPoint) {
  // With nothing to raise, the countdown is shortened at once and the waves begin without walls.
  if (!map || !levelGen || room->wallPoints.empty()) {
    room->waiting = kAfterWalls;
    co_return;
  }
  // The walls rise outwards from the one nearest the hero. An outline can come in pieces, where the room's
  // floor met the level's own walls: each piece rises after the last, or the hero, kept in the room, would
  // face a gap that it may not cross.
  std::vector<GraphSearcher_BFS2D::VisitedPoint> walls;
  std::vector<IntVector2> rest = room->wallPoints;
  while (!rest.empty()) {
    const auto distance = [&](IntVector2 cell) {
      return glm::length(Vec2(cell.x - startPoint.x, cell.y - startPoint.y));
    };
    WallSearcher searcher(map->size, rest);
    // Walls that touch only at a corner count as connected, so a diagonal stretch of outline stays
    // in one piece.
    searcher.edgeType = GraphEdgeType::Near8;
    searcher.AddInitialPoint(*std::ranges::min_element(rest, {}, distance));
    searcher.ExecuteSearch();
    const std::vector<GraphSearcher_BFS2D::VisitedPoint> piece = searcher.GetVisitedPointInfos();
    const size_t before = rest.size();
    // Takes the cells just reached out of `rest`, so the next pass starts from the nearest cell of
    // a piece not yet walked.
    std::erase_if(rest, [&](IntVector2 cell) {
      return std::ranges::any_of(piece, [&](const auto& wall) { return wall.point == cell; });
    });
    // If the search reached none of the remaining cells, another pass would do no better and the
    // loop would never end.
    if (rest.size() == before) break;
    walls.insert(walls.end(), piece.begin(), piece.end());
  }
  // Shares 6 seconds among the walls and keeps the result between 0.05 and 0.15: 60 walls give
  // 0.1, 20 give 0.3 cut to 0.15, and 200 give 0.03 raised to 0.05. The pause falls between rings
  // and not after each wall, so rings of several walls make the whole rise shorter. The max with 1
  // avoids dividing by zero.
  const float interval = std::clamp(kWallRingsSeconds / static_cast<float>(std::max<size_t>(walls.size(), 1)),
                                    kMinWallInterval, kMaxWallInterval);

  LevelMap* levelMap = TheLevelMap();
  if (levelMap) {
    levelMap->SetManualPartActive(MapLayer::TriggerWall1, room->layerWall1Id, true);
    levelMap->SetManualPartActive(MapLayer::TriggerWall2, room->layerWall2Id, true);
    levelMap->SetManualPartActive(MapLayer::AlphaCollider, room->layerColId, true);
  }
  CellList raised;
  for (const auto& wall : walls) {
    // Keeps the order in which the walls rise. ShowFinishRoomEffect walks this same list to take
    // them down, so a cell missing here would keep its wall.
    room->wallBuilingPoints.push_back(wall.point);
    raised.push_back(wall.point);
  }
  // The flags of all wall cells change in one call before the loop below starts pausing, so the
  // map already treats the outline as closed while tiles are still appearing.
  levelGen->SetTileFlagsForTriggerWalls(raised, false);
  // One tile is picked for the whole room, so all its raised walls look alike.
  const Tile* door =
      map->paletteTileSetting ? map->paletteTileSetting->GetRandomTileId(TileType::WallDoor) : nullptr;
  for (size_t i = 0; i < walls.size(); ++i) {
    const Vec2 center = map->PointToCenterPosition(walls[i].point);
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "TriggerTileEffect",
                                             Vec3(center, 0));
    if (levelMap) {
      levelMap->ClearTile(MapLayer::SpecialFloor, walls[i].point);
      levelMap->SetTile(MapLayer::TriggerWall1, walls[i].point, door, 0, room->layerWall1Id);
      levelMap->SetTile(MapLayer::TriggerWall2, walls[i].point, door, 0, room->layerWall2Id);
    }
    AudioManager::PlayRandomSfx(AudioUseType::ExplosionS, center);
    // Walls of equal depth rise together. With depths 0, 1, 1, 2 the pauses come after the first
    // and the third wall, and none follows the last.
    if (i + 1 < walls.size() && walls[i + 1].depth != walls[i].depth) co_await Seconds(interval);
  }
  co_await NextFrame();
  if (levelMap) {
    levelMap->RebuildManualShadowMesh(MapLayer::TriggerWall1, room->layerWall1Id);
    levelMap->RebuildManualShadowMesh(MapLayer::TriggerWall2, room->layerWall2Id);
  }
  // Replaces the long wait set in RoomTriggered, which lets CheckTriggerRooms start wave 1.
  room->waiting = kAfterWalls;
  co_await NextFrame();
}

// ---- Waves

Routine GameController::GenTriggerEnemies(std::shared_ptr<TriggerRoom> room) {
  // Stays up until the whole group is out, which keeps CheckTriggerRooms from judging the wave
  // half spawned.
  room->isGenningEnemies = true;
  // Waves count from 1 and groups from 0, so wave 1 uses group 0. A wave without a group spawns
  // nothing and is then cleared like any other.
  const int index = room->wave - 1;
  std::shared_ptr<EnemyGroup> group = index >= 0 && index < static_cast<int>(room->waveEnemyGroups.size())
                                          ? room->waveEnemyGroups[index]
                                          : nullptr;
  int eliteId = 0;
  // A wave whose group has no monster type at all can carry no elite either: it stays as it is.
  if (group && !group->counts.empty() && room->wave == room->waveMax && room->elite > 0 && levelGen &&
      !levelGen->enemiesElitePool.empty()) {
    if (const WeightMonster* elite = CommonFunctions::RandomWeightElement(levelGen->enemiesElitePool)) {
      eliteId = elite->id;
      const bool known =
          std::ranges::any_of(group->monsterTypes, [&](const WeightMonster& m) { return m.id == eliteId; });
      // A type that is already in the group needs no change, since one of its members will become
      // the elite. Otherwise the elite takes a place from the first type and goes in front as a
      // type of its own: counts 3, 2 become 1, 2, 2. The sum stays 5, which must go on matching
      // the group's totalCount, and both lists must grow together because they are read by the
      // same index.
      if (!known) {
        group->counts.front() -= 1;
        group->counts.insert(group->counts.begin(), 1);
        WeightMonster added = *elite;
        group->monsterTypes.insert(group->monsterTypes.begin(), added);
      }
    }
  }
  // `spawned` points into the room. This routine's own shared pointer keeps the room alive until
  // the group is finished.
  if (group)
    co_await GenEnemyGroupAtPoints({.group = group,
                                    .points = room->listPoints,
                                    .spawned = &room->currentEnemies,
                                    .eliteId = eliteId,
                                    .isSealStone = false});
  room->isGenningEnemies = false;
  co_await NextFrame();
}

// Picks one random cell per enemy, then fills the cells from the last monster type back to the
// first. The spawn record is held by value across the pauses, but the list behind `spawned`
// belongs to the caller and must outlive the routine.
Routine GameController::GenEnemyGroupAtPoints(GroupSpawn spawn) {
  if (!spawn.group || !map) co_return;
  const EnemyGroup& group = *spawn.group;
  std::vector<IntVector2> candidates;
  for (const IntVector2 cell : spawn.points) {
    if (map->IsValidPoint(cell) && !map->HasFlag(cell, TileFlag::NearWall)) candidates.push_back(cell);
  }
  // Cells beside walls are avoided only while enough others remain. When there are too few, the
  // full list is used as given, without either test.
  if (static_cast<int>(candidates.size()) < group.totalCount) candidates = spawn.points;
  const std::vector<IntVector2> chosen = CommonFunctions::RandomElements(candidates, group.totalCount);

  // The shorter of the two lists sets the range, so a type without a count, or a count without a
  // type, is never read.
  int typeIndex = static_cast<int>(std::min(group.monsterTypes.size(), group.counts.size())) - 1;
  int countInType = 0;
  int batch = 0;
  int spawnIndex = -1;
  // Starts at the sum of the counts minus 1 and falls by one per enemy, so an index always names
  // the same place in the group counted from its first type. With counts 1, 2, 2 the first enemy
  // spawned has index 4 and the single one of the front type has index 0. The drop table is keyed
  // by this index.
  for (const int count : group.counts) spawnIndex += count;
  const int batchSize = static_cast<int>(chosen.size()) / kGroupBatches;
  for (const IntVector2 cell : chosen) {
    // The enemy that trips the limit is spawned after the pause with the counter back at 0. With
    // 20 cells the batch size is 5, so the pauses come before the 6th, 12th and 18th enemy. With
    // fewer than 4 cells the size is 0 and each enemy has a pause before it.
    if (++batch > batchSize) {
      LogInfo("yield genAtPoints {} {}", batch, chosen.size());
      batch = 0;
      co_await Seconds(kGroupBatchWait);
    }
    // A loop and not a single test, because a type may have a count of 0, for instance when the
    // elite took the only place of the first type.
    while (typeIndex >= 0 && countInType >= group.counts[typeIndex]) {
      --typeIndex;
      countInType = 0;
    }
    if (typeIndex < 0) co_return;
    ++countInType;
    // Only the last member of the matching type becomes the elite; the others of that type stay
    // ordinary.
    const bool isElite =
        countInType == group.counts[typeIndex] && group.monsterTypes[typeIndex].id == spawn.eliteId;
    SpawnGroupMember(spawn, group.monsterTypes[typeIndex].id, cell, isElite, spawnIndex);
    --spawnIndex;
  }
}

void GameController::SpawnGroupMember(const GroupSpawn& spawn, int monsterId, IntVector2 cell, bool isElite,
                                      int spawnIndex) {
  // The calling routine pauses between batches, so the level is tested again for each enemy.
  if (!levelGen || !map) return;
  EnemySpawn how;
  how.position = Vec3(map->PointToCenterPosition(cell), 0);
  WeightMonster monster;
  monster.id = monsterId;
  how.monsterData = Game::Data().GetMonsterData(monster);
  if (const auto prefab = Game::Data().GetMonsterPrefab(monsterId)) how.prefabInfo = *prefab;
  how.isTrigger = true;
  how.isElite = isElite;
  how.showGenningFX = true;
  // A group with a drop table decides what its members drop. A listed index gets its item group
  // and an unlisted ordinary enemy is set to drop nothing, while an unlisted elite is left without
  // either setting. Without a table, none of this applies.
  if (!spawn.group->monsterDrops.empty()) {
    const std::shared_ptr<ItemGroup>* drops = spawn.group->monsterDrops.Find(spawnIndex);
    if (drops && *drops) {
      how.setDropItemGroup = true;
      how.settingItemGroup = drops->get();
    } else if (!isElite) {
      how.setDropItemGroup = true;  // Drops nothing.
    }
  }
  Enemy* view = levelGen->GenOneEnemy(how);
  EnemyEntity* enemy = view ? view->Entity() : nullptr;
  if (!enemy) return;
  enemy->KeepMount = true;
  // Earlier handlers are dropped so that this one stands alone. Code that needs more, such as
  // GenSealEnemy, must subscribe after the spawn or its handler would be cleared here.
  enemy->OnGenMore.Clear();
  enemy->OnGenMore.Subscribe(
      this, [this](EnemyEntity& from, EnemyEntity& genning) { OnTriggerEnemyGenMore(&from, &genning); });
  if (spawn.isSealStone) enemy->SetAsSealStone();
  if (spawn.dontSave) enemy->DontSaveSelf = true;
  if (spawn.spawned) spawn.spawned->emplace_back(enemy);
}

// Enemies brought in by a member of the wave join its list, so the wave isn't cleared until they
// have fallen too. Outside a fighting room this does nothing, which also covers seal guards
// spawned by the same path.
void GameController::OnTriggerEnemyGenMore(EnemyEntity* from, EnemyEntity* genning) {
  if (!currentTriggeredRoom || !from || !genning) return;
  if (!from->ShouldBeInTriggerRoom() || !genning->ShouldBeInTriggerRoom()) return;
  currentTriggeredRoom->currentEnemies.emplace_back(genning);
}

// ---- Finishing a room

void GameController::RoomFinish(const std::shared_ptr<TriggerRoom>& room) {
  ReleaseLockedSaving();
  // -1 takes the room out of CheckTriggerRooms for good. Releasing currentTriggeredRoom next lets
  // another room start and hands the music back to CheckInBattle.
  room->wave = -1;
  if (currentTriggeredRoom == room) currentTriggeredRoom = nullptr;
  auto* box = ObjectsManager::Instance()->GetObject<TreasureBoxEntity>(room->treasureBoxId);
  if (box) {
    // A floor room has no box in the hero's sight yet, so its box is brought to a cell near the
    // hero and its mini-map mark set to that cell. Other boxes stay where they are.
    if (room->isTriggerByFloor && map) {
      const IntVector2 cell = GetRandomPointNearPlayerInView(kRewardPlaceDistance);
      box->MoveTo(map->PointToCenterPosition(cell));
      if (levelGen) levelGen->SetTreasureMinimap(*box, cell);
    }
    box->Appear(false);
  } else {
    // A missing box costs only the reward: the walls still come down and the room still counts as
    // finished.
    LogError("The battle room's reward box {} is missing", room->treasureBoxId);
  }
  AudioManager::OnEndBattle();
  StartRoutine(ShowFinishRoomEffect(room));
  Game::Progression().OnFinishedTriggerRoom(*room);
}

// Lowers the walls one at a time in the order they rose, so 60 walls take 6 seconds. The collider
// part is switched off first, and each cell's tile flags change back together with its tiles.
Routine GameController::ShowFinishRoomEffect(std::shared_ptr<TriggerRoom> room) {
  LevelMap* levelMap = TheLevelMap();
  if (levelMap) levelMap->SetManualPartActive(MapLayer::AlphaCollider, room->layerColId, false);
  for (const IntVector2 cell : room->wallBuilingPoints) {
    const Vec2 center = map ? map->PointToCenterPosition(cell) : Vec2(0);
    ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect, "TriggerTileEffect",
                                             Vec3(center, 0));
    if (levelMap) {
      levelMap->SetTile(MapLayer::TriggerWall1, cell, nullptr, 0, room->layerWall1Id);
      levelMap->SetTile(MapLayer::TriggerWall2, cell, nullptr, 0, room->layerWall2Id);
    }
    AudioManager::PlayRandomSfx(AudioUseType::ExplosionS, center);
    if (levelGen) levelGen->SetTileFlagsForOneTriggerWall(cell, true);
    co_await Seconds(kLowerWallInterval);
  }
  // The wall parts stay active until the last tile is cleared, because the walls still standing
  // belong to them.
  if (levelMap) {
    levelMap->SetManualPartActive(MapLayer::TriggerWall1, room->layerWall1Id, false);
    levelMap->SetManualPartActive(MapLayer::TriggerWall2, room->layerWall2Id, false);
  }
}

// Ends the fight by the normal path. With wave set to waveMax, the next cleared check moves it
// past the end, and the pause and RoomFinish follow as usual.
void GameController::BreakTriggerRoom() {
  if (!currentTriggeredRoom) return;
  currentTriggeredRoom->wave = currentTriggeredRoom->waveMax;
  // Walks a copy, since a death can bring in new enemies and OnTriggerEnemyGenMore would then grow
  // the list during the loop.
  for (const Ref<EnemyEntity>& enemy : std::vector(currentTriggeredRoom->currentEnemies)) {
    if (enemy) enemy->ForceDie(false);
  }
}

// ---- Enemies that the mini-map marks

const GameController::Enemies* GameController::GetCurrentShowMiniMapEnemies() const {
  if (!levelGen) return nullptr;
  // The enemies of a battle room go before seal guards. Guards are looked at only when no room has
  // enemies listed.
  for (const std::shared_ptr<TriggerRoom>& room : levelGen->triggerRooms) {
    if (room && !room->currentEnemies.empty()) return &room->currentEnemies;
  }
  const PlayerEntity* player = MyPlayer();
  const ExitRoomInfos* shown = nullptr;
  for (const ExitRoomInfos& exit : exitRoomInfos) {
    if (exit.sealStoneEnemies.empty()) continue;
    if (!shown) {
      shown = &exit;
      continue;
    }
    // Exits can be compared only when the hero and both rooms are known; otherwise the first exit
    // with guards is kept. When they can, the one whose room centre lies nearest the hero wins.
    if (exitRoomInfos.size() <= 1 || !player || !exit.room || !shown->room) continue;
    const Vec2 at = player->Position2D();
    const auto centerOf = [this](const ExtraRoomData& room) {
      return map ? map->PointToCenterPosition(room.center) : Vec2(room.center.x, room.center.y);
    };
    if (glm::length(centerOf(*exit.room) - at) < glm::length(centerOf(*shown->room) - at)) shown = &exit;
  }
  return shown ? &shown->sealStoneEnemies : nullptr;
}

void GameController::OnEnemyEnable(EnemyEntity* enemy) {
  if (enemy) activeEnemies.insert(Ref<EnemyEntity>(enemy));
}

void GameController::OnEnemyDisable(EnemyEntity* enemy) {
  if (enemy) activeEnemies.erase(Ref<EnemyEntity>(enemy));
}

// ---- Cells near the hero

const GameController::NearPoints& GameController::GetPointsNearPlayerInView() {
  Managers* managers = Managers::Instance();
  MapRenderController* renderer = managers ? managers->map.Get() : nullptr;
  // Without a renderer the last known cells are returned, which is an empty list if none were ever
  // worked out.
  if (!renderer) return battleRooms->nearPlayerPoints;
  const int seq = renderer->UpdateViewPort();
  // An unchanged number means an unchanged view, so the path search and the table below are not
  // redone on every call.
  if (seq == battleRooms->lastUpdateNearPointsSeq) return battleRooms->nearPlayerPoints;
  battleRooms->nearPlayerPoints = renderer->GetPlayerPathPointsInView();
  battleRooms->nearPlayerPointsDisCount.clear();
  // Relies on the points being sorted by rising depth. Entry d is the index of the first point
  // deeper than d, which is also the number of points within d steps. Depths 0, 1, 1, 2 give the
  // table 1, 3. The greatest depth gets no entry, and the reader below takes all points for it.
  for (size_t i = 0; i < battleRooms->nearPlayerPoints.size(); ++i) {
    while (static_cast<int>(battleRooms->nearPlayerPointsDisCount.size()) <
           battleRooms->nearPlayerPoints[i].depth)
      battleRooms->nearPlayerPointsDisCount.push_back(static_cast<int>(i));
  }
  battleRooms->lastUpdateNearPointsSeq = seq;
  return battleRooms->nearPlayerPoints;
}

std::span<const GameController::NearPoints::value_type> GameController::GetPointsNearPlayerInView(
    int distance) {
  // A distance that is negative or past the table means all points. The span looks into the shared
  // cache, so it must not be kept beyond the next change of view.
  const NearPoints& points = GetPointsNearPlayerInView();
  const size_t count =
      distance >= 0 && static_cast<size_t>(distance) < battleRooms->nearPlayerPointsDisCount.size()
          ? static_cast<size_t>(battleRooms->nearPlayerPointsDisCount[distance])
          : points.size();
  return std::span(points).first(std::min(count, points.size()));
}

IntVector2 GameController::GetRandomPointNearPlayerInView(int distance) {
  const NearPoints& all = GetPointsNearPlayerInView();
  const size_t count = GetPointsNearPlayerInView(distance).size();
  if (all.size() > 1) {
    // Entry 0 is the hero's own cell.
    const int last = std::max(static_cast<int>(count) - 1, 1);
    return all[Random::Range(1, last + 1)].point;
  }
  // Reached when the view holds no cell besides the hero's own.
  return MyPlayerCell();
}

}  // namespace game
