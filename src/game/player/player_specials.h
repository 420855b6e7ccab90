// The steps behind a weapon's second form and the specials on the upper body: the form's look, the upper-body
// slots, and the commands that a special may take. Each works on the hero that it was made with.
#pragma once

#include "game/player/player_entity.h"

namespace game {

struct PlayerSpecials {
  explicit PlayerSpecials(PlayerEntity& hero) : hero(hero) {}

  using SkillPtr = PlayerEntity::SkillPtr;
  using AttackRecord = PlayerEntity::AttackRecord;
  using Combo = PlayerEntity::Combo;

  void ApplyWeaponFormLook();
  void BeginSpecialUp(int slot);
  void EndSpecialUp(int slot);
  bool CanUseSpecialCommands() const;
  bool CheckDefendingSpecial(const SkillPtr& special, float time);

  PlayerEntity& hero;
};

}  // namespace game
