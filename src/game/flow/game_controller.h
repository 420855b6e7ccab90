#pragma once

#include <deque>

#include "game/data/definitions/power_up_data.h"
#include "game/foundation/diagnostics/fps_tracer.h"
#include "game/foundation/events/fight_feedback.h"
#include "game/foundation/graph_searcher.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_control.h"
#include "game/foundation/singleton.h"
#include "game/foundation/types/flow_types.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/skill_types.h"

namespace engine {
class FollowCamera;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace game {

enum class DamageType : int;
enum class ExtraRoomSpecialType : int;
enum class PanelType : int;
class AttackArea;
class BattleEntity;
class BossEntity;
class BulletEntity;
class BossMapSaveData;
class BossMap;
class EnemyEntity;
class ExitPointEntity;
class InputDeviceBase;
class ItemEntity;
class LevelGeneratorNew;
class MapData;
class MapPathController;
class PanelBossIntro;
class PanelEnhancePages;
class PanelLoading;
class PlayerDirection;
class PlayerEntity;
class PlayerRoleData;
class PlayerShiftController;
class PortalEntity;
class RoleEntity;
class SkillHintEntity;
struct BattleRoomsState;
struct CameraState;
struct DebugLooksState;
struct EnemyGroup;
struct ExtraRoomData;
struct FeedbackState;
struct GameTimeState;
struct GroupSpawn;
struct HitEffectSetting;
struct ItemData;
struct LevelBasicSetting;
struct LevelMetaSetting;
struct MainGameSaveData;
struct MarkersState;
struct PauseState;
struct PowerUpStatus;
struct RunSaveState;
struct SessionCharacterInfo;
struct SessionPlayerInfo;
struct TimeSlowTask;
struct TriggerRoom;

struct FlashColorSetting {
  ENGINE_RECORD(FlashColorSetting)

  FlashColorType type = FlashColorType::Hit;
  Color color;
  float time = 0;  // Seconds to fade out.
};

// Runs one level: loads it, owns its heroes, battle rooms, camera and game time, saves it, and ends it. Every
// change of level reloads the dungeon scene and so makes a new controller; the session carries the run
// across. Its static queries are safe without a controller. Each section has a source file of its own in
// controller/.
class GameController : public SingletonComponent<GameController>, public RunContext, public RunControl {
  ENGINE_CLASS(GameController)
  // The older monster test builds its level from the controller's own steps.
  friend class MonsterTestController;

  ENGINE_NESTED_ENUM(Phase, None, Load, GameBeforePlayerMove, Game, End);
  using TimeSlowTask = game::TimeSlowTask;
  using Players = std::vector<Ref<PlayerEntity>>;
  using Enemies = std::vector<Ref<EnemyEntity>>;
  using Portals = std::vector<std::pair<int, Vec2>>;  // Object ids and positions.
  using NearPoints = std::vector<GraphSearcher_BFS2D::VisitedPoint>;

  // One exit of the level, and the guards that its seal stone calls out.
  struct ExitRoomInfos {
    ExtraRoomSpecialType type{};
    std::shared_ptr<ExtraRoomData> room{};
    Ref<ExitPointEntity> door{};
    bool isExitEliteGenned = false;
    bool isExitEliteGenning = false;
    Enemies sealStoneEnemies{};
    RoutineHandle GenSealEnemiesCoroutine{};  // while they are being called out
  };

  GameController();
  ~GameController() override;

  // ---- The run, as the floors below it ask (controller/run_context.cpp)

