// A hero. Input becomes an action in the pair controller, every action starts in UseSkill, every change of
// state goes through GotoState, and from there the events of the animation time what happens.
//
// Each section below names the source files under entity/ that hold its bodies. Each attack or skill carries
// an attack id, whose AttackActionStatus ties its hits, bullets and costs together.
#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <map>
#include <span>

#include "engine/animation/keyframes.h"
#include "engine/scene/layers.h"
#include "game/data/definitions/skill_data.h"
#include "game/foundation/int_vector2.h"
#include "game/foundation/types/bullet_types.h"
#include "game/foundation/types/effect_id.h"
#include "game/foundation/types/input_cmd.h"
#include "game/foundation/types/map_types.h"
#include "game/foundation/types/price_info.h"
#include "game/foundation/types/skill_hint_types.h"
#include "game/fx/audio/playing_sound.h"
#include "game/player/attack_action_status.h"
#include "game/player/bullet_info.h"
#include "game/player/player_types.h"
#include "game/roles/role/role_entity.h"

namespace game {

class AiCommander;
class BubbleEntity;
class CollideWallArea;
class DestroyableEntity;
class EnemyEntity;
class EnemyStatuses;
class IRoleCommander;
class ItemEntity;
class ManualEmitParticleEntity;
class MapData;
class MultiplayerRoleSyncer;
class NetworkCommander;
class NPCEntity;
class Player;
class PlayerBulletBar;
class PlayerPassiveController;
class PlayerRoleData;
class PlayerShiftController;
class PlayerSkeleton;
class SystemCommander;
struct BackpackData;
struct PetSkillAttackStatus;
class PlayerAmmunition;
struct PlayerAnimationEvents;
struct PlayerAttackState;
struct PlayerDefence;
struct PlayerDisplay;
class PlayerDodge;
struct PlayerFrameSteps;
struct PlayerHits;
struct PlayerItems;
struct PlayerLifeCycle;
struct PlayerLockOn;
struct PlayerPair;
struct PlayerSkillRun;
struct PlayerSkillSlots;
struct PlayerSpecials;
struct PlayerSummons;
struct PlayerSurroundings;
struct CharacterData;
struct InputCmdActionBinding;
struct OneWeaponTypeSetting;
struct PowerUpStatus;
struct RoleCallbacks;
struct SessionPlayerInfo;
struct WeaponComboSimple;
struct WeaponDamageTypeAnimation;
struct WeaponDefendSetting;
struct WeaponMagicSetting;
enum class MLKey : int;
enum class PowerUpSource : int;

class PlayerEntity final : public RoleEntity {
  ENGINE_CLASS(PlayerEntity)
  friend struct PlayerAnimationEvents;
  friend struct PlayerAttackState;
  friend struct PlayerDefence;
  friend struct PlayerFrameSteps;
  friend struct PlayerHits;
  friend struct PlayerItems;
  friend struct PlayerLifeCycle;
  friend struct PlayerLockOn;
  friend struct PlayerPair;
  friend struct PlayerSkillRun;
  friend struct PlayerSkillSlots;
  friend struct PlayerSpecials;
  friend struct PlayerSummons;
  friend struct PlayerSurroundings;

  using SkillPtr = std::shared_ptr<SkillState>;
  using ItemPtr = std::shared_ptr<ItemData>;
  using Combo = const WeaponComboSetting*;

  ENGINE_NESTED_ENUM(ControlType, None, PlayerControl, SystemControl, NetworkControl);
  // LockOn_Hold keeps its target; LockOn_Range locks only with a ranged weapon.
  ENGINE_NESTED_ENUM(LockMode, LockOff, LockOn_Toggle, LockOn_Hold, LockOn_Range);

  PlayerEntity();
  ~PlayerEntity() override;

  // ---- Life (entity/life.cpp) ----------------------------------------------------------------------------

  // Without a saved status the hero starts afresh. Naming the character that it already is does nothing.
  void Init(int charId, ControlType controlType, std::shared_ptr<PlayerRoleData> loadData,
            SessionPlayerInfo* playerInfo, const BattleObjectStatus* status);
  // Once the level stands: brings effects, equipment, power-ups, summons and bullets to life.
  void ManualLateInit(const RenderObjectStatus* loadingStatus);
  void InitCharacter(int characterId, bool isTransform);
  void InitSkeleton(const PrefabInfo& skeletonPrefab);
  void RealStartLevel();
  // What the hero takes to the next level: summons, but no bullets.
  std::shared_ptr<BattleObjectStatus> GetAcrossLevelStatus();
  // False while a skill carries the hero somewhere that they will not stay.
  bool CheckCanTriggerRoom() const;
  void OnRoomTriggered(IntVector2 triggeredPoint);

  const CharacterData* characterData() const;
  int GetCharacterId() const;
  PowerUpStatus* GetOneTalentByMetaType(EffectSubType subType) const;
  void BecomeZombie();
  void RemoveZombie();

  std::shared_ptr<PlayerRoleData> data;
  Ref<Player> obj;
  int realCharacterId = 0;                 // Stays as it is through a transformation.
  std::shared_ptr<BackpackData> backpack;  // Shared by the pair.
  Ref<PlayerShiftController> shifter;
  std::vector<const EffectDataNew*> talents;
  int metaComboLevel = 0;
  Ref<PlayerSkeleton> playerSkeleton;
  Ref<SkeletonSprite> skeletonSprite;
  bool isZombie = false;

  // Its effect engine, which the battle entity holds: null before Init. Effects() throws then.
  PlayerPassiveController* playerPassiveController() const;
  PlayerPassiveController& Effects() const;

  // ---- What shows around the hero (entity/display.cpp) ---------------------------------------------------

  void CheckPlayerLight();
  void CreateInSceneStatusUI();
  std::string GetStatsDesc() const;
  std::vector<std::shared_ptr<PowerUpStatus>> GetPassivePowerUpsToShowInUI() const;
  void ShowFailMessage(const std::string& text);
  void ShowFailMessageML(MLKey key);
  // These pick the hero's own variant of a sound. A null transform is the hero's.
  void PlayAudio(AudioUseType useType, float volume = 1, const Transform* playAtTransform = nullptr);
  void PlayAudioAtPosition(AudioUseType useType, Vec3 position, float volume = 1);
  void PlayAudioFollow(AudioUseType useType, float volume = 1, Transform* followTransform = nullptr);
  void ShowUseSkillEffectFlashLight();
  // A skill effect fades out; anything else goes at once.
  static void DestroyEffect(RenderEntity* effect);

  // ---- Who drives the hero (entity/control.cpp) ----------------------------------------------------------

  bool IsControlling() const { return !commander && !IsCopy(); }
  bool IsCopy() const { return master.Identity() != nullptr; }
  PlayerEntity* Master() const { return master; }
  AiCommander* GetAiCommander() const { return aiCommander.get(); }
  void SetAsPlayerControl();
  // Also stands the hero up, and gives them the object id unless it is negative.
  void SetAsPlayerControl(int id);
  void SetAsSystemControl();
  void SetAsNetworkControl();
  // Makes this new hero a copy of `source` that an AI drives for some seconds. A null master is the source.
  void InitAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                  PlayerEntity* copyMaster, bool waitForCommand);
  void SetAsCopy(PlayerEntity& source, const EffectDataNew* effectData, float duration,
                 PlayerEntity* copyMaster);

