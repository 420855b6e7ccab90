#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/shared_callback.h"
#include "game/ai/core/ai_status_data.h"
#include "game/ai/core/role_commander.h"
#include "game/foundation/types/animation_types.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/effect_types.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/motion_types.h"

namespace engine {
class Collider;
}

namespace game {

class AttackArea;
class BattleEntity;
class BulletEntity;
class DestroyableEntity;
class DevilHand;
class EffectStatus;
class EnemyEntity;
class MultiplayerRoleSyncer;
class PathFinder;
class PlayerEntity;
class RenderEntity;
class RoleEntity;
class SkillHintEntity;
class SkillState;
struct AnimationEventInfo;
struct AttackSetting;
struct EffectDataNew;
struct SkillDataNew;
struct WeaponComboSetting;
struct OneWeaponTypeSetting;
namespace MessageMainGame {
struct RoleAction;
}

using AttackSettingPtr = std::shared_ptr<AttackSetting>;

// An attack that someone else has asked for, and who wants to hear how it goes.
struct AttackRequest {
  int index = -1;
  Ref<BattleEntity> target;
  bool isManual = false;  // A request is checked as manual whatever this says.
  std::function<void(EnemyEntity*)> onEnd;
  std::function<void(EnemyEntity*, BattleEntity*)> onHit;
  std::function<int(EnemyEntity*)> getDamage;  // replaces the role's attack value
  std::function<void(EnemyEntity*)> onCast;
};

// The mind of a monster, a summon or a hero's copy. Each frame the behaviour of its state reports conditions,
// and the shared graph (ai_graph.cpp) picks the next state among those that its settings allow; animation
// events then time its attacks.
class AiCommander : public Referable, public Described, public IRoleCommander {
  ENGINE_CLASS(AiCommander)

 public:
  enum class AttackRotateState { None, RotateTo, RotateBrake };
  enum class NetControlState { Free, TryToBeMaster, Master, Slave };

  // How the behaviour of a state wants the role moved this frame.
  struct Steering {
    Vec2 velocity{};
    bool setVelocity = true;
    bool autoSetRotate = true;  // face along the velocity
  };

  static constexpr float WeaponThrowedTimeOut = 5;
  static constexpr float ShiftSpeed = 10;
  static constexpr float ShiftTime = 0.1f;
  static constexpr float UltraSkillFlashPauseDuration = 0.3f;
  static constexpr int MaxSpecialUpCount = 2;
  // Limits a path search could keep to; the walk searches again whenever its path is asked for.
  static constexpr float pathFindingInterval = 0.5f;
  static constexpr float BlockingTimeToFindPath = 0.2f;

  AiCommander();
  ~AiCommander() override;

  // Set-up and saving: setup.cpp

  // A commander with this one's designer settings and none of its run-time state.
  std::shared_ptr<AiCommander> Clone() const;
  void SetCallbacks(RoleCallbacks roleCallbacks) override;
  void ResetSprite(ObjectSprite* newSprite) override;
  void Init(SceneObject* object, Team side) override;
  void InitAi(const AiSettingList& settings);
  void AddAi(const AiSettingPtr& setting);
  // Continues from saved data, or starts afresh without.
  virtual void InitStatuses(std::shared_ptr<AiStatusData> statusData = nullptr);
  virtual void LateInitByMonster() {}
  void InitAttackStatuses();
  void ResetAttackStatuses();
  // Lifts the cooldown between attacks.
  void SetAsElite();
  // A copy of another role needs nothing further of its AI.
  void SetAsCopyRole() {}
  // Ages the use histories and the walk's cooldown by a frame.
  void UpdateAiCd();
  // The developer's check of the skill warnings; nothing in play.
  void DebugCheckSkillHintExist() {}
  void SetTeam(Team side);
  void OnSavingData();
  // Hands saved use histories to the live settings that they were saved from.
  void FixAiUsedOnLoad();
  const std::shared_ptr<AiStatusData>& GetStatusData() const { return aiStatusData; }

  // Choosing states: choice.cpp

