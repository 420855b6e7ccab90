#pragma once

#include "engine/tween/tween.h"
#include "game/foundation/types/motion_types.h"
#include "game/foundation/types/skill_types.h"
#include "game/foundation/types/trail_types.h"
#include "game/roles/role/role_status_data.h"
#include "game/roles/views/role_controller.h"
#include "game/world/battle/battle_entity.h"

namespace game {

class BuffIcon;
class MapData;
class PassiveController;
class RoleEntity;
struct SkeletonAttackTrails;
class SkeletonSprite;
class SwordTrailAutoEntity;
struct FreezeData;
struct SkeletonAttackTrailFrames;
struct SummonUnit;
struct TrailBoost;
struct WeaponComboSetting;

// One role overlapping another.
struct RoleTouchingStatus {
  Ref<RoleEntity> otherRole;
  bool isBlocking = false;
  int untouchFrames = 0;  // physics steps since it was last reported
  float touchTime = 0;
  Vec2 pushingV{0};  // the last step's push
};

// How a role is knocked back.
struct KnockBack {
  bool isForce = false;
  float speed = 0;  // 0: its DieMoveSpeed.
  bool showHurt = false;
  Vec2 direction{0};       // Zero: away from the attacker.
  float instanceMove = 0;  // a distance covered at once
  std::function<void(RoleEntity& victim, const Contact&)> onKnockBackToWall{};
};

// A stagger that is put on a role.
struct HurtRequest {
  float timeHurt = 0;  // 0: half a second of the lightest hurt, whatever the level.
  float power = 1;
  bool isDefend = false;
  int level = 1;
  bool isDying = false;
  SceneObject* attacker = nullptr;
};

// How a role turns to a new direction.
struct Turn {
  bool immediate = false;
  float turnSpeed = 0;  // 0: its TurnSpeed.
  float minTime = -1;
  BattleEntity* target = nullptr;
};

// A weapon trail that an animation starts.
struct TrailStart {
  int num = 0;
  float totalTime = 0;
  SwordTrailShape shape = SwordTrailShape::None;
  float keepTime = 0;
  float currentTime = 0;
  float animationSpeed = 1;
  std::string prefix{};                 // Empty: the usual template of its render type.
  std::optional<std::string> suffix{};  // None: the role's own.
  ObjectAnimation fromAnimation = ObjectAnimation::None;
  bool laterHit = false;
};

// How a position is tested for being inside a wall.
struct StuckCheck {
  bool checkRay = false;  // Also the way there from the last free position.
  bool setToLastUnstuckingPos = false;
  bool SetToPos = false;  // With the one above: a stuck role is freed.
  bool withSmallSize = false;
  CheckLevel checkLevel = CheckLevel::Tile;
};

// The body of every moving character: it moves and turns, shoulders other roles aside, staggers, swings
// weapon trails and dies. What it decides to do is up to a subclass. A role faces its local up.
//
// Its view is always a RoleController. The bodies are in one file for each section below.
class RoleEntity : public BattleEntity {
  ENGINE_CLASS(RoleEntity)

  using SceneObjects = std::vector<Ref<SceneObject>>;
  using Trails = std::vector<Ref<SwordTrailAutoEntity>>;

  static constexpr float DefaultTurnSpeed = 360;
  // The shares of a root rotation's time spent speeding up from its start speed, at its target speed, and
  // slowing to rest: all of it runs at the target speed.
  static constexpr float RotateConstPhaseRatio = 1.0f;
  static constexpr float RotateAccPhaseRatio = 0.0f;
  static constexpr int HurtLevelFrighten = 2;
  static constexpr float KnockBackToWallDistanceMin = -1;  // a knock-back not yet tracked

  RoleEntity();
  ~RoleEntity() override;

  // ---- Life

  void Init(const RenderObjectStatus* loadingStatus) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnBeforeDestroyed() override;
  void FrameUpdate() override;
  void LateFrameUpdate() override;
  void FixedStepUpdate() override;
  virtual void FirstUpdate() {}
  // Counts a timed pause down.
  virtual void UpdateIgnoringSelfPause();
  void SetInGameTimeScale(float scale) override;
  void PauseObject() override;
  void ResumeObject() override;

