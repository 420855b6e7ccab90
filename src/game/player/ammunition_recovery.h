// How a ranged weapon gets its shots back: after a pause in shooting, one shot each time a countdown passes
// a whole number, a whole magazine in the weapon's recovery time.
#pragma once

#include "game/player/player_types.h"
#include "game/prelude.h"

namespace game {

struct AmmunitionClock {
  int capacity = 0;
  int amount = 0;
  float rate = 1;          // attack rate times recovery speed
  float recoverDelay = 0;  // seconds after the last shot, before the rate
  float recoverTime = 0;   // seconds for a whole magazine, before the rate
  float sinceLastUse = 0;  // seconds since the amount last went down
  float deltaTime = 0;
  bool isAttacking = false;  // An attack that is not special holds the recovery back.
};

// One late update. `reload` adds that many shots and answers whether any was added.
BulletAmountState StepAmmunitionRecovery(const AmmunitionClock& clock, BulletAmountState state,
                                         float& toRecover, FunctionRef<bool(int)> reload);

}  // namespace game

namespace game {

// Which of `count` destroyables struck by one spread show a hit effect: at most three, spread evenly
// through the list.
std::vector<bool> SpreadHitEffectsShown(int count);

}  // namespace game