  std::shared_ptr<IRoleCommander> commander;  // Null while the player's input drives.
  std::shared_ptr<AiCommander> aiCommander;
  std::shared_ptr<SystemCommander> sysCommander;
  std::shared_ptr<NetworkCommander> netCommander;
  std::shared_ptr<MultiplayerRoleSyncer> multiplayer;
  Ref<PlayerEntity> master;
  bool IsAi = false;

  // ---- States (entity/states.cpp) ------------------------------------------------------------------------

  // Cleans up the state that is left and sets up the new one. A negative time leaves `stateLeftTime` alone.
  void GotoState(RoleState toState, bool interupt = false, float time = -1);
  RoleState Status() const { return _status; }
  // A change into one of these reaches the partners as the bare state.
  static constexpr std::array simplySyncState{RoleState::Idle, RoleState::Walk, RoleState::Defend};
  // For commanders: these run no clean-up and no set-up.
  void SetRoleStatus(RoleState state) { _status = state; }
  RoleState GetRoleStatus() const { return _status; }
  // These two ask the animation, which can outlast its state.
  bool IsAttackingOrSkill() const;
  bool IsAttacking() const;
  bool IsUncontrollable() const { return IsAttackingOrSkill() || IsRolling(); }
  // Starts what the input asks for and the state allows, and answers whether anything started.
  bool CheckActionInState(RoleState currentState, bool isEnding = false, bool isInRecovery = false,
                          bool isEndingAttack = false);

  PlayerSubState SubStatus = PlayerSubState::None;
  float stateLeftTime = 0;
  float statePassedTime = 0;
  bool isCurrentStateEnding = false;
  bool isCurrentAttackEnding = false;  // The next step may start.

  // ---- Each frame (entity/update.cpp) --------------------------------------------------------------------

  bool CheckPause();

  // The sticks without their dead zones, or the direction of the mouse.
  Vec2 controllMoveDirection{0};
  Vec2 controllFaceDirection{0};
  Vec2 controllVelocity{0};
  Vec2 targetDirection{0};  // Towards the locked target, or else the input.
  Vec2 lastVelocity{0};

  // ---- Walking and facing (entity/movement.cpp) ----------------------------------------------------------

  float MaxMoveSpeed();
  // Follows the move input, and answers whether there is any.
  bool CheckMove();
  // None stands for the current state. Only an upper-body walk uses `velocity`.
  void UpdateWalkAnimation(RoleState state, bool isClear = false, bool isUpper = false,
                           Vec2 velocity = Vec2(0));
  void SetTargetVelocityNoSync(Vec2 velocity, DragType dragType);
  void SetContinueVelocity(Vec2 velocity);
  bool IsControllingMove() const;
  Vec2 GetAxisLRemoveDeadZone(float deadZone) const;
  Vec2 GetAxisRRemoveDeadZone(float deadZone) const;
  // Each answers whether it turned the hero.
  bool TryFaceToControlFaceDirection();
  bool TryFaceToControlDirection(bool immediate);
  bool TryFaceToForwardTarget(bool immediate, bool includeObj);
  // Jumps there, leaving a trail, while the camera glides after.
  void SetPositionSmoothCamera(Vec2 position);
  // A hero who comes in where the partner stands knows that place's walls only through the partner: the free
  // places its partner has just passed become its own, and those it kept from before it stood aside, far off
  // and perhaps outside a room that has closed since, are forgotten.
  void TakeOverUnstuckRecords(const PlayerEntity& partner);

  bool IsSpeedingUp = false;

  // ---- The camera, and who is near (entity/surroundings.cpp) ---------------------------------------------

  static constexpr int NearDistance = 15;  // cells
  static constexpr float NearSpeedUpDistance = 9;

  static void SceneInit();
  bool IsCameraFocusing() const;
  void UpdateCameraRealTarget(bool force, bool dontSmooth);
  void ForceSetCamera() { UpdateCameraRealTarget(/*force=*/true, /*dontSmooth=*/true); }
  void UpdateNearInfos();
  bool IsNearEnemy(const EnemyEntity* enemy) const;
  const std::vector<Ref<EnemyEntity>>& GetNearEnemies() const { return nearEnemies; }
  // The cells in view that can be walked to, nearest first.
  const std::vector<IntVector2>& GetNearPoints() const;
  // The same cells, to ask of one whether it is among them.
  const CellSet& GetNearPointsSet() const;
  static constexpr int GetNearDistance() { return NearDistance; }

  static inline Vec2 cameraRealTargetPosition{0};
  static inline bool cameraRealTargetInited = false;
  static inline bool cameraTargetInited = false;

  // ---- Locking on (entity/locking.cpp) -------------------------------------------------------------------

  struct LockSearch {
    SkillState* forUsingSkill = nullptr;  // Default: the skill in use.
    std::optional<Vec2> pivot{};          // Default: the hero.
    bool isReflectingBullet = false;
    float range = 0;                    // Default: that of the skill or the next attack.
    BulletEntity* forBullet = nullptr;  // It searches for this bullet, and leaves the hero's lock alone.
  };

  static constexpr float MaxLockRange = 16;  // while the lock is held
  struct EnemyDistanceCompare;               // player_lock_on.h
  static constexpr float AttackRangeWidthRatio = 0.7f;

  // Answers a bullet or an enemy; a breakable thing goes only to `lockOn->lockingObj`, or to a bullet's
  // search.
  BattleEntity* CheckLocking(const LockSearch& search);
  BattleEntity* CheckLocking() { return CheckLocking(LockSearch()); }
  bool IsInAttackingRange(Vec2 targetPos, Vec2 controlDirection, float range, Vec2 pivot) const;
  static bool IsInFrontOval(Vec2 pivot, Vec2 target, Vec2 faceDirection, float range);
  bool ShouldLockTarget() const;
  void CheckMobileLockMode();
  bool TryFaceToLockingTarget(bool immediate, bool includeObj = false);
  bool TryFaceToControlOrLockingTarget(bool immediate);
  bool CheckHaveValidTarget(const SkillPtr& skill);

  std::unique_ptr<PlayerLockOn> lockOn;  // What is locked, and how (player_lock_on.h).
  float EffectTargetDistance = 3;

  // ---- Combos (entity/combos.cpp) ------------------------------------------------------------------------

  static constexpr float MaxLightComboTime = 0.3f;
  static constexpr float MaxWaitHeavyComboTime = 0.25f;
  static constexpr int recentUsedComboMaxCount = 5;         // finished chains remembered
  static inline const std::vector<Combo> emptyComboList{};  // A roll's attack leads nowhere.

  // That of the thrown, transformed or plain weapon, in that order. Null before the first weapon.
  const OneWeaponTypeSetting* CurrentWeaponSetting() const;
  int AttackComboMax() const;
  Combo CurrentInitialCombo() const;
  InputCmd AttackCmd() const;
  bool CanWeaponAutoAttack() const;
  // In these, a null step is the current one.
  bool CanComboAutoAttack(Combo comboSetting = nullptr) const;
  bool CanHoldToStartNextCombo() const;
  bool HaveAnyNextCombo(Combo comboSource = nullptr) const;
  bool HaveAnyNextComboCurrentTime(Combo comboSource = nullptr) const;
  bool HaveNextComboCurrentTime(WeaponComboType comboType, Combo comboSource = nullptr) const;
  SkillPtr GetCurrentComboSkill(Combo comboSetting = nullptr);
  // How many different chains were finished within that many seconds; 0 counts all that are remembered.
  int GetRecentUsedUniqueComboCount(float time) const;