  RoleControllerStatusData& StatusData() const { return static_cast<RoleControllerStatusData&>(*statusData); }
  SpeedController& GetSpeedController() const { return Deref(StatusData().speedController); }
  // A subclass sets `data` first.
  void InitStatusData() override;
  void LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) override;
  void LateLoadStatusData(const BattleObjectStatusData& record) override;
  std::shared_ptr<BattleObjectStatusData> GetStatusData() override;

  PassiveController* GetPassiveController() const;
  void InitPassiveController(const IPassiveControllerData* savedData) override;
  virtual void AddPassive(const EffectDataNew* effect, int level);
  void RemoveAllNegativeEffects();
  virtual void OnEffectAdding(EffectStatus&) {}
  virtual void OnEffectRemoving(EffectStatus&) {}
  virtual void CheckDieBlood() {}

  virtual void AddSummon(std::shared_ptr<SummonUnit> unit);
  const std::vector<std::shared_ptr<SummonUnit>>& GetSummons() const { return summons; }
  void ClearSummons() { summons.clear(); }
  SummonUnit* GetCurrentSummon() const { return currentSummonUnit.get(); }

  // ---- Properties of its template. What is missing reads as 0, null or empty.

  RoleController& PrefabInstance() const { return static_cast<RoleController&>(ObjOrPrefabInstance()); }
  // The template's objects by key, which a stored role answers without being mounted.
  const RoleController::Table<std::vector<Ref<SceneObject>>>& PrefabPropertyGameObject() const;
  bool HaveProperty(ObjectPropertyKey key) const;
  int GetPropertyInt(ObjectPropertyKey key) const;
  float GetPropertyFloat(ObjectPropertyKey key) const;
  std::optional<int> TryGetPropertyInt(ObjectPropertyKey key) const;
  std::optional<float> TryGetPropertyFloat(ObjectPropertyKey key) const;
  // These are parts of its own view, so a stored role is mounted to answer; a destroyed one has none.
  SceneObject* GetPropertyGameObject(ObjectPropertyKey key) const;
  // False, with `object` null, when the template lists no object under the key.
  bool TryGetPropertyGameObject(ObjectPropertyKey key, SceneObject*& object) const;
  const SceneObjects& GetPropertyGameObjects(ObjectPropertyKey key) const;
  AssetRef<Template> GetPropertyAssetReference(ObjectPropertyKey key) const;
  const std::vector<AssetRef<Template>>& GetPropertyAssetReferences(ObjectPropertyKey key) const;

  // ---- State

  int Hp() const override;
  void SetHp(int value) override;
  int HpMax() const override;
  void SetHpMax(int value) override;
  int Attack() const override;
  virtual void RecoverHp(int amount, bool showRecoverEffect = false);
  virtual void RecoverMp(float amount, bool dontShowNumber = false, bool showRecoverEffect = false);

  virtual RoleState GetStatus() const { return RoleState::None; }
  virtual bool IsCounteringAttack() const { return false; }
  virtual EffectSubType GetUnInteruptableLevel() const { return EffectSubType::None; }
  virtual bool GetIsRangeAttack() const { return false; }
  virtual bool GetIsRangeAttackIgnoreWall() const { return false; }
  virtual float GetAttackRange() const { return 1; }
  virtual bool IsInvinciblePass() const;
  virtual bool IsInvincibleParry() const { return HaveDynamicFlag(ObjectDynamicFlag::Invincible); }
  bool CanGoThroughWall() const;
  void AddDynamicFlag(ObjectDynamicFlag flags) override;