  bool Update() override;
  AIState GetStatus() const override;
  AIState Status() const { return GetStatus(); }
  // Enters a state whatever the graph says. A time of 0 leaves the duration to the state's setting. Every
  // entry is forced, so neither `randomMaxTime` nor `force` changes anything.
  virtual void GotoAiState(AIState state, float time = 0, float randomMaxTime = 0, bool force = false);
  // The wait lasts `waitTime`; `randomMaxWaitTime` changes nothing.
  void WaitToAiState(AIState state, float time, float randomMaxTime, float waitTime,
                     float randomMaxWaitTime = 0);
  void ResetAITime(float time, float timeMax = 0);
  bool HaveAiSetting(AIState state) const { return aiSetting.contains(state); }
  virtual bool IsAiAvailable(AIState state);
  virtual bool IsAiInCd(AIState state);
  virtual bool IsAiInCd(const AiSettingPtr& setting);
  // Idle when none of them is available.
  AIState RandomSelectFromAi(std::span<const AIState> states);
  // None when none of them is available.
  AIState SelectFirstFromAi(std::span<const AIState> states);
  bool IsNormalEnemy() const { return enemy && team == Team::Enemy; }

  // Behaviours: behaviours.cpp, manoeuvres.cpp

  void OnWakeAnimationEnd();
  void Show(ShowPart part) const;
  void Hide(ShowPart part) const;

  // Targets and movement: targeting.cpp, movement.cpp

  BattleEntity* Target() const;
  void SetTarget(BattleEntity* target);
  void FindTarget();
  // `tryTarget` is not used: the search starts afresh.
  void ReFindTarget(BattleEntity* tryTarget = nullptr);
  // Interrupts the AI and keeps it on this target for so many seconds.
  void ForceTarget(RoleEntity* effectRole, float time);
  void FaceToTarget(BattleEntity* target, bool immediately = false, float rotateSpeed = 0, float time = -1);
  virtual float GetDistanceToTarget() const;
  void OnFixedUpdate();
  void OnCollisionEnterOrStay(const Contact& collision);
  bool CanTurnAngle() const;

  // Attacks: attacks.cpp, attack_time.cpp

  // Attacks with a hero's combo of that number.
  void Attack(int comboNum);
  // Interrupts the AI to make this attack, whatever its range and cooldown.
  void ManualAttack(AttackRequest request);
  void SetNextAttackInfo(AttackRequest request);
  void ClearNextAttackIndex() { nextAttackIndex = -1; }
  void ClearNextAttackAll() { SetNextAttackInfo({}); }
  bool IsAttacking() const;
  // The attack that fired the bullet, else the one under way.
  AttackSettingPtr GetAttackSetting(BulletEntity* bullet = nullptr) const;
  // Indexes into attackSettings; good until the next call.
  virtual const std::vector<int>& GetAvailableAttacks(BattleEntity* target, bool ignoreTarget = false);
  virtual bool CheckAttackAvailable(int attackIndex, BattleEntity* target, bool ignoreTarget = false,
                                    bool canbeManual = false, bool isManual = false);
  virtual bool IsInAttackRange();
  virtual bool IsInAttackRange(BattleEntity* target);
  float GetAttackRange() const;
  float GetAvailableAttackRange() const;
  // Whether its ways keep clear of what stands on the ground. A floating monster passes over it, unless the
  // developer asks floating ones to keep clear too.
  bool AvoidsGroundObjects() const;
  EffectSubType GetUnInteruptableLevel() const;
  // Checks nothing in a played build; the enemy asks it as it saves.
  void DebugCheckSkillHintExist() const {}
  void SetCurrentWeapon(WeaponType weaponType);
  bool IsWeaponThrowOut() const;
  void SetIsWeaponThrowOut(bool isOut);
  void GetCurentDamage(int& damage, AttackArea* fromArea, BulletEntity* fromBullet,
                       BattleEntity* other) const;
  void OnAttackHitSomeone(const AttackSetting* setting, BattleEntity* other, AttackArea* fromArea,
                          BulletEntity* fromBullet);
  // Answers true when the contact is used up without damage, as by a catch.
  virtual bool OnProcessTriggerObject(AttackArea* fromArea, BulletEntity* fromBullet, BattleEntity* other);
  virtual void PlayAttackSfx(AnimationEvent eventType, Transform* at = nullptr,
                             const AttackSetting* setting = nullptr);
  void CheckDestroyWarning();
  void TryReportEndAttacking();
  void TryReportEndWalking();

