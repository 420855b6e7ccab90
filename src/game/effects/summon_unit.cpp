/*
 * Turns the record of a summoned unit into plain ids for saving, and back into references.
 * FromData looks the ids up among the active objects, so the unit and its master must exist before
 * it runs. The skill comes back only as an action type and an id.
 */
#include "game/effects/summon_unit.h"

#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/rules/surroundings.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {

std::shared_ptr<SummonUnit> SummonUnit::FromData(const SummonUnitData& data) {
  auto* unit = effects::FindObject<EnemyEntity>(data.id_unit);
  if (!unit) {
    LogError("读取SummonUnit找不到对应的单位 id:{} passive:{} skill:{}", data.id_unit, data.id_fromPassive,
             data.id_fromSkill);
    return nullptr;
  }
  return std::make_shared<SummonUnit>(
      SummonUnit{.fromPassive = EffectStatus::SavedIDToStatus(data.id_fromPassive),
                 .unit = unit,
                 .realMaster = effects::FindObject<RoleEntity>(data.id_realMaster),
                 .fromSkillActionType = data.actionType_fromSkill,
                 .fromSkillId = data.id_fromSkill});
}

std::optional<SummonUnitData> SummonUnit::ExportData() const {
  if (!unit || unit->IsDead() || unit->IsTrash()) return std::nullopt;
  // A missing master is written as -1. A missing skill gives action None and id 0, while a skill
  // without RealData keeps its action but also gets id 0.
  return SummonUnitData{.id_fromPassive = EffectStatus::StatusToSavedID(fromPassive),
                        .actionType_fromSkill = fromSkill ? fromSkill->Action : AttackActionType::None,
                        .id_unit = unit->id,
                        .id_realMaster = realMaster ? realMaster->id : -1,
                        .id_fromSkill = fromSkill && fromSkill->RealData() ? fromSkill->RealData()->id : 0};
}

}  // namespace game
