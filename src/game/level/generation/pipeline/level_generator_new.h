#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "game/foundation/generated_level.h"
#include "game/foundation/map/map_data.h"
#include "game/foundation/types/level_setting_id.h"
#include "game/foundation/types/object_kinds.h"
#include "game/foundation/weight_object.h"
#include "game/level/generation/path/distance_fields.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/generation/population/layer_gen_space.h"
#include "game/roles/enemy/enemy_spawn.h"
#include "game/world/entity/prefab_info.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BossEntity;
class BossMap;
struct ChapterSetting;
class DecorateBigEntity;
class DestroyableEntity;
struct DifficultySettings;
class Enemy;
class ExitPointEntity;
class LevelMap;
class LockDoorEntity;
class MiniMap;
class PlayerEntity;
class PremadeMap;
class RenderObject;
class TilePainter;
class TreasureBoxEntity;
struct LevelBasicSetting;
struct LevelGenOneTypeObjectSetting;
struct LightSetting;
struct MainGameSaveData;
struct MonsterData;
struct WeightTrapSetting;

// Builds the level of the dungeon scene, a stage each frame, and afterwards answers questions about it.
// InitNewGameCoroutine runs the stages in their order, steered by the chapter's LevelSettingID values. All of
// them draw from the game's generator in a fixed order, so a seed decides the level.
class LevelGeneratorNew final : public Component, public GeneratedLevel {
  ENGINE_CLASS(LevelGeneratorNew)

 public:
  static constexpr const char* LevelSettingPortalKey = "Portal";

  LevelGeneratorNew();
  ~LevelGeneratorNew() override;

  // Building. Call CommonInit, then run one of the others; what a stage throws ends the routine.

  void CommonInit() { CreateMiniMap(); }
  Routine InitNewGameCoroutine();
  Routine InitLoadGameCoroutine(std::shared_ptr<MainGameSaveData> savedData);
  Routine InitBossMapCoroutine(std::shared_ptr<MainGameSaveData> savedData);
  Routine InitRestMapCoroutine(std::shared_ptr<MainGameSaveData> savedData);
  Routine InitGuidanceMapCoroutine();
  // Takes the level map that is already in the scene as it is.
  Routine InitDontGenCoroutine();
  Routine InitTestDropsCoroutine();
  void InitTestMap();

  const ChapterSetting* ChapterOrSectionSetting() const {
    return chapterSectionSetting ? chapterSectionSetting : chapterSetting;
  }
  bool HaveLevelBasicSetting(LevelSettingID id) const;
  // How far the reserved strip of an exit room that leads that way moves when the layout is scaled up.
  static IntVector2 ExitStripShift(IntVector2 pathDirection);

  // The boss's arena. All answer false or null on other levels.

  bool HasBossMapExit() const;
  bool OpenBossMapExit();
  TreasureBoxEntity* GetBossMapTreasure() const;
  bool ShowBossMapTreasure();

  // Walls and flags

  // These two tell onTileFlagChanged.
  void AddTileFlag(IntVector2 point, TileFlag flags);
  void RemoveTileFlag(IntVector2 point, TileFlag flags);
  // Raises a trigger room's wall in the flags, or with `isClear` lowers it.
  void SetTileFlagsForTriggerWalls(const CellList& wallPoints, bool isClear);
  void SetTileFlagsForOneTriggerWall(IntVector2 wallPoint, bool isClear);
  void SetStaticObjectAtPoint(IntVector2 point) override;
  void UpdateEnemyAtPoint(EnemyEntity* enemy);

  // Walking distances

  // Null until the level's walls are settled.
  const ShortestInfo* CalcDistance(IntVector2 root, const FloodLimits& limits) override;
  // For a developer: times a flood from every cell of `all` over `inner`, as a field for each cell would
  // cost, and logs it. Nothing is kept but an empty entry per cell in `distance`.
  void CalcDistance(const CellSet& all, const CellSet& inner);
  // Steps from the player's cell, or -1 when there is no way of at most 20.
  int GetShortest(IntVector2 enemyPoint, IntVector2 playerPoint) override;
  int GetShortest(Vec2 enemyPos, Vec2 playerPos) override;
  // The farthest point on the way to the player that `fromGo` can head straight for.
  Vec2 GetShortestPath(Vec2 enemyPos, Vec2 playerPos, bool checkEnemy, SceneObject* fromGo);
  // Whether `checkPos` lies on that way, and in plain sight.
  bool IsInShortestPath(Vec2 enemyPos, Vec2 playerPos, Vec2 checkPos, bool checkEnemy);

