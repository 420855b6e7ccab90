#pragma once

#include "game/data/definitions/skill_data.h"
#include "game/foundation/types/effect_types.h"

namespace game {

class EnemyEntity;
struct ItemData;
struct OneWeaponTypeSetting;

// One charge of a skill.
struct SkillCdState {
  float cd = 0;  // Seconds left; 0 when it is ready.
  float cdMax = 0;
  float lastUpdateTimeStamp = 0;
};

// The charges, free uses and current step of one skill. The charges form a queue: the ready ones come
// first, and only the first of the others counts down.
class SkillSubState {
 public:
  // A basic attack has no definition, and takes its cooldown and cost from the last two arguments.
  SkillSubState(const SkillDataNew* data, int level, float cdMax = 0, int mpForEmptySkill = -1);

  const SkillDataNew* MainData() const { return mainData; }
  const SkillDataNew* DataForUI() const { return mainData; }
  // The definition of the current step.
  const SkillDataNew* Data() const;
  int Level() const { return level; }
  void SetLevel(int value);
  float GetFloat(SkillParameter key) const;
  int GetInt(SkillParameter key) const;
  float GetMainFloat(SkillParameter key) const;
  int GetMainInt(SkillParameter key) const;

  void Update();
  // Spends a free use or a charge; the cooldown is its length times the ratio, less the reduction.
  void Use(float cdRatio = 1, float cdReduce = 0);
  // After the last step it goes back to the first and answers false.
  bool TryNextStep();

  float CD() const { return cdStates.empty() ? 0 : cdStates.front().cd; }
  float CdOrStoreCd() const;
  float CurrentCDMax() const;
  float RealCDMax() const;
  float CDNormalized() const;
  float CdOrStoreCdNormalized() const;
  bool IsInCd() const { return StoreCount() == 0; }
  bool IsInCdOrStoreCd() const { return StoreCount() < StoreCapacity(); }
  // Makes one charge ready when none is.
  void ClearCD();
  void CDForward(float time);
  void OverrideCdMax(float length) { overridingCdMax = cdMax = length; }
  void SetNoCD(int mpCost);
  void ClearNoCD();
  int StoreCapacity() const { return static_cast<int>(cdStates.size()); }
  void SetStoreCapacity(int capacity) { cdStates.resize(std::max(capacity, 0)); }
  int StoreCount() const;

  int MP() const;
  int FreeMpCount() const { return freeMpCount; }
  // Grants one free use for that long, unless one is pending.
  void SetNextFreeMp(float time);

  SkillRef mainData;
  int step = 0;
  std::vector<SkillCdState> cdStates{1};
  int FreeMpCapacity = 0;     // Free uses that one use grants...
  float FreeMpTimeLimit = 0;  // ...and how long they last.
  float UsedTime = 0;         // level time
  float LastCheckMpTime = 0;
  bool HaveCurrentMadeDamage = false;

 private:
  const SkillCdState* FirstCooling() const;
  void SpendOrGrantFreeUses();
  void TakeCharge(float length, float cooldown);

  int level = 0;
  float cdMax = 0;
  float overridingCdMax = -1;
  bool isSetToNoCd = false;
  int mpOverride = -1;
  int mpForEmptySkill = -1;
  int freeMpCount = 0;
  float freeMpTime = -1;  // -1 for no limit
};

// One skill slot of a role. A linked skill takes the slot's place while the weapon, the role's form or
// the skill's summons call for it; every question about cooldown and cost goes to the one in use.
class SkillState {
 public:
  void Init(const SkillDataNew* data, int level, AttackActionType action);
  void InitAsAttack(int mp, float cd, const OneWeaponTypeSetting* setting);
  void Update();

  int Level() const { return level; }
  void SetLevel(int value);
  // The slot's own skill, whatever its link and step.
  const SkillDataNew* RealData() const { return mainData; }
  void SetData(const SkillDataNew* data) { mainData = data; }
  float GetRealFloat(SkillParameter key) const;
  int GetRealInt(SkillParameter key) const;
  const SkillDataNew* ShiftInAlterData() const { return mainData ? mainData->shiftInAlterSkill : nullptr; }

  const SkillDataNew* LinkData() const;
  bool IsLinkActive() const;
  void SetWeapon(WeaponType type);
  void SetTransform(bool isInSecondForm);
  // A link from outside, which goes before the skill's own.
  void SetLinkSkill(const SkillDataNew* skill);
  void ResetLinkSkill();
  // Rebuilds the link's state when the linked skill is no longer the one that it was made for.
  void CheckLinkChange();

