#pragma once

#include "game/data/definitions/effect_data.h"
#include "game/effects/effect_records.h"
#include "game/prelude.h"

namespace game {

class BuffIcon;
class EnemyEntity;
class RenderEntity;

// One live effect on one entity: a definition at a level and a stack, with its timers, its sources and the
// enhancements that other effects have given it. It stays readable for as long as a Ref holds it.
class EffectStatus final : public Referable {
 public:
  static constexpr int ID_Start = 1;
  static constexpr int ID_Null = 0;
  static constexpr int ID_Unregistered = -1;

  // Parameters, with level, stack, condition values and enhancements applied.
  float GetFloat(EffectParameter key) const;
  int GetInt(EffectParameter key) const;
  bool HasParam(EffectParameter key) const;

  // The definition's linked effect ids, then those received from enhancers.
  std::vector<int> FindLinkEffects(LinkEffectType type) const;
  bool HaveLinkEffect(LinkEffectType type) const;

  // Takes an enhancer's parameters and links, once. Answers the ids of the effects that come along with it.
  std::vector<int> TryEnhance(EffectStatus& enhancer);
  void TryRemoveEnhance(const EffectStatus& enhancer);

  void AddSubEffect(EffectStatus& sub) { subEffects.emplace_back(&sub); }
  bool HasSource(EffectSourceType type, int id) const;
  // Adds the source unless one of its type and id is there.
  void AddSource(const EffectSource& source);
  bool HasUsedUpTriggers() const;
  void ForgetLostSummons();

  // Made on first use, and good until the next such call. `toUpdate` stamps it with the frame.
  EffectConditionSavedNode& GetSavedValues(EffectConditionType type, bool toUpdate = false);

  // An effect that lasts for a whole action counts its triggers once, when the action ends.
  void RecordTriggerEvent(int actionId);
  void OnActionEnd(int actionId);

  float GetRemainTimeToShow() const { return timeMax == 0 ? 0 : timeMax - time; }
  int GetStackValueToShow() const;
  // The icon shows its number only from this value up.
  int MinStackToShow() const;
  // Its own icon, or else that of the effect which it came from.
  AssetRef<Sprite> GetIconForStatusUI() const;
  // Level 0 means its own.
  std::string GetDesc(int atLevel = 0, int levelOld = 0, bool summary = false) const;
  std::string ToString() const;

  int GetSaveID() const { return uniqueID; }
  static int StatusToSavedID(const EffectStatus* status) { return status ? status->uniqueID : ID_Null; }
  static EffectStatus* SavedIDToStatus(int id);
  EffectStatusData GetStatusData() const;
  void LoadStatusData(const EffectStatusData& record);
  // Links it to other statuses, once all are loaded.
  void LateLoadStatusData(const EffectStatusData& record);
  void OnFinalDeserialize() {}  // Nothing is left to mend once a status is read.

  int uniqueID = ID_Unregistered;
  const EffectDataNew* data;
  int level;
  int stack = 1;
  std::vector<EffectSource> effectSources;
  std::vector<Ref<EffectStatus>> subEffects;
  std::vector<Ref<EnemyEntity>> summons;

  float time = 0;      // Seconds since it was added or refreshed.
  float timeMax = 0;   // 0: no limit.
  float timeReal = 0;  // Seconds since it was first added.
  bool IsEnd = false;
  bool isRealEnd = false;  // Its looks have faded too.

  float lastTriggeredTime = -1;  // session time
  float lastTriggeredOrStartTime = 0;
  int triggerCount = 0;
  int lastTriggerActionId = 0;
  bool effecting = false;  // Registered for a running attack.
  bool isBeingTested = false;
  float currentEffectRatio = 0;
  int ConditionInt = 0;
  float ConditionRatio = 0;
  EffectConditionMemory conditionsSavedValues;
  float chanceChangeTime = 0;  // The level time until which `changedChance` holds.
  float changedChance = 0;

  // A parameter that stacking fills and use drains, as a shield's points.
  EffectParameter paramCached = EffectParameter::None;
  float paramCachedValue = 0;

  // Working values; each type of effect has its own use for them.
  float savedFloat = 0;
  int savedInt = 0;
  RoutineHandle routine;
  bool pausedAnimation = false;
  bool isStuning = false;

  std::vector<Ref<SceneObject>> gameObjects;
  std::vector<Ref<RenderEntity>> normalVfxEntities;
  Ref<BuffIcon> icon;
  std::vector<MaterialChangeState> materialChangeStates;
  float lastProcessMaterialTime = -1;

 private:
  friend class EffectStatusManager;

  // What one enhancer gave.
  struct Enhancement {
    Ref<EffectStatus> enhancer;
    std::vector<EffectParameterFloat> enhanceParams;
    std::vector<LinkEffectNode> enhanceLinkNodes;
  };

  struct Blank {};

  EffectStatus(const EffectDataNew& data, int level);
  EffectStatus(Blank, const EffectDataNew& data, int level) : data(&data), level(level) {}

  // A spare lets go of what it holds when it ends, and is made new again for another effect, its lists
  // keeping their room.
  void Forget();
  void Renew(const EffectDataNew& data, int level);
  void Begin();

  void TakeParameters(const EffectDataNew& enhancer, Enhancement& enhancement);
  void RecountEnhanceLinks();
  const EffectEnhanceDict* EnhanceTable() const { return enhanceDict.empty() ? nullptr : &enhanceDict; }

  std::vector<Enhancement> enhanceByEffects;
  EffectEnhanceDict enhanceDict;
  std::unordered_map<LinkEffectType, int> enhanceLinkTypes;  // The links received, counted by type.
};

// Orders statuses by one parameter, ascending when `isLess`.
struct EffectStatusComparer {
  // The one shared comparer, set to order by `sortParam`; a sort finishes before the next call.
  static const EffectStatusComparer& GetInstance(EffectParameter sortParam, bool isLess) {
    static EffectStatusComparer shared{};
    shared.sortParam = sortParam;
    shared.isLess = isLess;
    return shared;
  }
  bool operator()(const EffectStatus* a, const EffectStatus* b) const {
    return isLess ? a->GetFloat(sortParam) < b->GetFloat(sortParam)
                  : b->GetFloat(sortParam) < a->GetFloat(sortParam);
  }

  EffectParameter sortParam{};
  bool isLess = false;
};

}  // namespace game