  // Enemies, treasures and lights. The spawns answer null for a template that does not exist.

  Enemy* GenOneEnemy(EnemySpawn spawn) override;
  // Without a template, one of the level's monsters.
  Enemy* GenOneEnemy(Vec3 position, const AssetRef<Template>& prefab, bool isGhost, bool isTrigger,
                     bool showGenningFX);
  // An elite in the middle of an exit room.
  EnemyEntity* GenSealEnemy(const ExtraRoomData& room);
  // A negative `level` draws one; without `itemGroup` a new group joins the level's budget, with `dropId`,
  // or that of the box's level for 0. `point` is not read.
  TreasureBoxEntity* GenOneTreasure(Vec3 position, IntVector2 point, int level, bool isHide,
                                    std::shared_ptr<ItemGroup> itemGroup, bool cannotSell, int dropId);
  // Puts one item of the usage into the group when it takes one, and takes it off num.
  static bool TryAddUsageToItemGroup(ItemGroup& itemGroup, bool isFraction, Usage usage, float& num);
  // The run controller tells where a battle room's reward box was moved to; the mini map draws no boxes.
  void SetTreasureMinimap(TreasureBoxEntity& /*box*/, IntVector2 /*point*/) {}
  // Plans a group by strength in place of by rating.
  // Plans a group by strength instead of by count when `maxCount` is below 1.
  void GenEnemyGroupDatas(int coreTypeCount, int maxStrength, std::vector<WeightMonster>& monsterTypes,
                          std::vector<int>& counts, int maxCount, int elite);
  void ResetLights();
  void ClampDecorateLights();

  // Developer tools

  // What the levels of a classic run before this one would hand out, by level id.
  OrderedMap<int, ItemGroupList> ToolGetDropsToLevel(int toLevelId);
  // The groups are always dealt without enemies, whatever noEnemy says.
  ItemGroupList ToolGenAllCoreItemsOfLevel(int levelId, bool noEnemy);
  void GenTreasuresGroupsForTestDrops(int levelId, const ItemGroupList& itemGroups);
  // Paints over the floor, for this frame, what the developer asked to see of the build.
  void DrawDebugCells() const;

  std::shared_ptr<MapData> map;
  Ref<LevelMap> levelMap;
  Ref<MiniMap> miniMap;
  Ref<BossMap> bossMap;
  Ref<PremadeMap> premadeMap;
  const LevelSetting* currentLevelSetting = nullptr;
  const LevelMetaSetting* currentLevelMeta = nullptr;
  std::shared_ptr<LevelBasicSetting> currentLevelBasic;
  const ChapterSetting* chapterSetting = nullptr;
  const ChapterSetting* chapterSectionSetting = nullptr;
  const DifficultySettings* difficultySettings = nullptr;

  IntVector2 size;
  CellList floorPointsList;
  CellList outWallForFix;                                    // the walls that face floor
  const PaletteTilesSetting* paletteTilesSetting = nullptr;  // the level's tiles
  const PaletteTilesSetting* miniPaletteSetting = nullptr;
  // The wall edges' tile and turns, those near hidden paths as the mini-map draws them, and the floor cells
  // in front of the wall edges with the skirt each gets; filled by the last painting of the walls.
  OrderedMap<IntVector2, TileType> edgeType;
  OrderedMap<IntVector2, int> edgeRotate;
  OrderedMap<IntVector2, TileType> edgeTypeMini;
  OrderedMap<IntVector2, int> edgeRotateMini;
  OrderedMap<IntVector2, TileType> skirtEdgeType;
  OrderedMap<IntVector2, int> skirtEdgeRotate;
  Grid<int> enemyAtPoint;  // how many things stand on each cell

  std::vector<std::shared_ptr<TriggerRoom>> triggerRooms;
  ExtraRoomList extraRooms;
  ExtraRoomList shopRooms;
  ExtraRoomList treasureRooms;
  ExtraRoomList prefabRooms;
  ExtraRoomList hiddenRooms;
  ExtraRoomList trapRooms;
  ExtraRoomList exitRooms;
  std::shared_ptr<ExtraRoomData> startRoom;
  std::shared_ptr<ExtraRoomData> exitRoom;
  std::shared_ptr<ExtraRoomData> exitRoomSp;  // on a level with two ways on
  CellList hiddenPoints;                      // the corridors that are still walled up
  CellList doorSideWall;                      // the wall cell beyond each end of each door made
  Ref<ExitPointEntity> exitDoor;
  Ref<ExitPointEntity> exitDoorSp;

