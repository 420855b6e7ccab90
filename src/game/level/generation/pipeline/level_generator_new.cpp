// The order in which a new level is built, and the set-up that all kinds of level share.

#include "game/level/generation/pipeline/level_generator_new.h"

#include "engine/reflect/type.h"
#include "engine/render/tile_map.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/chapter_setting.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/managers.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/foundation/run_control.h"
#include "game/foundation/run_session.h"
#include "game/fx/scenery/blood_manager.h"
#include "game/fx/scenery/main_light.h"
#include "game/level/generation/layout/cell_shapes.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/objects/map/level_map.h"
#include "game/level/objects/map/map_render_controller.h"
#include "game/level/objects/map/mini_map.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

template <class T>
T& InstantiateMapPart(const char* name) {
  return Deref(Instantiate(Deref(ResourceManager::GetResourceGO(ResType::PrefabMap, name)))
                   .GetComponentInChildren<T>());
}

// Null until the managers exist, so callers test the answer.
MapRenderController* MapView() { return Managers::Instance() ? Managers::Instance()->map.Get() : nullptr; }

}  // namespace

ENGINE_DESCRIBE(LevelGeneratorNew) { type.Base<Component>(); }

// Both are defined here because the header only forward-declares TilePainter, and the unique_ptr
// to it needs the full type to delete it.
LevelGeneratorNew::LevelGeneratorNew() = default;
LevelGeneratorNew::~LevelGeneratorNew() = default;

// Each group of stages has a frame to itself, so that the loading screen keeps moving; where no frame is
// waited for, the next group follows at once.
Routine LevelGeneratorNew::InitNewGameCoroutine() {
  // The start that LogTime measures from.
  timeForLog = Clock::RealTime();
  CreateCommonLevelMap();
  InitDatas();
  co_await NextFrame{};

  // Set before the first cells are laid; MoveFloorPositive then adds its shifts. Shifts of (4, 0)
  // and (1, 2) leave it at (5, 2).
  genStartPoint = {0, 0};
  co_await GenFrame();
  co_await PauseStage();
  co_await ExpandFromFrame();
  LogTime();

  MoveFloorPositive();
  LogInfo("size 1 {}", size.ToString());
  co_await PauseStage();

  // The object stage below runs before SizeScene, which sets this again once the side rooms are in
  // and the layout is scaled.
  map->size = size;
  LogInfo("before FloorObj list {}", floorPointsList.size());
  TryGenObjectsAtTiming(LevelGenObjectTiming::AfterExpandFrame);
  LogInfo("after FloorObj list {}", floorPointsList.size());
  // The argument is evaluated first: the floor moves, then the objects follow by the same shift.
  // Without it they would stand off their cells.
  MoveObjs(MoveFloorPositive());
  LogInfo("size {}", size.ToString());
  co_await PauseStage();

  // Being a copy, this list does not follow later changes to floorPointsList, so the movement from
  // GenExtraRooms has to be applied to it by hand below.
  CellList listOrigin = floorPointsList;  // the floor without its side rooms
  const IntVector2 movement = GenExtraRooms();
  TryResetFloorPointsSet();
  MovePoints(listOrigin, movement);
  MoveObjs(movement);
  LogInfo("GenExtraRooms movement {}", movement.ToString());
  co_await PauseStage();
  co_await PauseStage();

  SmoothWallEarly(floorPointsList);
  ExpandWithBasicSize(listOrigin);
  TryResetFloorPointsSet();
  // The size has to be final here, as the map's grids are made for it. A later change of size
  // would leave them out of step with the floor.
  InitDataAfterSizeSet();
  LogInfo("size {}", size.ToString());
  LogInfo("floorPointsList count {}", floorPointsList.size());
  LogInfo("all point count {}", size.x * size.y);
  LogTime();
  co_await PauseStage();
  co_await GenHiddenRoomPaths();

  CalcTriggerRoomWalls();
  InitMidDatas(listOrigin);
  co_await PauseStage();
  GenTileFlagsFromWall();
  GenTileFlagsBeforeSetTiles();
  co_await PauseStage();
  InitTriggerRoomFlags();
  RemoveBlockingObjectsInTriggerRooms();
  SetExtraRoomUsedPoints();
  SetTriggerRoomUsedPoints();
  TryGenObjectsAtTiming(LevelGenObjectTiming::AfterGennedTriggerRooms);
  GenPortals();
  co_await PauseStage();
  GenDoors();
  co_await PauseStage();
  GenTriggerTreasure();
  co_await PauseStage();
  // Given the main floor without the side rooms, whose cells were added after listOrigin was
  // copied.
  GetFloorGroupsForEnemy(listOrigin);
  InitTriggerRoomEnemyGroupsData();
  InitExitEnemieGroupData(exitRoom.get());
  InitExitEnemieGroupData(exitRoomSp.get());
  LogTime();
  co_await PauseStage();

  SetTiles();
  LogTime();
  co_await PauseStage();
  SetMiniTiles();
  co_await EndStage();
  InitPlayersPosition();
  SetExitPoint(exitRoom);
  SetExitPoint(exitRoomSp);
  SetTileFlagsForRooms();
  BuildMapAndMiniMap();
  co_await EndStage();
  // The list goes by value: a coroutine keeps its parameters in its own frame, so the cells last
  // through the waits.
  co_await Populate(listOrigin);
  LogTime();
}

