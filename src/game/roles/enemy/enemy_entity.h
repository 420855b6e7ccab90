#pragma once

#include "game/roles/role/role_entity.h"
#include "game/roles/views/enemy.h"

namespace engine {
struct TimedEvent;
}

namespace game {

class EnemyStatuses;
class IRoleCommander;
class MultiplayerRoleSyncer;
class PlayerEntity;
struct SkillDataNew;
class SkillEffectEntity;
class SkillState;
struct AttackRequest;
struct EnemySpawn;
struct MonsterData;
struct MonsterEliteData;

// A turn that plays a turning animation, in place of the root's plain rotation.
struct TurningCycle {
  bool enable = false;
  ObjectAnimation animation = ObjectAnimation::None;
  bool isUp = false;    // Only the upper body turns, since something else is playing.
  bool isLeft = false;  // towards negative angles
  int trackIndex = -1;
  float speed = 0;
  float targetRotation = 0;
  float aniAngle = 0;
  float aniDuration = 0;
  float aniTime = 0;
};

// Every character that is not a hero: monsters, their elites, ghosts and copies, bosses, and pets. Its AI
// commander decides what to do, and this class carries it out.
//
// Its view is always an Enemy. The bodies are in one file for each section below.
class EnemyEntity : public RoleEntity {
  ENGINE_CLASS(EnemyEntity)

  static constexpr float GhostAwakeTime = 1;
  static constexpr float GhostGenDistance = 3;

  EnemyEntity();
  ~EnemyEntity() override;

  // ---- Set-up. The level generator calls InitMonster, the marks that apply, and LateInitMonster.

  Enemy& PrefabInstance() const { return static_cast<Enemy&>(ObjOrPrefabInstance()); }
  EnemyStatusData& StatusData() const { return static_cast<EnemyStatusData&>(*statusData); }
  std::shared_ptr<EnemyStatusData> GetEnemyStatusData() const;
  RoleState GetRoleState() const { return StatusData().roleStatus; }
  float AttackWeight() const { return PrefabInstance().attackWeight; }
  int DefaultHp() const { return PrefabInstance().hp; }
  int DefaultAtk() const { return PrefabInstance().attack; }

  // A scale that is not above 0 leaves the value alone.
  void InitMonster(const MonsterData* row, float hpScale = 0, float atkScale = 0);
  virtual void LateInitMonster();
  void ScaleByStrength(float strength, bool heal);
  void SetAttrAsElite(const MonsterEliteData* eliteData);
  void SetAsElite();
  void SetAsTrigger();
  void SetAsSealStone() { AddDynamicFlag(ObjectDynamicFlag::SealStoneEnemy); }
  void SetAsCopy();
  bool IsCopy() const { return StatusData().isCopy; }
  bool IsElite() const { return HaveDynamicFlag(ObjectDynamicFlag::Elite); }
  // With the tags and layers that go with it.
  void SetTeam(Team value);
  void CheckAttackSettings();
  void CheckEnemyLight();

  void SetNetwork();
  bool IsNetworkSlave() const;
  // A hurt that a peer reports.
  void BeHurt(SceneObject* attacker, int damage, float freezeTime, int freezeLevel);

  void Init(const RenderObjectStatus* loadingStatus) override;
  void LateInit(const RenderObjectStatus* loadingStatus) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnStart() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void DestroyThis(bool immediately = false) override;
  bool PoolObjectOutOfView() const override;
  void InitStatusData() override;
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) override;
  void LateLoadStatusData(const BattleObjectStatusData& record) override;
  std::shared_ptr<BattleObjectStatusData> GetStatusData() override;
  void InitPassiveController(const IPassiveControllerData* savedData) override;

  float Size() const override;
  RoleState GetStatus() const override { return StatusData().roleStatus; }
  void SetRoleStatus(RoleState state);
  bool GetIsRangeAttack() const override { return haveRangedAttack; }
  bool GetIsRangeAttackIgnoreWall() const override { return isRangeAttackIgnoreWall; }
  float GetAttackRange() const override;
  bool IsCounteringAttack() const override;
  bool IsCollideWithOtherRole() const override { return GetStatus() != RoleState::Attack; }
  bool ShouldBeInTriggerRoom() const override { return HaveDynamicFlag(ObjectDynamicFlag::TriggerEnemy); }
  void RequestAvoidStuckingInWall() override;
  bool IsWeaponThrowOut() const { return HaveDynamicFlag(ObjectDynamicFlag::WeaponOut); }
  void SetIsWeaponThrowOut(bool value);

