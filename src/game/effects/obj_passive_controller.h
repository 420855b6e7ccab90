#pragma once

#include <map>

#include "game/data/records/effect_context.h"
#include "game/effects/effect_status.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace engine {
class Collider;
}

namespace game {

class MaterialEffectProcessor;
class ObjectSprite;

using EffectList = std::vector<Ref<EffectStatus>>;

// The effect engine of one battle entity: it adds effects under their stacking rules, fires them at the
// events that its owner reports, ends them, and answers what the rest of the game asks about them.
//
// An action may fire, add and remove further effects, on this engine or another, so every walk that runs
// actions goes over a copy of its list.
class ObjPassiveController : public Referable {
  struct EffectNextStepStatus {
    Ref<EffectStatus> status;
    const EffectDataNew* nextStep;
    float afterTime;
  };

  // All that a frame of an engine without effects reads, in its first line with the class's table: every
  // battle entity has an engine, most are idle, and each line of one that a frame reads is a wait on memory
  // in a crowd. So the steps waiting are counted here as well as listed.
  int16_t checkingAfterDieFrames = 0;
  int16_t processActionDepth = 0;
  uint32_t stepsWaiting = 0;  // effectNextStep's size

 protected:
  EffectList effectStatuses;  // The active ones, oldest first.

 private:
  EffectList effectEnding;  // Removed, but still fading.
  std::vector<EffectNextStepStatus> effectNextStep;

 protected:
  std::unique_ptr<MaterialEffectProcessor> matProcessor;

 public:
  static constexpr int ProcessActionDepthMax = 10;
  // The deepest that actions have nested on any engine so far, for the developer's view.
  static inline int processActionDepthMax = 0;

  ObjPassiveController();
  virtual ~ObjPassiveController();

  // Life with the owner
  void Init(BattleEntity& owner);
  void RebindSprite();
  void UnbindSprite();
  // As the owner is taken from its pool onto a view, or goes back: nothing of the effects changes yet.
  virtual void PopingFromPool() {}
  virtual void PushingToPool() {}
  void FrameUpdate();
  void LateFrameUpdate();
  // Whether LateFrameUpdate has nothing to do until an effect's look is added, which has the owner's walks
  // visit it again.
  bool IsLateFrameIdle() const;
  void OnAfterAcrossScene();
  void OnHurt();
  void OnDie();
  // Fills `deriveData` when given, else a new record of this engine's kind.
  std::shared_ptr<ObjPassiveControllerData> ExportData(
      std::shared_ptr<ObjPassiveControllerData> deriveData = nullptr) const;
  virtual void ImportData(const ObjPassiveControllerData& data);
  // `includeState` changes nothing: a copy always starts its effects afresh.
  void CopyTo(ObjPassiveController& other, bool includeState = false) const;

  // Adding. Answers the status that now carries the effect, or null when it was refused.
  virtual EffectStatus* AddEffect(const EffectDataNew* data, const EffectAdding& adding = {});
  EffectStatus* AddEffectSimple(const EffectDataNew* data, int level, float timeOverride = -1,
                                float timeMult = -1, float timeStart = 0, int stack = 1);
  AddPassiveResult CheckAddPassive(const EffectDataNew& data) const;
  // Builds the effect at that level, owned by nobody, and carries out its action once on the target.
  bool ActOnce(const EffectDataNew& data, int level, BattleEntity* target, const EffectContext& context = {});
  // Whom the effect would act on, around that target.
  std::vector<BattleEntity*> TargetsOf(const EffectStatus& status, BattleEntity* currentTarget) {
    return GetTargets(status, currentTarget);
  }
  EffectList GetAddingEffectEnhances(const EffectDataNew& adding, const BattleEntity* target,
                                     bool isAddingToTarget) const;
  void StackEffect(EffectStatus& status, int stackAdd);
  void StackEffectValue(EffectStatus& status);
  void TryReduceStackValue(EffectStatus& status, EffectParameter parameter, float reduce);
  static EffectSource GenSourceFromEffect(const EffectStatus& status) { return EffectSource(status, 0); }

