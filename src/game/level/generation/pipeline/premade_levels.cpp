// The levels that are not laid out anew: one restored from a save, and those whose map was drawn by hand.

#include "engine/camera/follow_camera.h"
#include "engine/physics/collider.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/records/session_player_info.h"
#include "game/devtools/monster_test_controller.h"
#include "game/effects/effect_status_manager.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/events/hud_events.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_save_data.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/interactables/lock_door_entity.h"
#include "game/level/objects/interactables/npc_entity.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/level/objects/map/premade_map.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Shares of the view's height that the HUD covers at its bottom and top during a boss fight.
constexpr float kSkillBarShare = 0.14f;
// Like the share above, this is a fraction of the full height of the view; WakeBoss turns both
// into world units before it widens the camera limits.
constexpr float kBossBarShare = 0.1f;

// Runs as a routine of its own and moves the light onto the boss once a frame. The handles are
// taken by value because the coroutine goes on after the call that started it has returned.
Routine ShineOn(Ref<SceneObject> light, Ref<BossEntity> boss) {
  light->SetActive(true);
  // Both handles are tested again after each wait, since either object may have gone in the
  // meantime. Nothing here switches the light off when the loop ends.
  while (light && boss && !boss->IsTrash()) {
    light->GetTransform().SetPosition(boss->Position());
    co_await NextFrame();
  }
}

}  // namespace
namespace {

SceneObject& InstantiateMap(ResType type, const char* name) {
  return Instantiate(Deref(ResourceManager::GetResourceGO(type, name)));
}

// The hero the player leads, who may be the second of the pair after a switch: the one to put in place. A
// resumed level builds the pair only after its objects, so until then the run's record says who leads.
PlayerEntity* LeadingPlayer() {
  // The run's current hero wins. Failing that, the recorded index picks from Heroes(): index 1 of
  // two gives the second, while 0, an index out of range or an empty slot falls back to the first.
  // The result is null when there is no run or it has no heroes.
  const RunContext* run = RunContext::Current();
  if (!run) return nullptr;
  if (PlayerEntity* lead = run->Hero()) return lead;
  const auto& mine = run->Heroes();
  const SessionPlayerInfo* info = RunSession::Current().LocalPlayerInfo();
  const int slot = info ? info->CurrentIndex : 0;
  if (slot > 0 && slot < std::ssize(mine) && mine[slot]) return mine[slot].Get();
  return mine.empty() ? nullptr : mine.front().Get();
}

// Has no fallback to the run's record, unlike LeadingPlayer(), so it gives null until the run has
// a current hero. The code that starts a level afresh uses it, not the code that resumes one.
PlayerEntity* Hero() {
  const RunContext* run = RunContext::Current();
  return run ? run->Hero() : nullptr;
}

// The save may have been made while a boss held the player.
void FreeFirstPlayer() {
  // The player is dereferenced, so this may run only when LeadingPlayer() can find one.
  PlayerEntity& player = Deref(LeadingPlayer());
  player.BeenDragEnd();
  player.Show(ShowPart::All);
}

}  // namespace

