/*
 * Registers the saved records of effects with the reflection layer, giving their fields numbered
 * keys. Live effects are flattened into EffectStatusData, while the engine records hold only lists
 * of effect ids. The three engine classes form a chain under one union, whose tag tells which of
 * them a saved entry is. Keys do not follow the order of the struct members and have gaps;
 * renumbering one would change how existing saves are read.
 */
#include "game/effects/effect_records.h"

#include "engine/reflect/type.h"

namespace game {
namespace {

// The union's declaration and its tags must use the same name, so all of them take it from here.
constexpr std::string_view kEngineUnion = "IPassiveControllerData";

}  // namespace

ENGINE_DESCRIBE(EffectConditionSavedNode) {
  // In this body `type` is the descriptor being filled, so the member of that name is given by its
  // qualified pointer.
  type.Field("type", &EffectConditionSavedNode::type).Key(0);
  ENGINE_FIELD(int1).Key(1);
  ENGINE_FIELD(int2).Key(2);
  ENGINE_FIELD(float1).Key(3);
  ENGINE_FIELD(float2).Key(4);
  ENGINE_FIELD(lastSetFrame).Key(5);
}

ENGINE_DESCRIBE(MaterialValue) {
  ENGINE_FIELD(intValue).Key(0);
  ENGINE_FIELD(floatValue).Key(1);
  ENGINE_FIELD(colorValue).Key(2);
}

ENGINE_DESCRIBE(MaterialChangeState) {
  ENGINE_FIELD(value).Key(0);
  ENGINE_FIELD(fade).Key(1);
  ENGINE_FIELD(have).Key(2);
}

ENGINE_DESCRIBE(EffectStatusData) {
  ENGINE_FIELD(uniqueID).Key(0);
  ENGINE_FIELD(id_data).Key(1);
  ENGINE_FIELD(level).Key(2);
  ENGINE_FIELD(time).Key(3);
  ENGINE_FIELD(timeMax).Key(4);
  ENGINE_FIELD(timeReal).Key(5);
  ENGINE_FIELD(stack).Key(6);
  ENGINE_FIELD(lastTriggeredTime).Key(7);
  ENGINE_FIELD(triggerCount).Key(8);
  ENGINE_FIELD(effecting).Key(9);
  ENGINE_FIELD(savedFloat).Key(10);
  ENGINE_FIELD(savedInt).Key(11);
  ENGINE_FIELD(id_summons).Key(12);
  ENGINE_FIELD(b_showIcon).Key(15);
  // A status saved now leaves this at its default, as it does keys 24 and 25. Loading turns to
  // them only when it has no source list.
  ENGINE_FIELD(id_relatedEffect).Key(17);
  ENGINE_FIELD(pausedAnimation).Key(18);
  ENGINE_FIELD(isStuning).Key(19);
  ENGINE_FIELD(materialChangeStates).Key(20);
  ENGINE_FIELD(lastProcessMaterialTime).Key(21);
  ENGINE_FIELD(id_subEffects).Key(23);
  ENGINE_FIELD(fromEquip).Key(24);
  ENGINE_FIELD(id_fromObject).Key(25);
  ENGINE_FIELD(id_enhanceByEffects).Key(26);
  ENGINE_FIELD(conditionsSavedValues).Key(27);
  ENGINE_FIELD(paramCachedValue).Key(28);
  ENGINE_FIELD(paramCached).Key(29);
  // Optional, so that a save without the list can be told from one whose list is empty.
  ENGINE_FIELD(effectSources).Key(30);
  ENGINE_FIELD(lastTriggeredOrStartTime).Key(31);
}

ENGINE_DESCRIBE(IPassiveControllerData) { type.Union(kEngineUnion); }

ENGINE_DESCRIBE(ObjPassiveControllerData) {
  type.Base<IPassiveControllerData>().Tag(kEngineUnion, 0);
  ENGINE_FIELD(id_effectStatuses).Key(0);
  ENGINE_FIELD(id_effectStatusesStored).Key(1);
  ENGINE_FIELD(id_effectStatusesPermanent).Key(2);
  ENGINE_FIELD(id_effectEnding).Key(3);
  ENGINE_FIELD(id_effectEnhances).Key(6);
  ENGINE_FIELD(id_lastPassiveTarget).Key(8);
}

// Its fields come from the base description; only the tag is its own.
ENGINE_DESCRIBE(RolePassiveControllerData) { type.Base<ObjPassiveControllerData>().Tag(kEngineUnion, 1); }

ENGINE_DESCRIBE(PlayerPassiveControllerData) { type.Base<RolePassiveControllerData>().Tag(kEngineUnion, 2); }

ENGINE_DESCRIBE(SummonUnitData) {
  ENGINE_FIELD(id_fromPassive).Key(0);
  ENGINE_FIELD(actionType_fromSkill).Key(1);
  ENGINE_FIELD(id_unit).Key(2);
  ENGINE_FIELD(id_realMaster).Key(3);
  ENGINE_FIELD(id_fromSkill).Key(4);
}

}  // namespace game
