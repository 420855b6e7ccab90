#pragma once

#include "engine/physics/rigid_body.h"
#include "game/data/records/effect_context.h"
#include "game/foundation/types/animation_types.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/effect_id.h"
#include "game/world/battle/battle_object.h"
#include "game/world/battle/battle_object_status.h"
#include "game/world/entity/render_entity.h"

namespace game {

class AttackArea;
class BulletEntity;
struct EffectDataNew;
class EffectStatus;
class ObjPassiveController;

// Everything about a hit but its amount. It lasts only for the call.
struct DamageInfo {
  float freezeTime = 0;  // how long and how hard it staggers
  int freezeLevel = 0;
  bool isKnockBack = false;
  SceneObject* attacker = nullptr;
  AttackArea* attackArea = nullptr;
  Collider* hittingCollider = nullptr;  // The victim's.
  float armorIgnore = 0;
  bool showHurt = true;
  bool isDefend = false;
  int breakDefendLevel = 0;
  BattleEntity* attackingBattleObject = nullptr;
  BulletEntity* attackingBullet = nullptr;
  EffectStatus* fromEffect = nullptr;
};

// The base of all that fights or can be hit: roles, bullets and props. It has health, a team, flags, a time
// scale of its own and an effect engine. Its view is always a BattleObject.
class BattleEntity : public RenderEntity {
  ENGINE_CLASS(BattleEntity)

  BattleEntity();
  ~BattleEntity() override;

 protected:
  // For a kind whose status is of a kind of its own, so that none is made to be thrown away.
  explicit BattleEntity(std::shared_ptr<BattleObjectStatusData> status);

 public:
  // Its settings, mounted or not.
  BattleObject& ObjOrPrefabInstance() const {
    return static_cast<BattleObject&>(Deref(GetObjOrPrefabInstance()));
  }
  // That of its own view.
  Ref<RigidBody> PhysicsBody() const;

  // Stats

  virtual bool IsDead() const { return HaveDynamicFlag(ObjectDynamicFlag::Dead); }
  virtual void SetIsDead(bool dead);
  virtual int Hp() const;
  virtual void SetHp(int value) { SetStatusInt(ObjectStatusKey::Hp, value); }
  virtual int HpMax() const;
  virtual void SetHpMax(int value) { SetStatusInt(ObjectStatusKey::HpMax, value); }
  virtual int Mp() const { return 1; }
  virtual void SetMp(int /*value*/) {}
  virtual int MpMax() const { return 1; }
  virtual void SetMpMax(int /*value*/) {}
  virtual int Attack() const { return 0; }
  // Whether it takes part in combat at present.
  virtual bool IsBattleActive() const { return true; }
  // Its radius.
  virtual float Size() const { return size; }
  virtual void SetSize(float value) { size = value; }
  virtual float BlockSize() const { return blockSize > 0 ? blockSize : Size(); }
  virtual void SetBlockSize(float value) { blockSize = value; }
  virtual float Weight() const { return ObjOrPrefabInstance().weight; }

  // Flags: the tests want every given bit.

  bool HaveDynamicFlag(ObjectDynamicFlag flags) const { return HasAllFlags(statusData->dynamicFlags, flags); }
  virtual void AddDynamicFlag(ObjectDynamicFlag flags) { statusData->dynamicFlags |= flags; }
  void RemoveDynamicFlag(ObjectDynamicFlag flags) { statusData->dynamicFlags &= ~flags; }
  ObjectStaticFlag StaticFlags() const { return ObjOrPrefabInstance().staticFlags; }
  bool HaveStaticFlag(ObjectStaticFlag flags) const { return HasAllFlags(StaticFlags(), flags); }

  // Statuses: an absent one reads as 0.

  bool HaveStatus(ObjectStatusKey key) const;
  int GetStatusInt(ObjectStatusKey key) const;
  void SetStatusInt(ObjectStatusKey key, int value);
  void RemoveStatusInt(ObjectStatusKey key);
  float GetStatusFloat(ObjectStatusKey key) const;
  void SetStatusFloat(ObjectStatusKey key, float value);
  void RemoveStatusFloat(ObjectStatusKey key);

  // The status record

  virtual void InitStatusData();
  virtual void LoadStatusData(std::shared_ptr<BattleObjectStatusData> record);
  // Once all saved objects and effects exist.
  virtual void LateLoadStatusData(const BattleObjectStatusData& /*record*/) {}
  // The live record, brought up to date.
  virtual std::shared_ptr<BattleObjectStatusData> GetStatusData();

  // Effects