  // It has lost control: stunned, frozen, hurt, dragged, caught or dead.
  virtual bool IsInRecovery() const;
  virtual bool IsInStun() const;
  virtual bool CanMove() const;
  // With a time that is not above 0, until BeenDragEnd.
  virtual void BeenDrag(float seconds);
  virtual void BeenDragEnd() { isBeingDrag = false; }
  virtual void CheckBeenDragRecover();
  // Each control effect makes the next one shorter and less likely to hold.
  virtual bool JudgeCanResistControlEffect(float& timeMult);
  virtual void OnTargetResistEffect(const EffectDataNew* effect, BattleEntity& originalTarget,
                                    EffectStatus* fromEffect, float resistRatio);

  bool IsHide() const override;
  virtual bool IsShowing(ShowPart parts) const;
  virtual void Hide(ShowPart parts);
  virtual void Show(ShowPart parts);
  virtual void CheckShowPart();
  virtual void SetScale(Vec3 scale) { SetLocalScale(scale); }

  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  void RecordWhereAndWhoAttacking(SceneObject* attacker, AttackArea* attackArea) override;
  void ShowHurtFlash(int damage, const DamageInfo& hit) override;
  void Die(SceneObject* attacker, DeadEffectType type = DeadEffectType::Normal) override;

  Transform* GetSelfTargetTrans() override;
  Vec3 GetNearestHurtPos(Vec3 from) override;
  Collider* GetHurtArea() override;

  // ---- Movement

  virtual float GetMaxMoveSpeed() const;
  virtual Vec2 GetVelocity() const;
  virtual Vec2 GetTargetVelocity() const;
  virtual Vec2 GetWillingVelocity() const;
  virtual void SetTargetVelocity(Vec2 velocity, DragType drag = DragType::Default,
                                 AccType acc = AccType::Default, float duration = 0);
  virtual void SetTargetPos(Vec2 target, DragType drag = DragType::Default, float speedMult = 0);
  void ClearTargetVelocity();
  virtual void ClearSpeedMult();
  virtual void SetAsJumpMove(float jumpVelocity, float jumpTime);
  virtual void WalkJump();
  virtual void WalkJumpLand();
  virtual bool ResistPullOrPush() const { return HaveStaticFlag(ObjectStaticFlag::NoMove); }
  virtual void SetOutterVelocity(Vec2 velocity, SetVelocityMode mode = SetVelocityMode::Add,
                                 int priority = 0);
  void SlowDown();
  // The first leaves pushes from outside alone.
  virtual void StopMove(bool force = false);
  virtual void StopAllMove(bool force = false);
  virtual void MoveInstant(Vec2 offset);
  void SetAvoidCollide(bool enable);
  void SetKeepFaceToDireciton(bool keep);
  virtual void UpdateWalkAnimationByAI();

  // ---- Facing

  // Where it points. That differs from its root's direction only for a body that bends.
  Vec2 Direction() const;
  void SetDirection(Vec2 direction);
  Vec2 RootDirection() const { return Up(); }
  void SetRootDirection(Vec2 direction) { SetAngle(SignedAngle({0, 1}, direction)); }
  float CalcAngleToTarget(const RenderEntity& target) const;

  virtual void FaceTo(BattleEntity* target);
  virtual void FaceDirection(Vec2 direction, const Turn& turn = {});
  // With `isRanged` above 0 it lines up its muzzle and not its middle.
  virtual void FaceToAttackTarget(BattleEntity* target, bool immediate = false, int isRanged = -1);
  virtual void OnSpeedControllerFaceDirection(Vec2 direction);

  // The root turns at a constant speed, in the physics steps. `minTime` is not used.
  virtual void TweenRotate(float rotation, float turnSpeed = 0, float minTime = -1, float speedScale = 0);
  virtual void RealTweenRotate(float rotation, float rotateTime, float rotateSpeedMax, bool setSpeed = false,
                               float rotateSpeedStart = 0);
  void DoRotate();
  void CompleteRotate();
  void StopRotate(bool toStartNewRotate = false);
  void KillRotate();
  void PauseRotate();
  void ResumeRotate() { isRotatePaused = false; }
  static constexpr bool UseSmoothDampRotate() { return true; }
  float RotateTargetTime() const { return _rotateTargetTime; }
  void SetRotateTargetTime(float seconds);
  virtual void OnRotateTweenUpdate();
  virtual void OnRotateTweenComplete();
  virtual void OnRotateTweenKill() { IsTurning = false; }