// The steps build on each other: the saved map is adopted, its tiles drawn, the floor and wall
// data derived, the player placed and the objects restored, and only then come the passes that
// look at restored objects. The shared pointer is taken by value, which keeps the save alive
// across all the waits.
Routine LevelGeneratorNew::InitLoadGameCoroutine(std::shared_ptr<MainGameSaveData> savedData) {
  timeForLog = Clock::RealTime();
  // Checked first, so that a save without a map is refused before CreateCommonLevelMap() has made
  // anything.
  if (!savedData->mapData) throw std::runtime_error("the saved level has no map");
  CreateCommonLevelMap();
  InitDatas(nullptr, savedData->mapData);
  hiddenRooms = savedData->hiddenRooms;
  // Null entries in the saved list are dropped, so that the level's own list holds only real
  // rooms.
  std::erase(hiddenRooms, nullptr);
  co_await EndStage();
  co_await EndStage();
  LoadMapPreData();
  co_await EndStage();

  // The floor is read from the saved pre-data, not from a drawn map as in GenMapFromPrefab(), so
  // LoadMapPreData() must have finished.
  floorPointsList = GetEmptyPointsFromPreData();
  InitWallFlags();
  TryResetFloorPointsSet();
  InitMidDatas(floorPointsList);
  co_await EndStage();
  PlacePlayer(LeadingPlayer(), savedData->playerPos);
  BuildMapAndMiniMap();
  co_await EndStage();
  LoadSavedObjects(*savedData);
  // This and AdoptRestoredDecorations() go through the registered objects, so both have to come
  // after LoadSavedObjects().
  KeepRestoredNpcsSaved();
  RebuildTileTrapGroups();
  co_await EndStage();

  LoadMainLight();
  AdoptRestoredDecorations();
  GenAllTileFlags();
  co_await EndStage();
  FixTriggerRooms(*savedData);
  co_await EndStage();
  GenHighObjects(outWallForFix);
  co_await EndStage();
  co_await FixHiddenRoom();
  painter->SetFloorBelow();
  co_await EndStage();
}

// A save holds only the kinds of the tiles, so their variants are drawn again.
void LevelGeneratorNew::LoadMapPreData() {
  // The saved map brings its own size. It must be taken over before the check and before
  // SizeScene(), which both depend on it.
  size = map->size;
  const auto isMapSized = [this](const auto& grid) {
    return IntVector2{grid.Width(), grid.Height()} == size;
  };
  // The loops below index these grids with the cells of the map, so each one must match its size
  // exactly. For a map of 60 by 40, a single layer of 60 by 39 is refused here instead of being
  // read past its last row.
  if (!std::ranges::all_of(map->preTileType, isMapSized))
    throw std::runtime_error("the saved map does not have its size");
  SizeScene();

  const PaletteTilesSetting& palette = *paletteTilesSetting;
  for (size_t layer = 0; layer < map->prePaletteTiles.size(); ++layer) {
    // The index of the layer doubles as its MapLayer value. Tiles on OutWall2 are exchanged for
    // their upper form; the other layers keep the tile as drawn.
    const bool isUpper = static_cast<MapLayer>(layer) == MapLayer::OutWall2;
    for (IntVector2 cell : map->AllCells()) {
      const TileType type = map->preTileType[layer][cell];
      // An undefined kind means that the layer has no tile in this cell, so its palette entry is
      // left alone.
      if (type == TileType::Undefined) continue;
      const Tile* tile = palette.GetRandomTileId(type, map->prePaletteSize[layer][cell]);
      map->prePaletteTiles[layer][cell] = isUpper ? palette.TryConvertToUpTile(tile) : tile;
    }
  }
  // The minimap kinds are optional in a save; without them the step ends here and the minimap
  // palette stays as it is.
  if (map->miniPreTileType.empty()) return;
  for (IntVector2 cell : map->AllCells()) {
    const TileType type = map->miniPreTileType[cell];
    if (type != TileType::Undefined)
      map->miniPrePalette[cell] = miniPaletteSetting->GetRandomTileId(type, map->miniPrePaletteSize[cell]);
  }
}

// Restores the objects, then the effect statuses, and last runs the objects' late step, which can
// thus count on both being loaded. The object data must be present, as it is dereferenced, while
// the effect data is passed on as it stands. Ordinary levels and boss levels already won are both
// resumed through here.
void LevelGeneratorNew::LoadSavedObjects(const MainGameSaveData& savedData) {
  ObjectsManager::Instance()->LoadGameSaveData(Deref(savedData.objectsData));
  EffectStatusManager::Instance().LoadDatas(savedData.effectStatusDatas);
  ObjectsManager::Instance()->LateLoadGameSaveData();
}

// A restored NPC is made a special object again when it is built; it still belongs to the
// level and is saved with it on the next save.
// Both walk every restored entity: those out of view already sleep in their cells, where the queries by
// type do not look.
void LevelGeneratorNew::KeepRestoredNpcsSaved() {
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    if (auto* npc = dynamic_cast<NPCEntity*>(entity)) npc->DontSaveSelf = false;
  }
}

