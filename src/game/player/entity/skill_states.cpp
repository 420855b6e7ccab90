// The hero's skill slots: one state per skill definition, kept in step with weapons and power-ups, with the
// effects that change charges and cooldowns.
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/data/records/inventory.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/records/skill_state.h"
#include "game/effects/effect_status.h"
#include "game/effects/player_passive_controller.h"
#include "game/foundation/events/hud_events.h"
#include "game/player/player_dodge.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/player/player_skill_slots.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Zero stands for a missing talent, so callers can add the bonus to a level without a test.
int TalentBonus(const PowerUpStatus* talent) {
  return talent ? talent->GetInt(EffectParameter::EffectValue) : 0;
}

}  // namespace

// Returns the one state kept for a definition, creating it on first use. The search compares
// pointers, not ids. A level or cooldown of zero or less, or the action None, means leave the
// stored value alone; a new state still starts at level 1 or higher.
PlayerEntity::SkillPtr PlayerEntity::GetSkillState(const SkillDataNew* skill, int level, float overrideCd,
                                                   AttackActionType action) {
  if (!skill) return nullptr;
  for (auto& [definition, state] : skillSlots->skillStateCache) {
    if (definition.get() != skill) continue;
    if (level > 0) state->SetLevel(level);
    if (overrideCd > 0) state->OverrideCdMax(overrideCd);
    if (action != AttackActionType::None) state->Action = action;
    return state;
  }
  auto state = std::make_shared<SkillState>();
  state->Init(skill, std::max(level, 1), action);
  // Must follow Init, because BindEnergy reads the definition from the state.
  skillSlots->BindEnergy(*state);
  if (overrideCd > 0) state->OverrideCdMax(overrideCd);
  skillSlots->skillStateCache.emplace_back(SkillRef(skill), state);
  return state;
}

// Connects the state to the hero's energy through callbacks, so it reads the current amount on
// demand. Ultra wins if a skill has both flags, and a skill with neither gets no callbacks here.
// If the hero is gone, they report 0 out of 1 and not enough to use.
void PlayerSkillSlots::BindEnergy(SkillState& state) {
  const SkillDataNew* skill = state.RealData();
  if (!skill) return;
  const Ref<PlayerEntity> self(&hero);
  if (skill->HasFlag(SkillFlag::Ultra)) {
    state.GetEnergyCurrent = [self] { return self ? self->GetUltraEnergy() : 0.f; };
    state.GetEnergyCapacity = [self] { return self ? self->GetUltraEnergyCapacity() : 1; };
    state.IsEnergyEnoughToUse = [self] { return self && self->IsUltraEnergyEnoughToUse(); };
  } else if (skill->HasFlag(SkillFlag::UseSpecialEnergy)) {
    state.GetEnergyCurrent = [self] { return self ? self->GetSpecialEnergy() : 0.f; };
    state.GetEnergyCapacity = [self] { return self ? self->GetSpecialEnergyCapacity() : 1; };
    state.IsEnergyEnoughToUse = [self] { return self && self->IsSpecialEnergyEnoughToUse(); };
  }
}

// Puts the given state in place of the one cached for this definition, or adds a new pair, so a
// definition is not listed twice by this call.
void PlayerEntity::UpdateSkillCache(const SkillDataNew* skill, const SkillPtr& skillState) {
  if (!skill) return;
  for (auto& [definition, state] : skillSlots->skillStateCache) {
    if (definition.get() == skill) {
      state = skillState;
      return;
    }
  }
  skillSlots->skillStateCache.emplace_back(SkillRef(skill), skillState);
}

namespace {

// Puts a new power-up in the weapon slot. The one it replaces moves to
// _replacedWeaponSkillPowerUps, which keeps it alive. Passing the same power-up again adds
// nothing, so repeated refreshes do not make the list grow.
void RetireWeaponSkillPowerUp(PlayerSkillSlots& slots, int index, std::shared_ptr<PowerUpStatus> next) {
  std::shared_ptr<PowerUpStatus>& held = slots._weaponSkillPowerUps[index];
  if (held && held != next) slots._replacedWeaponSkillPowerUps.push_back(held);
  held = std::move(next);
}

}  // namespace