// The items come last, as they are shared out over everything that can hold one.
Routine LevelGeneratorNew::Populate(CellList listOrigin) {
  TryGenObjectsAtTiming(LevelGenObjectTiming::AfterBuildMap);
  co_await EndStage();
  LoadMainLight();
  GenThingsForRoom();
  co_await EndStage();
  GenSomeObjects(listOrigin);
  co_await EndStage();
  GenEnemiesAndObjects();
  co_await EndStage();
  RandomTreasuresData(nullptr, 0, nullptr, /*noEnemy=*/false);
  co_await EndStage();
  GenTreasuresItem();
  co_await EndStage();
  // InitMidDatas has flagged the decorations that stood then; this second pass takes in those
  // placed since.
  GenTileFlagsFromDescorateObjs();
  co_await EndStage();
  GenHighObjects(outWallForFix);
  LateProcessFloorObjects();
  co_await EndStage();
}

// The default argument is evaluated where the call is written, so the logged line is the caller's
// and tells which stage was reached.
void LevelGeneratorNew::LogTime(std::source_location where) const {
  LogInfo("[{}] used Time {}", where.line(), Clock::RealTime() - timeForLog);
}

void LevelGeneratorNew::ReportStage() const {
  if (OnStep) OnStep();
}

// Reports at once but does not wait itself: the frame is handed over when the caller awaits the
// result, so a call without co_await would run straight on.
NextFrame LevelGeneratorNew::EndStage() const {
  ReportStage();
  return {};
}

// The report comes before the wait, so that listeners hear of the finished stage while the build
// is held.
Routine LevelGeneratorNew::PauseStage() {
  ReportStage();
  co_await WaitForNextStep();
  co_await NextFrame{};
}

// Takes the request as it goes on, so that each press of the developer's button gives one stage.
Until LevelGeneratorNew::WaitForNextStep() {
  return Until([self = Ref<LevelGeneratorNew>(this)] {
    // The mode is read at each test, so switching it off releases a build that is already waiting.
    // A generator that is gone ends the wait too, before its members are touched.
    if (!self || !DebugSettings::Instance().mapGenStepMode) return true;
    return std::exchange(self->GotoNextStep, false);
  });
}

// Has to run before InitDatas, since BindMap takes the mini map's tile map from miniMap and stores
// null when there is none.
void LevelGeneratorNew::CreateMiniMap() {
  miniMap = &InstantiateMapPart<MiniMap>("MiniMap");
  if (MapRenderController* view = MapView()) view->SetMiniMap(*miniMap);
}

void LevelGeneratorNew::CreateCommonLevelMap() { levelMap = &InstantiateMapPart<LevelMap>("LevelMap"); }

// Gathers the session's settings, settles which level map to use and binds a MapData to both. A
// premade map from the caller wins over the prefab that the level's settings name, and either
// takes the place of levelMap. An overrideChapter of 1 or more changes the tile palette's chapter
// alone; the default of -1 keeps the session's. Without a premade map or prefab, levelMap must
// already be set, as BindMap reads its grid.
void LevelGeneratorNew::InitDatas(LevelMap* premade, std::shared_ptr<MapData> loadedMapData,
                                  int overrideChapter) {
  const RunSession& session = RunSession::Current();
  currentLevelSetting = session.LevelSettings();
  currentLevelMeta = session.LevelMetaSettings();
  currentLevelBasic = session.LevelBasicSettings();
  chapterSetting = session.ChapterSettings();
  chapterSectionSetting = session.SectionSettings();
  difficultySettings = session.CurrentDifficulty();

  if (!premade && currentLevelSetting && currentLevelSetting->mapPrefab) {
    premade = Instantiate(*currentLevelSetting->mapPrefab).GetComponentInChildren<LevelMap>();
  }
  if (premade) {
    // The common map made earlier gives way, but when the premade map is already levelMap it must
    // not be destroyed, as it is about to be used.
    if (levelMap && levelMap != premade) Destroy(&levelMap->Object());
    levelMap = premade;
  }

  // BindMap copies the level settings into the map, so they have to be read before this.
  BindMap(std::move(loadedMapData), overrideChapter >= 1 ? overrideChapter : session.Chapter());
  if (currentLevelSetting) InitEnemyPools();
  map->prePaletteRotate.resize(kMapLayerCount);
  map->prePaletteSize.resize(kMapLayerCount);
  if (!premade) InitPrePalette();
  if (const LevelSettingElement* basicSize = FindSetting(LevelSettingID::MapBasicSize))
    basicSizeToExpand = basicSize->GetInt();
  ApplyLayerMaterials();
}

