#pragma once

#include "engine/core/curve.h"
#include "game/combat/attack_area.h"
#include "game/combat/bullets/bullet.h"
#include "game/combat/bullets/bullet_status_data.h"
#include "game/fx/audio/playing_sound.h"
#include "game/world/battle/battle_entity.h"

namespace game {

class Bullet;
class SkillEffectEntity;
class SkillHintEntity;

// Where a new bullet starts, for which side, and at what it is aimed.
struct BulletSetup {
  Vec3 position{0};
  Vec3 angles{0};  // Euler angles in degrees; the bullet flies along its up axis.
  Team team = Team::Undefined;
  BattleEntity* target = nullptr;
  BattleEntity* caster = nullptr;
  BulletEntity* fromBullet = nullptr;
  bool isClone = false;  // It spares whoever `fromBullet` has just hit.
  Vec3 targetPos{0};     // A fixed point to aim at when there is no target; zero is none.
};

// Any attack that leaves its caster and lives on its own: arrows, thrown weapons, bombs, beams, explosions.
// The caster creates it, calls Init, installs its callbacks and calls Go.
//
// A bullet outlives its caster, so callbacks hold the caster by Ref.
class BulletEntity final : public BattleEntity {
  ENGINE_CLASS(BulletEntity)

  // The area is null for a bullet that has none.
  using HitHandler = SharedCallback<DamageResult(AttackArea*, BulletEntity&, Collider&)>;

  BulletEntity();
  // What one made again in the storage of an ended one takes over from it: the room of its parts.
  struct Kept {
    std::shared_ptr<BulletStatusData> status;
    std::shared_ptr<BulletSpeedController> speedController;
    std::unique_ptr<ObjPassiveController> passiveController;
    PrefabInfo prefabInfo;
  };
  explicit BulletEntity(Kept kept);
  Kept Keep();

  // Its template's settings. What is not set reads as 0, null or empty.
  Bullet& View() const;
  BulletType Type() const;
  BulletHitType HitType() const;
  BulletStaticFlag BulletStaticFlags() const;
  const Bullet::Table<int>& PropertyInt() const { return View().PropertyInt(); }
  const Bullet::Table<float>& PropertyFloat() const { return View().PropertyFloat(); }
  const Bullet::Table<std::vector<Ref<SceneObject>>>& PropertyGameObject() const {
    return View().PropertyGameObject();
  }
  const Bullet::Table<std::vector<AssetRef<Template>>>& PropertyAssetReference() const {
    return View().PropertyAssetReference();
  }
  const OrderedSet<BulletPropertyKey>& PropertyKeys() const { return View().PropertyKeys(); }
  const std::optional<game::AttackRangeWarning>& AttackRangeWarning() const {
    return View().attackRangeWarning;
  }
  LaserBeam2d* Laser() const;
  LineRenderer* Line() const;
  using BattleEntity::HaveStaticFlag;
  bool HaveStaticFlag(BulletStaticFlag flag) const;
  bool HaveProperty(BulletPropertyKey key) const;
  int GetPropertyInt(BulletPropertyKey key) const;
  float GetPropertyFloat(BulletPropertyKey key) const;
  std::optional<int> TryGetPropertyInt(BulletPropertyKey key) const;
  std::optional<float> TryGetPropertyFloat(BulletPropertyKey key) const;
  SceneObject* GetPropertyGameObject(BulletPropertyKey key) const;
  std::span<const Ref<SceneObject>> GetPropertyGameObjects(BulletPropertyKey key) const;
  AssetRef<Template> GetPropertyAssetReference(BulletPropertyKey key) const;
  std::span<const AssetRef<Template>> GetPropertyAssetReferences(BulletPropertyKey key) const;
  AttackArea* GetAttackArea() const;
  AttackArea::HitMemory* GetLastHitEnemies() const;
  // What a flight reads often is copied from the template once; a change to the view's settings after that
  // is told here.
  void RereadSettings() { settled.read = false; }

  // Launching and steering
  void Init(const BulletSetup& setup);
  // With `dontReset` it flies on as it was, silently.
  void Go(bool dontReset = false);
  void GoState(BulletState state, bool dontReset = false);
  void FlyBack() { GoState(BulletState::FlyBack); }
  void SetTeam(Team newTeam);
  void SetFromEffect(EffectStatus* effect);
  void SetTargetPos(Vec3 point);
  void SetDirection(Vec2 direction);
  Vec2 GetDirection() const { return StatusData().direction; }
  void SetVelocity(Vec2 velocity);
  void SetSpeed() { SetVelocity(GetDirection() * StatusData().currentSpeed); }
  Vec2 GetVelocity() const;
  // Lets this flight go further than the template's limit.
  void SetTempFlyDis(float distance) { tempFlyDistanceLimit = distance; }
  void ResetLimitsToAttack();
  void Hide();
  void Show();
  bool CanTrace() const;
  // Degrees a second; not positive when it turns at once.
  float GetTurnSpeed() const;
  float GetMaxMoveSpeed() const;
  // Where it was after the last physics step.
  Vec2 LastPosition() const;
  Vec2 GetHitPoint() const;