// More than a getter: it brings the slot in line with the weapon now equipped and ends the old
// skill if the definition has changed. Code that only wants to look should use
// GetWeaponSkillPowerUp, which changes nothing.
PlayerEntity::SkillPtr PlayerEntity::GetSkillFromWeapon(int index) {
  if (index < 0 || index >= std::ssize(skillSlots->_weaponSkillStates)) return nullptr;
  SkillPtr& slot = skillSlots->_weaponSkillStates[index];
  const ItemPtr weapon = data && data->Equipping() ? data->Equipping()->GetWeapon(index) : nullptr;
  const std::shared_ptr<PowerUpStatus> powerUp =
      weapon && weapon->equipData ? weapon->equipData->skillPowerUp : nullptr;
  if (powerUp && powerUp->skill) {
    if (slot && slot->RealData() != powerUp->skill.get()) EndSkillState(slot);
    RetireWeaponSkillPowerUp(*skillSlots, index, powerUp);
    // A power-up of level 3 with a talent bonus of 1 gives a level 4 skill. The sum is worked out
    // afresh on each call, so a changed talent takes effect at the next refresh.
    const int level = powerUp->level + TalentBonus(GetOneTalentByMetaType(EffectSubType::MetaNormalSkill));
    slot = GetSkillState(powerUp->skill.get(), level, 0, AttackActionType::NormalSkill);
    slot->CheckLinkChange();
    slot->fromWeapon = weapon;
    return slot;
  }
  // The weapon is gone or has no skill. The slot's skill is ended before the slot is emptied,
  // while its state is still at hand.
  if (slot) EndSkillState(slot);
  slot = nullptr;
  RetireWeaponSkillPowerUp(*skillSlots, index, nullptr);
  return nullptr;
}

// Reads the power-up straight from the equipment without touching the slots, so it is fit for
// const callers. Indexes other than 0 and 1 give null.
std::shared_ptr<PowerUpStatus> PlayerEntity::GetWeaponSkillPowerUp(int index) const {
  if (index < 0 || index > 1 || !data || !data->Equipping()) return nullptr;
  const ItemPtr weapon = data->Equipping()->GetWeapon(index);
  return weapon && weapon->equipData ? weapon->equipData->skillPowerUp : nullptr;
}

// With checkChange false it returns the slot as it stands. Otherwise it compares power-up, level
// and enhancements with what the slot holds, and marks the slots dirty if something differs.
PlayerEntity::SkillPtr PlayerEntity::GetUltraSkill(bool checkChange) {
  if (!checkChange) return skillSlots->_ultraSkillState;
  const std::shared_ptr<PowerUpStatus> powerUp = data ? data->FindPowerUp(PowerUpType::UltraSkill) : nullptr;
  if (!powerUp || !powerUp->skill) {
    skillSlots->_ultraSkillState = nullptr;
    return nullptr;
  }
  const int level = powerUp->level + TalentBonus(GetOneTalentByMetaType(EffectSubType::MetaUltraSkill));
  const SkillPtr before = skillSlots->_ultraSkillState;
  // Read now: an enhancement given up below frees the enhanced definition that the state pointed at.
  const SkillDataNew* beforeSkill = before ? before->RealData() : nullptr;
  const std::optional<int> beforeOrigin =
      beforeSkill ? std::optional<int>(beforeSkill->GetOrigin()->id) : std::nullopt;
  const int beforeId = beforeSkill ? beforeSkill->id : 0;
  bool dirty = false;
  // A null `before` also forces a lookup. It is needed when a lost power-up comes back, since
  // _ultraSkillPowerUp may still point to the same one.
  if (powerUp != skillSlots->_ultraSkillPowerUp || !before || before->Level() != level) {
    skillSlots->_ultraSkillPowerUp = powerUp;
    skillSlots->_ultraSkillState =
        GetSkillState(powerUp->skill.get(), level, 0, AttackActionType::UltraSkill);
    dirty = skillSlots->skillStateDirty = true;
  }
  // Runs on every check, because enhancements can change while the power-up and its level stay the
  // same.
  dirty |= skillSlots->ApplySkillEnhances(*skillSlots->_ultraSkillState);
  if (dirty) {
    skillSlots->skillStateDirty = true;
    const SkillDataNew* now = skillSlots->_ultraSkillState->RealData();
    // Origins are compared, not the definitions themselves, so switching between the plain and the
    // enhanced form of one skill does not remove its effects. They go only when a different skill
    // has taken the slot.
    if (beforeOrigin && now && *beforeOrigin != now->GetOrigin()->id) {
      CheckPassiveController().RemoveEffectFromSource(EffectSourceType::Skill, beforeId);
    }
    if (now && now->HasParam(SkillParameter::EffectAtSelfPersist)) {
      if (const EffectDataNew* persist = DataManager::Instance().GetEffectNew(
              skillSlots->_ultraSkillState->GetInt(SkillParameter::EffectAtSelfPersist))) {
        Effects().AddEffect(persist, {.level = skillSlots->_ultraSkillState->Level(),
                                      .source = EffectSource(*skillSlots->_ultraSkillState, id)});
      }
    }
  }
  return skillSlots->_ultraSkillState;
}