  void ResetWeaponComboSetting();
  // Turns the hero as the attack or skill about to start asks. A null skill is a combo attack.
  void CheckDirectionBeforeAttack(const SkillDataNew* skill);
  void StatisticsRecordComboUsing(Combo step) const;
  // Takes up the step of the hero it assists.
  void SetWeaponComboSetting(const WeaponComboSimple& simple);
  // The step itself while its chain can go on, and else the weapon's first.
  Combo TryResetComboDataFrom(Combo comboFrom) const;
  void TryResetComboData() { currentComboSource = TryResetComboDataFrom(nullptr); }
  void ForceResetComboData();
  void SetToNextCombo(WeaponComboType comboType);
  void TrySetToSpecificCombo(int comboNum);
  void SetCanUseWaitCombo(bool canUse, bool force);
  void StartLoopAttack();
  void EndLoopAttack(bool showNoBullets, bool immediately);

  float GetAttackAnimationSpeed();
  DamageType GetCurrentAttackDamageType() const;
  float GetCurrentAttackRange() const;
  // Closes in on the target before the swing lands; answers whether there was any way to go.
  bool TryMoveToTargetToAttack(BattleEntity* target, float maxRange);

  Combo currentUsingCombo = nullptr;
  Combo currentComboSource = nullptr;  // The step that the next one follows.
  Combo lastComboSetting = nullptr;
  float lastAttackEndTime = 0;  // level time
  float currentComboWaitTime = -1;
  bool canUseWaitCombo = false;
  bool isAttackMoved = false;
  bool isAttackOut = false;
  bool isShootOut = false;

  // ---- Attack records (entity/attack_records.cpp) --------------------------------------------------------

  using AttackRecord = std::shared_ptr<AttackActionStatus>;

  // Goes on under the id of `preStatus` when that is this action's wind-up.
  AttackRecord StartNewAttackId(AttackActionType actionType, int skillNum, Combo comboSetting = nullptr,
                                const AttackActionStatus* preStatus = nullptr);
  AttackRecord GetAttackStatus(int attackId, bool dontCreate);
  // Null once the latest action is over.
  AttackRecord GetCurrentAttackStatus() const;
  // Ends the oldest action that is still open.
  void CheckFirstAttackIdEnd(bool excludeCurrent);
  int GetCurrentAttackId() const;
  int GetFirstAttackId() const;
  // That of the bullet (-1 for none), or without one the current id.
  int GetAttackId(AttackArea* attackArea, BulletEntity* bullet) const;
  int GetAttackStatusUsedMp(int id) { return GetAttackStatus(id, false)->usedMp; }
  float GetAttackStatusUsedEp(int id) { return GetAttackStatus(id, false)->usedEp; }
  AttackActionType GetAttackActionType(int id) { return GetAttackStatus(id, false)->type; }
  AttackActionType GetBulletOrCurrentActionType(BulletEntity* bullet) const;
  std::vector<Ref<EffectStatus>> FindEffectsForBulletOrCurrent(EffectTypeNew type,
                                                               BulletEntity* bullet) const;

  // ---- Charging (entity/charge.cpp) ----------------------------------------------------------------------

  bool IsChargingAttack() const { return _status == RoleState::AttackCharge; }
  // The attack input was let go. Answers whether an attack was being wound up.
  bool ReleaseAttack();
  void RealReleaseAttack(int heavyLevel);
  // A press and release in one, for a copy's AI.
  void PlayAttack(int setToComboNum);
  bool ChargeAttack(bool isFromBackup);  // Where it comes from changes nothing.
  // A negative level is the highest.
  void ChargeForNextAttack(int level);
  void ShowChargeEffect(int level, Combo combo, int skillNum, bool dontShowFlash);
  void ShowChargeFlash(int level, Vec3 position, int skillNum);
  void EndChargeEffect(bool ignoreAudio);

  int chargePhase = 0;  // The level reached; 0 is uncharged.
  float chargeTime = 0;
  float realChargeTime = 0;
  int chargeForNext = 0;
  bool isChargeReleasing = false;

  // ---- Starting attacks and skills (entity/attack_use.cpp, entity/skill_use.cpp) -------------------------

  static constexpr int SkillNumAttack = 0;
  static constexpr int SkillNumNormal = 1;  // The first weapon's skill, or the ultra.
  static constexpr int SkillNumUltra = 2;   // Only names the ultra's sounds and flashes.
  static constexpr int SkillNumRoll = 3;
  static constexpr int SkillNumShiftIn = 4;
  static constexpr int SkillNumFromBakcup = 5;
  static constexpr int SkillNumSummonBackup = 6;
  static constexpr int SkillNumBackup = 7;
  static constexpr int SkillNumCharacterSpecial = 8;
  static constexpr int SkillNumSecond = 9;
  // The commands that start, hold and end each kind of skill.
  static constexpr InputCmd skillWeaponCmd = InputCmd::Skill;
  static constexpr InputCmd skillBackCmd = InputCmd::Support;
  static constexpr InputCmd skillUltraCmd = InputCmd::SkillUltra;
  static constexpr InputCmd skillRollCmd = InputCmd::Roll;
  static constexpr InputCmd skillCharacterSpecialCmd = InputCmd::CharacterSpecial;

  struct SkillUse {
    bool isUltra = false;
    bool isBackup = false;  // An assist: the partner pays.
    // Either takes the place of the skill that the number names.
    SkillPtr fromBackup{};
    SkillPtr fromEffect{};
    int setToComboNum = 0;  // 0: the next step. Negative: the current step again.
  };

  // The one door to every action but walking. Answers whether one started; flipping a toggle starts none.
  bool UseSkill(int skillNum, const SkillUse& use);
  bool UseSkill(int skillNum) { return UseSkill(skillNum, SkillUse()); }
  bool UseFirstSkill();
  bool UseSecondSkill();
  static bool IsSkill(RoleState status);

  SkillRef usingSkill;          // Null once the skill has ended, while its state is still remembered.
  int skillAnimationIndex = 0;  // Into the skill's series of animations.
  SkillPtr usingSkillState;
  SkillPtr usingUpperSkillState;  // One that plays on the upper body, over another action.
  int usingSkillNum = 0;

  // ---- What skills do (entity/skill_actions.cpp) ---------------------------------------------------------

  // Answers the track, or -1 when there is nothing to play. A null state is the one in use.
  int PlaySkillAnimation(SkillPtr skillState = nullptr, std::string_view animationSuffix = {},
                         int trackAdd = 0);
  RenderEntity* TryCreateSkillEffect(const SkillPtr& skillState, Vec3 position, bool asChild = false,
                                     bool dontSetTime = false);
  std::optional<PrefabInfo> GetSkillEffectPrefabInfo(const SkillDataNew& skill);
  void ProcessSkillBuff(const SkillPtr& skillState, bool dontCreatePrefab, bool removeAtSkillEnding);
  void ProcessSkillAttract(const SkillPtr& skillState);

  // ---- Skill slots and costs (entity/skill_states.cpp, entity/costs.cpp) ---------------------------------

