// An elite's enhancement works on the monster and on its commander, so its body sits on the commanders'
// floor; the setting itself is design data.
#include "game/ai/commander/ai_commander.h"
#include "game/ai/core/ai_setting.h"
#include "game/combat/attack_setting.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/role_data.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {

namespace {

// One of these actions is enough for an elite's skill to become an AI state; Enhance passes over
// the others.
constexpr SkillActionFlag kEliteSkillActions =
    SkillActionFlag::Summon | SkillActionFlag::Buff | SkillActionFlag::Copy | SkillActionFlag::Heal;
constexpr float kEliteSkillDuration = 1;

}  // namespace

// Works in two modes. A fresh elite gets its attributes, passive effects and reset attack
// counters, which loading a game leaves alone. AI states, skills and extra attacks are added in
// both modes, subject to the options. A monster without elite data is left unchanged.
void EliteEnhanceSetting::Enhance(EnemyEntity& enemy, const Options& options) const {
  const MonsterData* monster = enemy.monsterData;
  if (!monster || !monster->eliteData) return;
  const MonsterEliteData& elite = *monster->eliteData;
  if (!options.isLoadGame) {
    Deref(enemy.data).freezeScale = 0;
    enemy.SetAttrAsElite(&elite);
    for (int effectId : elite.passivesArray) enemy.AddEffect(effectId);
  }
  for (AIState state : elite.aisArray) {
    const auto found = std::ranges::find_if(
        aiSettingList, [&](const auto& setting) { return setting && setting->state == state; });
    // A state without an entry in aiSettingList is skipped.
    if (found != aiSettingList.end()) Deref(enemy.aiCommander).AddAi(*found);
  }
  if (!options.noSkill) {
    for (int skillId : elite.skillsArray) {
      const SkillDataNew* skill = DataManager::Instance().GetSkill(skillId);
      if (!skill || !HasAnyFlag(skill->skillActionFlag, kEliteSkillActions)) continue;
      auto setting = std::make_shared<AiSetting>();
      setting->state = AIState::UseBuffSkill;
      setting->interval = skill->GetFloat(SkillParameter::Cd);
      // One use per interval: together with the interval, this turns the skill's Cd into the
      // state's cooldown.
      setting->count = 1;
      setting->enable = true;
      setting->context1 = skillId;
      setting->minDuration = setting->maxDuration = kEliteSkillDuration;
      Deref(enemy.aiCommander).AddAi(setting);
    }
  }
  enemy.SetAsElite();
  if (!options.noExtraAttack) {
    const std::vector<int>& indices = options.copyFrom >= 0 ? elite.copyAttacksArray : elite.attacksArray;
    // The indices come from the design table: one below 0 would read outside the list.
    for (int index : indices)
      if (index >= 0 && index < std::ssize(attackSettingList))
        enemy.attackSettings.push_back(attackSettingList[index]);
  }
  // Has to follow the extra attacks, so that the counters are reset for the full list.
  if (!options.isLoadGame) Deref(enemy.aiCommander).ResetAttackStatuses();
}

void EliteEnhanceSetting::EnhanceOnLoadGame(EnemyEntity& enemy, Options options) const {
  options.isLoadGame = true;
  // A loaded copy gets its attacks from copyAttacksArray but no skills, whatever the caller's
  // options said.
  if (options.copyFrom >= 0) {
    options.noSkill = true;
    options.noExtraAttack = false;
  }
  Enhance(enemy, options);
}

}  // namespace game