  SkillSubState& CurrentSubState() { return linkState && IsLinkActive() ? *linkState : mainState; }
  const SkillSubState& CurrentSubState() const {
    return linkState && IsLinkActive() ? *linkState : mainState;
  }
  const SkillDataNew* Data() const { return CurrentSubState().Data(); }
  const SkillDataNew* DataForActiveUI() const { return CurrentSubState().MainData(); }
  // Unlike the active one, it does not change with summons.
  const SkillDataNew* DataForDescUI() const;
  const Sprite* GetActiveIcon() const { return IconOf(DataForActiveUI()); }
  const Sprite* GetDescIcon() const { return IconOf(DataForDescUI()); }
  const Sprite* GetMainIcon() const { return IconOf(mainData); }

  float GetFloat(SkillParameter key) const { return CurrentSubState().GetFloat(key); }
  int GetInt(SkillParameter key) const { return CurrentSubState().GetInt(key); }
  int GetDamage(int attack) const;
  bool IsPassive() const;
  int MP() const { return CurrentSubState().MP(); }
  int Step() const { return CurrentSubState().step; }
  void SetStep(int step) { CurrentSubState().step = step; }
  bool TryNextStep() { return CurrentSubState().TryNextStep(); }
  void Use(float cdRatio = 1, float cdReduce = 0) { CurrentSubState().Use(cdRatio, cdReduce); }

  float CD() const { return CurrentSubState().CD(); }
  float CurrentCDMax() const { return CurrentSubState().CurrentCDMax(); }
  float RealCDMax() const { return CurrentSubState().RealCDMax(); }
  float CDNormalized() const { return CurrentSubState().CDNormalized(); }
  float CdOrStoreCdNormalized() const { return CurrentSubState().CdOrStoreCdNormalized(); }
  bool IsInCD() const { return CurrentSubState().IsInCd(); }
  bool IsInCdOrStoreCD() const { return CurrentSubState().IsInCdOrStoreCd(); }
  void ClearCD() { CurrentSubState().ClearCD(); }
  void CDForward(float time) { CurrentSubState().CDForward(time); }
  void OverrideCdMax(float length) { CurrentSubState().OverrideCdMax(length); }
  void SetNoCD(int mpOverride = -1) { CurrentSubState().SetNoCD(mpOverride); }
  void ClearNoCD() { CurrentSubState().ClearNoCD(); }
  int StoreCapacity() const { return CurrentSubState().StoreCapacity(); }
  void SetStoreCapacity(int capacity) { CurrentSubState().SetStoreCapacity(capacity); }
  int StoreCount() const { return CurrentSubState().StoreCount(); }
  int FreeMpCount() const { return CurrentSubState().FreeMpCount(); }
  int FreeMpCapacity() const { return CurrentSubState().FreeMpCapacity; }
  void SetFreeMpCapacity(int capacity) { CurrentSubState().FreeMpCapacity = capacity; }
  float FreeMpTimeLimit() const { return CurrentSubState().FreeMpTimeLimit; }
  void SetFreeMpTimeLimit(float limit) { CurrentSubState().FreeMpTimeLimit = limit; }

  int EnergyCapacity() const { return GetEnergyCapacity ? GetEnergyCapacity() : 1; }
  float EnergyCurrent() const { return GetEnergyCurrent ? GetEnergyCurrent() : 0; }

  SkillSubState mainState{nullptr, 1};
  std::optional<SkillSubState> linkState;
  WeaponType weaponType = WeaponType::None;
  bool isLinkActiveByWeaponType = false;
  bool isLinkActiveByTransform = false;
  AttackActionType Action{};

  // Kept for the slot's owner.
  std::shared_ptr<ItemData> fromWeapon;
  std::function<int()> GetEnergyCapacity;
  std::function<float()> GetEnergyCurrent;
  std::function<bool()> IsEnergyEnoughToUse;
  mutable std::vector<Ref<EnemyEntity>> Summons;  // Asking about the link drops the dead ones.
  bool IsActive = false;
  bool IsUsable = true;
  bool HaveCurrentMadeDamage = false;
  float UsedTime = 0;
  float LastCheckMpTime = 0;
  float CDTriggerPassive = 0;  // Counts down between passive triggers.
  int storeCapacity = 1;       // Kept from the older store; the stored uses are the sub-state's.

 private:
  const Sprite* IconOf(const SkillDataNew* skill) const;

  SkillRef mainData;
  SkillRef overrideLink;
  const OneWeaponTypeSetting* weaponSetting = nullptr;  // A basic attack's icon comes from it.
  int level = 1;
};

// Names a skill slot in a saved record.
struct SkillStateData {
  ENGINE_RECORD(SkillStateData)
  int id_roleObject = 0;
  int id_SkillType = 0;
};

}  // namespace game