  // Each is null when the hero has no such skill.
  SkillPtr GetSkillFromWeapon(int index);
  SkillPtr GetNormalSkill() { return GetSkillFromWeapon(0); }
  SkillPtr GetUltraSkill(bool checkChange = false);
  // The second weapon's skill, or else the back hero's assist.
  SkillPtr GetSecondSkill();
  SkillPtr GetRollSkill();
  SkillPtr GetCharacterSpecialSkill();
  // Stands for plain attacks in the interface.
  SkillPtr GetAttackSkill();
  SkillPtr GetSkill(int powerUpId) const;
  SkillPtr FindSkillFromSkillId(int sourceId) const;
  std::shared_ptr<PowerUpStatus> GetWeaponSkillPowerUp(int index) const;
  std::shared_ptr<PowerUpStatus> GetNormalSkillPowerUp() const { return GetWeaponSkillPowerUp(0); }
  // The hero's one state for that skill. A level or cooldown of 0, and no action, leave those as they are.
  SkillPtr GetSkillState(const SkillDataNew* skill, int level, float overrideCd, AttackActionType action);
  void CheckSkillChange();
  void OnPowerUpsChanged(PowerUpStatus* oldStatus, PowerUpStatus* status, PowerUpSource source);
  // Files the state under that definition.
  void UpdateSkillCache(const SkillDataNew* skill, const SkillPtr& skillState);
  // The effects that give the roll skill charges, free uses or no cooldown, and the summons' second skill.
  void CheckSkillPluginEffects();
  void CheckSpecialSkillNoCD();
  void CheckSpeicalSkillStore();
  void CheckSkillOverrideAttack();
  // Each frame: cooldowns count down, a weapon form drains or fills special energy, and a roll that is ready
  // again flashes.
  void CheckSkillCD(float deltaTime);
  void CheckSpecialEnergy(float deltaTime);
  void CheckSpecialSkillCdEnd();

  // An ultra pays one ultra energy instead. None stands for the current action.
  bool TryConsumeMp(int mp, bool showMsg, AttackActionType actionType, bool checkOnly = false);
  bool TryConsumeSp(float sp, bool isCheckOnly);
  bool CheckSkillMpAndCd(const SkillPtr& skillState, bool showMsg, bool isBackAttack);
  bool CheckSkillCanUse(const SkillPtr& skillState);
  // The pair shares both energies.
  float GetUltraEnergy() const;
  int GetUltraEnergyCapacity() const;
  float GetSpecialEnergy() const;
  int GetSpecialEnergyCapacity() const;
  bool IsUltraEnergyEnoughToUse() const { return GetUltraEnergy() >= 1; }
  bool IsSpecialEnergyEnoughToUse();

  bool IsMpLocking = false;  // A thrown weapon is out, and other skills wait for it.

  // ---- A running skill (entity/skill_progress.cpp) -------------------------------------------------------

  void CheckUsingSkill(SkillPtr skillState = nullptr);
  void CheckSkillNext();
  bool TrySkillNextStep();
  // Ends the skill in use. A given toggle is also switched off.
  void EndSkillState(const SkillPtr& skillState = nullptr);
  // On the Cast event of a Hit skill: its effect object, on the hero, is the hit.
  void SkillCastAttackPrefab(const SkillPtr& skillState);

  // How far a blink has gone, from 0 to 1; one without length has arrived.
  static float BlinkProgress(float totalTime, float timeLeft);
  // The MP that charging earns this frame: `value` for each completed interval, and with `enhance` that much
  // more for each interval already completed since the charge began.
  static float ChargeMpGain(float& chargeTime, float& realChargeTime, float deltaTime, float value,
                            float interval, std::optional<float> enhance);
  // The whole MP that a draining skill owes since it was last paid, never the same share twice.
  static int TimedMpCost(float ratePerSecond, float now, float lastCheck, float usedTime);

  // ---- Aiming an ultra (entity/skill_aiming.cpp) ---------------------------------------------------------

  static constexpr float SkillSelectingTimeScaleStart = 0.1f;
  static constexpr float SkillSelectingTimeScaleRecoverTime = 5;  // while the hint is still aimed
  static constexpr float SkillSelectingTimeScaleRecoverTimeNoSelect = 1;
  static constexpr std::string_view PauseAnimationForSkillSelect = "_PauseAnimationForSkillSelect";

  // Starts slowing time for an ultra and aiming it; each frame of aiming replaces the rest of the update.
  void TryBeginSelectSkillTarget(const SkillPtr& skillState);
  void CheckSkillSelectingTarget();
  // Aiming ends once both have happened: the command let go, and the wind-up at its ready point.
  void EndSelectSkillTargetByInput();
  void EndSelectSkillTargetByEvent();
  void ShowUltraSkillFlashAndPauseForSelect();
  void TrySkillFocusBegin(const SkillPtr& skillState);
  void SkillFocusEnd();
  // The aim turns a tenth of the way towards the stick each frame, by at least a degree and never past it.
  static Vec2 TurnAimTowards(Vec2 current, Vec2 stick);
  // The enemy in reach that lies closest to the direction. Unless only checking, it becomes the target.
  RoleEntity* SelectTargetRole(const SkillState& skill, Vec2 direction, RoleEntity* defaultTarget,
                               bool checkOnly);
  void EndSelectSkillTarget();
  void EndAllSkillTimeSlows();
  void FaceToSkillTarget(BattleEntity* target, bool immediate, const SkillDataNew& skill);

  bool isSelectingSkillTarget = false;
  Vec2 currentSkillTargetPos{0};

  // ---- Rolling and blinking (entity/roll.cpp) ------------------------------------------------------------

  static constexpr float RollCd = 1;
  static constexpr float RollAttackTime = 0.25f;

  bool IsRolling() const { return _status == RoleState::Roll; }
  void Roll(bool interupt);
  void RollProcess(Vec2 direction, SkillPtr skillState, bool interupt);
  void AddRollInvincible();
  void ClearRollInvincible();
  // Where a move would end, short of any wall.
  Vec2 GetTargetPosOfBlinkMove(Vec2 targetMove) const;

  bool isRollingInvincible = false;

  // ---- Weapon forms and specials (entity/specials.cpp) ---------------------------------------------------

  void TryTransformToSecondForm();
  void TryTransformToDefaultForm();
  void TryTransformToDefaultFormAndDestroyThrowing(bool dontPlayWeaponBack);
  // A skill that plays on the upper body over the running attack, in slot 0 or 1; -1 is every slot begun.
  void TryBeginSpecialChangeAttack(int onEventIndex);
  void TryEndSpecialChangeAttack(int onEventIndex);
  // A rapier that struck dashes through its enemy. Answers whether it did.
  bool TryTriggerRapierSpecialAttack();
  // Entering the SpecialAttack state.
  void SpecialAttack();
  void InitTransform(int characterId);
  void TransformBack() { InitTransform(realCharacterId); }
  void ClearThingsBeforeTransform() { EndLaser(); }
  // The roll, and the character's own special, if pressed within that many seconds.
  bool CheckSpecialAction(float time);
  bool CheckCharacterSpecialAction(float time);
  void WeaponOut();
  void FakeWeaponOut();
  bool IsRealWeaponOut() const { return isWeaponOut && !isFakeWeaponOut; }

  bool isInWeaponSecondForm = false;
  bool isWeaponOut = false;
  bool isFakeWeaponOut = false;

  // ---- Animation (entity/animation.cpp, entity/animation_events.cpp, entity/trails.cpp) ------------------

  // Every animation of a hero starts here, so that effects can hasten attacks. Answers the track, or -1.
  int PlayAnimation(ObjectAnimation animation, const PlayOptions& options = {});
  void PlayReviveAnimation();
  bool TryResumeAnimationLoopPause();
  // The trails of an upper-body skill outlive the attack beneath it, unless included.
  void EndAllTrails(bool includeSkillUp);
  // A bolt from one point to another, drawn over `frame` frames.
  void GenLightningTrailEffect(Vec2 from, Vec2 to, int frame, std::function<void()> onLightningEnd);

  // ---- Hitting (entity/hits.cpp, entity/damage_dealt.cpp) ------------------------------------------------