  // ---- Bending: a long body poses its TurnAngle animation, of which the middle is straight.

  float CalcAngleDiffToFaceTarget(BattleEntity* target);
  // `aniScale` is the share of the turn that the bend takes; the root takes the rest.
  void TweenAniRotate(float angleDiff, float turnSpeed, float minTime, float aniScale, bool immediate);
  virtual void CheckTurnAngleAnimationToFace();
  virtual void CheckTurnAngleAnimationToWalk();
  virtual void CheckTurnAngleAnimationToWalkOld();
  virtual void FixTurnAngle();

  // ---- Contact. Roles overlap freely, and push each other apart softly.

  void TriggerEnter(Collider& other) override { OnTriggerEnterOrStay(other); }
  void TriggerStay(Collider& other) override { OnTriggerEnterOrStay(other); }
  void ContactEnter(const Contact& contact) override { OnCollisionEnterOrStay(contact); }
  void ContactStay(const Contact& contact) override { OnCollisionEnterOrStay(contact); }
  virtual void OnTriggerEnterOrStay(Collider& other);
  virtual void OnCollisionEnterOrStay(const Contact& contact);
  virtual void TryAddToTouchingList(Collider& collider, RoleEntity* otherRole, bool isSameHeight);
  virtual bool IsContactingOther(const RoleEntity* otherRole) const;
  const std::vector<RoleTouchingStatus>& GetRoleTouchingStatuses() const { return rolesTouching; }
  void ClearBlockList() { rolesTouching.clear(); }
  virtual void CheckTouchingStatuses();
  virtual bool IsCollideWithOtherRole() const { return true; }

  // While it is caught, each trigger contact is first offered to the catcher, which answers whether it took
  // it.
  void CatchedByOther(std::function<bool(RoleEntity&, Collider&)> passToCatcher);
  void ReleaseCatchedBy();

  virtual void BeenKnockBack(SceneObject* attacker, const KnockBack& knock = {});
  // It flies through other roles until its hurt ends.
  virtual void KnockBackByCurrentAttacker(float speed);
  virtual void CheckHurtRecover();
  bool IsInKnockBack() const { return isInKnockBack; }
  float CurrentKnockBackSpeed() const { return Length(currentKnockBackVelocity); }
  virtual void OnKnockBackOtherToWall(RoleEntity& other, const Contact& contact);

  // ---- Getting out of walls

  // Puts it there for good: it will not be taken back to where it was.
  virtual void SetPosition(Vec2 position);
  virtual void AfterSetPosition();
  void SetPositionToUnstuck(Vec2 position) { MoveTo(ToVec3(position)); }
  virtual void RequestAvoidStuckingInWall() {}
  virtual void AvoidStuckingInWall(CheckLevel checkLevel);
  // Answers whether the position is stuck, also when the role has been freed.
  bool CheckPosStucking(Vec2 position, const StuckCheck& check);
  virtual bool ShouldBeInTriggerRoom() const { return false; }
  virtual bool TrySetToUnstuckingPos(std::vector<Vec2>& list, bool setPos, CheckLevel checkLevel);
  virtual bool TrySetIntoTriggerRoom();
  virtual bool TrySetToNearFloor();
  virtual int UnstuckingPosRecordNum() const { return 5; }
  bool HasUnstuckingPos() const { return !unstuckingPoses.empty(); }
  virtual void TryRecordUnstuckingPos();
  virtual void TryRecordUnstuckingPosTo(Vec2 position, float recordDis, std::vector<Vec2>& list,
                                        float recordFarDis = 0, std::vector<Vec2>* listFar = nullptr);
  virtual void TryRecordPassedPos();

  // ---- Hurts

  virtual int FreezeDefence() const;
  virtual int FreezeAttack() const;
  virtual int FreezeDefendLevel() const;
  virtual float FreezeInterval() const;
  virtual float FreezeAnti() const;
  // These two are of its own attacks.
  virtual float FreezeTime() const;
  virtual int FreezeLevel() const;