  PlayerEntity* Hero() const override;
  BattleEntity* HeroEntity() const override;
  SessionPlayerInfo* HeroInfo() const override;
  const Players& Heroes() const override { return MyPlayers(); }
  const std::vector<Players>& AllHeroes() const override { return allPlayers; }
  std::vector<Ref<RoleEntity>>& PlayerTeam() override { return playerTeamRoles; }
  float LevelClock() const override { return LevelTime; }
  double RunClock() const override { return SessionTime(); }
  MapData* Map() const override { return map.get(); }
  LevelGeneratorNew* LevelGenerator() const override;
  MapPathController* Paths() const override;
  BossMap* BossArena() const override;
  const OrderedSet<Ref<EnemyEntity>>& ActiveEnemies() const override { return activeEnemies; }
  FollowCamera* MainFollowCamera() const override;
  Transform* UnitLightPoint() const override { return lightPointForUnit.Get(); }
  TriggerRoom* TriggeredRoom() const override { return currentTriggeredRoom.get(); }
  bool BossLevel() const override { return isBossLevel(); }
  bool RestLevel() const override { return isRestLevel(); }
  bool NormalLevel() const override { return isNormalLevel(); }
  bool BeforeGamePhase() const override { return IsBeforeGamePhase(); }
  bool InGamePhase() const override { return IsInGamePhase(); }
  bool InGamePhaseAfterPlayerMoved() const override { return IsInGamePhaseAfterPlayerMoved(); }
  bool Paused() const override { return IsPause; }

  // ---- What the floors below it tell the run, or ask beyond its context (controller/run_control.cpp)

  std::vector<PlayerEntity*> CurrentHeroes() const override { return CurrentPlayers(); }
  std::vector<PlayerEntity*> OtherHeroes() const override { return OtherPlayers(); }
  SkillHintEntity* SkillHint() const override;
  void SaveOptionsAtEnd() override { optionsNeedSave = true; }
  void SetPickingSkillBookItem(ItemEntity* item) override;
  Transform* CameraTarget() const override { return cameraTarget.Get(); }
  bool NoBoss() const override { return IsNoBoss; }
  void LookAtBosses() override { IsCameraLookBoss = true; }
  void AdoptMap(std::shared_ptr<MapData> made) override { map = std::move(made); }
  void AdoptBossMap(BossMap* made) override;
  const MainGameSaveData* LoadedData() const override { return loadedData.get(); }
  void SetUnitLightPoint(Transform* light) override { lightPointForUnit = light; }
  Transform* HighRenderersRoot() const override { return highRenderersRoot.Get(); }
  SceneObject* BossLight() const override { return pointLightBoss.Get(); }
  void AddTreasureBoxRoom(int treasureId, std::shared_ptr<TriggerRoom> room) override;

  // ---- Phase and kind of level

  static bool IsBeforeGamePhase();
  static bool IsInGamePhase();
  static bool IsInGamePhaseAfterPlayerMoved();

  static bool isNormalLevel();
  static bool isRestLevel();
  static bool isBossLevel();
  static bool isGuidance();
  static bool IsMonsterTestLevel();
  static bool IsTestDropsLevel();
  static bool JoystickMode();
  static double SessionTime();
  static void SetSessionTime(double seconds);
  static float SessionTimeAsFloat() { return static_cast<float>(SessionTime()); }

  Vec3 GetTileSize() const;
  void OnGraphicsSettingsUpdated();
  // The asset preload's report, 0 to 1, turned into loading steps; a report lower than an earlier one adds
  // none.
  virtual void OnLoadResourcesProgress(float percent);

  static constexpr std::string_view CanvasPrefabName = "Canvas";
  static constexpr float OptimizeFixedFrameRateInterval = 3;  // seconds between decisions on the step
  int LoadResourcesProgressTotal = 30;                        // of the loading panel's 100 steps
  float LoadResourcesProgressCurrent = 0;

  Phase CurrentPhase = Phase::None;
  bool IsLoad = false;           // The level is restored from the run save.
  bool IsChangingLevel = false;  // It follows another level of this sitting.
  bool IsNoBoss = false;
  bool IsGameReady = false;
  bool IsGameReadyForSave = false;
  bool optionsNeedSave = false;  // They are saved when the level ends.
  float LevelTime = 0;           // Game seconds played on this level.
  float loadTime = 0;
  IntVector2 playerStartPoint;
  std::optional<FPSTracer> fpsTracer;