  // What the hero's blows reach, and the breakable things that a spreading shot also finds.
  static constexpr std::array<std::string_view, 4> AttackingColliderLayers{"EnemyTrigger", "EnemyAttack",
                                                                           "Object", "Wall"};
  static constexpr std::array<std::string_view, 1> DestroyableColliderLayers{"Object"};
  static LayerMask MaskOf(std::span<const std::string_view> layers);

  // The two means of a hit. Either may be missing.
  struct Blow {
    AttackArea* area = nullptr;
    BulletEntity* bullet = nullptr;
  };
  struct DamageDealt {
    DamageResult result = DamageResult::None;
    int damage = 0;
    CriticalLevel critical = CriticalLevel::None;
    bool isForceKill = false;
    bool isParried = false;  // It was the hero's riposte.
  };
  struct HitTypes {
    HitEffectActionType action = HitEffectActionType::Default;
    HitEffectDamageType damage = HitEffectDamageType::Default;
    AudioUseType audio = AudioUseType::None;
    HitEffectActionType hitStop = HitEffectActionType::Default;
  };

  DamageResult OnAttackAreaHitCollider(AttackArea& area, Collider& collider);
  DamageResult OnAttackHitCollider(Blow blow, Collider& collider);
  DamageResult OnMageShieldHitCollider(AttackArea* area, BulletEntity& bullet, Collider& collider);
  // A blow meets an enemy's swing; only an effect lets it parry that.
  DamageResult OnAttackHitAttack(Blow blow, EnemyEntity* enemy);
  // A spread ratio above 0 is the share that a bystander takes.
  DamageResult OnAttackHitEnemy(Blow blow, EnemyEntity* enemy, Collider* enemyCollider, float spreadRatio = 0,
                                const Contact* wallContact = nullptr);
  DamageResult OnAttackHitObject(Blow blow, DestroyableEntity* object, Collider* collider,
                                 float spreadRatio = 0, bool noHitEffects = false);
  // Damage below 1 stands for the hero's attack.
  void TryHitDestroyable(Collider& collider, int overrideDamage = 0);
  void TryHitDestroyable(DestroyableEntity* object, int overrideDamage = 0);
  void ShowVfxSfxOnHitEnemy(EnemyEntity* enemy, Vec3 point, const DamageDealt& dealt, Blow blow);
  HitTypes GetHitTypes(Blow blow) const;
  // The first hit of an action marks it; every later one answers true.
  bool MarkHitAndCheckIsLater(Blow blow);
  bool CheckIsRange(Blow blow) const;
  // Where the blow seems to meet the target's collider.
  Vec3 GetAttackAreaContactColliderPoints(AttackArea* area, Collider* target);
  void ShowWeaponHitEffect();
  void HideWeaponHitEffect();
  void NetworkTriggerPassive(int effectId);
  void OnSubAreaCollideWithWall(CollideWallArea& wallArea);
  Color HitEffectHue() const;
  DamageType OnGetWeaponDamageType(AttackArea& area) const;
  bool IsBowArrowDamage(AttackArea* area) const;
  bool IsBowSpecialDamage(AttackArea* area) const;

  DamageDealt MakeDamageToEnemy(Blow blow, EnemyEntity& enemy, Collider* enemyCollider, float spreadRatio);
  void GainMpAfterMakeDamageReal(float amount);
  void GainEpAfterMakeDamageReal(float amount);
  bool IsOwnSkillState(const SkillPtr& skillState) const;
  // The skill's damage at its level: the part that grows with the attack, the fixed part, and both.
  int GetSkillMainDamage(int attack, const SkillState& skill) const;
  int GetSkillExtraDamage(const SkillState& skill) const;
  int GetSkillDamage(int attack, const SkillState& skill) const;
  EffectStatus* AddEffectToTarget(BattleEntity& target, const EffectDataNew* effect,
                                  const EffectAdding& adding);
  void GainMpEpAfterMakeDamage(const AttackActionStatus* record);
  // The damage passives' ratio on a blow: what truncates to 0 still deals 1, unless ratio or damage was 0.
  static int ScaleDealtDamage(int damage, float ratio);
  void TryCatchRole(RoleEntity* role, bool includeTeam);
  // Lets go of what a catching skill holds (null: the skill in use), or with `includeAttack` of everything.
  void ReleaseCatching(const SkillDataNew* skill, bool includeAttack);

  const WeaponMagicSetting* nextWeaponMagicSetting = nullptr;
  const WeaponMagicSetting* originalWeaponMagicSetting = nullptr;
  float lastShowWeaponHitTime = 0;

  // ---- Being hit (entity/damage_taken.cpp, entity/defence.cpp, entity/death.cpp) -------------------------

  DamageResult TryDefendOrParry(SceneObject* attacker, AttackArea* area, int& damage);
  DamageResult TryPassOrDefendOrParry(SceneObject* attacker, AttackArea* area, int& damage);
  bool UseDefendOrParrySkill(const SkillPtr& skillState);
  void RealParryEnemy(EnemyEntity* enemy, bool tryDamage);
  bool IsDefending() const;
  void Defend();
  void RecordDefending(EnemyEntity* enemy, float time);
  // Takes damage that is past all defences.
  void BeHurt(int damage, const DamageInfo& hit);
  // False while a skill cannot be interrupted.
  bool CanBeHurtStatus() const;

  void ForceDie();
  // Gives back neither HP nor MP.
  void Revive();
  // These answer the HP gained.
  int RecoverHpRatio(float ratio, bool showEffect);
  int RecoverHpToRecent(float ratio);
  int TryRecoverHpToLastHurt(float timeLimit, float ratio);
  void TryRecoverPoison();

  void InvincibleParryEnemy(EnemyEntity* enemy);
  // Without a position the sound plays at the shield.
  void ShowDefendEffect(bool isParry, bool isFallback = false,
                        std::optional<Vec2> hitPosition = std::nullopt);
  void ShowDefendReadyEffect();
  // Each frame: hurt protection drains, a waggled stick wears freezes and stuns down, and a death is
  // reported.
  void UpdateHurtProtect();
  bool CheckFrozen();
  void CheckStunRecover();
  void CheckDead();

  // Hits in quick succession, or a large share of the HP, earn a moment of protection.
  static constexpr int ProtectMaxHit = 3;
  static constexpr float ProtectHitDropSpeed = 1;  // a second
  static constexpr float ProtectMaxRatio = 0.2f;
  static constexpr float ProtectRatioDropSpeed = 0.05f;
  static constexpr int PlayerHurtProtectLevel = 4;
  static constexpr int PlayerHurtProtectStandLevel = 5;
  static constexpr float StunRecoverAmount = 0.1f;

  // How much of a blow an effect shares out, and each target's part of that.
  struct DamageShare {
    int share = 0;
    int part = 0;
  };
  static DamageShare SplitShare(int damage, float ratio, int targets);
  // What the damage-taking passives leave of a blow: ratio times damage less value, rounded up.
  static int PassiveTakenDamage(int damage, EffectPower power);
  // What gets past a guard; halves go to the even neighbour.
  static int GuardedDamage(int damage, float scale);
  // Whether the stick has just been pushed the other way, as a frozen or stunned hero struggles.
  static bool IsWaggle(Vec2 axis, Vec2 lastAxis);

  bool canBeHurt = true;  // False lets every blow pass.
  bool CanBeHurt() const { return canBeHurt; }
  bool IsFakeDead = false;                                     // It lies waiting for an effect to revive it.
  ObjectAnimation defendingAnimation = ObjectAnimation::None;  // A guard that an animation holds up.
  Vec3 lastPos{0};                                             // Where the hero lay when the run was lost.
  Ref<BattleEntity> killerObj;
  SkillPtr usingDefendSkillState;
  float lastTakeDamageTimePoint = 0;  // level time