  std::vector<WeightMonster> enemiesSelectPool;
  std::vector<WeightMonster> enemiesElitePool;
  // The select pool's monsters that lead a group and those that fill it, split at the first plan.
  std::optional<std::vector<WeightMonster>> _coreMonsterPool;
  std::vector<WeightMonster> _lowMonsterPool;
  std::vector<std::shared_ptr<EnemyGroup>> enemyGroups;
  std::shared_ptr<EnemyGroup> exitEnemyGroup;
  std::shared_ptr<EnemyGroup> exitEnemyGroupSp;
  std::vector<Ref<BossEntity>> bosses;
  int EnemyCount = 0;  // on the open floor at the start
  std::vector<Ref<TreasureBoxEntity>> treasures;
  // What the chapter's settings placed, by the kind that each setting names.
  OrderedMap<LevelObjectType, std::vector<Ref<RenderEntity>>> entitiesByObjectType;

  // How open each cell of the floor is, as the enemy stage ranked it to place the groups.
  Grid<int64_t> linkValue;
  std::vector<WeightT<IntVector2>> sortedLinkValue;  // the least open first
  std::array<int64_t, 4> topRankValue{};             // the openness at 60, 80, 90 and 95 in a hundred

  std::function<void()> OnStep;  // after each stage
  bool GotoNextStep = false;     // A developer asks the step-by-step build for its next stage.
  Event<int, int> onTileFlagChanged;

 private:
  struct PrefabMeasure {
    Vec2 size{};
    bool isBlock = false;
  };

  // The cells that a level parameter's object takes up on the floor, turned when it is to be turned, and
  // whether its template measured as blocking.
  struct FloorObject {
    IntVector2 cells{1, 1};
    bool rotate = false;
    bool isBlock = false;
  };

  // What the objects that are placed together have in common.
  struct ObjectGroup;

  void OnFrame() override;
  void OnFixedStep() override;

  // pipeline/level_generator_new.cpp
  void CreateMiniMap();
  // The run controller builds the level's and the mini map's views once the level is made.
  void BuildMapAndMiniMap() {}
  void CreateCommonLevelMap();
  void InitDatas(LevelMap* premade = nullptr, std::shared_ptr<MapData> loadedMapData = nullptr,
                 int overrideChapter = -1);
  void BindMap(std::shared_ptr<MapData> loadedMapData, int paletteChapter);
  void InitPrePalette();
  void ApplyLayerMaterials();
  void SizeScene();
  void InitDataAfterSizeSet();
  void InitMidDatas(const CellList& listOrigin);
  void SortFreeCells(const CellList& listOrigin);
  IntVector2 MoveFloorPositive();
  Routine Populate(CellList listOrigin);
  void SetMiniTiles();
  void TryResetFloorPointsSet();
  static void LoadMainLight();
  // Tells the loading screen that a group of stages is done; EndStage also hands the rest of the frame over.
  // PauseStage does so where a developer stepping through the build looks at the map: it waits there for
  // the next step.
  void ReportStage() const;
  NextFrame EndStage() const;
  Routine PauseStage();
  Until WaitForNextStep();
  // How long the level has taken so far, for the log.
  void LogTime(std::source_location where = std::source_location::current()) const;
  // Throws when the level lacks it.
  LevelSettingElement& Setting(LevelSettingID id) const;
  LevelSettingElement* FindSetting(LevelSettingID id) const;
  std::vector<LevelSettingElement*> OtherSettings() const;
  static PrefabInfo Interactable(const std::string& name);

  // pipeline/premade_levels.cpp
  void LoadMapPreData();
  void GenMapFromPrefab(bool dontGenLights);
  void DontGen();
  void BuildPremadeLevel(SceneObject& root, bool dontGenLights);
  void LoadSavedObjects(const MainGameSaveData& savedData);
  void AdoptPremadeDecorations();
  void KeepRestoredNpcsSaved();
  void AdoptRestoredDecorations();
  void SetExitPointSpecial(Vec2 position, bool dontSave);
  void SetExitPointSpecial(IntVector2 exitPosPoint, bool dontSave, bool realPosition);
  void GenDoorsBoss();
  void ResumePassedBossLevel(const MainGameSaveData& savedData);
  void GenBoss();
  void WakeBoss(BossEntity* boss, Transform* oldCameraTarget);
  void GenTileFlagsFromBoss();