void LevelGeneratorNew::BindMap(std::shared_ptr<MapData> loadedMapData, int paletteChapter) {
  // Both are built from the current map, so they are dropped before it is replaced. SizeScene and
  // InitMidDatas make new ones.
  painter.reset();
  distanceFields.reset();
  map = loadedMapData ? std::move(loadedMapData) : std::make_shared<MapData>();
  map->levelSetting = currentLevelSetting;
  map->levelMeta = currentLevelMeta;
  map->tileSize = levelMap->grid->cellSize;
  map->halfTileSize = map->tileSize / 2.f;
  paletteTilesSetting =
      &Deref(DataManager::Instance().GetPaletteSetting(paletteChapter, RunSession::Current().Section()));
  miniPaletteSetting = &Deref(DataManager::Instance().GetMinimapPaletteSetting());
  map->paletteTileSetting = paletteTilesSetting;
  map->miniPaletteSetting = miniPaletteSetting;
  map->levelMap = levelMap;
  map->miniTileMap = miniMap ? miniMap->tileMap : nullptr;
  map->Init();

  if (RunControl* controller = RunControl::Current()) controller->AdoptMap(map);
  if (MapRenderController* view = MapView()) {
    view->map = map;
    view->levelMap = levelMap;
  }
}

// Makes one entry for each layer; the grids inside are made once the size is known, in SizeScene
// and InitDataAfterSizeSet.
void LevelGeneratorNew::InitPrePalette() {
  map->preTileType.resize(kMapLayerCount);
  map->prePaletteTiles.resize(kMapLayerCount);
}

// Every sample of the layer takes the material, where a map draws one layer in more than one.
void LevelGeneratorNew::ApplyLayerMaterials() {
  const ChapterSetting* chapter = ChapterOrSectionSetting();
  if (!chapter) return;
  for (const MapLayerMaterial& entry : chapter->mapLayerMaterials) {
    for (const MapLayerPair& sample : levelMap->samples) {
      if (sample.layer == entry.layer && sample.map)
        Deref(sample.map->GetComponent<TileMapRenderer>()).material = entry.material;
    }
  }
}

// What a new level and a restored one both need once the size is known.
void LevelGeneratorNew::SizeScene() {
  // Comes first because the NewGrid calls below are given no size and rely on the map's own.
  map->size = size;
  map->ClearFlags();
  enemyAtPoint = map->NewGrid<int>();
  for (auto& tiles : map->prePaletteTiles) tiles = map->NewGrid<const Tile*>();
  map->miniPrePalette = map->NewGrid<const Tile*>();
  painter = std::make_unique<TilePainter>(
      *map, Deref(chapterSetting),
      EdgeTables{edgeType, edgeRotate, edgeTypeMini, edgeRotateMini, skirtEdgeType, skirtEdgeRotate});
  // Spaces made by the earlier object stages belong to the layout before its final size, so they
  // are dropped and made again on demand.
  layerSpaceDict.clear();

  levelMap->ApplyChatperSetting(chapterSetting);
  levelMap->SetSize(size.x, size.y);
  const Vec2 floatSize = map->PointDisToFloatDis(size);
  ObjectsManager::Instance()->Init(floatSize.x, floatSize.y);
  BloodManager::Init(floatSize.x, floatSize.y);
}

// Adds to SizeScene the grids of tile types, turns and sizes, then fills the outer wall and sets
// the first flags. Needs size and floorPointsList in their final form.
void LevelGeneratorNew::InitDataAfterSizeSet() {
  SizeScene();
  for (auto& grid : map->preTileType) grid = map->NewGrid<TileType>();
  for (auto& grid : map->prePaletteRotate) grid = map->NewGrid<int>();
  for (auto& grid : map->prePaletteSize) grid = map->NewGrid<IntVector2>();
  map->miniPreTileType = map->NewGrid(TileType::Undefined);
  map->miniPrePaletteRotate = map->NewGrid<int>();
  map->miniPrePaletteSize = map->NewGrid<IntVector2>();
  map->pointVisited = map->NewGrid<bool>();

  if (!map->prePaletteTiles.empty()) {
    // Drawn once, outside the loop, so the whole outer wall shares one tile.
    const Tile* rock = paletteTilesSetting->GetRandomTileId(TileType::WallC);
    for (IntVector2 cell : map->AllCells())
      map->SetTileType(cell, MapLayer::OutWall1, TileType::WallC, 0, {1, 1}, rock);
    // The floor is cut out of solid rock: a 10 by 8 map with 30 different floor cells keeps 50
    // wall cells.
    for (IntVector2 cell : floorPointsList) map->ClearTile(cell, MapLayer::OutWall1);
  }
  InitWallFlags();
  InitDecorateFloorFlags();
  InitTriggerRoomFlags();
  InitPremadeOtherFlags();
}

