// What skills cost: MP from the hero's own record, and the ultra and special energy that the pair shares.
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_run.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Checks and pays for skills in two steps: CheckSkillMpAndCd asks without spending, and a later
// TryConsumeMp without checkOnly takes the price. Both energies are reached through PairInfo, and
// one whole unit pays for one ultra, while MP goes through the data record. CheckSpecialEnergy
// works by elapsed time: it drains or fills special energy by the weapon in hand and ends the
// transformed form when the energy cannot be paid. Effects can change or waive a price on the way.
constexpr float kSpNotFullUseMin = 0.1f;

}  // namespace

// Null when the hero has no shifter or the shifter holds no record, so each caller here tests the
// result.
SessionPlayerInfo* PlayerEntity::PairInfo() const { return shifter ? shifter->playerInfo.get() : nullptr; }

int PlayerEntity::Mp() const { return data ? data->Mp() : 0; }
void PlayerEntity::SetMp(int value) {
  if (data) data->SetMp(value);
}
int PlayerEntity::MpMax() const { return data ? data->MpMax() : 0; }

float PlayerEntity::GetUltraEnergy() const {
  const SessionPlayerInfo* info = PairInfo();
  return info ? info->UltraEnergy : 0;
}

// Falls back to 1 and not 0, so a share worked out as energy over capacity is 0/1 without a pair
// and never a division by zero.
int PlayerEntity::GetUltraEnergyCapacity() const {
  const SessionPlayerInfo* info = PairInfo();
  return info ? info->UltraCapacity : 1;
}

float PlayerEntity::GetSpecialEnergy() const {
  const SessionPlayerInfo* info = PairInfo();
  return info ? info->SpecialEnergy : 0;
}

int PlayerEntity::GetSpecialEnergyCapacity() const {
  const SessionPlayerInfo* info = PairInfo();
  return info ? info->SpecialCapacity : 1;
}

bool PlayerEntity::IsSpecialEnergyEnoughToUse() {
  const float energy = GetSpecialEnergy();
  // A whole unit suffices by itself; from 0.1 up to 1 an SpNotFullUse effect must trigger as well.
  // Energy of 0.4 passes only with that effect, and 0.05 fails either way.
  if (energy >= 1) return true;
  return energy >= kSpNotFullUseMin &&
         Effects().TryTriggerOneEffectByType(EffectTypeNew::SpNotFullUse) != nullptr;
}

bool PlayerEntity::TryConsumeMp(int mp, bool showMsg, AttackActionType actionType, bool checkOnly) {
  // None stands for the attack now under way, whose type decides whether energy or MP pays. With
  // no attack it stays None and MP is charged.
  if (actionType == AttackActionType::None) {
    const AttackRecord current = GetCurrentAttackStatus();
    actionType = current ? current->type : AttackActionType::None;
  }
  if (actionType == AttackActionType::UltraSkill) {
    SessionPlayerInfo* info = PairInfo();
    if (!info) return false;
    if (info->UltraEnergy < 1) {
      if (showMsg) ShowFailMessageML(MLKey::game_battle_noEp);
      return false;
    }
    // The check ends before EpFree is asked, so a mere test neither triggers that effect nor
    // spends energy.
    if (checkOnly) return true;
    if (Effects().TryTriggerOneEffectByType(EffectTypeNew::EpFree)) return true;
    info->UltraEnergy -= 1;
    skillRun->CurrentSkillUsedEp = 1;
    return true;
  }
  // Rounded up, so a fraction is charged as a whole point: a cost of 7.5 takes 8 MP.
  const int cost = CeilToInt(Effects().ConsumingMp(static_cast<float>(mp), actionType));
  if (Mp() < cost) {
    if (showMsg) ShowFailMessageML(MLKey::game_battle_noMp);
    return false;
  }
  if (checkOnly) return true;
  // MpFree is asked after the balance test, so MP must cover the cost even when none is taken.
  if (Effects().TryTriggerOneEffectByType(EffectTypeNew::MpFree)) return true;
  if (actionType == AttackActionType::CharacterSpecial || actionType == AttackActionType::NormalSkill) {
    skillRun->CurrentSkillUsedMp += cost;
  }
  SetMp(Mp() - cost);
  return true;
}