// Brings the skill's definition in line with the enhancements that the weapon and the power-ups give it.
bool PlayerSkillSlots::ApplySkillEnhances(SkillState& state) {
  const SkillDataNew* current = state.RealData();
  if (!current) return false;
  // Enhancements are matched by the origin's id, so the search gives the same result whether the
  // state now holds the plain or the enhanced definition.
  const SkillDataNew* origin = current->GetOrigin();
  const DataManager& registry = DataManager::Instance();
  // Gives the enhancement a power-up stands for, or null if it has none or belongs to another
  // skill.
  const auto enhanceOf = [&](const PowerUpData& powerUp) -> const SkillEnhanceData* {
    const auto found = registry.skillEnhanceMap.find(powerUp.dataId);
    return found != registry.skillEnhanceMap.end() && found->second && found->second->skillId == origin->id
               ? found->second
               : nullptr;
  };
  SkillDataNew::EnhanceList enhances;
  // The first source needs no ownership: an enhancement that is basic for the weapon type in hand
  // applies by itself. It drops out of the list once the hero holds another type.
  if (const auto listed = registry.powerUpSkillEnhanceForSkill.find(origin->id);
      listed != registry.powerUpSkillEnhanceForSkill.end()) {
    for (const PowerUpData* powerUp : listed->second) {
      const SkillEnhanceData* enhance = powerUp ? enhanceOf(*powerUp) : nullptr;
      if (enhance && enhance->basicEnhanceForWeapon != WeaponType::None &&
          enhance->basicEnhanceForWeapon == hero.currentWeaponType) {
        enhances.push_back(enhance);
      }
    }
  }
  // The second source is the hero's own power-ups, whatever weapon is in hand.
  for (const std::shared_ptr<PowerUpStatus>& owned : hero.data->powerUps) {
    if (!owned || !owned->data || !owned->data->IsEnhance()) continue;
    if (const SkillEnhanceData* enhance = enhanceOf(*owned->data)) enhances.push_back(enhance);
  }

  // Nothing enhances the skill any more, so an enhanced state goes back to its origin. A plain one
  // is already right and reports no change.
  if (enhances.empty()) {
    if (!current->IsEnhanced()) return false;
    ReplaceSkillDefinition(state, SkillRef(origin));
    return true;
  }
  bool changed = false;
  // An existing enhanced definition is edited in place. A new one is made only when the state
  // still has the plain one, so the state is not set up again for each added enhancement.
  SkillRef copy = current->IsEnhanced() ? CachedDefinition(current) : SkillRef();
  if (!copy.get()) {
    copy = SkillRef(origin->GetEnhanced());
    ReplaceSkillDefinition(state, copy);
    changed = true;
  }
  if (SkillDataNew* editable = copy.Copy(); editable && editable->EnhanceBy(std::move(enhances)))
    changed = true;
  return changed;
}