  std::shared_ptr<MapData> map;  // The generator sets it.
  Ref<LevelGeneratorNew> levelGen;
  Ref<BossMap> bossMap;
  Ref<SkillHintEntity> skillHint;
  std::shared_ptr<MainGameSaveData> loadedData;  // Only while the level is being restored.

  // Set in the scene.
  Ref<FollowCamera> mainFollowCamera;
  Ref<MapPathController> path;
  Ref<Transform> lightFollow;  // Kept over the hero: the light is seen from here.
  Ref<SpriteRenderer> skillMask;
  Ref<Transform> cameraTarget;
  Ref<SceneObject> upThroughMask;
  Ref<SceneObject> miniMap;
  Ref<SceneObject> pointLightBoss;
  Ref<Transform> highRenderersRoot;
  std::vector<AssetRef<Template>> initPrefabs;
  std::vector<FlashColorSetting> flashColorSetting;

  // ---- Characters

  // The one that the local player controls now; null until the level has its characters.
  static PlayerEntity* MyPlayer();
  static PlayerShiftController* MyPlayerShifter();
  // The local player's pair, by slot.
  static const Players& MyPlayers();
  static PlayerEntity* MyFirstPlayer();
  static SessionPlayerInfo* MyPlayerInfo();
  // Each player's controlled character.
  static std::vector<PlayerEntity*> CurrentPlayers();
  static std::vector<PlayerEntity*> OtherPlayers();

  // Its slot in the local pair; -1 for another's.
  int GetPlayerIndex(const PlayerEntity* player) const;
  PlayerEntity* PlayerDataToPlayer(const PlayerRoleData* data) const;
  void ChangeCharacter(int slotIndex, int characterId);
  // Makes the backup a character who can wield the weapon, and hands it over. Give the item or its data.
  void ChangeCharacterAndEquipWeapon(ItemEntity* item, std::shared_ptr<ItemData> itemData,
                                     bool dontDropOldWeapon) override;
  // The hero who would come to carry a weapon that the lead cannot use; 0 when nobody can.
  static int WeaponCarrierId(const ItemData& weapon);
  void SetAsNoBackPlayer();
  // A null player is the local one.
  void ChangeSharedPassive(PlayerEntity* player, const PowerUpStatus* oldStatus,
                           const PowerUpStatus* newStatus, PowerUpSource source);
  void OnAddPowerUp(const WeightPowerUp& offer) override;
  void NetworkRealStartGame() override;

  std::vector<Players> allPlayers;  // By player, then by slot.
  std::vector<Ref<PlayerShiftController>> playerShifters;
  int myPlayerIndex = 0;  // the local player's, taken from the game as the characters are set up
  OrderedMap<Ref<PlayerEntity>, std::shared_ptr<SessionPlayerInfo>> playerToPlayerInfo;
  std::vector<Ref<RoleEntity>> playerTeamRoles;
  Ref<Transform> lightPoint;
  Ref<Transform> lightPointForUnit;

  // ---- Battle rooms

  // False when another room's battle is running, or there is no such room.
  bool RoomTriggered(int treasureId, IntVector2 startPoint) override;
  bool RoomTriggered(const std::shared_ptr<TriggerRoom>& room, IntVector2 startPoint);
  void BreakTriggerRoom();
  // Until it is released, every save writes the run as it is now.
  void LockSaving();
  void ReleaseLockedSaving();
  // Null when there are none to mark.
  const Enemies* GetCurrentShowMiniMapEnemies() const override;
  void OnEnemyEnable(EnemyEntity* enemy) override;
  void OnEnemyDisable(EnemyEntity* enemy) override;

  // The cells in view that the player can walk to, nearest first; with a distance, only those within it.
  const NearPoints& GetPointsNearPlayerInView() override;
  std::span<const NearPoints::value_type> GetPointsNearPlayerInView(int distance) override;
  // Not the player's own cell, unless there is no other.
  IntVector2 GetRandomPointNearPlayerInView(int distance) override;