bool PlayerEntity::TryConsumeSp(float sp, bool isCheckOnly) {
  // A copy has no pair, and so no special energy to pay with.
  SessionPlayerInfo* info = PairInfo();
  return info && info->TryConsumeSpecialEnergy(sp, isCheckOnly);
}

bool PlayerEntity::CheckSkillMpAndCd(const SkillPtr& skillState, bool showMsg, bool isBackAttack) {
  if (!skillState) return false;
  if (skillState->IsInCD()) {
    if (showMsg) ShowFailMessageML(MLKey::game_battle_skillCd);
    return false;
  }
  const SkillDataNew* skill = skillState->Data();
  const bool ultra = skill && skill->HasFlag(SkillFlag::Ultra);
  const bool special = skill && skill->HasFlag(SkillFlag::UseSpecialEnergy);
  // Energy skills answer through their own callback, and an unset callback counts as not enough.
  // MP is not looked at for them.
  if (ultra || special) {
    const bool enough = skillState->IsEnergyEnoughToUse && skillState->IsEnergyEnoughToUse();
    if (!enough && showMsg) ShowFailMessageML(ultra ? MLKey::game_battle_noEp : MLKey::game_battle_noSp);
    return enough;
  }
  if (skill && skill->useType == SkillUseType::Active) return true;
  const AttackActionType action = isBackAttack ? AttackActionType::Support : skillState->Action;
  return TryConsumeMp(skillState->MP(), showMsg, action, /*checkOnly=*/true);
}

bool PlayerEntity::CheckSkillCanUse(const SkillPtr& skillState) {
  if (!skillState || IsDead()) return false;
  const SkillDataNew* skill = skillState->Data();
  if (skill && skill->HasFlag(SkillFlag::Ultra)) {
    return skillState->IsEnergyEnoughToUse && skillState->IsEnergyEnoughToUse();
  }
  // Compares the skill's plain MP, without the effects that TryConsumeMp applies, and does not
  // look at the cooldown.
  return Mp() >= skillState->MP();
}

void PlayerEntity::CheckSpecialEnergy(float deltaTime) {
  const OneWeaponTypeSetting* weapon = CurrentWeaponSetting();
  if (!weapon) return;
  SessionPlayerInfo* info = PairInfo();
  // The sign of spConsume picks the direction: positive drains, negative fills, and zero leaves
  // the energy alone.
  if (weapon->spConsume > 0) {
    if (Effects().TryTriggerOneEffectByType(EffectTypeNew::SpFree)) return;
    float drain = weapon->spConsume * deltaTime;
    // Effects apply in list order, so a ratio also scales the values taken off before it. A drain
    // of 0.2 over half a second is 0.1; a ratio of 0.5 makes it 0.05, and a value of 0.02 then
    // leaves 0.04.
    for (const Ref<EffectStatus>& effect : Effects().TryTriggerAllEffectsByType(EffectTypeNew::SpConsume)) {
      if (effect->HasParam(EffectParameter::EffectRatio))
        drain *= effect->GetFloat(EffectParameter::EffectRatio);
      if (effect->HasParam(EffectParameter::EffectValue))
        drain -= effect->GetFloat(EffectParameter::EffectValue) * deltaTime;
    }
    if (!info || !info->TryConsumeSpecialEnergy(drain)) TryTransformToDefaultFormAndDestroyThrowing(false);
  } else if (weapon->spConsume < 0) {
    float gain = -weapon->spConsume * deltaTime;
    for (const Ref<EffectStatus>& effect : Effects().TryTriggerAllEffectsByType(EffectTypeNew::SpGain)) {
      if (effect->HasParam(EffectParameter::EffectRatio))
        gain *= effect->GetFloat(EffectParameter::EffectRatio);
      if (effect->HasParam(EffectParameter::EffectValue))
        gain += effect->GetFloat(EffectParameter::EffectValue) * deltaTime;
    }
    if (info) info->FillSpecialEnergy(gain);
  }
}

}  // namespace game