  // Null until its first mount or its first effect.
  ObjPassiveController* GetPassiveController() const { return _objPassiveController.get(); }
  // The same, made now if need be.
  ObjPassiveController& CheckPassiveController();
  // Replaces the engine.
  virtual void InitPassiveController(const IPassiveControllerData* savedData);
  EffectStatus* AddEffect(EffectId effect, const EffectAdding& adding = {.level = 0});
  EffectStatus* AddEffect(int effect, const EffectAdding& adding = {.level = 0});
  virtual EffectStatus* AddEffect(const EffectDataNew* effect, const EffectAdding& adding = {.level = 0});
  void RemoveEffect(EffectId effect) { RemoveEffect(static_cast<int>(effect)); }
  void RemoveEffect(int effect);
  bool HaveEffect(EffectTypeNew type) const;
  bool HaveEffectId(int effect) const;
  bool HaveEffectTag(EffectTag tag) const;
  std::vector<Ref<EffectStatus>> FindEffectsByTag(EffectTag tag) const;
  // The effect engine's own list of the type, or none; see there.
  const std::vector<Ref<EffectStatus>>* FindEffectsByType(EffectTypeNew type) const;
  // A copy of it, for a loop whose body may add or end an effect.
  std::vector<Ref<EffectStatus>> CopyEffectsByType(EffectTypeNew type) const;
  // After an effect that it cast has acted on a target.
  virtual void OnCastedEffectProcessed(EffectStatus&, BattleEntity* /*target*/, const EffectPower&) {}

  // Time

  // The heroes' side keeps its own pace while the world is slowed.
  void CheckTimeScale();
  virtual void SetInGameTimeScale(float scale);
  bool IsPause() const { return HaveDynamicFlag(ObjectDynamicFlag::Pause); }
  virtual void PauseObject();
  virtual void ResumeObject();
  // Only roles count the time down.
  virtual void PauseForSeconds(float seconds);

  // Damage and death

  // Leaves in `damage` what was really dealt.
  virtual DamageResult TakeDamage(int& damage, const DamageInfo& hit);
  // Ignores every protection, and sets `damage` to the health that it had.
  DamageResult Kill(int& damage, SceneObject* attacker);
  virtual void Die(SceneObject* attacker, DeadEffectType deadEffectType = DeadEffectType::Normal);
  virtual void ShowHurtFlash(int /*damage*/, const DamageInfo&) {}
  virtual void RecordWhereAndWhoAttacking(SceneObject* attacker, AttackArea* attackArea);
  void ClearAttacker() { tmpCurrentAttacker = nullptr; }

  // Looks

  virtual void SpriteDie(bool immediately);
  virtual void SpriteRenderDie(bool immediately);
  virtual void SpriteLive();
  virtual void SpriteShadowDie(float offsetScale);
  virtual void SpriteShadowLive();
  virtual void SetAlpha(float alpha);
  // Makes an object at the point that attackers aim at, scaled to this one's size. Null when that fails.
  virtual SceneObject* CreateSceneObjectAtCurrentPosition(const AssetRef<Template>& asset,
                                                          bool dontScale = false, bool asChild = false);
  virtual void OnAnimationEvent(const AnimationEventInfo&) {}
  virtual void OnAnimationComplete(ObjectAnimation, std::string_view /*name*/, int /*track*/) {}

  // As a target

  // What attackers aim at; null while unmounted.
  virtual Transform* GetSelfTargetTrans() { return mountedTransform; }
  virtual Vec3 GetNearestHurtPos(Vec3 /*from*/) { return Position(); }
  virtual Collider* GetHurtArea();

  void Init(const RenderObjectStatus* loadingStatus) override;
  void LateInit(const RenderObjectStatus* loadingStatus) override;
  bool RequireLateInit() const override { return true; }
  std::shared_ptr<RenderObjectStatus> GetSaveStatus(std::shared_ptr<RenderObjectStatus> saving = {}) override;
  void OnStart() override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void UnMountObj(bool saveData) override;
  void DestroyThis(bool immediately = false) override;
  void OnBeforeDestroyed() override;
  void FrameUpdate() override;
  void LateFrameUpdate() override;
  void OnAfterAcrossLevel() override;

  Team team = Team::Undefined;

  // This frame's times: its own, and the world's.
  float DeltaTime = 0.02f;
  float FixedDeltaTime = 0.02f;
  float WorldDeltaTime = 0.02f;
  float WorldFixedDeltaTime = 0.02f;
  float timeScale = 1;          // of its side
  float relativeTimeScale = 1;  // against the world
  float startZ = 0;             // the sprite's depth as found at start, given back when it lives again

  Vec2 tmpBeenHitDirection{0};  // of the last hit, from the attacker
  Ref<SceneObject> tmpCurrentAttacker;

 protected:
  virtual std::shared_ptr<BattleObjectStatusData> CreateStatusData() const;
  // The engine that it replaces may be running, and is freed between frames.
  void SetPassiveController(std::unique_ptr<ObjPassiveController> engine);
  // Makes the sprite of its own view ready, and has it report to this entity.
  void BindSprite();
  // False for a new object, and for one whose saved record was of no use.
  bool IsRestoredFrom(const RenderObjectStatus* loadingStatus) const;

  std::shared_ptr<BattleObjectStatusData> statusData;  // Never null.
  // For a kind made again in the storage of an ended one: the ended one's engine, made again in its own
  // storage when nothing holds it, or null. The next InitPassiveController starts from it.
  std::unique_ptr<ObjPassiveController> TakeEndedPassiveController();
  std::unique_ptr<ObjPassiveController> sparePassiveController;

 private:
  void RememberMotion();
  void ReleaseFrozenBody();
  void MoveShadow(float offset);

  std::unique_ptr<ObjPassiveController> _objPassiveController;
  float size = 1;
  float blockSize = 0;
  std::optional<BodyType> frozenBodyType;  // What its body was before the pause.
};

}  // namespace game