// Puts blocking decorations back on the list of floor objects, which is not filled by restoring
// the entities. AdoptPremadeDecorations() does the same for maps drawn by hand, though without
// asking whether they block.
void LevelGeneratorNew::AdoptRestoredDecorations() {
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    auto* decoration = dynamic_cast<DecorateBigEntity*>(entity);
    if (decoration && decoration->IsBlock())
      entitiesByObjectLayer[LevelGenObjectLayer::FloorObject].emplace_back(entity);
  }
}

// The root must have a LevelMap in itself or below it. InitDatas() comes first because
// GenMapFromPrefab() measures and reads the level's map. InitTestMap() makes the two calls itself,
// since it also has a chapter to pass.
void LevelGeneratorNew::BuildPremadeLevel(SceneObject& root, bool dontGenLights) {
  InitDatas(&Deref(root.GetComponentInChildren<LevelMap>()));
  GenMapFromPrefab(dontGenLights);
}

// Derives from the drawn tiles what a generated level knows from its layout: size, walls, free
// floor, flags and minimap. Without a premadeMap it stops after the minimap, and placing the
// player and the exit is left to the caller, as the rest room and the boss level do.
void LevelGeneratorNew::GenMapFromPrefab(bool dontGenLights) {
  size = levelMap->GetRealSize();
  InitDataAfterSizeSet();
  FixWalls();
  GenHighObjects(outWallForFix);
  floorPointsList = GetEmptyPointsFromMap();
  TryResetFloorPointsSet();
  map->floorPoints = {floorPointsList.begin(), floorPointsList.end()};

  if (premadeMap) AdoptPremadeDecorations();
  // The floor is paved unless a premade map has fillFloor switched off, in which case the floor
  // that was drawn stays.
  if (!premadeMap || premadeMap->fillFloor) painter->FillFloor(floorPoints);
  painter->SetFloorBelow();
  if (!dontGenLights) DecorateWithLights(floorPointsList);
  InitMidDatas(floorPointsList);
  GenAllTileFlags();
  SetMiniTiles();

  if (!premadeMap) return;
  // Both points are optional. Without an enter point the player is not placed here, and without an
  // exit point no exit is made.
  if (const Transform* enter = premadeMap->enterPoint) PlacePlayer(Hero(), enter->Position2D(), enter->Up());
  if (premadeMap->exitPoint) SetExitPointSpecial(premadeMap->exitPoint->Position2D(), /*dontSave=*/false);
  premadeMap->InitCameraBounds();
}

// Makes an entity for each decoration found below the listed roots, so that scenery which was only
// part of the prefab becomes known to the ObjectsManager. Every root in the list must be set, as
// it is dereferenced without a check.
void LevelGeneratorNew::AdoptPremadeDecorations() {
  for (const Ref<Transform>& root : premadeMap->rootsOfAllDecorates) {
    for (DecorateBigObject* view : root->GetComponentsInChildren<DecorateBigObject>()) {
      RenderEntity* entity = ObjectsManager::Instance()->CreateEntityFromObject(view, nullptr, false, nullptr,
                                                                                CreateSetting::KeepMount);
      ObjectsManager::Instance()->CheckShouldStoreEntity(Deref(entity));
      entitiesByObjectLayer[LevelGenObjectLayer::FloorObject].emplace_back(entity);
    }
  }
}

// Takes a position in the world and snaps it to the grid's magnet points. It passes realPosition
// as true so that the point is turned back into the world by the conversion that belongs to it.
void LevelGeneratorNew::SetExitPointSpecial(Vec2 position, bool dontSave) {
  SetExitPointSpecial(map->PositionToMagnetPoint(position), dontSave, /*realPosition=*/true);
}