  OrderedMap<int, std::shared_ptr<TriggerRoom>> treasureBoxRoom;  // By the object id of the room's reward.
  std::shared_ptr<TriggerRoom> currentTriggeredRoom;
  OrderedSet<Ref<EnemyEntity>> activeEnemies;
  bool isInBattle = false;  // kept for the battle rooms; a running room is `currentTriggeredRoom`
  bool isLockingSaving = false;

  // ---- Bosses, exits and portals

  void SetBoss(BossEntity* boss) override;
  void AddBoss(BossEntity* boss) override;
  void RemoveBoss(BossEntity* boss);
  void ShowBossIntro() override;
  void OnBossIntroComplete(PanelBossIntro* panel);
  PanelType GetBossIntroPanelEnum() const;
  void KillBoss();

  void AddExitInfo(std::shared_ptr<ExtraRoomData> room, ExitPointEntity* door, bool isLocked) override;
  void OnExitSealStoneHit(ExitPointEntity* door);
  // All answer null without such an exit.
  ExitRoomInfos* TryGetExitInfo(int doorId);
  ExitRoomInfos* TryGetExitInfo(ExtraRoomSpecialType type);
  ExitPointEntity* GetExitDoor(ExtraRoomSpecialType type);
  const Enemies* GetExitDoorEnemies(ExtraRoomSpecialType type);

  void AddActivePortal(PortalEntity* portal) override;
  const Portals& GetActivePortals() const { return activePortals; }
  bool CanPlayerTransport() const { return !currentTriggeredRoom; }
  void TransportToPortal(int portalId);
  void TransportPlayerToPositionToFixBug(Vec2 position) override;

  std::vector<Ref<BossEntity>> bosses;  // The dead stay listed.
  std::shared_ptr<TimeSlowTask> bossIntroTimeSlow;
  std::deque<ExitRoomInfos> exitRoomInfos;  // Only ever appended to, so a routine may keep an entry.
  Portals activePortals;

  // ---- Markers, weather and panels

  void ShowObjectDirection(SceneObject& object, PlayerDirection& arrow, bool showDead, bool showMoreRange);
  bool CheckIsRoleOutsideScreen(const RoleEntity& role, bool asCircle) const override;
  void GenRain();
  void TryEndRain();
  // Rain is the only weather that the levels have: wind and cold come to nothing.
  void GenWind() {}
  void CheckWind() {}
  void CheckColdStatus() {}
  // Flies the item's icon to its counter.
  void ShowPickItem(Vec2 position, const ItemData& item);
  void OpenSelectTalentUI();
  PanelEnhancePages* OpenEnhanceUI() override;
  void OpenMap();
  void ChangeMiniMapLevel();
  void SwitchMap();
  // The light, and the shadow that units cast, go with the hero who leads the local pair.
  void FollowMainPlayer() override;

  // ---- Camera

  static constexpr float ZoomMin = 1;
  static constexpr float ZoomMax = 1.5f;
  static constexpr float ZoomSpeed = 1;  // Of the factor, per real second.
  static constexpr Vec2 CameraTargetMaxDis{8, 5};

  // `cameraTargetPos` is the player's position plus its look-ahead.
  void SetPlayerCameraPos(Vec2 playerPos, Vec2 cameraTargetPos, bool updateImmediately = false,
                          bool dontSmooth = false) override;
  void SetCameraBound(Vec2i direction, Vec2 pos);
  void ClearCameraBound(Vec2i direction);
  void CheckCameraRange();
  // The mean of the player's target and the bosses to frame, or the boss to centre on alone. isAllDead tells
  // whether every listed boss is dead.
  Vec2 GetCameraCenterWithBoss(Vec2 targetPos, bool& isAllDead) const;
  // Keeps the view inside the limits that are set.
  Vec2 ClampCameraPosWithBounds(Vec2 targetPos);

  // A larger scale shows more. A temporary zoom lasts until CameraZoomEnd.
  void CameraZoom(float scale, float duration, bool isTemporary);
  void CameraTryZoomOut(float scale, float duration, bool isTemporary) override;
  void CameraTryZoomIn(float scale, float duration, bool isTemporary) override;
  void CameraZoomEnd(float duration) override;

