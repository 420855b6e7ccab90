#pragma once

#include "game/effects/effect_records.h"
#include "game/prelude.h"

namespace game {

class EnemyEntity;
class RoleEntity;

// A unit summoned for a role, and what summoned it. Both heroes of a pair may list the same record.
struct SummonUnit {
  // Null, with an error logged, when the unit is no longer there.
  static std::shared_ptr<SummonUnit> FromData(const SummonUnitData& data);
  // None for a unit that is dead or gone.
  std::optional<SummonUnitData> ExportData() const;

  bool ShouldShowStatusUI() const { return fromSkill != nullptr; }

  Ref<EffectStatus> fromPassive;
  std::shared_ptr<SkillState> fromSkill;  // After loading, the hero finds it again by the two values below.
  Ref<EnemyEntity> unit;
  Ref<RoleEntity> realMaster;
  AttackActionType fromSkillActionType = AttackActionType::None;
  int fromSkillId = 0;
};

}  // namespace game