  // Hitting and being stopped
  DamageResult HitCollider(Collider* collider);
  // A bullet that this one makes fights on its side: it takes this one's team, and this one's hit handlers
  // run after its own, this one's answer counting.
  void PassHandlersTo(BulletEntity& other) const;
  DamageResult CallOnAndAfterHitCollider(AttackArea* area, Collider& collider);
  // What this bullet's clones and sub-bullets hit counts as its own hit.
  DamageResult OnSubBulletHitCollider(AttackArea* area, BulletEntity& bullet, Collider& collider);
  // Breaks, bounces or reflects it. `pos` counts without a blocker, and `blockTo` unless it is zero.
  void BlockBy(SceneObject* blocker, bool isParry, bool changeForce, Vec2 pos = Vec2(0),
               Vec2 blockTo = Vec2(0));
  // Ends it, glancing off something at `otherPos`; speed 0 keeps its own.
  void DestroyBulletBy(Vec2 otherPos, float speed);
  // Starts its end; `force` skips the fade.
  void DestroyBullet(bool force = false);
  // What is left of the caster's damage after this bullet's ratio and earlier hits.
  int GetCurrentDamage(int damage) const;
  int GetExtraDamage() const;

  BulletStatusData& StatusData() const { return static_cast<BulletStatusData&>(*statusData); }

  // As a level object
  void Init(const RenderObjectStatus* loadingStatus) override;
  void InitStatusData() override;
  void LoadStatusData(std::shared_ptr<BattleObjectStatusData> record) override;
  void LateLoadStatusData(const BattleObjectStatusData& record) override;
  std::shared_ptr<BattleObjectStatusData> GetStatusData() override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void OnStart() override;
  void OnDeactivated() override { StopLoopAudio(); }
  void OnBeforeDestroyed() override;
  void DestroyThis(bool immediately = false) override;
  void FrameUpdate() override;
  void LateFrameUpdate() override;
  void FixedStepUpdate() override;
  bool IsHide() const override { return isHidden; }
  Rect GetLocalRange() const override { return localRange; }

  // As a battle entity
  // Launched, and neither showing its hint nor fading harmlessly.
  bool IsBattleActive() const override;
  void PauseObject() override;
  void ResumeObject() override;
  void SetInGameTimeScale(float scale) override;
  void OnAnimationComplete(ObjectAnimation animation, std::string_view name, int track) override;
  DamageResult TakeDamage(int& damage, const DamageInfo& hit) override;
  Vec3 GetNearestHurtPos(Vec3 from) override;
  Collider* GetHurtArea() override;

  // What its frame and its step read in flight come first, side by side in three lines after the battle
  // entity's: a fight keeps thousands in the air, and each further line that one of them reads in a frame
  // is a wait on memory.
  BulletState State = BulletState::None;  // Changed by GoState.

 private:
  bool isLastFixedPositionSetted = false;
  bool isHidden = false;
  bool hasFinished = false;
  bool isBeingRemoved = false;

 public:
  Ref<BattleEntity> Caster;
  Ref<BattleEntity> Target;
  Vec3 LastPos{0};  // Where it was when the last physics step began.

 private:
  float tempFlyDistanceLimit = -1;
  Vec2 lastFixedPosition{0};

 public:
  std::shared_ptr<BulletSpeedController> speedController;

 private:
  Ref<SkillHintEntity> skillHint;
  // One slot per marked point, and the level time from which its next bullet waits.
  std::vector<Ref<BulletEntity>> subBullets;

  // What a flight reads at every step, copied from its template at the first read. A look-up in the view's
  // own table reaches memory apart from the entity's, and with thousands of bullets in the air each such
  // reach waits on memory.
  struct Settled {
    static constexpr size_t kNumbers = 24;

    bool read = false;
    BulletType type = BulletType::Normal;
    BulletHitType hitType = BulletHitType::Normal;
    BulletStaticFlag flags = BulletStaticFlag::None;
    bool mayWarn = false;  // it has a warning of a shape
    uint32_t present = 0;  // a bit for each number the template sets
    std::array<int, kNumbers> numbers{};
  };
  mutable Settled settled;

 public:
  DamageType OverrideDamageType = DamageType::None;  // Timed sub-bullets prefer templates of this type.
  bool IsBroken = false;
  bool IsInHintState = false;
  Ref<EffectStatus> fromEffect;  // Without OnHitCollider, the bullet deals this effect's damage.
  Ref<EffectStatus> tracePassive;
  Ref<SkillEffectEntity> skillEffectEntity;  // Ended in place of the bullet.
  // The line as its view drew it at first, and as a ray's fade draws it now.
  Gradient lineGradient;
  float lineWidthMult = 1;
  Gradient lineFadeGradient;
  float lineFadeWidthMult = 0;

