// What a hero keeps of the skills in its slots: the state made for each definition, and which power-up each
// slot's state was made for, so that a lookup renews a state only once its source has changed.
#pragma once

#include <array>

#include "game/data/definitions/skill_data.h"
#include "game/prelude.h"

namespace game {

class PlayerEntity;
class SkillState;
struct OneWeaponTypeSetting;
struct PowerUpStatus;

struct PlayerSkillSlots {
  explicit PlayerSkillSlots(PlayerEntity& owner) : hero(owner) {}

  void BindEnergy(SkillState& state);
  bool ApplySkillEnhances(SkillState& state);
  SkillRef CachedDefinition(const SkillDataNew* skill) const;
  void ReplaceSkillDefinition(SkillState& state, SkillRef skill);
  void OnShiftFadeOutEnded();

  PlayerEntity& hero;
  std::vector<std::pair<SkillRef, std::shared_ptr<SkillState>>> skillStateCache;
  bool skillStateDirty = false;
  std::array<std::shared_ptr<SkillState>, 2> _weaponSkillStates;
  std::shared_ptr<PowerUpStatus> _ultraSkillPowerUp;
  std::shared_ptr<SkillState> _ultraSkillState;
  std::shared_ptr<SkillState> _specialSkillState;
  std::shared_ptr<SkillState> _attackSkillState;
  const OneWeaponTypeSetting* _attackSkillWeaponSetting = nullptr;
  bool _isLastFrameSpecialInCd = false;
  std::array<std::shared_ptr<PowerUpStatus>, 2> _weaponSkillPowerUps;
  // A weapon's power-up that another has replaced. The states made for its skill stay in the cache, and a
  // skill button may show one until the buttons are bound again, so its skill must outlive the swap.
  std::vector<std::shared_ptr<PowerUpStatus>> _replacedWeaponSkillPowerUps;
  std::shared_ptr<PowerUpStatus> _specialSkillPowerUp;  // Never recorded: each lookup renews the state.
};

}  // namespace game