// Prefers the reference already held in the cache and wraps the bare pointer only when the
// definition is not listed there.
SkillRef PlayerSkillSlots::CachedDefinition(const SkillDataNew* skill) const {
  for (const auto& [definition, state] : skillStateCache) {
    if (definition.get() == skill) return definition;
  }
  return SkillRef(skill);
}

// Swaps the definition under a living state, so those who hold the state keep a valid pointer. The
// new definition is passed by value, which keeps it alive throughout the swap.
void PlayerSkillSlots::ReplaceSkillDefinition(SkillState& state, SkillRef skill) {
  const SkillDataNew* old = state.RealData();
  for (auto& [definition, cached] : skillStateCache) {
    // The cache entry must match both definition and state. Assigning the new key may free the old
    // definition, so from here on `old` is not to be dereferenced.
    if (definition.get() == old && cached.get() == &state) {
      definition = skill;
      break;
    }
  }
  // Level and action are saved first and handed back to Init, so they survive the swap. The energy
  // is bound again because the new definition may carry other flags.
  const int level = state.Level();
  const AttackActionType action = state.Action;
  state.Init(skill.get(), level, action);
  BindEnergy(state);
}

// The hero's own second weapon comes first. If it can be used but has no skill, the result is null
// and the partner is not asked. Otherwise the hero in the back provides its weapon skill, or
// failing that its backup attack.
PlayerEntity::SkillPtr PlayerEntity::GetSecondSkill() {
  const ItemPtr weapon = data && data->Equipping() ? data->Equipping()->GetWeapon(1) : nullptr;
  if (weapon && CanUseEquip(*weapon)) return GetSkillFromWeapon(1);
  PlayerEntity* back = shifter ? shifter->GetBackPlayer() : nullptr;
  if (!back || back == this) return nullptr;
  if (SkillPtr assist = back->GetWeaponSkillStateAsBackup()) return assist;
  return back->GetBackupAttackSkillState();
}

PlayerEntity::SkillPtr PlayerEntity::GetCharacterSpecialSkill() {
  const std::shared_ptr<PowerUpStatus> powerUp =
      data ? data->FindPowerUp(PowerUpType::CharcterSpecialSkill) : nullptr;
  if (!powerUp || !powerUp->skill) {
    // The state of a power-up that is gone must not stay usable.
    if (skillSlots->_specialSkillState) skillSlots->skillStateDirty = true;
    skillSlots->_specialSkillState = nullptr;
    return nullptr;
  }
  if (powerUp == skillSlots->_specialSkillPowerUp) return skillSlots->_specialSkillState;
  skillSlots->skillStateDirty = true;
  skillSlots->_specialSkillState =
      GetSkillState(powerUp->skill.get(), powerUp->level, 0, AttackActionType::CharacterSpecial);
  return skillSlots->_specialSkillState;
}

// Builds the plain attack as a skill state and keeps it until the weapon setting changes; then a
// new state replaces it. This method does not put it in skillStateCache, so CheckSkillCD does not
// reach it through that list.
PlayerEntity::SkillPtr PlayerEntity::GetAttackSkill() {
  const OneWeaponTypeSetting* setting = CurrentWeaponSetting();
  if (!skillSlots->_attackSkillState || setting != skillSlots->_attackSkillWeaponSetting) {
    skillSlots->_attackSkillWeaponSetting = setting;
    skillSlots->_attackSkillState = std::make_shared<SkillState>();
    skillSlots->_attackSkillState->InitAsAttack(0, 0, setting);
    skillSlots->_attackSkillState->Action = AttackActionType::LightAttack;
  }
  return skillSlots->_attackSkillState;
}

