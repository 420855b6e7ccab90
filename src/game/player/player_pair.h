// What a hero of the pair keeps of stepping in and out: where it comes in from, and the assist attack that it
// lends its partner.
#pragma once

#include "game/prelude.h"

namespace game {

class SkillState;
struct OneWeaponTypeSetting;
struct WeaponComboSetting;

struct PlayerPair {
  bool isShiftingIn = false;
  bool isShiftShowCollider = false;
  bool isShiftingInFromBehind = false;
  Vec2 shiftInToPos{0};
  float lastShiftOutTime = 0;
  bool isEndingBackupSkillWaitWeaponBack = false;
  std::shared_ptr<SkillState> _backupAttackState;
  const WeaponComboSetting* _backupComboSetting = nullptr;
  const OneWeaponTypeSetting* _lastWeaponTypeForBackupAttackState = nullptr;
};

}  // namespace game
