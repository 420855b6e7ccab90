#pragma once

#include "game/data/records/effect_source.h"
#include "game/data/records/item_data.h"
#include "game/prelude.h"

// What effects keep in a saved run. Records name live effects by their unique ids.

namespace game {

// The memory of one condition of a live effect. Each kind of condition uses the numbers in its own way.
struct EffectConditionSavedNode {
  ENGINE_RECORD(EffectConditionSavedNode)

  EffectConditionType type = EffectConditionType::None;
  int int1 = 0;
  int int2 = 0;
  float float1 = 0;
  float float2 = 0;
  int lastSetFrame = 0;
};

using EffectConditionMemory = OrderedMap<EffectConditionType, EffectConditionSavedNode>;

struct MaterialValue {
  ENGINE_RECORD(MaterialValue)

  int intValue = 0;
  float floatValue = 0;
  Color colorValue{0, 0, 0, 0};
};

// Where one of an effect's material curves stands.
struct MaterialChangeState {
  ENGINE_RECORD(MaterialChangeState)

  MaterialValue value;
  float fade = 1;
  bool have = false;  // The value is applied at present.
};

// A live effect as it is saved.
struct EffectStatusData {
  ENGINE_RECORD(EffectStatusData)

  int uniqueID = 0;
  int id_data = 0;
  int level = 0;
  float time = 0;
  float timeMax = 0;
  float timeReal = 0;
  int stack = 0;
  float lastTriggeredTime = 0;
  int triggerCount = 0;
  bool effecting = false;
  float savedFloat = 0;
  int savedInt = 0;
  std::optional<std::vector<int>> id_summons;
  bool b_showIcon = false;
  bool pausedAnimation = false;
  bool isStuning = false;
  std::vector<MaterialChangeState> materialChangeStates;
  float lastProcessMaterialTime = 0;
  std::optional<std::vector<int>> id_subEffects;
  std::optional<std::vector<int>> id_enhanceByEffects;
  std::optional<EffectConditionMemory> conditionsSavedValues;
  float paramCachedValue = 0;
  EffectParameter paramCached = EffectParameter::None;
  std::optional<std::vector<EffectSource>> effectSources;
  float lastTriggeredOrStartTime = 0;

  // Saves from before effects listed their sources say it with these.
  int id_relatedEffect = 0;
  std::optional<ItemDataSavedData> fromEquip;
  int id_fromObject = 0;
};

// The saved form of any effect engine. The derived records add nothing; they tell which engine wrote them.
class IPassiveControllerData : public Described {
  ENGINE_CLASS(IPassiveControllerData)
};

class ObjPassiveControllerData : public IPassiveControllerData {
  ENGINE_CLASS(ObjPassiveControllerData)

  std::vector<int> id_effectStatuses;
  std::vector<int> id_effectStatusesStored;
  std::vector<int> id_effectStatusesPermanent;
  std::vector<int> id_effectEnding;
  std::vector<int> id_effectEnhances;
  int id_lastPassiveTarget = -1;
};

class RolePassiveControllerData : public ObjPassiveControllerData {
  ENGINE_CLASS(RolePassiveControllerData)
};

class PlayerPassiveControllerData final : public RolePassiveControllerData {
  ENGINE_CLASS(PlayerPassiveControllerData)
};

struct SummonUnitData {
  ENGINE_RECORD(SummonUnitData)

  int id_fromPassive = 0;
  AttackActionType actionType_fromSkill = AttackActionType::None;
  int id_unit = 0;
  int id_realMaster = 0;
  int id_fromSkill = 0;
};

}  // namespace game