// A pure search: a power-up whose skill has no state yet gives null, where GetSkillState would
// create one.
PlayerEntity::SkillPtr PlayerEntity::GetSkill(int powerUpId) const {
  const std::shared_ptr<PowerUpStatus> powerUp = data ? data->FindPowerUp(powerUpId) : nullptr;
  if (!powerUp || !powerUp->skill) return nullptr;
  for (const auto& [definition, state] : skillSlots->skillStateCache) {
    if (definition.get() == powerUp->skill.get()) return state;
  }
  return nullptr;
}

// Looks through the weapon slots first and then the ultra slot. Roll, character special and plain
// attack are not searched, so their ids give null unless one of these slots shares them.
PlayerEntity::SkillPtr PlayerEntity::FindSkillFromSkillId(int sourceId) const {
  for (const SkillPtr& slot : skillSlots->_weaponSkillStates) {
    if (slot && slot->RealData() && slot->RealData()->id == sourceId) return slot;
  }
  if (skillSlots->_ultraSkillState && skillSlots->_ultraSkillState->RealData() &&
      skillSlots->_ultraSkillState->RealData()->id == sourceId) {
    return skillSlots->_ultraSkillState;
  }
  return nullptr;
}

// Refreshes the slots by calling their getters for what they change, not for what they return. The
// dirty flag is cleared first so that it shows afterwards whether this pass changed something.
void PlayerEntity::CheckSkillChange() {
  skillSlots->skillStateDirty = false;
  GetSkillFromWeapon(0);
  GetUltraSkill(/*checkChange=*/true);
  GetSecondSkill();
  GetRollSkill();
  if (const SkillPtr special = GetCharacterSpecialSkill()) {
    special->SetWeapon(currentWeaponType);
    special->SetTransform(isInWeaponSecondForm);
  }
  // The plugin effects are worked out again only after a change. The HUD notice below goes out in
  // any case, provided the player controls this hero.
  if (skillSlots->skillStateDirty) CheckSkillPluginEffects();
  if (IsControlling()) {
    OnHudNotice(SkillButtonsNotice{});
  }
}

void PlayerEntity::OnPowerUpsChanged(PowerUpStatus* oldStatus, PowerUpStatus* status, PowerUpSource source) {
  // Effects change before the skills, so the store and no-cooldown checks in CheckSkillChange see
  // the new set.
  Effects().ChangePowerUp(oldStatus, status, source);
  CheckSkillChange();
}

void PlayerEntity::CheckSkillPluginEffects() {
  CheckSpeicalSkillStore();
  CheckSpecialSkillNoCD();
  CheckSummonSecondSkillReplace();
}

void PlayerEntity::CheckSpecialSkillNoCD() {
  const SkillPtr roll = GetRollSkill();
  if (!roll) return;
  const EffectList* found = CheckPassiveController().FindEffectsByType(EffectTypeNew::SpecialNoCD);
  if (!found) {
    roll->ClearNoCD();
    return;
  }
  // The cheapest effect wins: with values 5 and 3 the roll gets 3. Starting from the largest
  // integer lets the first effect set the minimum.
  int mp = kIntMax;
  for (const Ref<EffectStatus>& effect : *found)
    if (effect) mp = std::min(mp, effect->GetInt(EffectParameter::EffectValue));
  roll->SetNoCD(mp);
}