  // Of these three, the last request in a frame wins.
  void ShakeScreenS();
  void ShakeScreenM();
  void ShakeScreenL();
  // Starts the preset shake that this frame asked for.
  virtual void CheckShakeScreen();
  void ShakeScreen(int preset);
  // A jolt of the zoom.
  void ShakeScreenZ(float time, float power);
  void ShakeScreenConstant();
  void ShakeScreenForTime(float time);
  void ShakeScreenForTimeUnscale(float time);
  void StopShake();
  void StopShakeUnscale();
  void Flash(FlashColorType type, float power = 1);

  bool IsCameraLookBoss = false;
  Vec2 cameraRangeFrom{};  // The corners of the view, in the world.
  Vec2 cameraRangeTo{};
  Vec2 cameraRangeSize{};

  // ---- Game time and the pause

  // `time` is in real seconds, and negative for "until ended". A time of 0 starts nothing and answers null.
  std::shared_ptr<TimeSlowTask> TimeSlow(TimeSlowType type, float scale, float time,
                                         TimeSlowMode mode = TimeSlowMode::Default,
                                         std::function<void()> callback = {}, bool ignorePlayerTeam = false);
  void EndTimeSlow(TimeSlowType type);
  void EndTimeSlowAll();
  void ResetTimeScale() { EndTimeSlowAll(); }
  float GlobalTimeScale() const override;
  float PlayerTeamTimeScale() const override;
  // The physics step at normal speed.
  static float GetTargetFixedTimeStep();
  // The physics step that follows the engine's time scale.
  static void UpdateFixedTimeScale();
  // Applies what the running tasks add up to.
  void UpdateCurrentTimeSlow();

  struct HitPause {
    float timeScale = 0;
    float duration = 0;
  };
  static HitPause GetHitPauseTime(const HitEffectSetting* hitSetting, bool isRange, bool isLaterHit);
  void MakeHitPause(const HitEffectSetting* hitSetting, bool isShake, bool isRange = false,
                    bool isLaterHit = false);
  // A ranged hit asks for this after its hit effect, which has paused already: nothing more stops.
  void MakeHitPauseForRange(const HitEffectSetting* hitSetting, bool isShake, bool isLaterHit,
                            BulletEntity* bullet, AttackArea* attackArea, BattleEntity* damageReceiver);
  void VibrateGamePadForTime(float power, float time);

  // Counted: the game goes on when each request has been taken back.
  void TryPauseGame(bool dontResume, bool showPlayingUI);
  void TryResumeGame();
  virtual void PauseGame(bool dontResume, bool showPlayingUI);
  virtual void ResumeGame();
  // Opens the pause menu.
  virtual void OnPause();
  // The options open from the pause menu, never from the run itself.
  void ShowOptionsUI() {}
  void OnAppSuspend();
  // Back from the background the countdown that the suspension opened resumes the game.
  void OnAppResume() {}

  bool IsPause = false;
  bool dontResumeDirectly = false;
  bool disableHitPause = false;

  // ---- Combat feedback

  void ShowFloatText(const std::string& content, FloatTextStyle style, Vec2 position,
                     const std::string& iconName = {}, const Sprite* icon = nullptr);
  void ShowHitText(Vec2 pos, HitEffectActionType actionType, int damage);
  void ShowKillText(Vec2 pos);
  void ShowHitEffect(const HitFeedback& hit);
  void ShowHitVfx(const HitEffectSetting* hitSetting, Vec2 pos, Color hue, bool isFlash);
  void ShowBloodSplash(EnemyEntity& enemy, Vec2 direction, bool isS);
  // A melee swing's wind; the game draws none, the swing's trail shows it.
  void GenSwordWind(RoleEntity* role) override { (void)role; }
  void ShowBloodStain(EnemyEntity& enemy);
  // Shows a notice that a fight raised (OnFightFeedback) with the member that it names.
  void HearFightFeedback(const FightFeedbackNotice& notice);
  void UpdateSkillButtons() override;
  void UpdateAttackButton();
  // Shadows of one texture, and particles of one material, share a sorting order so that they batch.
  void CheckSpriteSortingLayer(SpriteRenderer& renderer) override;
  void CheckParticleSortingLayer(ParticleSystem& particles);