void LevelGeneratorNew::InitMidDatas(const CellList& listOrigin) {
  distanceFields = std::make_unique<DistanceFields>(*map, enemyAtPoint);
  // SortFreeCells reads the object flags, so the decorations must be flagged before it; otherwise
  // cells under them would pass as free.
  GenTileFlagsFromDescorateObjs();
  SortFreeCells(listOrigin);

  ResetOutWallForFix();
  // Diagonal neighbours count as well, so the corners of a room are collected. A wall that touches
  // three floor cells is met three times, but AddOutWallForFix takes it once.
  for (IntVector2 cell : floorPointsList) {
    for (IntVector2 step : Near8PointAdd) {
      const IntVector2 near = cell + step;
      if (map->IsValidAndWall(near) && map->IsValidAndWallTile(near)) AddOutWallForFix(near);
    }
  }
  // Walls found as A, B, C are kept as C, B, A.
  std::ranges::reverse(outWallForFix);
}

// Splits the free cells of the main floor by whether one of their four neighbours is a wall or
// holds an object; cells that are taken themselves go in neither list. A neighbour off the map
// does not count, so a free cell at (0, 5) with its other three neighbours free is an inner one. A
// wall that touches only diagonally does not count either. Both lists run in the reverse of
// listOrigin's order.
void LevelGeneratorNew::SortFreeCells(const CellList& listOrigin) {
  innerArrayForGen.clear();
  outterArrayForGen.clear();
  for (auto cell = listOrigin.rbegin(); cell != listOrigin.rend(); ++cell) {
    if (map->HasFlagWallOrAnyObj(*cell)) continue;
    const auto isTaken = [&](IntVector2 step) {
      return map->IsValidPoint(*cell + step) && map->HasFlagWallOrAnyObj(*cell + step);
    };
    (std::ranges::any_of(Near4PointAdd, isTaken) ? outterArrayForGen : innerArrayForGen).push_back(*cell);
  }
}

// Answers by how much the cells have moved.
IntVector2 LevelGeneratorNew::MoveFloorPositive() {
  const MovedFloor moved = MovePointsPositive(floorPointsList);
  size = moved.size;
  genStartPoint += moved.movement;
  // The set still holds the cells from before the shift, so lookups would miss until it is
  // rebuilt.
  TryResetFloorPointsSet();
  return moved.movement;
}

// floorPoints is a separate copy for lookups and does not follow floorPointsList, so a stage that
// changes the list has to call this afterwards.
void LevelGeneratorNew::TryResetFloorPointsSet() {
  floorPoints = {floorPointsList.begin(), floorPointsList.end()};
}

void LevelGeneratorNew::SetMiniTiles() {
  CellList shopFloor;
  for (const auto& shop : shopRooms)
    shopFloor.insert(shopFloor.end(), shop->points.begin(), shop->points.end());
  painter->SetMiniTiles(shopFloor);
}

void LevelGeneratorNew::LoadMainLight() {
  if (MainLight* light = MainLight::Instance()) light->LoadSettings();
}

bool LevelGeneratorNew::HaveLevelBasicSetting(LevelSettingID id) const { return FindSetting(id) != nullptr; }

// Null when the level has no basic settings or lacks this one. The pointer leads into
// currentLevelBasic, so it should not be kept past a new InitDatas.
LevelSettingElement* LevelGeneratorNew::FindSetting(LevelSettingID id) const {
  return currentLevelBasic ? currentLevelBasic->dict.Find(id) : nullptr;
}

// For parameters the level cannot do without; where a missing one is acceptable, FindSetting
// answers null instead.
LevelSettingElement& LevelGeneratorNew::Setting(LevelSettingID id) const {
  if (LevelSettingElement* setting = FindSetting(id)) return *setting;
  throw std::runtime_error(
      fmt::format("level {} has no parameter {}", RunSession::Current().CurrentLevelId(), id));
}

std::vector<LevelSettingElement*> LevelGeneratorNew::OtherSettings() const {
  std::vector<LevelSettingElement*> others;
  if (!currentLevelBasic) return others;
  // Bound by reference, as the addresses handed out must be those of the stored settings and not
  // of a loop copy.
  for (LevelSettingElement& setting : currentLevelBasic->multiDict[LevelSettingID::Other])
    others.push_back(&setting);
  return others;
}

PrefabInfo LevelGeneratorNew::Interactable(const std::string& name) {
  return {ResType::PrefabInteractable, name};
}

}  // namespace game