void PlayerEntity::CheckSpeicalSkillStore() {
  // Without a roll skill there is nothing to store charges in.
  const SkillPtr roll = GetRollSkill();
  if (!roll) return;
  int count = 1;
  float time = 0;
  bool any = false;
  for (const Ref<EffectStatus>& effect : CopyEffectsByType(EffectTypeNew::SpecialStore)) {
    const int value = effect->GetInt(EffectParameter::EffectValue);
    // The effect with the largest value wins and brings its own time along: 2 with time 5 and 3
    // with time 4 give 3 and 4. On a tie the first one stays. The test of `any` lets the first
    // effect replace the defaults whatever its value.
    if (!any || value > count) {
      count = value;
      time = effect->GetFloat(EffectParameter::OptionValue1);
    }
    any = true;
  }
  count = std::max(count, 1);
  if (!any) time = 0;
  // A roll with a cooldown stores the full count as charges. One without a cooldown gets the count
  // less one as free uses, so 3 gives 2. With no effect left, count is 1 and time 0, which takes
  // back what an earlier effect gave.
  if (roll->RealCDMax() != 0) {
    roll->SetStoreCapacity(count);
  } else {
    roll->SetFreeMpCapacity(count - 1);
    roll->SetFreeMpTimeLimit(time);
  }
}

void PlayerEntity::OnEffectAdding(EffectStatus& effect) {
  if (effect.data->type == EffectTypeNew::IgnoreRoleBlock) AddDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  CheckEffectTypeChanging(effect.data->type);
  CheckHelp(effect);
}

void PlayerEntity::OnEffectRemoving(EffectStatus& effect) {
  if (effect.data->type == EffectTypeNew::IgnoreRoleBlock)
    RemoveDynamicFlag(ObjectDynamicFlag::IgnoreRoleBlock);
  CheckEffectTypeChanging(effect.data->type);
  // The end of this fade is what lets a hero who steps aside vanish or finish its assist.
  if (effect.data->id == static_cast<int>(EffectId::ShiftFadeOut)) skillSlots->OnShiftFadeOutEnded();
}

// Each check reads the effects afresh instead of adding or subtracting one, so adding and removing
// can share this method.
void PlayerEntity::CheckEffectTypeChanging(EffectTypeNew type) {
  switch (type) {
    case EffectTypeNew::SpecialStore: CheckSpeicalSkillStore(); break;
    case EffectTypeNew::SpecialNoCD: CheckSpecialSkillNoCD(); break;
    case EffectTypeNew::SummonSecondSkillReplace: CheckSummonSecondSkillReplace(); break;
    default: break;
  }
}

// Updates every cached state, not just those in a slot, so the skill of a weapon that was put away
// goes on being updated.
void PlayerEntity::CheckSkillCD(float /*deltaTime*/) {
  for (const auto& [definition, state] : skillSlots->skillStateCache) {
    if (state) state->Update();
  }
  // A copy has no pair controller, and so no back skill to count down.
  if (shifter) {
    if (const SkillPtr back = shifter->GetBackSkillState()) back->Update();
  }
}

void PlayerEntity::CheckSpecialSkillCdEnd() {
  const SkillPtr roll = dodge->RollSkillState();
  const bool inCd = roll && roll->IsInCD();
  // Fires on the change from cooling down to ready, not on readiness itself, so the flash appears
  // once. The flag is stored below on every call, even when no flash can be made.
  if (skillSlots->_isLastFrameSpecialInCd && !inCd && ObjectsManager::Instance() && mountedTransform) {
    if (RenderObject* flash = ObjectsManager::Instance()->CreateObject(ResType::PrefabOtherEffect,
                                                                       "RollCdEndFlash", Position())) {
      flash->GetTransform().SetParent(mountedTransform.Get());
    }
  }
  skillSlots->_isLastFrameSpecialInCd = inCd;
}

void PlayerEntity::CheckSkillOverrideAttack() {}

// The fade of a hero who steps aside has run out: while assisting alone it vanishes, and an ending assist
// finishes once the thrown weapon is back.
void PlayerSkillSlots::OnShiftFadeOutEnded() {
  // The two parts are independent: after being hidden here, the hero may still go on to finish an
  // assist below.
  if (hero._status == RoleState::ShiftOutAttack && !hero.isStateChanging) hero.Hide(ShowPart::All);
  if (!hero.IsInBackupSkillEnding()) return;
  if (hero.isWeaponOut) {
    hero.BackupSkillWaitForWeaponBack();
  } else {
    hero.BackupSkillRealEnd();
  }
}

}  // namespace game