  // ---- Taking hits

  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  bool IsDefending() const;
  bool IsInvinciblePass() const override;
  bool IsInvincibleParry() const override;
  void ShowDefendEffect();
  // A hero parried its attack. Answers whether that threw it back.
  bool BeenParried(SceneObject* from, int damage, float freezeTime, int freezeLevel);
  void BeenKnockBack(SceneObject* attacker, const KnockBack& knock = {}) override;
  void HurtInterupt(EffectStatus* effect) override;
  void GotoIdle() override;
  void GotoStun() override;
  void OnEffectAdding(EffectStatus& status) override;
  void OnEffectRemoving(EffectStatus& status) override;
  EffectSubType GetUnInteruptableLevel() const override;

  // A sleeping enemy parries every blow.
  void Sleep(float seconds);
  void SleepEnd(std::function<void()> callback = {});
  bool IsSleep() const { return GetStatus() == RoleState::Sleep; }

  virtual void ShowHpUI();
  virtual void RevokeHpUI();
  virtual void CheckHpUI();
  BuffIcon* ShowEffectIcon(EffectStatus& status) override;

  // ---- Death

  void Die(SceneObject* attacker, DeadEffectType type = DeadEffectType::Normal) override;
  // With `clearAll` its bullets go too, and it does not split.
  void ForceDie(bool clearAll = false);
  void Suicide(bool clearAll = false) { ForceDie(clearAll); }
  void Sacrifice() { Die(nullptr); }
  void SetAsDead(bool immediately);
  void SetAsLive();
  // Its corpse has come to rest.
  void DeadEnd();
  void CreateDeadBlood();
  void SetHurtAreasActive(bool active);
  void ShowMonsterLiveEffects(bool on);
  void SpriteRenderDie(bool immediately) override;
  void SpriteShadowLive() override;
  void SpriteShadowDie(float offsetScale) override;
  void FadeOutDead();
  bool IsFadingOutDead() const;

  virtual void TryDrop();
  void SetDropItem(std::shared_ptr<ItemData> item);
  void CheckSplit();
  void CheckGhostGen();
  void RandomGhostTime();
  void SetAsGhost();
  void GhostFadeIn(float /*fadeInTime*/) {}

  // ---- Fighting for a hero

  // 0 for `setHp` or `setAttack` takes the template's, and for `duration` means no limit.
  void InitPet(PlayerEntity* master, int setHp, int setAttack, float duration);
  void LoadPet(PlayerEntity* master);
  void FightForPlayer(PlayerEntity* player, float hpScale, float attackScale);
  void SetMaster(PlayerEntity* player);
  PlayerEntity* GetMasterPlayer() const;
  RoleEntity* Target();
  void AttractBy(RoleEntity& effectRole, float seconds, const SkillState* fromSkill, bool isTemporarily);
  void ManualAttack(AttackRequest request);
  const std::vector<Ref<EffectStatus>>& GetAllEffects();
  float GetDurationMax() const;
  float GetDurationLeft() const;
  void RecoverSummonedDuration();
  void OnBeforeAcrossLevel() override;
  void OnAfterAcrossLevel() override;

  // ---- Acting

  void FrameUpdate() override;
  void LateFrameUpdate() override;
  void FixedStepUpdate() override;
  void OnCollisionEnterOrStay(const Contact& contact) override;
  void MoveInstant(Vec2 offset) override;

  DamageResult OnAttackHitCollider(AttackArea& fromArea, Collider& other);
  // Its bullets call this also after it has gone.
  DamageResult OnAttackOrBulletHitCollider(AttackArea* fromArea, BulletEntity* fromBullet, Collider& other);
  void OnGenNewBulletFromBullet(BulletEntity& genFrom, BulletEntity& genning);
  void OnAttackEnd(bool fromAnimation) override;
  void UseSKill(int skillId);

  void SetDefaultAttackTrailSuffix() override;
  SwordTrailAutoEntity* StartTrail(const TrailStart& start) override;
  std::string_view GetTeamAttackLayer() const {
    return team == Team::Player ? "PlayerAttack" : "EnemyAttack";
  }
  std::span<const std::string_view> GetTeamAttackCollideWith() const;
  std::optional<std::string> TryOverrideTrailAndBulletSuffix(bool asTrigger, bool affectByEffect,
                                                             SwordTrailRenderType forAttackType) override;
  SwordTrailShape AttackTrailEventStr2ToShape(std::string_view word) const override;

  // ---- Animation