  // ---- Looks that options and developer settings change

  void DebugCheckSetBloodColor() override;
  // Blood that a scene places by itself; the developer's blood colour tints it. Registered once.
  void AddBlood(SceneObject& blood);
  void DebugCheckLightScale();
  void DebugCheckHueShift();
  virtual void DebugCheckHideThings();
  // Two walkers meet head-on two rows above the hero, to see whether their steering locks them together.
  void TestSteeringLock();
  // Gives the local player the weapon, or its partner when only the partner can wield it.
  void DebugGetWeapon(WeaponType weaponType, int skillId, int passiveId, int level, DamageType damageType);
  // Lines that show developers what the level's helpers are doing, when they asked for them.
  void DrawDebugOverlay() const;
  void DebugDisableEnemy(bool disable);
  void DebugDisableObjects(bool disable);

  // ---- Leaving the level

  // A null exit is the ordinary one.
  void OnExitCurrentLevel(ExitPointEntity* exit) override;
  void NextLevel(ExtraRoomSpecialType exitType, bool isCheat);
  void AskSkipGuidance();
  void SkipGuidance();

  // Jumps: they neither save nor count as passing a level.
  void GoRest();
  void NextChapter(bool isCheat);
  void GoLevel(int chapter, int section);
  void GoRestLevel(int chapter, int section);
  void GoLevelById(int levelId);
  void GoCurrentBossLevel();
  void GoBossLevelWithoutBoss() { GoCurrentBossLevel(); }

  // ---- The run save

  // Does nothing where a run cannot be saved: while it loads, in co-op, in the tutorial, or with a dead hero.
  void SaveGame(bool cacheOnly = false);
  // The same, unless the level has ended or nothing has happened since the last save.
  void AutoSaveGame(bool cacheOnly = false);
  // False where nothing is ever saved, so that leaving loses the run: the tutorial, the monster test level,
  // co-op, and a build without dungeon saves.
  static bool KeepsRunSave();
  static void DeleteSaveData();
  static void TryDeleteSaveData() { DeleteSaveData(); }
  // The drop tool reports each level that it powers up; the run keeps no record of it.
  void UpdateLastPowerUppedLevel(const LevelMetaSetting*) {}
  // Whether the boss of the level has been beaten.
  std::shared_ptr<BossMapSaveData> GenBossMapSaveData() const;

  // The scroll whose choice is being picked.
  Ref<ItemEntity> pickingSkillBookItem;
  // An offer that is open, so that a resumed run makes it again. The pick panel keeps these.
  std::vector<WeightTheme> pickingSkillBookThemes;
  std::vector<WeightPowerUp> pickingSkillBookPowerUps;
  bool pickingSkillBookCanRefresh = false;

  // ---- Leaving the run

  static void ResetGameComponents();
  void StartNewGameFromCharSelect();
  void OnWinConfirm() { StartNewGameFromCharSelect(); }
  void StartNewGameWithCurrentCharacter();
  void StartNewGameWithRandomCharacter();
  virtual void GotoTitle();
  void OnQuit(GameQuitType quitType);
  void Logout();
  void TestSaveAndLoadGame();

  // ---- Victory and defeat

  static constexpr int MaxAdRevivePerGameSession = 1;
  static constexpr float LoseTimeSlowDuration = 2;  // seconds of the death's slow motion fading out

  virtual void Win(PlayerEntity* player);
  void Lose(PlayerEntity* player) override;
  virtual void OnRealLose();
  // The defeat panel's revive, once its advertisement was watched to the end.
  void OnWatchedAdRevive();
  void PlayerRespawn(Vec2 position);
  // For the end panels: lasts until the run's report was answered, or the player gave up retrying it.
  Routine IE_WaitServerGameEndResult();