  // ---- Ammunition and bullets (entity/ammunition.cpp, entity/bullets.cpp, entity/bullet_hits.cpp) --------

  int BulletAmount() const;
  // 0: the weapon needs none.
  int BulletCapacity() const;
  int BulletConsume() const;
  bool IsBulletsEmpty() const { return BulletCapacity() >= 1 && BulletAmount() < 1; }
  bool TryReloadBullet(int amount);
  void UpdateBulletBar();
  void CheckBulletBarActive();
  // Once each late update: shots come back after a pause in shooting.
  void CheckBulletRecover();
  // Once each physics step: fresh bullet hits spread to what stands near them.
  void CheckBulletSpread();
  void EndLaser();

  Transform& GetShootPosTrans(int index);
  PrefabInfo GetAttackBulletPrefabInfo(bool asTrigger, bool affectByEffect);
  // Null when the template makes no bullet.
  BulletEntity* CastBullet(const PrefabInfo& prefab, Vec3 position, Vec3 angles, BattleEntity* target,
                           const BulletOrigin& origin, bool createOnly = false);
  // From the hero's shoot point, or from where the parent bullet hit, turned by `angle` degrees.
  BulletEntity* CastBullet(const PrefabInfo& prefab, BattleEntity* target, const BulletOrigin& origin,
                           float angle = 0);
  void InitCastingBullet(BulletEntity& bullet, Vec3 position, Vec3 angles, BattleEntity* target,
                         const BulletOrigin& origin, bool createOnly, Vec2 targetPos = Vec2(0));
  void SetBulletCallbacks(BulletEntity& bullet);
  // A blow meets an enemy's bullet; answers whether that was broken, blocked or sent back.
  bool AttackHitBullet(Blow blow, Collider& otherCollider, bool force);
  // Zero when there is nothing to send it at.
  Vec2 TryFindDirectionToReflectBullet(BulletEntity& bullet);
  void AfterReflectBulletHit(AttackArea* area, BulletEntity& bullet, Collider& collider, DamageResult result);

  // The bullet entity's callbacks.
  BattleEntity* OnBulletFindTarget(BulletEntity& bullet, float range, bool isGetNearest);
  void OnBulletStartDestroy(BulletEntity& bullet);
  void OnBulletEndDestroy(BulletEntity& bullet);
  void OnBulletStateChanging(BulletEntity& bullet, BulletState next);
  void BindBulletToAttackId(BulletEntity& bullet, int attackId);
  void BindBulletToCurrentAttackId(BulletEntity& bullet);
  // Forgets an ended bullet once its hits have spread; answers whether it did.
  bool TryRemoveBulletInfo(BulletEntity& bullet);
  // An attack's record outlives it until its last bullet has ended.
  void CheckAttackBulletEnd(int attackId);

  BulletAmountState BulletAmountStatus = BulletAmountState::None;
  std::vector<Ref<BulletEntity>> controllingBullets;  // Thrown weapons, and bullets that the stick steers.

  // ---- The bullets of skills (entity/bullet_patterns.cpp, entity/bullet_routines.cpp) --------------------

  // How often each target has been aimed at during one cast.
  using TargetUses = OrderedMap<Ref<BattleEntity>, int>;

  // A null skill is the hero's plain shot, and a count of 0 the skill's own.
  std::vector<BulletGenningInfo> GenSkillBulletPosAndAngles(SkillPtr skill, TargetUses* targetUses,
                                                            bool isAttack, int count, int shootPosIndex);
  // Casts the whole pattern now. Entries are null where the template made no bullet.
  std::vector<BulletEntity*> CastSkillBullet(const SkillPtr& skillState, int count, bool isAttack,
                                             int shootPosIndex);
  BulletEntity* CastOneSkillBullet(const SkillPtr& skillState, Vec3 position, Vec3 angles,
                                   BattleEntity* target, bool createOnly, EffectStatus* fromEffect);
  // A skill's moment to cast: at once, over time or as a chain. A null state is the skill in use.
  bool SkillCastBullet(SkillPtr skillState, int castCount = 0, bool dontConsumeMp = false,
                       bool isAttack = false, int shootPosIndex = 0);
  // Casts the pattern over the skill's cast time; a time or count of 0 is the skill's own.
  Routine CastSkillBulletCoroutine(SkillPtr skillState, float time, bool createOnly, int castCount);
  Routine ChainBulletCoroutine(Ref<BattleEntity> target, SkillPtr fromSkill, Ref<EffectStatus> fromEffect,
                               Ref<BattleEntity> prevTarget, bool isFromNetwork);
  void StartChainBullet(BattleEntity* target, SkillPtr fromSkill, EffectStatus* fromEffect);
  // The charge is let go: its shot, once.
  void CastChargeBullet();
  void TryDestroySkillThrowedWeapon();
  void ForceEndHidingAsBullet();
  void SkillRepeatCastBullet();
  // -1 ends every nocked shot.
  void TryEndBulletReady(int index);
  // The look of a nocked shot, at the skeleton's bullet-ready points.
  PrefabInfo GetBulletReadyPrefabInfo(bool affectByEffect);
  void TryDestroySkillControllingBullets(SkillPtr skillState = nullptr, bool includeThrowed = false);

  // ---- The pair (entity/pair.cpp, entity/assists.cpp) ----------------------------------------------------

  void SetAsBackup(PlayerEntity* mainPlayer);
  // Takes the lead after a switch: its powers are its own again, not its partner's.
  void SetAsMain();
  // The other hero of the pair, if there is one.
  PlayerEntity* Partner() const;
  void ShiftIn(PlayerEntity& shiftWith, bool withSkill, bool isForAttack);
  void ShiftOut();
  // Steps aside while the partner assists alone.
  void ShiftOutAttack();
  void SyncShiftOutPosition(bool force);
  void FixBackupPosition();
  SkillPtr GetShiftInSkill();
  bool CheckCanShiftInWithSkill();
  bool CheckActionInShifterAttackEnd();
  // Rebuilt only when the weapon setting in use has changed.
  void CheckBackupAttackCombo();

  bool UseBackupSkill(PlayerEntity& backupFor, bool isMainAlreadyShiftOut, bool isDual);
  bool UseBackupAttack(PlayerEntity& backupFor, int fromComboNum, WeaponComboType fromComboType,
                       float mainAttackEndTime, bool isCharge, bool isMainAlreadyShiftOut, bool isDual);
  bool CanUseBackupAttack() const { return !IsInBackupSkillNotEnding() && !isWeaponOut; }
  bool IsInBackupSkill() const { return SubStatus != PlayerSubState::None; }
  bool IsInBackupSkillNotEnding() const;
  bool IsInBackupSkillEnding() const { return IsInBackupSkill() && !IsInBackupSkillNotEnding(); }
  void StartEndingBackupSkill(bool isByEndEvent);
  void InterruptBackupSkill();
  SkillPtr GetWeaponSkillStateAsBackup();
  SkillPtr GetBackupAttackSkillState();
  bool IsBackupAttackDual();
  void ResetBackupAttackStates();

  // Back in play after stepping aside for the partner's assist attack.
  void ShiftInFromAttack();
  // Combo timing goes on as if no time had passed while the hero stood aside.
  void TrySetLastAttackEndTimeOnShiftingOut();
  void BackupSkillWaitForWeaponBack();
  void BackupSkillRealEnd();
  // The thrown weapon is back in hand.
  void WeaponBack();
  // The ultra is used through UseSkill, so there is none to lend.
  SkillPtr GetBackUltraSkill() { return nullptr; }
  // A timed copy of the partner, pushed out beside this hero.
  void ProcessSkillSummonBackup(const SkillPtr& skillState);
  // Unlocks the guide's page on a debuff when the hero first suffers it.
  void CheckHelp(EffectStatus& effect);