  // Firing. Runs every effect of the timing whose conditions, chance and trigger limit allow it; the ratio
  // and the value start at 1 and 0 and come back as the batch left them.
  virtual void ProcessEffects(EffectTiming timing, float& powerRatio, int& powerValue,
                              const EffectContext& context = {});
  // The same for an event that weighs nothing: the ratio and the value go to the engine's scratch fields.
  void ProcessEffects(EffectTiming timing, const EffectContext& context = {});
  bool ProcessOneEffect(EffectStatus& status, EffectTiming timing, EffectPower& power,
                        const EffectContext& context = {}, bool isInProcessingBatch = false);
  // Alone and without context, as when it ends, whatever the timing given.
  bool ProcessOneEffect(EffectStatus& status, EffectTiming timing);
  void AddLaterProcessStep(EffectStatus& status, const EffectDataNew* nextStep, float afterTime);

  // Triggering without acting. Answers the condition ratio, or 0; `checkOnly` rolls and counts nothing.
  float TryTriggerEffect(EffectStatus& status, EffectTiming timing = EffectTiming::None,
                         const EffectContext& context = {}, bool checkOnly = false);
  // Those of the type that trigger, whatever their own timing.
  EffectList TryTriggerAllEffectsByType(EffectTypeNew type, EffectTiming timing = EffectTiming::None,
                                        const EffectContext& context = {});
  // These two ask only effects of the given timing or of none.
  float TryTriggerAllEffectsByType(EffectTypeNew type, EffectParameterAgent agent,
                                   EffectTiming timing = EffectTiming::None,
                                   const EffectContext& context = {});
  // Answers whether any agent took a value.
  bool TryTriggerAllEffectsByType(EffectTypeNew type, std::span<EffectParameterAgent> agents,
                                  EffectTiming timing = EffectTiming::None,
                                  const EffectContext& context = {});
  // The first that triggers, by descending `sortParam` unless `isLess`.
  EffectStatus* TryTriggerTopEffectByType(EffectTypeNew type, EffectParameter sortParam, bool isLess = false,
                                          bool checkOnly = false, EffectTiming timing = EffectTiming::None,
                                          const EffectContext& context = {});
  EffectStatus* CheckCanTriggerTopEffectByType(EffectTypeNew type, EffectParameter sortParam,
                                               bool isLess = false);
  EffectStatus* TryTriggerOneEffectByType(EffectTypeNew type);

  // Removing. Only the forms that take a status or a type by RemoveEffect park permanent effects.
  void RemoveEffect(int id);
  void RemoveEffect(EffectStatus* removing, bool checkStored = false);
  void RemoveEffect(EffectTypeNew type);
  void RemoveEffectByType(EffectTypeNew type);
  void RemoveEffectFromSource(EffectSourceType sourceType, int sourceId);
  void RemoveEffectIdFromSource(int effectId, EffectSourceType sourceType, int sourceId);
  void RemoveEffectStatusFromSource(EffectStatus& status, EffectSourceType sourceType, int sourceId);
  void RemoveAllNegativeEffects();
  void CheckRemovingEffectsOnDie();
  void TryFadeOutEffectOrEnd(EffectStatus& status);
  // Hurries the timed effects of a type towards their end.
  void AddEffectTime(EffectTypeNew type, float deltaTime);

  // Queries
  const EffectList& GetAllEffects() const { return effectStatuses; }
  bool IsActive(const EffectStatus* status) const;
  bool HaveEffect(EffectTypeNew type) const { return FindOneEffectByType(type) != nullptr; }
  bool HaveEffectId(int id) const { return FindEffect(id) != nullptr; }
  bool HaveEffectTag(EffectTag tag) const;
  bool HaveEffectsByTiming(EffectTiming timing) const;
  EffectStatus* FindEffect(int id) const;
  EffectStatus* FindOneEffectByType(EffectTypeNew type) const;
  // The engine's own list, which changes as effects come and go: a loop that may add or end one walks a copy.
  // None when the type has no active status.
  const EffectList* FindEffectsByType(EffectTypeNew type) const;
  // A copy into a list of the caller's, cleared first, so that one kept between calls allocates nothing.
  void FindEffectsByType(EffectTypeNew type, EffectList& into) const;
  // The first of the type, other than `besides`, without a copy of the list.
  EffectStatus* FindOtherEffectByType(EffectTypeNew type, const EffectStatus* besides) const;
  EffectList FindEffectsBySource(EffectSourceType sourceType, int sourceId) const;
  EffectList FindEffectsByTag(EffectTag tag, bool mustContainsAll = true) const;
  float GetEffectRatioMult(EffectTypeNew type, float startValue = 1) const;
  float GetEffectRatioAdd(EffectTypeNew type, float startValue = 0) const;