  // pipeline/test_drops_level.cpp
  Routine GenTestDropsMap();
  void GenTreasuresItemForTestDrops();

  // layout/main_floor.cpp
  Routine GenFrame();
  Routine ExpandFromFrame();
  void SelectTriggerRooms();
  void ExpandWithBasicSize(CellList& listOrigin);

  // layout/extra_rooms.cpp
  IntVector2 GenExtraRooms();
  std::vector<ExtraRoomSettingForGen> PlanPlainRooms();
  void CheckExtraRoom(const ExtraRoomSettingForGen& setting, const std::shared_ptr<ExtraRoomData>& room);
  void GetExitDoorPoints(ExtraRoomData& room);
  void SetExtraRoomUsedPoints();
  void MoveObjs(IntVector2 shift, Vec2 scale = {});
  Routine GenHiddenRoomPaths();
  Routine FixHiddenRoom();
  DestroyableEntity* GenBreakableWall(const CellList& firstRow, const CellList& twoRows);

  // layout/trigger_rooms.cpp
  void CalcTriggerRoomWalls();
  void FillTriggerRoom(TriggerRoom& room);
  void ClearWallPoints(CellSet points);
  // The wall cells the last repair of a split room cleared; one set for every generator, replaced each time.
  inline static CellSet wallToRemove;
  void FixTriggerRooms(const MainGameSaveData& savedData);
  void GenTriggerRoomParts(TriggerRoom& room, bool paintThreshold);
  void InitTriggerRoomFlags();
  void SetTriggerRoomUsedPoints();
  // Reserves the cells, or the square from `from` to `to`, against floor objects of the layer; without
  // `tryCreate` only in a layer whose room is already known.
  void TrySetPointsUsedInLayer(LevelGenObjectLayer layer, const CellList& points, bool tryCreate);
  void TrySetPointsUsedInLayer(LevelGenObjectLayer layer, IntVector2 from, IntVector2 to, bool tryCreate);
  void SetTileFlagsForRooms();
  void RemoveBlockingObjectsInTriggerRooms();
  void UpdateNearWallAround(IntVector2 point, bool isClear);

  // layout/wall_smoother.cpp
  static constexpr int MinAlonePoints = 4;  // the fewest free-standing pillars kept, and the most
  static constexpr int MaxAlonePoints = 10;
  // Opens every wall one cell thick and all but a few pillars, and adds what it opened to `list`.
  void SmoothWallEarly(CellList& list);
  void TempGenWallFlags();
  void CheckWallSmoothAndNear(IntVector2 wall);

  // layout/tile_flags.cpp
  void InitWallFlags();
  void InitDecorateFloorFlags();
  void InitPremadeOtherFlags();
  void GenTileFlagsFromWall();
  void FlagDoorPost(IntVector2 post);
  void GenTileFlagsBeforeSetTiles();
  void GenTileFlagsFromDescorateObjs();
  void GenAllTileFlags() {
    GenTileFlagsFromWall();
    GenTileFlagsFromDescorateObjs();
  }
  std::vector<DecorateBigEntity*> BlockingDecorations();
  CellBox CellsOf(DecorateBigEntity& decoration) const;
  bool IsCellSolid(IntVector2 point) const;
  // The cells without a wall tile, column by column: of the level's tile map, or of the tiles a saved level
  // brought back.
  CellList GetEmptyPointsFromMap() const;
  CellList GetEmptyPointsFromPreData() const;
  void GetWallPointsEarly();
  // Empties outWallForFix; the other adds a wall to it once.
  void ResetOutWallForFix();
  bool AddOutWallForFix(IntVector2 wall);
  // With `getPointsOnly` the walls that face floor are collected, and their edges are not painted.
  void FixWalls(bool getPointsOnly = false);
  void SetTiles();