  // Animation: animation_events.cpp

  virtual void OnAnimationEvent(const AnimationEventInfo& event);
  virtual void OnAnimationEnd(ObjectAnimation animation);
  void OnAttackAnimationEnd();
  void OnWeaponBackAnimationEnd();
  void PlayAnimation(ObjectAnimation animation, bool sync = true);
  void PlayAnimation(ObjectAnimation tryAnimation, ObjectAnimation animation, bool sync);

  // Reactions: reactions.cpp

  bool IsDefending() const;
  DamageResult OnParrySuccessed(SceneObject* attacker, AttackArea* attackArea);
  void OnTakeDamage(BattleEntity* attacker, bool isDead);
  virtual DamageResult OnCalcTakingDamage(BattleEntity* attacker, int& damage);
  virtual bool OnCheckAddingEffect(const EffectDataNew* effectData);
  virtual void OnEffectRemoving(EffectStatus* effect);
  virtual void OnDie();
  virtual void OnInterruptToIdle();
  // The role's object was switched off.
  void OnDisable();
  void ShiftIn(Vec3 pos, Vec3 eular);
  void ShiftOut();

  // Bullets, hooks and summons: bullets.cpp, shot_patterns.cpp, casting.cpp

  void SetAttackSettingToGenningBullet(BulletEntity* genFrom, BulletEntity* genning);
  void DestroyHoldingBullets(bool isOnlyReady = false);
  void ClearAllBullets();
  void ChainBack(float time, bool release = true);
  // The hand pulls back and keeps what it holds.
  void OnAnimationEventChainBack(float time) { ChainBack(time, false); }

  // Shared runs: network.cpp

  bool IsNetworkMaster() const;
  bool IsNetworkSlave() const;
  NetControlState ControlState() const { return netControlState; }
  void DoRoleAction(const MessageMainGame::RoleAction& action);
  // Asks for control of a role that comes into view, or gives it up. Answers whether the role should be
  // active.
  bool SetActiveInView(bool active);

  // What the role's template sets.
  AIState initAi = AIState::Idle;            // Idle stands for Awake.
  std::vector<AIState> aiSimpleSettingList;  // states that take the default setting
  std::vector<AiSettingPtr> aiSettingList;
  float awareRange = 12;
  float awareAngle = 0;  // 0: all round
  bool keepAwared = false;
  bool avoidTrap = false;
  bool faceToWalkingDirection = false;
  bool dontFindTarget = false;

  // A developer may send every walk of this AI to one point.
  bool isDebugingWalkToPos = false;
  Vec3 debugWalkToPos{};

  // What the role sets.
  Ref<RoleEntity> role;
  Ref<EnemyEntity> enemy;  // the same role, unless it is a hero's copy
  Ref<ObjectSprite> sprite;
  std::vector<AttackSettingPtr> attackSettings;
  std::function<PlayerEntity*()> GetMasterPlayer;
  std::function<void(SceneObject* attacker, int damage, float freezeTime, int freezeLevel, bool defend,
                     Vec2 velocity)>
      BeHurt;
  std::shared_ptr<MultiplayerRoleSyncer> multiplayer;