  // Attributes: (input + addBefore) * mult + addAfter.
  virtual bool GetAttributeAddAndMult(AttributeType type, float& addBefore, float& mult, float& addAfter);
  virtual float GetAttribute(float input, AttributeType type);
  int GetAttribute(int input, AttributeType type);

  // Rules that effects bend
  float ParryEnhanceTime(float originTime) const;
  float ParryEnhanceReturnDamage(float damage, float attack) const;
  bool CanRevive() const;
  float GetShopDiscount(float discount) const;
  float GetShopPostionDiscount(float discount) const;
  int GetLuckyMoney(int money, ItemSource source);

  void SetAlpha(float alpha);
  MaterialEffectProcessor* MatProcessor() const { return matProcessor.get(); }

  // Set by the owner.
  std::function<void(EffectStatus&)> OnEffectAdding;
  std::function<void(EffectStatus&)> OnEffectRemoving;
  std::function<void(EffectStatus&)> OnEffectRealEnd;
  // Summons a template for some seconds, at a position when one is given.
  std::function<EnemyEntity*(const AssetRef<Template>&, EffectStatus&, float time,
                             std::optional<Vec3> position)>
      OnEffectSummon;

 protected:
  // One effect acting on one target.
  struct Action {
    EffectStatus& status;
    BattleEntity* target;
    const EffectContext& context;
    float conditionEffectRatio;
    EffectPower& power;
  };
  enum class Outcome { NotHandled, Idle, Acted };

  virtual void InitMatProcessor();
  virtual std::shared_ptr<ObjPassiveControllerData> CreateData() const;
  virtual void BeginFrame() {}
  virtual void ProcessEffectAddingBehaviours(EffectStatus& status);
  virtual void ProcessEffectRemovingBahaviours(EffectStatus& status);
  // With `ignoreAction` the check spends nothing.
  virtual bool CheckPassiveCondition(EffectStatus& status, EffectTiming timing, const EffectContext& context,
                                     bool ignoreAction);
  virtual bool CheckPassiveRatio(EffectStatus& status, BattleEntity* target, ConditionStrength& strength,
                                 int reservedInt);
  virtual void OnTriggerEffect(EffectStatus& status);
  virtual bool TryTriggerChance(EffectStatus& status);
  virtual std::vector<BattleEntity*> GetTargets(const EffectStatus& status, BattleEntity* currentTarget);
  // Each engine carries out its own types and passes the rest to its base.
  virtual Outcome Perform(const Action& action);

  static void AddLinkedEffects(const EffectStatus& status, LinkEffectType link, BattleEntity& receiver);

  BattleEntity* battleObject = nullptr;  // It owns this engine.
  Ref<ObjectSprite> sprite;

 private:
  // Indexes
  void Reset();
  void UpdateCollectionsAfterAddEffect(EffectStatus& status);
  void UpdateCollectionsAfterRemoveEffect(EffectStatus& status);
  const EffectList& OfType(EffectTypeNew type) const;
  EffectList Select(FunctionRef<bool(const EffectStatus&)> test) const;

  // Adding
  EffectStatus* TakeBackPermanent(const EffectDataNew& data, const EffectAdding& adding);
  bool StartTime(EffectStatus& status, const EffectAdding& adding);
  void Merge(EffectStatus& existing, const EffectStatus& added, const EffectAdding& adding);
  EffectStatus* AddDependent(const EffectDataNew* data, const EffectAdding& adding);
  void ProcessEffectAdding(EffectStatus& adding);
  void ProcessEffectUpdatingBehaviours(EffectStatus& status);
  EffectList AddSubEffects(const EffectStatus& status);
  void UpdateEffectLevel(EffectStatus& status, bool updateStack);
  void RestartStacked(EffectStatus& status);
  void EnhanceEffect(EffectStatus& target, EffectStatus& enhance);
  void ProcessEnhanceAdding(EffectStatus& enhanceStatus);
  void ProcessEnhanceRemoving(EffectStatus& enhanceStatus);