// The flag tells which kind of grid point comes in. The overload above hands over a magnet point,
// whereas the test drops level hands over a plain cell and wants the exit at its centre. The point
// is also kept in the map, apart from the entity.
void LevelGeneratorNew::SetExitPointSpecial(IntVector2 exitPosPoint, bool dontSave, bool realPosition) {
  map->exitPoint = exitPosPoint;
  const Vec2 position =
      realPosition ? map->PointToRealPosition(exitPosPoint) : map->PointToCenterPosition(exitPosPoint);
  auto& exit = Deref(ObjectsManager::Instance()->CreateEntity<ExitPointEntity>(
      {ResType::PrefabOtherEffect, "Exit"}, ToVec3(position)));
  exit.DontSaveSelf = dontSave;
  RunControl::Current()->AddExitInfo(nullptr, &exit, /*isLocked=*/false);
}

Routine LevelGeneratorNew::InitRestMapCoroutine(std::shared_ptr<MainGameSaveData> savedData) {
  timeForLog = Clock::RealTime();
  SceneObject& root = InstantiateMap(ResType::PrefabMap, "RestRoomMapTest");
  RestRoomMap& room = Deref(root.GetComponent<RestRoomMap>());
  BuildPremadeLevel(root, /*dontGenLights=*/false);

  // A loaded run puts the player back where the save has him; a fresh visit uses the enter point,
  // snapped to the grid. The direction comes from the enter point in both cases.
  const MainGameSaveData* loaded = RunControl::Current()->LoadedData();
  const Vec2 position =
      loaded ? Vec2(loaded->playerPos) : map->PositionToMagnetPosition(room.enterPoint->Position2D());
  PlacePlayer(LeadingPlayer(), position, room.enterPoint->Up());
  SetExitPointSpecial(room.exitPoint->Position2D(), /*dontSave=*/false);
  if (savedData) EffectStatusManager::Instance().LoadDatas(savedData->effectStatusDatas);
  // The cast gives null when the save has no special data or holds that of another kind of level,
  // so Init() gets null then, just as it does without a save. The room itself is always built
  // again from its prefab.
  room.Init(savedData ? dynamic_cast<const RestRoomData*>(savedData->specialLevelData.get()) : nullptr);
  co_return;
}

Routine LevelGeneratorNew::InitGuidanceMapCoroutine() {
  timeForLog = Clock::RealTime();
  SceneObject& root = InstantiateMap(ResType::PrefabObjects, "C0/GuidanceMap");
  // Must be set before BuildPremadeLevel(), because GenMapFromPrefab() asks it about decorations,
  // paving, the enter and exit points and the camera bounds.
  premadeMap = root.GetComponent<PremadeMap>();
  BuildPremadeLevel(root, /*dontGenLights=*/false);

  // Makes a separate part on the layer, switches it on and returns its id. The controller keeps
  // the three ids, which let it address each part later without touching the rest of the map.
  const auto newFenceLayer = [this](MapLayer layer) {
    const int id = levelMap->ManualGenPart(layer);
    levelMap->SetManualPartActive(layer, id, true);
    return id;
  };
  GuidanceController& guidance = Deref(levelMap->GetComponentInParent<GuidanceController>());
  guidance.layerWall1ID = newFenceLayer(MapLayer::TriggerWall1);
  guidance.layerWall2ID = newFenceLayer(MapLayer::TriggerWall2);
  guidance.layerColliderID = newFenceLayer(MapLayer::AlphaCollider);
  co_return;
}

// The controller provides the map and the debug settings the chapter. Its Init() comes last, when
// the size, walls, floor and flags of the map are ready.
void LevelGeneratorNew::InitTestMap() {
  timeForLog = Clock::RealTime();
  auto& controller =
      Deref(InstantiateMap(ResType::PrefabMap, "MonsterTestMap").GetComponent<MonsterTestControllerNew>());
  InitDatas(controller.GetInitLevelMap(), nullptr, DebugSettings::Instance().testSceneChapterId);
  GenMapFromPrefab(/*dontGenLights=*/false);
  controller.Init();
}

// The scene's own map is taken as a premade one, so that its walls are read and not walled over.
Routine LevelGeneratorNew::InitDontGenCoroutine() {
  timeForLog = Clock::RealTime();
  InitDatas(levelMap);
  DontGen();
  co_return;
}