  // What others read.
  int id = 0;
  Team team = Team::Enemy;
  std::shared_ptr<AiStatusData> aiStatusData;
  OrderedMap<AIState, AiSettingPtr> aiSetting;
  OrderedMap<AIState, std::vector<AiSettingPtr>> aiMultiSetting;
  IntVector2 lastValidPoint;  // the last floor cell that the role stood on
  bool awared = false;
  // An attack someone else asked for, and who wants to hear how it goes (see SetNextAttackInfo).
  int nextAttackIndex = -1;
  Ref<BattleEntity> nextAttackTarget;
  std::function<void(EnemyEntity*)> nextAttackEndCall;
  std::function<void(EnemyEntity*, BattleEntity*)> nextAttackHitCall;
  std::function<int(EnemyEntity*)> nextAttackGetDamageFunc;  // replaces the role's attack value
  std::function<void(EnemyEntity*)> nextAttackCastCall;
  int nextAttackComboNum = 0;
  int currentAttackIndex = 0;
  AttackSettingPtr currentAttackSetting;  // null between attacks
  AttackSettingPtr lastAttackSetting;
  bool isAttackOut = false;  // the attack has struck, shot or cast
  bool isInAttackCoroutine = false;
  WeaponType currentWeaponType = WeaponType::None;
  const OneWeaponTypeSetting* currentWeaponSetting = nullptr;
  const WeaponComboSetting* currentUsingCombo = nullptr;
  const SkillDataNew* usingSkill = nullptr;
  std::shared_ptr<SkillState> usingSkillState;
  OrderedMap<Ref<BulletEntity>, AttackSettingPtr> bulletFromAttack;
  std::vector<Ref<EnemyEntity>> summonRoles;

 protected:
  void CopySettingsFrom(const AiCommander& source);

  virtual bool UpdateAI();
  virtual bool OnAiTransationing(AIState from, AIState to);
  virtual bool CheckSpecialAiInCd(const AiSetting& setting) const;
  virtual bool IsAiSettingSelfAvailable(const AiSetting&) { return true; }
  virtual bool IsOutsideScreen() const;
  // Answers false while the role sleeps or wakes.
  virtual bool ProcessCurrentAI(Steering& steering);
  virtual void ProcessAiWaitAttack();
  virtual void OnCollideWithWall(const Contact& collision);

  // Chooses and starts an attack; false when none can start.
  virtual bool Attack(BattleEntity* target);
  virtual bool CheckInRangeAndCanAttack();
  virtual bool CheckCanAttack();
  virtual bool CanAttackRotate() const;
  virtual bool CanAttackFace() const;
  virtual float GetAttackAnimationBasicSpeed() const;
  virtual float GetAttackAnimationStartSpeed() const;

  // Where a bullet appears: on `point` when there is one, else at `offset` from the role.
  struct BulletPlacement {
    Transform* shootTransform = nullptr;
    bool isLocal = false;  // it stays attached to the point until it is shot
    Vec2 shootPos{};       // from the role, without a point
    // With the switch on, degrees added to the direction that the attack gives it.
    bool setDirectionAngle = false;
    float directionAngle = 0;
  };
  // Where the bullets of one shot appear, before they are made.
  std::vector<BulletPlacement> PlanShot(const AttackSetting& setting, int shootPointIndex) const;
  virtual BulletEntity* CreateBullet(const BulletPlacement& placement, const AttackSettingPtr& setting);
  virtual void ShootBullet(BulletEntity* bullet, const AttackSetting* setting, Vec2 targetPos = {});
  // Forgets the bullets that have ended since the last call; each update of the thinking calls it first.
  void CheckBulletsRealEnd();
  int GetShootPointsCount(const AttackSetting& setting) const;
  Transform* GetShootPointTrans(const AttackSetting& setting, int index) const;
  Vec2 GetShootPointPos(const AttackSetting& setting, int index) const;
  Vec2 GetShootPointDirection(const AttackSetting& setting, int index) const;

  void SetCondition(AICondition condition);
  bool IsStartingState() const;
  Vec2 Position() const;
  Vec2 Facing() const;

  Ref<SceneObject> gameObject;
  Ref<Transform> transform;
  RoleCallbacks callbacks;
  std::function<float()> GetAttackRangeCallBack;  // The role's own reach, when it has one.
  std::shared_ptr<AiStateMachine> stateMachine;
  int rollStep = 0;

 private:
  // A volley that is fired over time.
  struct Volley;