  // Firing
  // Into a list of the caller's, which it borrows: batches run many times a frame in a fight.
  void GatherBatch(EffectTiming timing, const EffectContext& context,
                   std::vector<EffectStatus*>& batch) const;
  void ReleaseAttack(int attackId);
  static void TellCasters(EffectStatus& status, BattleEntity& target, EffectPower power);
  bool TriggersAsModifier(EffectStatus& status);
  bool PassiveAction(const Action& action);
  // Whether one more action may nest, counting it when it may; every true answer is paired with an exit.
  bool LogEnterPassiveAction();
  void LogExitPassiveAction();
  // What a synchronised engine would tell a partner of an action; no engine here tells anything.
  virtual void TrySyncPassive(const EffectStatus& /*status*/, BattleEntity* /*target*/) {}
  // What an engine may do as one set of records gives way to another; no engine does anything yet.
  virtual void ChangingEffects(const EffectList& /*removing*/, const EffectList& /*adding*/) {}
  void OnEndOfPassiveAction(const EffectStatus& status, BattleEntity* target);
  void CheckWaitingSteps();

  // Conditions
  bool CheckCondition(const EffectConditionNode& node, EffectStatus& status, EffectTiming timing,
                      const EffectContext& context, bool ignoreAction);
  bool CheckCycle(const EffectConditionNode& node, EffectStatus& status, EffectTiming timing);
  std::optional<float> GradeCondition(const EffectConditionNode& node, EffectStatus& status,
                                      BattleEntity* target, int& amount) const;

  // Actions
  Outcome PerformInWorld(const Action& action);
  void ApplyPower(const Action& action);
  void DealDamage(EffectStatus& status, BattleEntity& target, int damage);
  void ReflectDamage(const Action& action);
  void AbsorbWithShield(const Action& action);
  void ResistControl(const Action& action);
  void Summon(const Action& action);
  void AbsorbSoul(const Action& action);
  void OnSoulArrived(const EffectStatus& soul);
  void TryReleaseSoulsAbsorbed(EffectStatus& soul);
  void AddLinkedToBoth(const Action& action);
  void Cast(const Action& action);

  // Ending
  void UpdatePassiveStatus();
  void UpdateConditionTimers(EffectStatus& status);
  void UpdateVfxStrength(EffectStatus& status);
  bool ShouldEnd(const EffectStatus& status) const;
  void CheckRemoving();
  // Removes what `tobeRemove` holds, and empties it.
  void CheckToBeRemoveList();
  void CheckEndingList();
  bool HasFaded(const EffectStatus& status) const;
  void ActivateStored(int id);
  void ProcessEffectRemoving(EffectStatus& removing, bool checkStored = false, bool dontUnRegister = false);
  void ProcessEffectRealEnd(EffectStatus& ending);

  // Looks
  void ProcessEffectAddingVFX(EffectStatus& status);
  void ProcessEffectStackingingVFX(const EffectStatus& status);
  void ProcessEffectRemovingVFX(EffectStatus& status);
  // Nothing clears a status's looks by this name; they end with it.
  void ClearVFX(EffectStatus& /*status*/) {}
  void ProcessEffectVFX(const EffectStatus& status);
  void ShowEffectFading(const EffectStatus& status);
  void MakeHitReporter(RenderEntity* entity, EffectStatus& status);
  DamageResult OnEffectBulletHit(AttackArea* attackArea, BulletEntity& bullet, Collider& collider);
  void OnEffectBulletEnd(BulletEntity& bullet);

  EffectList effectStatusesStored;     // Come back when an active one of the same id is removed.
  EffectList effectStatusesPermanent;  // Parked until they are added again.
  EffectList effectEnhances;
  std::unordered_map<int, Ref<EffectStatus>> effectById;
  // Several statuses of one definition. Nothing fills it yet; removal by id and the conflict check ask it.
  std::unordered_map<int, EffectList> effectMultiById;
  std::unordered_map<EffectTypeNew, EffectList> effectByType;
  std::unordered_map<EffectTiming, EffectList> effectByTiming;
  // Those of each timing under each attack action that they list, or under None when they list none.
  std::map<std::pair<EffectTiming, AttackActionType>, EffectList> effectByTimingAndAction;
  std::unordered_map<int, EffectList> effectForAttackId;
  EffectList tobeRemove;  // Chosen to end in one pass.
  // The bullets among the looks of effects, each firing its effect at whatever it hits.
  std::unordered_map<Ref<BulletEntity>, Ref<EffectStatus>> bulletToEffect;
  std::vector<const EffectDataNew*> addingChain;  // The definitions being added further up the stack.
  Ref<BattleEntity> lastPassiveTarget;
  bool isReducingCycle = false;
  float TmpProcessPassives1 = 1;
  int TmpProcessPassives2 = 0;
  // Kept from one lone processing to the next.
  float _tmpPowerRatio = 1;
  int _tmpPowerValue = 0;
};

}  // namespace game