  // layout/entrances.cpp
  void GenPortals();
  // The searches' filters: a cell in the grid that is no wall, and one that is not beside a wall either.
  bool MapBfsCheckFloorNode(const Graph2dNode& node) const;
  bool MapBfsCheckInnterFloorNode(const Graph2dNode& node) const;
  CellLookup CellsUnfitForPortals() const;
  void GenDoors();
  void SetDoorSideWalls() {}  // the doors' side walls need nothing more
  LockDoorEntity* GenDoor(const std::vector<Ref<Transform>>& ends, bool isGold);
  LockDoorEntity* GenDoor(const CellList& cells, bool isGold);
  void OnDoorOpen(int doorId);
  void OnDoorClose(int doorId);
  // Free cells around these that touch a wall become near one; those that no longer do stop being.
  void TryAddNearWallFlagsAround(const CellList& cells);
  void TryClearNearWallFlagsAround(const CellList& cells);
  void InitPlayersPosition();
  // At a cell of the caller's, facing right, with no room kept clear around it.
  void InitPlayersPositionSpecial(IntVector2 start);
  void PlacePlayers(IntVector2 start, Vec2 facing);
  static void PlacePlayer(PlayerEntity* player, Vec2 position, std::optional<Vec2> facing = {});
  void SetExitPoint(const std::shared_ptr<ExtraRoomData>& room);

  // population/enemy_groups.cpp
  void InitEnemyPools();
  void GetFloorGroupsForEnemy(const CellList& listOrigin);
  // The cells within `distance1` steps that no earlier group holds. Those within `distance2` join
  // `usedPoints2`, which later groups keep out of, and all reached join `usedPoints3`, from which no later
  // group starts; nothing at `distance3` is gone through.
  CellList FloodThreeLevel(IntVector2 point, int distance1, int distance2, int distance3,
                           CellLookup& usedPoints1, CellLookup& usedPoints2, CellLookup& usedPoints3,
                           CellList* edgePoints);
  void InitTriggerRoomEnemyGroupsData();
  void InitExitEnemieGroupData(const ExtraRoomData* room);
  bool IsEliteGuard(const EnemyGroup& group) const;
  void GenEnemiesAndObjects();
  // The enemies and the floor's props: `points` are free floor, `outterPoints` free floor beside something.
  void GenEnemies(const CellList& points, const CellList& outterPoints, const CellList& wallPoints);
  bool IsExitGroup(const EnemyGroup& group) const;
  int RollEnemyBudget(int freeCells);
  void BudgetGroups(int enemyBudget);
  void ShareOutMonsterTypes(const std::vector<WeightMonster>& pool, MonsterRating rating);
  void ChooseElites(int freeCells);

  // population/enemy_spawning.cpp
  EnemySpawn SpawnOf(const WeightMonster& monster, IntVector2 point) const;
  void PlanGroupDrops(EnemyGroup& group);
  void SpawnFloorGroup(EnemyGroup& group);
  void SpawnWallEnemies(int count, const CellList& wallPoints);
  void InitEnemyStats(EnemyEntity& enemy, const MonsterData* monsterData);
  void InitEnemyDrops(EnemyEntity& enemy, const EnemySpawn& spawn);

  // population/object_placement.cpp
  void TryGenObjectsAtTiming(LevelGenObjectTiming timing);
  void GenObjects(const std::vector<const LevelGenOneTypeObjectSetting*>& settings);
  void GenGroupObject(const ObjectGroup& group, const LevelGenOneTypeObjectSetting& setting, int order);
  void OccupyWithGroupObject(const ObjectGroup& group, IntVector2 point, const CellBox& covered, int spacing);
  // Null only with `dontCreate` for a layer that has none yet.
  LayerGenSpace* GetLayerGenSpaceData(LevelGenObjectLayer layer, int exceedWall = 0, bool dontCreate = false,
                                      int maxOverlap = 0, bool realExceedWall = false);
  // A template's size, measured once; its blocking is kept beside it.
  Vec2 CalcAndRecordPrefabSize(const AssetRef<Template>& prefab);
  Vec2 CalcAndRecordPrefabSize(const PrefabInfo& prefab);
  static Vec2 CalcAndRecordPrefabSize(RenderObject& view, bool& isBlock);
  PrefabMeasure MeasureTemplate(const PrefabInfo& prefab);
  // What the measuring found for a template measured before.
  bool MeasuredBlocking(const PrefabInfo& prefab) const;
  // Raises objects over the breakables at the foot of a wall; no stage lists any, so nothing is raised.
  void CreateTopObjects();