  // setup.cpp
  void BuildSettingTables();
  void CreateAiStatusData();
  void ConnectStateMachine();
  void InitAiCDs();
  void RestoreBullets();
  void InitJumpingWalk();
  const AiSetting* FindAiSetting(AIState state) const;

  // choice.cpp
  void UpdateInitAI();
  void ApplySteering(Steering steering);
  bool OnCheckAiAvailable(AIState state) { return IsAiAvailable(state); }
  bool IsAttackStateAvailable();
  bool IsSettingUsable(const AiSettingPtr& setting);
  void StartAi(AIState state);
  void LeaveState(AIState from, AIState to);
  void LeaveWalk(AIState to);
  void LeaveRealAttack();
  void RestartStateTime(AIState state);
  void SetNoTargetCondition(bool checkLosting, float delay = 0);

  // behaviours.cpp
  void CheckStateTime();
  void EnterState(AIState state);
  void RunState(AIState state, Steering& steering);
  void ProcessIdle();
  void CheckAttackReadiness();
  void CheckDistanceToMaster();
  void ProcessAttack();
  void EnterRealAttack();
  BattleEntity* AttackTarget();
  void EnterSleepHide();
  void ProcessSleepHide();
  void EnterWeaponBack();
  void EnterUseBuffSkill();
  void ProcessUseBuffSkill();
  void ProcessDefend();
  void EnterTurnToTarget();
  void ProcessTurnToTarget();

  // manoeuvres.cpp
  void EnterWalkAround();
  void ProcessWalkAround(Steering& steering);
  void ProcessKeepWalk(Steering& steering);
  void ProcessMoveBack();
  void ProcessMoveCurve();
  void ProcessWaitMoveCurve(Steering& steering);
  void ProcessKeepDistance(Steering& steering);
  void ProcessJump(AIState state, Steering& steering);
  void ProcessWaitJump(Steering& steering);
  void ProcessEndHide();
  void EnterTransport();
  void EnterTransportStep2();
  void EnterTransportStep3();
  Vec2 ChooseTransportPoint();
  // Answers false, with the point (0, 0), when no cell near the target is empty.
  bool TryFindPositionToTransportToAttackTarget(Vec2& position);
  void ProcessTransportToMaster();
  void ProcessShiftIn();
  void EnterRoll();
  void BackOffOrDefend(Steering& steering);
  void StopIfPlayerIsStealthy();

  // targeting.cpp
  void FindTarget(Ref<BattleEntity>& target);
  bool IsTargetGone(BattleEntity& target) const;
  bool CanNotice(RoleEntity& other) const;
  BattleEntity* FindCompanionTarget(BattleEntity* current);
  BattleEntity* FindMonsterTarget(BattleEntity* current);
  void ForceFindTargetPos(const AttackSetting& setting, bool isOnEvent);
  bool CheckOutsideTriggerRoom();
  void KillIfEscaped();

  // movement.cpp
  void ProcessWalkToTarget(bool isStarting);
  void ChooseWalkPoint();
  void ApproachForAttack();
  void WatchTargetWhileWalking();
  void CreatePathFinder();
  void DropPathFinder();
  void FaceWhileWalking();
  void PlayWalkAnimation();
  bool CheckMoveBack();
  bool CheckKeepDistance(Vec2 targetPos);
  Vec2 CalcMoveCurveVelocity(Vec2 targetPos, int leftRight) const;
  Vec2 GetRandomNearPos(float dis) const;
  bool IsRangeAttacker() const;
  bool TurnsByItself() const;

  // attacks.cpp
  std::optional<int> ChooseAttack(BattleEntity* target);
  void PlayAttackAnimation(const AttackSetting& setting, float speed);
  void UseComboAttack(float basicAnimationSpeed, bool isContinue);
  bool IsAttackInCd(int attackIndex) const;
  float LongestReach(bool isNoCdAlwaysReady) const;
  float EdgeDistanceTo(BattleEntity& target) const;
  bool IsWallBetween(BattleEntity& target) const;
  AttackSettingPtr FindExplodeAttack() const;
  void UpdateAttackStatuses();
  void CheckAttackEnd();
  bool CreateAttackWarning(const AttackSetting* setting, bool forceCreate);
  void CheckCreateOrDestroyWarning(bool forceCreate = false);
  void PlayAttackSfxRepeat(AnimationEvent eventType, float interval);
  void EndAttackSfxRepeat();
  void CheckAttackSfx();

