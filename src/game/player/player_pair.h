// What a hero of the pair keeps of stepping in and out: where it comes in from, and the assist attack that it
// lends its partner; and the steps of an assist, which work on the hero that it was made with.
#pragma once

#include "game/prelude.h"

namespace game {

class PlayerEntity;
class SkillState;
struct OneWeaponTypeSetting;
struct WeaponComboSetting;

struct PlayerPair {
  explicit PlayerPair(PlayerEntity& hero) : hero(hero) {}

  bool isShiftingIn = false;
  bool isShiftShowCollider = false;
  bool isShiftingInFromBehind = false;
  Vec2 shiftInToPos{0};
  float lastShiftOutTime = 0;
  bool isEndingBackupSkillWaitWeaponBack = false;
  std::shared_ptr<SkillState> _backupAttackState;
  const WeaponComboSetting* _backupComboSetting = nullptr;
  const OneWeaponTypeSetting* _lastWeaponTypeForBackupAttackState = nullptr;

  void FollowMeWithSummons(PlayerEntity* follow);
  void TakeOverAim(const PlayerEntity& from);
  // The share of a running fade-out that has passed, which it ends; 1 for a hero already hidden.
  float TakeShiftFadeOutShare();
  void PlaceForAssist(PlayerEntity& backupFor, Vec2 place);
  void StepInForAssist();
  void ShowAssist(float fadeOutShare);
  void FailAssist();

  PlayerEntity& hero;
};

}  // namespace game