  // population/room_contents.cpp
  IntVector2 CellsOf(Vec2 size) const;
  FloorObject Footprint(const LevelSettingElement& setting);
  // Made from the template when one is given, else from the interactable that the parameter names; null
  // when the object has no entity, though its cells are taken all the same.
  RenderEntity* GenSomething(IntVector2 centerPoint, int width, int height, bool rotate,
                             const LevelSettingElement* setting, const AssetRef<Template>& prefab,
                             bool isBlock);
  RenderEntity* GenSomething(IntVector2 centerPoint, const LevelSettingElement& setting);
  // Scenery: not the object manager's, so it is neither registered nor saved.
  void GenSomething(Vec3 position, IntVector2 point, const LevelSettingElement& setting);
  // A blocking object keeps room around it for a way past. Null when there is no room for it.
  RenderEntity* FindSpaceAndGenSomething(const LevelSettingElement& setting);
  RenderEntity* FindSpaceAndGenSomething(const AssetRef<Template>& prefab, int spacing, bool rotate);
  LevelSettingElement* GetPrefabSetting(const std::string& selectPrefabName) const;
  void GenSelectPrefabsAtPoints(const CellList& points, const std::string& selectPrefabName);
  // The blocking objects, as many as the main area's floor asks for.
  void GenSomeObjects(const CellList& listOrigin) { GenBlockingPrefabs(static_cast<int>(listOrigin.size())); }
  void GenBlockingPrefabs(int numOfPoints);
  void GenBlockingDestroyable(int genNum);
  AssetRef<Template> GetRandomDestroyablePrefab() const;
  void GenThingsForRoom();
  void GenPrefabRoom(ExtraRoomData& room);
  void GenHighObjects(const CellList& listOutWall);
  void LateProcessFloorObjects() {}  // The floor's objects need nothing more once the tall ones stand.
  void DestroyBigEntity(DecorateBigEntity& decoration);

  // population/props.cpp
  void TryRandomCells(const CellList& cells, int attempts, int& retries, FunctionRef<bool(IntVector2)> place);
  void GenPropsBeforeEnemies(int freeCells, const CellList& points, const CellList& outterPoints);
  void GenPropsAfterEnemies(int freeCells, const CellList& points, const CellList& outterPoints);
  bool GenOneRowObject(IntVector2 point);
  bool GenOneWallTrap(IntVector2 point);
  bool GenOneWallDecorate(IntVector2 point);

  // population/traps.cpp
  void GenOneGroupTrap(IntVector2 point);
  std::vector<Ref<TrapEntity>> GenOneGroupTrap(const CellList& points, const std::vector<bool>& isPointsDirX);
  // A ray sweeps from one middle point to the other; spikes stab in the phase that isHalf gives. Null for
  // anything else.
  TrapEntity* GenOneTrap(Vec3 position, bool isHalf, const AssetRef<Template>& prefab, float extraSize,
                         Vec2 midPos1, Vec2 midPos2);
  void GenTrapPatch(IntVector2 point, const WeightTrapSetting& setting);
  // A ragged patch of up to `num` cells around `point`, as the cell shapes grow one.
  CellList RandomFlood(IntVector2 point, int num, float floodRate, float pickRate, TileFlag checkFlags,
                       TileFlag addFlags, CellLookup* visitedSet);
  void GenTrapBlocks(IntVector2 point, const WeightTrapSetting& setting);
  void MarkTrap(IntVector2 point);
  void RebuildTileTrapGroups();

  // population/treasures.cpp
  static int GetRandomTreasureBoxLevel();
  static bool RandomTreasureRoomIsBox();
  void GenTriggerTreasure();
  TreasureBoxEntity* GenBossMapTreasure();
  int BossTreasureDropId() const;
  // Null lists are the level's own; a level id of 0 is the session's current level. Without enemies the gold
  // they would have carried lies in a room of its own.
  void RandomTreasuresData(ItemGroupList* itemGroups, int levelId, ItemGroupList* itemGroupsEnemy,
                           bool noEnemy);
  void GenTreasuresItem();
  void GenShopGoods(const ItemGroup& shop, bool hasAd);
  RenderEntity* GenFloorItem(IntVector2 point, const ItemGroup& group);