  // attack_time.cpp
  void RotateDuringAttack(const AttackSetting& setting);
  void SpeedUpAttackRotation(const AttackSetting& setting);
  void FaceDuringAttack(const AttackSetting& setting);
  void EndAttackLoops(const AttackSetting& setting);
  bool IsAnimationLooping() const;
  bool CheckAttackMove(bool isOnEvent, float speed, DragType dragType);
  bool CheckWeaponOut(bool isCheckOnly);
  bool AreThrownWeaponsBack(bool isFake);
  bool IsThrownWeaponBack(BulletEntity* weapon) const;
  void CheckSummons();

  // animation_events.cpp
  void OnAnimationEventMove(float floatValue, int intValue, float moveAngle = 0);
  void OnAnimationEventFace();
  void OnAnimationEventInvincible(bool enable);
  void OnAnimationEventSprint();
  void OnAnimationEventFlash();
  void OnAttackLanding();
  void TryContinueCombo(AnimationEvent eventType);
  void ExplodeOnDeath();
  void TryBeginSpecialChangeAttack(int onEventIndex);
  void TryEndSpecialChangeAttack(int onEventIndex);
  void BeginSpecialLayer(int layer);
  void EndSpecialLayer(int layer);
  bool TryTriggerRapierSpecialAttack(BattleEntity* hittedTarget);

  // reactions.cpp
  void TryParryOrRoll();
  void TryDefend();
  void CheckHurtTransport();

  // shot_patterns.cpp
  // `createCount` is not used: the attack says how many.
  void CreateReadyBullets(int createCount = 0, int shootPointIndex = -1);
  std::vector<BulletPlacement> PlanLineShot(const AttackSetting& setting, int count) const;
  std::vector<BulletPlacement> PlanDefaultShot(const AttackSetting& setting, int shootPointIndex) const;
  BulletEntity* CreateOneBullet(const AttackSettingPtr& setting);
  float BulletAngle(const BulletPlacement& placement, const AttackSetting& setting) const;

  // bullets.cpp
  void OnAnimationEventShoot(int shootPointIndex);
  Routine ShootCoroutine(std::vector<Ref<BulletEntity>> bullets, float time, bool random, int shootCount,
                         int shootReadyCount, int shootCountEachTime);
  void FireNextOf(Volley& volley);
  bool IsStillMaking(const AttackSettingPtr& setting) const;
  void ReAimBullet(BulletEntity& bullet, const AttackSetting& setting);
  void ConnectBullet(BulletEntity& bullet);
  // What ConnectBullet gives each bullet, made once for the role, since a handler that is made allocates.
  struct BulletHandlers {
    Ref<EnemyEntity> enemy;
    SharedCallback<DamageResult(AttackArea*, BulletEntity&, engine::Collider&)> hit;
    SharedCallback<void(BulletEntity& old, BulletEntity& explosion)> madeAnother;
    SharedCallback<void(BulletEntity&)> ended;
  };
  BulletHandlers bulletHandlers;
  void OnShootOutBullet(BulletEntity& bullet);
  void OnBulletEnding(BulletEntity* bullet);
  void MarkWeaponThrown();

  // casting.cpp
  void OnAnimationEventCast();
  void CastObject(const AttackSettingPtr& setting);
  void CastHook(const AttackSetting& setting);
  DamageResult OnHookCatching(DevilHand* hand, RoleEntity* target);
  void OnHookBackEnd();
  void TryReleaseHookTarget();
  void Summon(const AttackSettingPtr& setting);
  // Keeps the attack under way when it starts.
  Routine SummonCoroutine(float time, bool isToEndAttack);
  void SummonTo(const AttackSettingPtr& setting, Vec2 position);
  void RealSummon(const AttackSetting& setting, Vec2 position);
  void AdoptSummon(EnemyEntity* summon);
  void OnGenMoreSummonRole(EnemyEntity* from, EnemyEntity* genning);

