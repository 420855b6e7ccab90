// What a hero keeps of its guard between blows: the parry window and whom it has parried, the attacks it is
// guarding against, and how its guard was raised.
#pragma once

#include "game/prelude.h"

namespace game {

class EnemyEntity;

struct PlayerDefence {
  float parryEndTime = -1;                          // level time
  std::vector<Ref<SceneObject>> parryingAttackers;  // Or their bullets.
  OrderedMap<Ref<EnemyEntity>, float> defendingAttack;
  bool isParryingStartMakeDamage = false;
  bool parryShowed = false;
  bool _isSkillDefending = false;
  bool _isWeaponChargeDefend = false;
  int chargeDefendFreeCount = 0;
  Vec2 lastAxis{0};
  bool haveCalledLose = false;
  bool _isCurrentDefendFallback = false;  // MP ran short, and the guard held back less.
};

}  // namespace game