  // population/lights.cpp
  void DecorateWithLights(const CellList& floorCells);
  void PickFloorLight(PrefabInfo& prefab) const;
  RenderEntity* GenFloorLight(const PrefabInfo& prefab, const Vec2& position, int order);
  void GenLightsNotOverlap(int lightCnt, const CellSet& floorCells, CellSet& lightPoints);
  void GenLightsOld(int lightCnt, const CellSet& floorCells, CellSet& lightPoints);
  CellList FloorUnder(RenderEntity& entity, const CellSet& floorCells) const;
  void GenWallLights(const CellSet& floorCells, CellSet& lightPoints);
  void LightDarkAreas(const CellList& floorCells, const CellSet& lightPoints);
  CellList FillLightObjInDark(const CellList& floorCells, const Grid<int>& disToLight, int gridIteration,
                              int gridIterationPerDimension);
  // A weighted pick among the chapter's breakable objects that give light; null when it has none.
  AssetRef<Template> GetRandomDestroyableLightPrefab() const;
  void CreateLightObjAtPoint(IntVector2 point);
  void AddDecorateLight(RenderEntity& light, int order);
  static void RandomOneDecorateLight(const LightSetting& lightSetting, SpriteRenderer& renderer);
  std::vector<SpriteRenderer*> MountedLightSprites() const;

  CellLookup floorPoints;
  // The smoothing's: which side room holds a cell, the pillars it found, the walls it looked at from the
  // floor (x + y * width) and the cells it opened, in order.
  std::unordered_map<IntVector2, ExtraRoomData*> pointInRoom;
  CellList alonePoints;
  std::vector<bool> smoothVisited;
  CellList listSmoothNewPoints;
  std::vector<bool> isOutWallForFix;  // the cells in outWallForFix, x + y * width
  IntVector2 genStartPoint;           // where the frame's first node has been moved to
  double timeForLog = 0;              // when the level began, in real seconds
  int basicSizeToExpand = 0;          // final cells to a side of a layout cell, until the layout is scaled
  int savedBasicSizeToExpand = 0;
  bool drawExpandingSplit = false;  // while rooms are carved, for a developer's drawing of the level
  // The blocks of the last dark-area fill, for a developer's drawing of the level.
  int expandingSplitW = 0;
  int expandingSplitH = 0;
  IntVector2 expandingSplitSize;
  int triggerRoomEliteCount = 0;
  CellList innerArrayForGen;   // free floor with nothing beside it
  CellList outterArrayForGen;  // free floor beside a wall or an object
  std::unique_ptr<TilePainter> painter;
  std::unique_ptr<DistanceFields> distanceFields;
  OrderedMap<IntVector2, OrderedMap<IntVector2, int>> distance;
  OrderedMap<Ref<EnemyEntity>, IntVector2> enemyLastPoint;

  std::vector<WeightMonster> enemiesHighRatingPool;
  std::vector<WeightMonster> enemiesMidRatingPool;
  std::vector<WeightMonster> enemiesLowRatingPool;
  std::vector<WeightMonster> enemiesOnWallPool;
  float wallEnemyRatio = 0;
  int enemyNum = 0;

  ItemGroupList itemGroupGenning;
  ItemGroupList itemGroupGenningEnemies;

  OrderedMap<LevelGenObjectLayer, LayerGenSpace> layerSpaceDict;
  OrderedMap<LevelGenObjectLayer, std::vector<Ref<RenderEntity>>> entitiesByObjectLayer;
  // Templates measured once: those named by asset, and those named by their resource's type and name.
  OrderedMap<std::string, Vec2> prefabSize;  // by the asset's address
  OrderedMap<std::string, bool> prefabBlocking;
  OrderedMap<std::string, Vec2> prefabStrSize;  // by the resource's key
  OrderedMap<std::string, bool> prefabStrBlocking;
  std::vector<Ref<DestroyableEntity>> bottomDestroyableObjects;
  int fixedCount = 0;                                       // physics steps since the generator was made
  std::vector<WeightPrefab> reallyDestroyablePrefabsGroup;  // kept with the pools; no stage fills it
  std::unordered_set<const LevelSettingElement*> hasGenned;
  std::vector<int> decorateLights;  // object ids

  // The test-drops level: the groups of each level it shows, and by chapter and section the slots and the
  // doorway of that level's room.
  OrderedMap<int, ItemGroupList> testDropsGroups;
  std::vector<std::vector<CellList>> testDropsPointsForItem;
  std::vector<CellList> testDropsPointsForGap;
  IntVector2 testDropsStartPoint;
  IntVector2 testDropsExitPoint;
};

}  // namespace game