  // network.cpp
  void CheckMultiplayerDisconnect();
  void CorrectTowardsMaster(Vec2& velocity);
  void OnTakeControl();
  void OnAllowControl();
  void OnDropControl();

  float lastFindTargetTime = 0;
  float lostingTargetTime = 0;
  bool isLostingTarget = false;

  Vec2 walkToTargetPos{};
  bool shouldWalkToKeepDistance = false;
  float keepDistance = 0;
  std::unique_ptr<PathFinder> pathFinder;
  std::unique_ptr<PathFinder> sparePathFinder;  // the last walk's, ready for the next one
  float moveCurveKeepDistance = 0.7f;           // of the attack range
  // The last step of a curved move: where the role was, where it headed and how fast; the AI never reads
  // them.
  Vec3 tmpP1{};
  Vec3 tmpP2{};
  Vec3 tmpVelocity{};
  float turnToTargetStartAngle = 0;
  Ref<DestroyableEntity> contactingDestroyableObject;
  int contactingDestroyableObjectFrame = 0;
  std::vector<Ref<RoleEntity>> draggingTargets;
  Vec2 lastFixedPos{};

  float readyDefendTime = -1;
  float planToRoll = -1;
  float planToParry = -1;  // No reaction plans a parry yet.
  int defendStep = 0;
  int usingSkillId = 0;
  bool isShiftShowCollider = false;

  std::vector<int> tempAvailableAttacks;
  bool nextAttackManual = false;
  int attackCastPrefabIndex = 0;
  bool currentAttackTargetingPosSet = false;  // An aimed attack keeps the point it was aimed at.
  Vec2 currentAttackTargetingPos{};
  float currentAttackSpeed = 0;  // the attack's own move speed, taken at its start
  bool keepAttackSpeed = false;
  const WeaponComboSetting* nextCombo = nullptr;
  Ref<SkillHintEntity> skillHint;
  bool isCreatedWarningByEvent = false;
  AttackRotateState attackRotateStatus = AttackRotateState::None;
  float attackRotateDirection = 0;
  float attackRotateSpeed = 0;  // signed degrees a second
  bool isSkillRotating = false;
  bool isRapierSpecialTriggerred = false;
  float ultraSkillFlashStartTime = -1;
  float repeatAttackSfxTime = -1;
  float repeatAttackSfxInterval = -1;
  enum class SpecialLayerState { Idle, Begun, Ended };
  std::array<SpecialLayerState, MaxSpecialUpCount> attackSpecialUpStatus{};
  std::array<int, MaxSpecialUpCount> attackSpecialUpTrack{-1, -1};

  std::optional<std::vector<Ref<BulletEntity>>> readyBullets;
  std::vector<Ref<RenderEntity>> holdingBullets;
  std::vector<Ref<BulletEntity>> throwingWeapons;
  static constexpr size_t kEndedBulletsRoom = 16;
  std::vector<Ref<BulletEntity>> toBeRemovedBullets;
  float weaponThrowedTimePassed = 0;
  bool toPauseAttackAfterHitPlayer = false;
  bool toStopAttackAfterHitPlayer = false;  // Nothing asks an attack to stop at a hit yet.
  RoutineHandle attackingCoroutine;         // The shooting or summoning of the attack under way.
  Ref<RenderEntity> holdingHint;            // No held bullet shows a hint yet.
  Ref<DevilHand> hook;
  Ref<RoleEntity> catchingTarget;
  bool isSummonDone = false;

  NetControlState netControlState = NetControlState::Free;
  bool activeInView = false;
  Vec2 syncPositionDiff{};               // from the role to where its master has it
  std::deque<float> recentSyncDistance;  // Kept for the partner's link; the AI never reads it.
};

}  // namespace game
