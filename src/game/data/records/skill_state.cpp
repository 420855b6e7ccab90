/*
 * Keeps the cooldowns, charges, costs and steps of skill slots. A slot has a state for its own
 * skill and, with a link, a second one, and both count down whichever is in use. Time passes for
 * the charges only in Update, which subtracts the time since a stamp in the charge, so it has to
 * run regularly. Use settles the free uses first, then takes a charge, then returns to the first
 * step. A cooldown of exactly 0 marks a charge as ready, and the code that ends a cooldown writes
 * that 0 outright.
 */
#include "game/data/records/skill_state.h"

#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/weapon_type_setting.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/run_context.h"
#include "game/roles/enemy/enemy_entity.h"

namespace game {

ENGINE_DESCRIBE(SkillStateData) {
  ENGINE_FIELD(id_roleObject).Key(0);
  ENGINE_FIELD(id_SkillType).Key(1);
}

namespace {

float LevelTime() {
  const RunContext* run = RunContext::Current();
  return run ? run->LevelClock() : 0;
}

}  // namespace

// ---- One skill's charges and free uses

SkillSubState::SkillSubState(const SkillDataNew* data, int level, float cdMax, int mpForEmptySkill)
    : mainData(data), cdMax(cdMax), mpForEmptySkill(mpForEmptySkill) {
  // With a definition, this replaces the cooldown passed in by the skill's own for the level;
  // without one, the passed value stays.
  SetLevel(level);
}

void SkillSubState::SetLevel(int value) {
  level = value;
  // A length set by OverrideCdMax survives a change of level, even a length of 0, since only a
  // negative value means no override.
  if (overridingCdMax < 0 && mainData) cdMax = mainData->GetFloat(SkillParameter::Cd, level);
}

const SkillDataNew* SkillSubState::Data() const {
  // Step 0 is the skill itself, and later steps index straight into the actions: with three
  // actions, steps 0, 1 and 2 give the skill, actions[1] and actions[2].
  if (step <= 0 || !mainData) return mainData;
  if (step < std::ssize(mainData->actions)) return mainData->actions[step];
  LogError("skill {} step {} not found", mainData->id, step);
  return mainData;
}

float SkillSubState::GetFloat(SkillParameter key) const {
  const SkillDataNew* data = Data();
  return data ? data->GetFloat(key, level) : 0;
}

int SkillSubState::GetInt(SkillParameter key) const {
  const SkillDataNew* data = Data();
  return data ? data->GetInt(key, level) : 0;
}

float SkillSubState::GetMainFloat(SkillParameter key) const {
  return mainData ? mainData->GetFloat(key, level) : 0;
}

int SkillSubState::GetMainInt(SkillParameter key) const {
  return mainData ? mainData->GetInt(key, level) : 0;
}

void SkillSubState::Update() {
  const float now = Clock::Time();
  for (size_t i = 0; i < cdStates.size(); ++i) {
    // Only the first cooling charge moves, hence the break below; the ones behind it wait at their
    // full length.
    SkillCdState& slot = cdStates[i];
    if (slot.cd <= 0) continue;
    slot.cd -= now - slot.lastUpdateTimeStamp;
    slot.lastUpdateTimeStamp = now;
    if (slot.cd <= 0) {
      slot.cd = 0;
      // The next charge's stamp dates from before its wait. Without a new one, the whole wait
      // would be taken off its cooldown at the next update.
      if (i + 1 < cdStates.size()) cdStates[i + 1].lastUpdateTimeStamp = now;
    }
    break;
  }
  if (freeMpCount > 0 && FreeMpTimeLimit > 0) {
    freeMpTime -= Clock::DeltaTime();
    // Free uses that are left when the time runs out lapse together.
    if (freeMpTime < 0) freeMpCount = 0;
  }
}

void SkillSubState::SpendOrGrantFreeUses() {
  // A pending free use is spent without granting new ones. Otherwise the current step's own grant
  // goes before the slot's FreeMpCapacity, so this has to run before Use resets the step.
  if (freeMpCount > 0) {
    --freeMpCount;
  } else if (const SkillDataNew* data = Data(); data && data->HasParam(SkillParameter::MpNextFree)) {
    freeMpCount = TruncateToInt(data->GetFloat(SkillParameter::MpNextFree, level));
    freeMpTime = -1;
  } else if (FreeMpCapacity >= 1) {
    freeMpCount = FreeMpCapacity;
    freeMpTime = FreeMpTimeLimit;
  }
}

void SkillSubState::Use(float cdRatio, float cdReduce) {
  const float length = RealCDMax();
  SpendOrGrantFreeUses();
  const float scaled = length * cdRatio - cdReduce;
  // Any free use still left after the settling means no cooldown. With FreeMpCapacity 2, the first
  // use grants two and starts none, the second leaves one and starts none, and the third leaves
  // zero and starts the cooldown. A length of 10 with ratio 0.8 and reduction 1 then gives 7
  // seconds.
  TakeCharge(scaled, freeMpCount < 1 ? std::max(scaled, 0.f) : 0);
  step = 0;
  HaveCurrentMadeDamage = false;
  UsedTime = LastCheckMpTime = LevelTime();
}

// The charge taken is the last ready one, so that the ready charges stay in front of the cooling ones.
void SkillSubState::TakeCharge(float length, float cooldown) {
  const float now = Clock::Time();
  for (size_t i = 0; i < cdStates.size(); ++i) {
    SkillCdState& slot = cdStates[i];
    const bool lastReady = i + 1 == cdStates.size() || cdStates[i + 1].cd > 0;
    // When no charge is ready, the loop ends without changing anything; Use does not refuse such a
    // call.
    if (slot.cd != 0 || !lastReady) continue;
    slot.cdMax = length;
    slot.cd = cooldown;
    if (i + 1 < cdStates.size()) {
      SkillCdState& next = cdStates[i + 1];
      // The taken charge becomes the one that counts down, so it inherits the progress of the one
      // behind it, which starts over. With two charges of 10 seconds and the second at 4, taking
      // the first leaves them at 4 and 10: the next charge still comes in 4 seconds.
      slot.cd = std::max(slot.cd - (next.cdMax - next.cd), 0.f);
      next.cd = next.cdMax;
    }
    slot.lastUpdateTimeStamp = now;
    return;
  }
}

bool SkillSubState::TryNextStep() {
  if (mainData && step + 1 < std::ssize(mainData->actions)) {
    ++step;
    return true;
  }
  step = 0;
  return false;
}

const SkillCdState* SkillSubState::FirstCooling() const {
  for (const SkillCdState& slot : cdStates) {
    if (slot.cd > 0) return &slot;
  }
  return nullptr;
}

// Unlike CD, which reads the front charge and so is above 0 only when none is ready, this also
// shows a charge refilling behind ready ones.
float SkillSubState::CdOrStoreCd() const {
  const SkillCdState* cooling = FirstCooling();
  return cooling ? cooling->cd : 0;
}

float SkillSubState::RealCDMax() const {
  // The mode without cooldown still leaves the short minimum from the game constants. It affects
  // later uses only; a charge already cooling keeps its length.
  return isSetToNoCd ? DataManager::Instance().gameConst->SkillMinCD : cdMax;
}

float SkillSubState::CurrentCDMax() const {
  const SkillCdState* cooling = FirstCooling();
  // The cooling charge remembers the length from its own use, with that use's ratio and reduction
  // in it.
  return cooling ? cooling->cdMax : RealCDMax();
}

float SkillSubState::CDNormalized() const {
  if (cdStates.empty() || cdStates.front().cdMax == 0) return 0;
  return cdStates.front().cd / cdStates.front().cdMax;
}

float SkillSubState::CdOrStoreCdNormalized() const {
  for (const SkillCdState& slot : cdStates) {
    if (slot.cd > 0 && slot.cdMax > 0) return slot.cd / slot.cdMax;
  }
  // With nothing cooling, the share shown is that of the free uses' remaining time: 2 seconds left
  // of 5 gives 0.4.
  if (freeMpCount > 0 && freeMpTime > 0 && FreeMpTimeLimit > 0) return freeMpTime / FreeMpTimeLimit;
  return 0;
}

void SkillSubState::ClearCD() {
  // The front charge cools only when no charge is ready, and it is then the one counting down, so
  // clearing it never skips the queue.
  if (cdStates.empty() || cdStates.front().cd <= 0) return;
  cdStates.front().cd = 0;
  if (cdStates.size() > 1) cdStates[1].lastUpdateTimeStamp = Clock::Time();
}

void SkillSubState::CDForward(float time) {
  if (time <= 0) return;
  const float now = Clock::Time();
  for (SkillCdState& slot : cdStates) {
    if (slot.cd <= 0) continue;
    // A charge further back was waiting until now, so its stamp has to be renewed before it starts
    // to count.
    slot.lastUpdateTimeStamp = now;
    if (time >= slot.cd) {
      // The rest of the time goes on to the next charge: 5 seconds on charges at 3 and 10 finish
      // the first and bring the second to 8.
      time -= slot.cd;
      slot.cd = 0;
      continue;
    }
    const float shown = slot.cd / slot.cdMax;
    slot.cd -= time;
    // Rescaled so that the shown share does not jump.
    slot.cdMax = slot.cd / shown;
    return;
  }
}

void SkillSubState::SetNoCD(int mpCost) {
  isSetToNoCd = true;
  mpOverride = mpCost;
}

void SkillSubState::ClearNoCD() {
  isSetToNoCd = false;
  mpOverride = -1;
}

int SkillSubState::StoreCount() const {
  return static_cast<int>(
      std::ranges::count_if(cdStates, [](const SkillCdState& slot) { return slot.cd == 0; }));
}

int SkillSubState::MP() const {
  if (freeMpCount > 0) return 0;
  int cost = 0;
  // An override of 0 makes the skill cost nothing, while a negative one leaves the usual cost in
  // force.
  if (mpOverride >= 0) {
    cost = mpOverride;
  } else if (const SkillDataNew* data = Data()) {
    cost = TruncateToInt(data->GetFloat(SkillParameter::MpConsume, level));
  } else {
    cost = mpForEmptySkill;
  }
  if (DebugSettings::Instance().reduceSkillMp) cost = std::min(cost, 1);
  return cost;
}

void SkillSubState::SetNextFreeMp(float time) {
  if (freeMpCount > 0) return;
  freeMpCount = 1;
  freeMpTime = time;
}

// ---- A skill slot and its link

void SkillState::Init(const SkillDataNew* data, int level, AttackActionType action) {
  mainData = data;
  overrideLink = {};
  this->level = level;
  // A new state starts with one ready charge and no overrides or free uses, so nothing carries
  // over from the slot's former skill.
  mainState = SkillSubState(data, level, 0, -1);
  if (const SkillDataNew* link = data ? data->linkSkill.get() : nullptr) {
    linkState.emplace(link, level, 0, -1);
  } else {
    linkState.reset();
  }
  Action = action;
}

void SkillState::InitAsAttack(int mp, float cd, const OneWeaponTypeSetting* setting) {
  mainData = {};
  overrideLink = {};
  linkState.reset();
  weaponSetting = setting;
  mainState = SkillSubState(nullptr, 1, cd, mp);
}

void SkillState::Update() {
  mainState.Update();
  // The state that is not in use is updated too, so its cooldown goes on while the other one
  // stands in.
  if (linkState) linkState->Update();
  if (CDTriggerPassive > 0) CDTriggerPassive -= Clock::DeltaTime();
}

void SkillState::SetLevel(int value) {
  level = value;
  mainState.SetLevel(value);
  if (linkState) linkState->SetLevel(value);
}

float SkillState::GetRealFloat(SkillParameter key) const {
  return mainData ? mainData->GetFloat(key, level) : 0;
}

int SkillState::GetRealInt(SkillParameter key) const { return mainData ? mainData->GetInt(key, level) : 0; }

const SkillDataNew* SkillState::LinkData() const {
  if (overrideLink) return overrideLink;
  return mainData ? mainData->linkSkill.get() : nullptr;
}

bool SkillState::IsLinkActive() const {
  if (!LinkData()) return false;
  if (isLinkActiveByWeaponType || isLinkActiveByTransform) return true;
  if (!mainData || !mainData->HasAction(SkillActionFlag::Summon)) return false;
  // Asking prunes the list, and CurrentSubState asks on nearly every call to the slot. Don't call
  // the slot's methods while iterating over Summons, and don't assume that two calls in a row
  // reach the same state.
  std::erase_if(Summons, [](const Ref<EnemyEntity>& summon) {
    const EnemyEntity* enemy = summon.Get();
    return !enemy || enemy->IsTrash() || enemy->IsDead();
  });
  return !Summons.empty();
}

void SkillState::SetWeapon(WeaponType type) {
  weaponType = type;
  const SkillDataNew* link = LinkData();
  const auto lists = [type](const SkillDataNew* skill) {
    return std::ranges::find(skill->weaponTypes, type) != skill->weaponTypes.end();
  };
  // The link takes over only when the slot's own skill lists weapons without this one and the link
  // lists it. A skill for A linked to one for B gives way with B, but stays with A or C; an empty
  // list on either side also keeps the slot's own skill.
  isLinkActiveByWeaponType = type != WeaponType::None && mainData && link && !mainData->weaponTypes.empty() &&
                             !lists(mainData) && !link->weaponTypes.empty() && lists(link);
}

void SkillState::SetTransform(bool isInSecondForm) {
  const SkillDataNew* link = LinkData();
  if (link && link->variant == WeaponTypeSettingVariant::Transform) isLinkActiveByTransform = isInSecondForm;
}

void SkillState::SetLinkSkill(const SkillDataNew* skill) {
  overrideLink = skill;
  if (skill) linkState.emplace(skill, level, 0, -1);
}

void SkillState::ResetLinkSkill() {
  overrideLink = {};
  if (const SkillDataNew* link = mainData ? mainData->linkSkill.get() : nullptr) {
    linkState.emplace(link, level, 0, -1);
  } else {
    linkState.reset();
  }
}

void SkillState::CheckLinkChange() {
  if (overrideLink) {
    if (!linkState || linkState->Data() != overrideLink.get()) SetLinkSkill(overrideLink);
    return;
  }
  const SkillDataNew* link = mainData ? mainData->linkSkill.get() : nullptr;
  if (!link) {
    linkState.reset();
  } else if (!linkState || linkState->Data() != link) {
    ResetLinkSkill();
  }
}

const SkillDataNew* SkillState::DataForDescUI() const {
  if (linkState && LinkData() && (isLinkActiveByWeaponType || isLinkActiveByTransform))
    return linkState->MainData();
  return mainState.MainData();
}

int SkillState::GetDamage(int attack) const {
  const SkillDataNew* data = Data();
  return data ? data->GetDamage(attack, level) : 0;
}

bool SkillState::IsPassive() const {
  const SkillDataNew* data = Data();
  return data && data->HasFlag(SkillFlag::Passive);
}

const Sprite* SkillState::IconOf(const SkillDataNew* skill) const {
  // A skill without an icon gets the placeholder; the weapon's attack icon is used only where
  // there is no skill at all.
  if (skill) {
    if (const Sprite* icon = skill->GetIconSprite()) return icon;
  } else if (const Sprite* icon = weaponSetting ? weaponSetting->attackIcon.Get() : nullptr) {
    return icon;
  }
  return GameFunctions::GetSkillIconPlaceHolder();
}

}  // namespace game