  static constexpr float ShiftFadeInTime = 0.2f;
  static constexpr float ShiftFadeOutTime = 1.0f;
  static constexpr std::string_view kEndingBackupSkillPause = "EndingBackupSkill";

  bool IsBackup = false;
  bool isCurrentDual = false;  // The running assist leaves the main hero in play.
  Vec2 shiftInFromPos{0};
  float shiftInFromTime = 0;  // engine time

  // ---- Summons and copies (entity/summons.cpp) -----------------------------------------------------------

  // Unless told to set it at the position, it finds a free cell near there (near the hero from a zero
  // position). Null when the template is no monster.
  EnemyEntity* SummonFromPrefab(const PrefabInfo& prefab, EffectStatus* fromPassive,
                                const SkillPtr& fromSkill, float time, bool setPosition = false,
                                Vec3 position = Vec3(0));
  // With neither skill nor effect, a brief echo of the current attack.
  PlayerEntity* CopySelf(const SkillPtr& fromSkill, EffectStatus* fromEffect, float angleDiff = 0);
  void GetSummonFollowPoints(bool force = false);
  // The actions of skills that copy the hero or command its pets.
  void ProcessSkillCopy(const SkillPtr& skillState);
  void ProcessSkillCopyAttack(const SkillPtr& skillState);
  void ProcessSkillPetAttack(const SkillPtr& skillState);
  void ProcessSkillPetSacrifice(const SkillPtr& skillState);
  IntVector2 GetSummonRandomFollowPoint();
  void OnSummonDie(EnemyEntity& pet);
  // A summon may put its own skill in the place of the second skill.
  void CheckSummonSecondSkillReplace();
  void OnSummonMakeDamage(EnemyEntity& unit, BattleEntity& target, int damage);
  // Each frame: dead summons and copies are forgotten, and pets are ordered their next commanded attack.
  void CheckSummons();
  void CheckPetSkillAttack();
  void FirstSummon() { GetSummonFollowPoints(/*force=*/true); }

  static constexpr int SummonFollowDistance = 4;  // map steps

  std::vector<Ref<PlayerEntity>> clones;  // oldest first
  Event<const std::shared_ptr<SummonUnit>&> OnSummonUnitCallback;
  Event<const std::shared_ptr<SummonUnit>&> OnSummonUnitDieCallback;

  // ---- Equipment (entity/equipment.cpp) ------------------------------------------------------------------

  void EquipWeapon(const ItemPtr& weapon);
  // The equipping record's three callbacks, in the order that it calls them.
  void OnEquipBeforeChanged();
  void OnEquipAfterChanged();
  // The passives of a newly held weapon item join the effect engine, and those of the last one leave.
  void RebindWeaponEffects();
  void OnEquipChanged();
  bool CanUseEquip(const ItemData& item) const;
  ItemPtr GetWeapon(int slot) const;
  // A negative slot is the other one.
  bool SwitchWeapon(int slot);
  void SwitchWeaponByNet(int slot);
  // A weapon is offered in a panel first. `confirm` gets the slot, whether an ad paid, and whether it was
  // sold.
  bool CheckPickEquipment(ItemEntity& item, std::function<void(int, bool, bool)> confirm,
                          std::optional<PriceInfo> price, bool adAllowed);
  void RealPickEquipment(ItemEntity& item, int pickingSlot);
  void PickEquipToSlot(ItemEntity& item, int slot, bool dontDrop);
  void DropItemInFront(const ItemPtr& item);
  void UnequipWeaponSlot(int slot, bool dontDrop);
  void DropCurrentWeapon();
  void EquipItemAndIgnoreOld(ItemPtr item);
  void EquipItemAndDropOld(ItemPtr item);
  // The weapon in hand shows no bubble of its own any more.
  void HideCurrentEquipBubble() {}

  WeaponType currentWeaponType = WeaponType::None;
  std::function<void(ItemEntity&)> OnDropOldWeapon;

  // ---- Items and money (entity/items.cpp) ----------------------------------------------------------------

  void EndListenToInteractCmd();
  // Answers whether it was used, or with `checkOnly` whether it could be.
  bool ConsumeItem(Vec3 position, const ItemData& item, bool checkOnly);
  // What a potion gives this hero: a health potion a percentage of the maximum, a Might potion points.
  int PotionAmount(const ItemData& item);
  bool CheckItemShouldTrigger(const ItemData& item);
  void AddItem(const ItemPtr& item);
  void AfterPickGold(int amount);
  bool TryRestRoomHeal(NPCEntity& npc);
  void SetRest();
  bool TryPay(ShopPriceType priceType, int price, bool checkOnly);
  bool CanPayCurrency(Usage currency, int price) const;
  float GetShopDiscount(float discount) const;
  float GetShopPotionDiscount(float discount) const;
  float GetLuckyDropUp(float base) const;
  int GetLuckyMoney(int money, ItemSource source);

  // ---- Developer commands (entity/cheats.cpp) ------------------------------------------------------------

  void Debug_TryAddPowerUpWithEffect(int effectId);
  void Debug_TryRemovePowerUpWithEffect(int effectId);
  void CheatGetWeapon();
  void CheatGetWeapon(WeaponType type, int skillId, int passiveId, int level, DamageType damageType);
  void CheatGetWeaponType(WeaponType type);
  void CheatGetWeaponNextPassive(WeaponType type);

  // ---- As a role -----------------------------------------------------------------------------------------