// A floating floor is paved only where it has floor, so the floor is found first.
void LevelGeneratorNew::DontGen() {
  size = levelMap->GetRealSize();
  InitDataAfterSizeSet();
  floorPointsList = GetEmptyPointsFromMap();
  TryResetFloorPointsSet();
  painter->FillFloor(floorPoints);
  FixWalls();
  InitMidDatas(floorPointsList);
  GenAllTileFlags();
}

// There are three ways through. A save from after the victory is resumed and the routine ends
// early. A save from before it only frees the player, and the fight is then set up afresh, as it
// is without a save: treasure, player and boss are all placed anew.
Routine LevelGeneratorNew::InitBossMapCoroutine(std::shared_ptr<MainGameSaveData> savedData) {
  timeForLog = Clock::RealTime();
  SceneObject& root = Instantiate(*Deref(RunSession::Current().LevelSettings()).mapPrefab);
  bossMap = root.GetComponent<BossMap>();
  RunControl::Current()->AdoptBossMap(bossMap.Get());
  BuildPremadeLevel(root, /*dontGenLights=*/true);
  GenDoorsBoss();
  SetDoorSideWalls();
  // Stands after the map and its doors, which every visit builds again, and before the treasure
  // and the boss, so that those are not among the current objects it deals with.
  ObjectsManager::Instance()->DontSaveCurrentObjects();

  if (const auto* saved =
          savedData ? dynamic_cast<const BossMapSaveData*>(savedData->specialLevelData.get()) : nullptr) {
    if (saved->passed) {
      ResumePassedBossLevel(*savedData);
      co_return;
    }
    FreeFirstPlayer();
  }

  GenBossMapTreasure();
  RandomTreasuresData(nullptr, 0, nullptr, /*noEnemy=*/false);
  TryGenObjectsAtTiming(LevelGenObjectTiming::AfterBuildMap);
  LoadMainLight();
  PlacePlayer(Hero(), bossMap->startPoint->Position2D(), bossMap->startPoint->Up());
  GenBoss();
  // GenTileFlagsFromBoss() reads the bounds of the boss's colliders, so physics gets one step to
  // take in where the new boss stands.
  co_await NextPhysicsStep();
  GenTileFlagsFromBoss();
}

void LevelGeneratorNew::GenDoorsBoss() {
  doorSideWall.clear();
  bossMap->doorEnter = GenDoor(bossMap->doorEnterPoints, /*isGold=*/false);
  bossMap->doorEnter->SetAsNoKey();
  // The exit door is optional. A map without points for it has only the entrance, and doorExit
  // keeps the value it had.
  if (bossMap->doorExitPoints.empty()) return;
  bossMap->doorExit = GenDoor(bossMap->doorExitPoints, /*isGold=*/false);
  bossMap->doorExit->SetAsNoKey();
}

// Restores a level whose boss is already beaten: the objects come from the save, no new boss or
// treasure is generated, and the exit is made and opened again.
void LevelGeneratorNew::ResumePassedBossLevel(const MainGameSaveData& savedData) {
  LoadSavedObjects(savedData);
  LoadMainLight();
  bossMap->enterred = true;
  // The player goes to the position the boss map offers for this, not to the one in the save.
  PlacePlayer(LeadingPlayer(), bossMap->GetPositionToUnstuckRole());
  FreeFirstPlayer();
  OpenBossMapExit();
}

void LevelGeneratorNew::GenBoss() {
  const Transform& point = *bossMap->bossPoint;
  const Ref<BossEntity> boss = GetEntity<BossEntity>(GenOneEnemy(point.Position(), {}, false, false, false));
  // WakeBoss() ends this sleep once the player enters the arena.
  boss->Sleep(-1);
  boss->FaceDirection(point.Up(), {.immediate = true});
  boss->SetRotation(point.Rotation());
  bosses = {boss};

  const RunContext& run = *RunContext::Current();
  // The camera's target is read now, at the time of subscribing, and not when the event fires. It
  // is the target that the camera gets back once the boss's sleep has ended.
  bossMap->OnPlayerEnter.Subscribe(
      this, [this, boss, oldTarget = run.MainFollowCamera()->target] { WakeBoss(boss, oldTarget); });
  if (SceneObject* light = RunControl::Current()->BossLight()) StartRoutine(ShineOn(Ref(light), boss));
}