  // Set by the caster.
  HitHandler OnHitCollider;
  std::function<void(AttackArea*, BulletEntity&, Collider&, DamageResult)> AfterHitCollider;
  std::function<void(BulletEntity&)> OnHitWall;
  std::function<bool(BulletEntity&)> OnStartDestroyBullet;  // True: the caster makes the explosion itself.
  SharedCallback<void(BulletEntity&)> OnEndBullet;          // It stops being active.
  std::function<void(BulletEntity&)> OnEndDestroyBullet;    // It is removed.
  SharedCallback<void(BulletEntity& old, BulletEntity& explosion)> OnGenNewBullet;
  std::function<void(BulletEntity&, BulletState next)> OnBulletStateChanging;
  std::function<BattleEntity*(BulletEntity&, float range, bool nearest)> OnFindTargetToTrace;

 private:
  // The first read copies; every later one is a test and a load, kept in line so that the many reads of a
  // flight's step spend no call that saves and restores registers around that test.
  const Settled& Settle() const { return settled.read ? settled : SettleFromView(); }
  const Settled& SettleFromView() const;
  // The number itself; null when the template does not set it.
  const int* FindNumber(BulletPropertyKey key) const;
  std::shared_ptr<BattleObjectStatusData> CreateStatusData() const override;

  // View
  void ReleaseView();
  void BindSpeedController();
  void ResetParts();
  void ResetSprite();
  void ResetMotion();
  void MeasureExtent();
  void CreatePartEffect();
  void UpdateForce();
  void SetPartsAlpha(float alpha);
  void PutBackLine();
  void StartAttackAnimation();
  void OnHintAnimationEnd(ObjectAnimation animation);
  void OnAnimationCompleted();
  void TryPlayAudioAtStart();
  void StopLoopAudio();
  bool ShouldWarn() const;
  void CheckCreateOrDestroyWarning();
  void UpdateWarning();
  void CheckDestroyWarning();

  // Flight
  void ChooseTargetPoint(const BulletSetup& setup);
  void BeginFlight(bool dontReset);
  void BeginFlyingBack();
  void Launch();
  void Steer();
  void Aim(const BulletSetup& setup);
  void LaunchBody();
  void CheckTarget();
  BattleEntity* FindTargetToTrace();
  void CheckSpeed();
  void CheckFlyLimit();
  void BurnFuse(float limitTime);
  void BeepBomb();
  void CheckFlyBack();
  void StayWithCaster();
  void LinkToCaster();
  bool IsCasterAlive() const;

  // Hits
  DamageResult HitAsBomb(Collider& collider);
  DamageResult HitBody(Collider& collider);
  DamageResult HitBullet(Collider& collider);
  DamageResult HitWall();
  bool CountHit(BattleEntity* victim, Collider& collider);
  bool HasVisited(const BattleEntity& entity) const;
  bool TryGoThrough(const BattleEntity* victim, bool isToBeDestroyed);
  bool TryChain(Collider& collider);
  void FlyOnTo(BattleEntity* next, Vec2 direction);
  void ShowHit(const AttackArea* area, Collider& collider);
  void ProcessDamageFromEffect(AttackArea* area, Collider& collider);
  bool Rebound(Vec2 from, Vec2 blockTo);
  BulletEntity* GenCloneBullet(Vec3 position, BattleEntity* target);

  // Shapes
  void StretchLink(Vec2 from);
  void CheckRayCast();
  void SetLine(Vec2 start, Vec2 end, float fade = 1);  // the stretched particles' fade; a line has none
  void CheckLaser();
  void HitTargetAtOnce();

  // Sub-bullets
  void CheckSubBullets();
  void CheckTimedSubBullets();
  void ChooseTimedTemplate();
  BulletEntity* GenSubBullet(size_t slot);
  BulletEntity* GenSubBulletByTime();
  void Adopt(BulletEntity& sub);
  void OnSubBulletEnd(const BulletEntity& sub);

  // End
  void BeginEnding();
  void BeginFade(float seconds);
  void Explode();
  void Finish();
  void Split();
  std::vector<BattleEntity*> FindSplitTargets(const Bullet* fragment, int count) const;
  void DropParts();
  void DropEffectPart();
  void FadeOutStep();
  // Marks the view's own colliders unheard while the bullet can hit nothing, and heard otherwise or once
  // the view is `released` for the next bullet.
  void UpdateHearing(bool released = false);

  std::shared_ptr<BulletSpeedController> spareSpeedController;  // an ended bullet's, made again
  bool statusIsNew = true;  // Its record is as a new one until its first start.
  Rect localRange;
  Ref<BattleEntity> lastHitObj;  // Its fragments spare this one.
  std::vector<Ref<Collider>> lastRayHits;
  Vec2 rayStart{0};  // a ray's segment
  Vec2 rayEnd{0};

  Ref<RenderEntity> effectPart;
  PlayingSound loopPlayingAudio;
  bool hasStarted = false;
  float initFps = 0;
  float nextBombBeep = 0;           // since the last beep
  float nextBombBeepInterval = -1;  // none before the first beep
  int nextBombBeepIndex = 0;        // which of the two sounds is next

  std::vector<float> subBulletDieTime;
  size_t subBulletPrefabIndex = 0;
  float lastCheckSubBulletTime = -1;  // fly time; negative before a flight's first check
  int lastSubBulletIndex = -1;
};

}  // namespace game