  // ---- Developer tools, which no menu reaches

  // A treasure box of a test: its level, and what it holds.
  struct ToolTreasureData {
    explicit ToolTreasureData(int level) : level(level) {}
    int level = 0;
    std::vector<std::shared_ptr<ItemData>> items;
  };

  // Powers the local player up as though it had taken the core drops of the run's earlier levels. Levels
  // that an earlier use covered are skipped.
  void ToolPowerUpToCurrentLevel();
  // Uses the item on the main player as a player would; false when it is no use.
  bool AutoEnhanceByItem(const std::shared_ptr<ItemData>& itemData);
  // More passives win, then a higher attack, then a higher level.
  static bool IsWeaponBetter(const ItemData& weapon, const ItemData& compareTo);
  static float CalcWeaponPower(const ItemData& item);
  // The attack before the weapon type's scale.
  static float GetWeaponOriginAttack(const ItemData& weapon);
  static int GetWeaponPassiveNum(const ItemData& weapon);
  // Rerolls test treasures until they hold as many skill scrolls and weapons as the level's clamps ask.
  static void ToolCheckTestTreasures(const LevelBasicSetting& levelBasic,
                                     std::vector<ToolTreasureData>& treasures);

  int debugPowerUpCount = 0;  // Items that the last power-up used.

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  virtual Routine InitCoroutine();
  virtual void InitCoroutineEnd();
  virtual void CheckPause();
  PlayerEntity& CreatePlayerObject(int playerIndex, int characterIndex, const SessionCharacterInfo& character,
                                   const std::shared_ptr<SessionPlayerInfo>& playerInfo);
  using OnPlayerObjectMade = std::function<void(PlayerEntity& made, int playerIndex, int characterIndex,
                                                const SessionPlayerInfo& info)>;
  // Makes every player's heroes anew, slot by slot, telling `made` of each.
  void CreateAllPlayerObjects(const OnPlayerObjectMade& made);
  // Ends the slowed times that have run out; a frame of a level in play calls it.
  void UpdateTimeSlow();

  Ref<PanelLoading> panelLoading;

 private:
  void OnFrame() override;
  void OnFixedStep() override;
  void OnLateFrame() override;
  void UpdateLevelInPlay();

  virtual Routine TotalInitCoroutine();
  void DoBasicInit();
  void OpenLoadingPanel();
  void StepLoading(float steps = 1);
  Routine PreloadLevelAssets();
  void PreloadPanels();
  void RestoreOrStartSession();
  Routine BuildLevel();
  Routine PrepareObjects();
  void CreateBackdrop();
  Routine PlayFirstTimeMovie();
  void SetUpLevelUI();
  void ApplyDebugToolInitialSettings();
  void RecordRunLoadout();
  void BeginPlay();
  Routine ReofferPendingChoice();
  void BlockStart(std::function<void()> onStart);
  void OnRealStart();
  void CheckPlayerStart();
  IntVector2 MyPlayerCell() const;

  Routine InitCharacters();
  void LateInitCharacters();
  std::shared_ptr<MainGameSaveData> LoadGame();
  void LateLoadGame();
  void LoadAcrossLevelObject();
  void LoadExitInfo(const std::vector<int>& enemyIds, const std::shared_ptr<EnemyGroup>& group,
                    const std::shared_ptr<ExtraRoomData>& room, int doorId, ExtraRoomSpecialType type);
  void LateLoadAcrossLevelObject();
  IntVector2 FindCellForSummon(IntVector2 anchor) const;