  // Staggers it as a received hit deserves, and answers the hurt level.
  virtual int CheckHurtFreeze(int damage, const DamageInfo& hit);
  virtual EffectId GetHurtId(int level) const;
  virtual void AddHurtEffect(const HurtRequest& hurt);
  virtual void AddDefendHurtEffect();
  virtual void HurtProtect();
  virtual bool CanHurtStun() const;
  virtual void HurtInterupt(EffectStatus* /*effect*/) {}
  void RecoverHurt();
  void BeenFrighten(float seconds, SceneObject* from);
  using BattleEntity::RemoveEffect;
  // Lets its look fade, if it has one that does.
  void RemoveEffect(EffectStatus& status);

  // Also turns it to face its attacker.
  virtual void PlayHurtAnimation(std::string_view animation = {});
  virtual void PlayRandomHurtAnimation(float seconds, std::string_view basicAnimationName = {});
  // Both answer the empty text when it has none.
  std::string GetDirectionHurtAnimationName(std::string_view basic);
  std::string GetRandomHurtAnimation(std::string_view basic);

  // A zero direction is a random one, and a time of 0 follows from the count.
  virtual void Shake(Vec2 direction, float seconds, int count, bool isRealTime = false);
  virtual void ShakeHurt(float seconds, int count, bool isRealTime = false);
  virtual Routine ShakeRoutine(Vec2 direction, float seconds, int count, bool isRealTime);

  // ---- Animation