  void OnAnimationEvent(const AnimationEventInfo& event) override;
  void OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) override;
  void OnAnimationPlay(const AnimationChange& change) override;
  void ClearEffectsCreatedByAnimation(int track, ObjectAnimation animation) override;
  void PlayIdle() { PlayAnimation(ObjectAnimation::Idle); }
  void Hide(ShowPart parts) override;
  void Show(ShowPart parts) override;
  void ShowReadyAttackEffect(const std::string& templateName = {});
  void SetSelfLight(float value);
  void CheckSelfLight(float deltaTime);

  // A monster's stops are logged, with when in the level they came.
  void StopMove(bool force = false) override;
  void StopAllMove(bool force = false) override;

  // ---- Turning

  void FaceDirection(Vec2 direction, const Turn& turn = {}) override;
  void FaceToAttackTarget(BattleEntity* target, bool immediate = false, int isRanged = -1) override;
  void RealTweenRotate(float rotation, float rotateTime, float rotateSpeedMax, bool setSpeed = false,
                       float rotateSpeedStart = 0) override;
  void OnRotateTweenComplete() override;
  void CheckTurnAngleAnimationToWalk() override;
  void StartTurnCycle(float toAngle, float seconds);
  void UpdateTurnCycle(float toAngle);
  void ProcessTurnCycle();
  void TryEndCurrentTurnCycle();

  std::shared_ptr<AiCommander> aiCommander;  // Its own clone of the template's.
  IRoleCommander* commander = nullptr;
  AiCommander* usingAiCommander = nullptr;
  std::shared_ptr<MultiplayerRoleSyncer> multiplayer;
  // Its own copies, since an elite's differ from the template's.
  std::vector<std::shared_ptr<AttackSetting>> attackSettings;
  const MonsterData* monsterData = nullptr;

  Ref<PlayerEntity> masterPlayer;
  Ref<EnemyEntity> ghost;
  Ref<EnemyStatuses> statusUi;
  Ref<SkillEffectEntity> eliteEffect;

  bool haveRangedAttack = false;
  bool haveNearAttack = false;
  bool isRangeAttackIgnoreWall = false;
  bool isForceDieClear = false;
  const SkillDataNew* usingSkill = nullptr;
  bool hasSkillCastOut = false;
  bool isAttackMoved = false;
  float MinAngleToPlayTurnAnimation = 15;
  TurningCycle currentTurningCycle;
  ObjectAnimation playingTurnAnimation = ObjectAnimation::None;
  int playingTurnTrack = -1;

  Event<EnemyEntity& /*parent*/, EnemyEntity& /*child*/> OnGenMore;  // split children and copies
  Event<EnemyEntity&> OnDie;                                         // also when its summon time ends

 protected:
  std::shared_ptr<BattleObjectStatusData> CreateStatusData() const override;

  bool hasShakeBegin = false;

 private:
  void InitCommander();
  void InitHitAreas();
  std::vector<AttackArea*> OwnHitAreas() const;
  void InitStats(int hp, int attack, int defence, const FreezeData* freeze, int resistMagicPercent);
  const FreezeData* TemplateFreezeData() const;
  void CheckEliteEffect();

  void InterruptAi();
  void FinishWaking();
  bool ResistsKnockBack(const SceneObject* attacker) const;
  DamageResult AskEffectsAndAi(int& damage, const DamageInfo& hit);
  bool HasPart(ObjectPropertyKey key, const Collider* collider) const;
  bool Defend(int& damage, DamageType type, const DamageInfo& hit);
  void ReactToDefended(const SceneObject& attacker);
  int ReduceByArmour(int damage, DamageType type, float armorIgnore) const;

  void LeaveBattle();
  void PlayDeathSound();
  DeadEffectType ChooseDeadEffect(DeadEffectType asked);
  void UpdateDead();
  void DropAtRandom();
  Vec3 PickSplitPosition();
  void SpawnSplitChild();
  static EnemyEntity* Spawn(const EnemySpawn& spawn);

  void UpdateRandomAudio();
  DamageResult DealDamage(BattleEntity& target, AttackArea& area, BulletEntity* bullet, Collider& other);
  void OnDamageDealt(BattleEntity& target, int damage, AttackArea& area, BulletEntity* bullet,
                     Collider& other);
  void CastBuff(const SkillDataNew& skill);
  void CastHeal(const SkillDataNew& skill);
  void CastCopies(const SkillDataNew& skill);

  void ShowPartByEvent(const AnimationEventInfo& event, ShowPart parts, bool show);
  void PlayFootStep(const AnimationEventInfo& event);
  void PlaySoundAtBone(AudioUseType sound, std::string_view bone, float volume);
  void ShakeScreenByEvent(AnimationEvent type);
  void StartSelfLight(float value);

  std::function<void()> OnSleepEndCallback;
  Ref<RoleEntity> lastTarget;
  int masterPlayerId = kNoObjectId;  // The hero is made anew in each level, under the same id.
  float waitForNextAudio = -1;       // Below 0: not armed.
  ShowPart hideInAnimation = ShowPart::FocusOnly;
  float currentSelfLight = 0;
  // The light moves from one SelfLight event to this next one; null while it stays.
  const engine::TimedEvent* nextSelfLightEvent = nullptr;
  float nextSelfLightFrom = 0;
  float nextSelfLightTotalTime = 0;
  float nextSelfLightTime = 0;
};

}  // namespace game