  // The object manager's own Init and LateInit do nothing: the run sets its heroes up.
  void Init(const RenderObjectStatus*) override {}
  void LateInit(const RenderObjectStatus*) override {}
  bool RequireLateInit() const override { return false; }
  void MountObj(RenderObject& view, bool applyStatus) override;
  void InitStatusData() override;
  void LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) override;
  void InitPassiveController(const IPassiveControllerData* savedData) override;
  void InitAfterSkeleton() override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void OnBeforeAcrossLevel() override;
  void DestroyThis(bool immediately = false) override;
  void OnBeforeDestroyed() override;
  bool PoolObjectOutOfView() const override { return false; }
  bool ShouldBeInTriggerRoom() const override { return true; }
  bool IsHide() const override;
  bool IsBattleActive() const override;
  float Size() const override;
  int Mp() const override;
  void SetMp(int value) override;
  int MpMax() const override;
  BuffIcon* ShowEffectIcon(EffectStatus& effect) override;
  void AddSummon(std::shared_ptr<SummonUnit> unit) override;
  void OnEffectAdding(EffectStatus& effect) override;
  void OnEffectRemoving(EffectStatus& effect) override;
  void OnCastedEffectProcessed(EffectStatus& effect, BattleEntity* target, const EffectPower& power) override;

  void FrameUpdate() override;
  void LateFrameUpdate() override;
  void FixedStepUpdate() override;
  RoleState GetStatus() const override { return _status; }
  void GotoIdle() override;
  void GotoStun() override;

  void SetTargetVelocity(Vec2 velocity, DragType dragType = DragType::Default,
                         AccType accType = AccType::Default, float duration = 0) override;
  // Stops short of walls.
  void MoveInstant(Vec2 offset) override;
  void SetPosition(Vec2 position) override;
  void AfterSetPosition() override;
  void FaceToAttackTarget(BattleEntity* target, bool immediate = false, int isRanged = -1) override;
  void UpdateWalkAnimationByAI() override {}
  void RequestAvoidStuckingInWall() override;
  void AvoidStuckingInWall(CheckLevel checkLevel) override;
  int UnstuckingPosRecordNum() const override { return 100; }
  bool IsCollideWithOtherRole() const override;
  // The role's shake, as the hero shakes: its sprite alone.
  Routine ShakeRoutine(Vec2 direction, float time, int count, bool isRealTime) override;
  Routine ShakeCoroutine(Vec2 direction, float time, int count, bool isRealTime);
  void TriggerEnter(Collider& other) override;
  void ContactEnter(const Contact& contact) override;
  void OnKnockBackOtherToWall(RoleEntity& other, const Contact& contact) override;
  void TryAddToTouchingList(Collider& collider, RoleEntity* otherRole, bool isSameHeight) override;

  void OnAnimationEvent(const AnimationEventInfo& event) override;
  void OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) override;
  void OnAnimationPlay(const AnimationChange& change) override;
  void PlayRandomHurtAnimation(float seconds, std::string_view basicAnimationName = {}) override;
  SwordTrailAutoEntity* StartTrail(const TrailStart& start) override;
  SwordTrailAutoEntity* PrepareTrail(int num, SwordTrailRenderType renderType,
                                     const std::optional<std::string>& suffix) override;
  SwordTrailAutoEntity* EndTrail(int num, SwordTrailRenderType renderType) override;
  TrailBoost CheckAttackTrailScale(SwordTrailAutoEntity& trail) override;
  void OnStartingTrailOnAnimation(SwordTrailAutoEntity& trail, ObjectAnimation animation) override;
  SwordTrailShape AttackTrailEventStr2ToShape(std::string_view word) const override;
  const SkeletonAttackTrailFrames* GetCurrentAniTrailData(int num) const override;
  DamageType TryTriggerDamageType() override;
  std::optional<std::string> TryOverrideTrailAndBulletSuffix(bool asTrigger, bool affectByEffect,
                                                             SwordTrailRenderType forAttackType) override;

  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  void ShowHurtFlash(int damage, const DamageInfo& hit) override;
  int CheckHurtFreeze(int damage, const DamageInfo& hit) override;
  void AddHurtEffect(const HurtRequest& hurt) override;
  EffectId GetHurtId(int level) const override;
  void HurtProtect() override;
  int FreezeDefence() const override;
  int FreezeDefendLevel() const override;
  bool ResistPullOrPush() const override;
  bool IsCounteringAttack() const override;
  void Die(SceneObject* attacker, DeadEffectType type = DeadEffectType::Normal) override;
  void SpriteDie(bool immediately) override;
  void SpriteShadowDie(float) override {}
  void SpriteShadowLive() override {}
  void RecoverHp(int amount, bool showRecoverEffect = false) override;
  void RecoverMp(float amount, bool dontShowNumber = false, bool showRecoverEffect = false) override;

  // An effect object from a template, optionally hung under a transform. Null when there is no template.
  RenderEntity* CreateEffectObject(const PrefabInfo& prefab, Vec3 position, Transform* parent = nullptr,
                                   std::optional<Quat> rotation = std::nullopt);
  // The sprite of its view, or null.
  ObjectSprite* SpriteController() const;

 private:
  static constexpr float ShiftTime = 0.1f;  // How long a hero who steps in stays untouchable.
  static constexpr float ShiftSpeed = 10;
  static constexpr int kNearSpan = 2 * NearDistance + 1;

  struct LockCandidates;

  // States (entity/states.cpp)
  void BeforeStateChange(RoleState fromState, RoleState toState, bool different);
  void AfterStateChangeTo(RoleState state, bool different);
  void AfterStateChangeFrom(RoleState fromState, bool different, bool superseded);

  // Walking (entity/movement.cpp)
  void TrySpeedUp(float dt);
  void TrySpeedDown(float dt);
  static bool IsEnemyNear(const EnemyEntity* enemy, Team team, Vec2 selfPos, IntVector2 selfPoint,
                          int nearDis, const std::bitset<kNearSpan * kNearSpan>& near, int& nearSpeedUpCount);

  // Combos and records (entity/combos.cpp, entity/attack_records.cpp)
  int GenAttackId();
  void ChangeCurrentAttackStatusType(AttackActionType actionType);
  void CheckComboWaitHintTime(Combo comboSetting);
  void TryShowComboPreHint(int index);
  void ShowComboRealHint(int index);
  void EndLastComboPreHints();
  std::string TryOverrideAttackAnimationByDamageType(std::string name) const;

  // Charging (entity/charge.cpp)
  void OnAttackPreComplete();
  void CheckChargedBefore();
  bool TryPlayChargeMidAnimation();

  // Life (entity/life.cpp)
  void HookSpriteCallbacks(ObjectSprite& sprite);

  // Bodies in the files of their own subjects.
  void TestWeapon();
  Routine CastSkillReadyBulletCoroutine(SkillPtr skillState, float time, bool createOnly, int castCount);
  Routine ShootThrowedWeaponCoroutine(Ref<BulletEntity> bullet, int index, float interval);
  Routine SkillRepeatCastCoroutine(int interval);
  Routine WaitForRevive();

  // Each subject's own state, kept apart so that a change to one rebuilds only its own files.
  std::unique_ptr<PlayerAttackState> attackState;
  std::unique_ptr<PlayerAmmunition> ammo;
  std::unique_ptr<PlayerPair> pairState;
  std::unique_ptr<PlayerSummons> summonState;
  std::unique_ptr<PlayerSkillSlots> skillSlots;
  std::unique_ptr<PlayerSkillRun> skillRun;
  std::unique_ptr<PlayerDodge> dodge;  // Made after the skill run, whose blink it moves.
  std::unique_ptr<PlayerDefence> defence;
  std::unique_ptr<PlayerAnimationEvents> animationEvents;
  std::unique_ptr<PlayerDisplay> display;
  std::unique_ptr<PlayerFrameSteps> frameSteps;
  std::unique_ptr<PlayerHits> hitting;
  std::unique_ptr<PlayerItems> itemUse;
  std::unique_ptr<PlayerLifeCycle> lifeCycle;
  std::unique_ptr<PlayerSpecials> specials;
  std::unique_ptr<PlayerSurroundings> surroundings;

  // Life and looks
  std::array<Ref<Transform>, 2> swordTips;  // right, left
  Ref<EnemyStatuses> statusUi;

  // State and movement
  RoleState _status = RoleState::Idle;
  bool isStateChanging = false;
  bool currentKeepDirection = false;
  float walkStateTime = 0;
  std::vector<Ref<EnemyEntity>> nearEnemies;

  // Weapon
  const OneWeaponTypeSetting* _currentWeaponSetting = nullptr;
  const OneWeaponTypeSetting* _currentWeaponSettingTransform = nullptr;
  const OneWeaponTypeSetting* _currentWeaponSettingNoBullets = nullptr;
  const OneWeaponTypeSetting* _weaponOutSetting = nullptr;
  ItemPtr lastWeapon;
  WeaponType lastWeaponType = WeaponType::None;
  std::string currentSkin;
  int _beforeChangedHpMax = 0;
  std::array<int, 15> currentTestWeaponPassive{};  // by weapon type
  void TakeUpWeaponSetting(const OneWeaponTypeSetting& setting, bool zombieChange);

  // Skill slots
  SessionPlayerInfo* PairInfo() const;
  void CheckEffectTypeChanging(EffectTypeNew type);
};

}  // namespace game