  // Null unless its own view has a skeletal sprite.
  SkeletonSprite* GetSkeletonSprite() const;
  virtual void InitAfterSkeleton();
  virtual ObjectAnimation CurrentAnimation() const;
  // Both do nothing without a view.
  int PlayAnimation(ObjectAnimation animation, const PlayOptions& options = {});
  void ClearAnimation(ObjectAnimation animation, float blendTime = 0);
  void PlayComboAnimation(const WeaponComboSetting& combo, float animationSpeed);
  virtual void GotoIdle();
  virtual void GotoStun();
  void OnAnimationEvent(const AnimationEventInfo& event) override;
  void OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) override;
  virtual void OnAnimationPlay(const AnimationChange& change);
  virtual void ClearEffectsCreatedByAnimation(int track, ObjectAnimation animation);
  virtual void OnAttackEnd(bool /*fromAnimation*/) {}
  virtual void SetAttackColliderEnable(bool /*enable*/) {}
  void AnimationTriggerEffect(const TimedEvent& event, bool isBeyondAnimation);
  void AnimationTriggerEffectEnd(const TimedEvent& event, bool isBeyondAnimation);
  void PlayParticleGoes(ObjectPropertyKey key);
  void StopParticleGoes(ObjectPropertyKey key);

  void InitShootPoses() { GetShootPoints(); }
  const std::vector<Ref<Transform>>& GetShootPoints() const;
  Transform* GetReadyEffectPoint() const;

  virtual BuffIcon* ShowEffectIcon(EffectStatus&) { return nullptr; }
  virtual void CheckPassiveIcons();
  virtual bool CheckOnePassiveIcon(EffectStatus& status);
  virtual void RebuildPassiveIcons();

  // ---- Weapon trails. They are numbered as the skeleton's anchors are; without those there is no trail.

  virtual void SetDefaultAttackTrailSuffix() { InitAttackTrails({}); }
  void InitAttackTrails(std::string suffix, AssetRef<Template> trailAsset = {},
                        AssetRef<Template> stabAsset = {});
  void SetAttackTrailsData(const SkeletonAttackTrails* trails) { attackTrailsData = trails; }
  virtual const SkeletonAttackTrailFrames* GetCurrentAniTrailData(int num) const;

  // The trail that is there, or null.
  SwordTrailAutoEntity* FindTrail(int num, SwordTrailRenderType renderType) const;
  // The same, made now if need be.
  SwordTrailAutoEntity* GetTrail(int num, SwordTrailRenderType renderType, std::string_view prefix = {},
                                 const std::optional<std::string>& suffix = {});
  virtual SwordTrailAutoEntity* StartTrail(const TrailStart& start);
  virtual SwordTrailAutoEntity* PrepareTrail(int num, SwordTrailRenderType renderType,
                                             const std::optional<std::string>& suffix);
  virtual SwordTrailAutoEntity* TrailEnableHit(int num, SwordTrailRenderType renderType,
                                               HitEffectActionType hitType);
  void KeepTrailFromNow(int num, SwordTrailRenderType renderType);
  virtual SwordTrailAutoEntity* EndTrail(int num, SwordTrailRenderType renderType);
  Trails& GetCurrentSubTrails(int num, SwordTrailRenderType renderType);
  Trails* TryGetCurrentSubTrails(int num, SwordTrailRenderType renderType);
  void TryEndCurrentSubTrails(int num, SwordTrailRenderType renderType);
  virtual TrailBoost CheckAttackTrailScale(SwordTrailAutoEntity& trail);
  virtual void OnStartingTrailOnAnimation(SwordTrailAutoEntity&, ObjectAnimation) {}
  virtual SwordTrailShape AttackTrailEventStr2ToShape(std::string_view word) const;

  // Picks the damage type of the attack that is starting.
  virtual DamageType TryTriggerDamageType();
  virtual std::optional<std::string> TryOverrideTrailAndBulletSuffix(bool asTrigger, bool affectByEffect,
                                                                     SwordTrailRenderType forAttackType);

  std::shared_ptr<RoleData> data;
  std::vector<std::shared_ptr<SummonUnit>> summons;
  std::shared_ptr<SummonUnit> currentSummonUnit;
  DeadEffectType deadEffectType = DeadEffectType::None;
  // Where the latest hit came from.
  Vec2 TakingDamageFromDirection() const { return takingDamageFromDirection; }
  void TakingDamageFromDireciton(Vec2 direction) { takingDamageFromDirection = direction; }
  Vec2 takingDamageFromDirection{0};
  bool isBeingDrag = false;
  bool isCatched = false;
  bool toManuallyUpdateSprite = false;

  Ref<BattleEntity> FacingTarget;
  Vec2 TargetDirection{0};
  bool IsTurning = false;
  bool IsAniTurning = false;
  // The bending turn that runs.
  float aniTurningSpeed = 0;  // of the bend, degrees a second
  float aniTurningToRatio = 0;
  float aniTurningFromRatio = 0;
  float aniTurningRatioSpeed = 0;  // of the pose, a second
  float aniTurningAngle = 0;       // the bend's share of the turn
  float aniTurningRootSpeed = 0;
  float aniTurningScale = 0;  // the share of the turn that the bend takes
  // The body trails behind the head, towards this point, as it walks.
  Vec2 turnAnglePointLastPos{-std::numeric_limits<float>::infinity()};
  float lastFrameSettedTurnAngleTime = -1;
  Vec2 lastDirection{0};
  float lastAngle = 0;
  float turningSpeed = 0;  // degrees a second, counter-clockwise
  bool isDoingRotate = false;
  bool isRotatePaused = false;
  float rotateTargetAngle = 0;
  float rotateTargetSpeed = 0;
  float _rotateTargetTime = 0;
  float rotateStartAngle = 0;
  float rotateStartSpeed = 0;
  float rotateUsedTime = 0;

  std::string attackTrailSuffix;
  AssetRef<Template> attackTrailAsset;
  AssetRef<Template> attackStabAsset;
  AssetRef<Template> attackPunchAsset;

  DamageType trigerringDamageType = DamageType::None;
  DamageType originalDamageType = DamageType::None;
  float originalWeaponDamageRatio = 0;
  float triggerringWeaponDamageRatio = 0;
  bool isTrigerringDamageTypeByEffect = false;

 protected:
  // A hurt in two parts, and what loops after them.
  struct HurtChain {
    std::string playingHurtAnimation1{};
    std::string playingHurtAnimation2{};
    std::string playingHurtAnimation3{};
    bool playingHurt2UsingStun = false;
  };

  std::shared_ptr<BattleObjectStatusData> CreateStatusData() const override;
  // Makes an initialised engine this role's, has it report here, and fills it from a save.
  void InstallPassiveController(std::unique_ptr<PassiveController> engine,
                                const IPassiveControllerData* savedData);
  // Answers whether the event was one of those that start, steer and end trails.
  bool OnTrailEvent(const AnimationEventInfo& event);
  void EndMainTrails();
  void ClearPassiveIcons();

  // Where a probe of the tiles last found every cell open floor: it finds the same anywhere in the box, until
  // a map's flags change or a map is placed again.
  struct ClearOfTiles {
    const MapData* map = nullptr;
    uint64_t flagChanges = 0;
    float radius = 0;
    Vec2 low{0};
    Vec2 high{0};
  };

  std::vector<RoleTouchingStatus> rolesTouching;
  std::vector<Ref<RoleEntity>> tmpRolesTouchingToRemove;  // kept, so that a step allocates nothing
  std::vector<Vec2> unstuckingPoses;                      // recent free positions, oldest first
  std::vector<Vec2> unstuckingFarPoses;
  mutable std::optional<ClearOfTiles> clearOfTiles;
  mutable std::vector<IntVector2> tmpCurPoints;  // the cells a stuck check looks at, each once
  std::vector<Ref<EffectStatus>> effectsInAnimation;
  OrderedMap<Ref<EffectStatus>, Ref<BuffIcon>> buffIconDict;
  OrderedMap<SwordTrailRenderType, Trails> swordTrailsDict;
  const SkeletonAttackTrails* attackTrailsData = nullptr;
  HurtChain hurtChain;
  RoutineHandle currentShaking;
  Tween punchScaleTweener;
  Tween punchPosTweener;
  bool isFirstUpdate = true;

 private:
  void BindSpeedController();
  void SetCollidersEnabled(bool enabled);
  void SlideOnDeath(SceneObject* attacker);
  void ContinueHurtChain(std::string_view finished);
  const FreezeData& Freeze() const;
  bool RollFreezeResist();

  void StartBendingTurn(Vec2 direction, const Turn& turn);
  float PoseOfBend(float degrees) const;
  int EnsureBendTrack();
  void TurnRootBy(float degrees) { SetRootDirection(Rotated(Up(), degrees)); }

  Vec2 BlockingPush(const RoleTouchingStatus& touch) const;
  void TrackKnockBack();

  bool IsStuckInColliders(Vec2 position, float radius, const StuckCheck& check) const;
  bool IsStuckInTiles(Vec2 position, float radius) const;
  // Held in a room being fought, and at a position off its cells.
  bool StandsOutOfItsRoom(Vec2 position) const;
  static std::optional<ClearOfTiles> SameCellsAround(const MapData& map, Vec2 position, float radius,
                                                     std::span<const IntVector2> cells);
  void FreeFromWall(CheckLevel checkLevel);

  void StartTrailFromEvent(const AnimationEventInfo& event, SwordTrailShape shape, AnimationEvent endEvent);
  static Routine ReleaseSubTrails(Trails subTrails);

  float dragTime = -1;
  float currentControlResistTime = 1;
  float currentControlResistChance = 1;

  std::vector<Vec2> passedPoses;
  float passedPosesTotalDis = 0;

  std::function<bool(RoleEntity&, Collider&)> OnTriggerEnterOrStayPassToCatcher;
  bool isInKnockBack = false;
  float currentKnockBackDistance = KnockBackToWallDistanceMin;
  std::function<void(RoleEntity&, const Contact&)> OnKnockBackToWall;
  Vec2 currentKnockBackVelocity{0};
  bool shouldResetRoleBlockAfterHurt = false;

  std::optional<std::vector<std::string>> HurtAnimationNames;
  std::optional<std::array<std::vector<std::string>, 4>> HurtDirectionAnimationNames;
  int lastRandomHurtIndex = -1;

  OrderedMap<std::pair<SwordTrailRenderType, int>, Trails> subTrailsDict;
};

}  // namespace game