// Control goes to the hero before the boss is looked at, so the player can act even if the boss no
// longer exists; everything after that needs a boss.
void LevelGeneratorNew::WakeBoss(BossEntity* boss, Transform* oldCameraTarget) {
  const RunContext& run = *RunContext::Current();
  RunControl& control = *RunControl::Current();
  Deref(run.Hero()).SetAsPlayerControl();
  if (!boss) return;
  // The callback may run after this call has returned, so it holds handles instead of bare
  // pointers and tests the camera before using it.
  boss->SleepEnd([camera = Ref(run.MainFollowCamera()), target = Ref(oldCameraTarget)] {
    if (camera) camera->target = target;
  });
  control.SetBoss(boss);
  control.LookAtBosses();
  OnHudNotice(BossShownNotice{*boss});

  if (!bossMap->cameraBounds) return;
  // The skill bar covers the bottom of the view and the boss's bar its top: let the view run past the
  // arena by as much, so that a hero at the gate stays in sight.
  const float viewHeight = 2 * run.MainFollowCamera()->Size();
  // For an arena from (0, 0) to (30, 20) and a camera size of 10, the view is 20 high, so the
  // limits reach from (0, -2.8) to (30, 22). The width is not changed.
  const Bounds arena = bossMap->cameraBounds->GetBounds();
  const Vec2 below{0, viewHeight * kSkillBarShare};
  const Vec2 above{0, viewHeight * kBossBarShare};
  run.MainFollowCamera()->limits = Rect::FromMinMax(Vec2(arena.Min()) - below, Vec2(arena.Max()) + above);
}

// A boss that never moves is an obstacle to whoever it summons.
void LevelGeneratorNew::GenTileFlagsFromBoss() {
  for (const Ref<BossEntity>& boss : bosses) {
    // A boss that can move is passed over, because flags on the cells under it would be wrong as
    // soon as it left them.
    if (!boss || !boss->HaveStaticFlag(ObjectStaticFlag::NoMove)) continue;
    for (const Ref<SceneObject>& part : boss->GetPropertyGameObjects(ObjectPropertyKey::GoBlockPart)) {
      const Bounds bounds = Deref(part->GetComponent<Collider>()).WorldBounds();
      const CellBox cells = map->CellsBetween(bounds.Min(), bounds.Max());
      for (IntVector2 cell : CellBox::Sized(cells.min, cells.max - cells.min)) {
        // The validity test has to come first: a part at the edge of the map may cover cells
        // outside the grid, and those must be neither examined nor flagged.
        if (map->IsValidPoint(cell) && IsCellSolid(cell)) map->AddFlag(cell, TileFlag::StaticBlockObj);
      }
    }
  }
}

bool LevelGeneratorNew::HasBossMapExit() const { return bossMap && bossMap->exitPoint; }

// Returns false and changes nothing when the level has no boss map or the map has no exit point.
// Each successful call creates an exit entity, so it is meant to be called once per visit.
bool LevelGeneratorNew::OpenBossMapExit() {
  if (!HasBossMapExit()) return false;
  // The exit is kept out of the save because ResumePassedBossLevel() calls this method and makes
  // it anew; a saved exit would then stand there twice.
  SetExitPointSpecial(bossMap->exitPoint->Position2D(), /*dontSave=*/true);
  bossMap->OpenExitDoor();
  return true;
}

// The box is known by its id, and an id of zero or less means that none was recorded. Callers have
// to be ready for null, as ShowBossMapTreasure() is.
TreasureBoxEntity* LevelGeneratorNew::GetBossMapTreasure() const {
  if (!bossMap || map->bossTreasureBoxId <= 0) return nullptr;
  return ObjectsManager::Instance()->GetObject<TreasureBoxEntity>(map->bossTreasureBoxId);
}

bool LevelGeneratorNew::ShowBossMapTreasure() {
  TreasureBoxEntity* box = GetBossMapTreasure();
  if (box) box->Appear();
  return box != nullptr;
}

}  // namespace game