  void CheckInBattle();
  void CheckTriggerRooms();
  void CheckWaveCleared(TriggerRoom& room);
  void CheckTrapRooms();
  Routine ShowTriggerRoomEffectNew(std::shared_ptr<TriggerRoom> room, IntVector2 startPoint);
  Routine ShowFinishRoomEffect(std::shared_ptr<TriggerRoom> room);
  Routine GenTriggerEnemies(std::shared_ptr<TriggerRoom> room);
  Routine GenEnemyGroupAtPoints(GroupSpawn spawn);
  void SpawnGroupMember(const GroupSpawn& spawn, int monsterId, IntVector2 cell, bool isElite,
                        int spawnIndex);
  void OnTriggerEnemyGenMore(EnemyEntity* from, EnemyEntity* genning);
  void RoomFinish(const std::shared_ptr<TriggerRoom>& room);

  void OnBossDie(BossEntity* dying);
  Routine BossDeath(Ref<BossEntity> dying, bool anyAlive);
  Routine WinByBossDeath();
  Routine GenSealEnemy(float wait, ExitRoomInfos* exit);
  void WatchSealGuard(EnemyEntity& guard, bool mayBringMore);
  void OnExitEliteGenMore(EnemyEntity* from, EnemyEntity* genning);
  void CheckExitElite();

  void ShowOtherPlayerPos();
  void ShowPetPos();

  void UpdateCameraRealTargetPos();
  void UpdateCameraSmoothTarget(bool force, bool dontSmooth);
  void CheckZooming();
  void LoadZooming();
  Routine ZoomJolt(float time, float power);
  Routine CallAfter(float seconds, void (GameController::*action)());

  void TryOptimizeFixedFrameRate();
  void CheckGraphicsPerformance(float averageFrameTime);
  void OnInputDeviceDetached(InputDeviceBase* device);

  void ShowPlayerLockingEffect();

  void CountSkippedLevelAsFought();
  void RecordStatisticsOnLevelPassed();
  void FinishGuidance();
  void OnFirstFinishGuidance();
  void ReloadScene();
  void GenPlayerSaveData(bool isAcrossingLevel);
  std::shared_ptr<MainGameSaveData> BuildSaveData(bool cacheOnly);
  // Not in phase End, nor twice at one level time.
  bool IsSaveDue() const;
  // A save is due, or the run cached as a fight began waits to be written: what a quit or a pause writes.
  bool IsWriteDue() const;
  // Saves when the application goes to the background or quits.
  void HookApplication();
  // What the account holds that play in a level can change.
  static std::array<int, 3> AccountValue();
  // Once the account has gained or paid something in the level (a diamond picked up, a rune, the smith's
  // price), the run is written again as soon as the lead stands idle, so that a reload of the file can
  // neither give nor take it a second time. A battle room waits until it is over.
  void SaveIfAccountValueMoved();
  void SaveExits(MainGameSaveData& save) const;

  void GameEnd(PlayerEntity* player);
  // The ending of the chapter that this level closes, with the victory screen after it; false, playing
  // nothing, when the level closes none or its movie cannot play.
  bool PlayEnding(int levelId);
  void OnShowVictoryScreen();
  Routine SlowDownToDefeat(std::shared_ptr<TimeSlowTask> slow, std::shared_ptr<bool> shown, bool offerRevive);
  // The defeat panel once the death's slow motion is over: with the revive ad, or the final one.
  void ShowLosePanel(bool offerRevive) { offerRevive ? ShowLoseUIWithAd() : ShowLoseUI(); }
  void ShowLoseUI();
  void ShowLoseUIWithAd();
  Task<> NoticeServerGameEnd();

  int playerId = 0;  // The last object id given to a character.
  bool loadedPlayerHadMoved = false;
  RoutineHandle defeatDelay;

  // Each subject's own state, kept apart so that a change to one rebuilds only the sources that use it.
  std::unique_ptr<CameraState> camera;
  std::unique_ptr<GameTimeState> gameTime;
  std::unique_ptr<PauseState> pausing;
  std::unique_ptr<BattleRoomsState> battleRooms;
  std::unique_ptr<MarkersState> markers;
  std::unique_ptr<FeedbackState> feedback;
  std::unique_ptr<DebugLooksState> debugLooks;
  std::unique_ptr<RunSaveState> runSave;
};

}  // namespace game
