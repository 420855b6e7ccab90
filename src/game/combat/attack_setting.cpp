/*
 * Registers the fields of an attack and of its floor warning for reflection, and works out the
 * damage of an attack from the monster's attack value and the attack's own multiplier and bonus.
 */
#include "game/combat/attack_setting.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(AttackRangeWarning) {
  ENGINE_FIELDS(warningOnReady, warningLessSpeed, warningAfterTime, shapeType, pivotType, range1, range2,
                offset);
}

ENGINE_DESCRIBE(AttackSetting) {
  // In the order designers meet them in a monster's template.
  ENGINE_FIELDS(enable, comment, phases, type, subType, audioType, audioTypeStart, audioTypeHit, powerMult,
                powerAddValue);
  ENGINE_FIELDS(range, minRange, rangeFindTarget, bullet, prefabs, castPos, showAdvanced, animationStart,
                animation, animationEnd);
  ENGINE_FIELDS(animationLoop, animationsOther, isSideAction, animationSpeed, ignoreSubAnimation, speed,
                keepSpeed, moveAttacking, shootCount, shootCountEachTime);
  ENGINE_FIELDS(shootReadyCount, shootTime, shootType, shootPiovt, fanAngle, summonMax, loopTime, rotateSpeed,
                rotateStartSpeed, rotateAcc);
  ENGINE_FIELDS(rotateDelay, rotateLocking, rotateLockingAngle, cd, count, isIgnoreWall, startCd,
                pauseAfterHitPlayer, stopAfterHitPlayerTimes, effectId);
  ENGINE_FIELDS(effectIdToTarget, effectLvToTarget, isThrowWeapon, condition, angle, subAnimationIds,
                holdBullet, isIgnoreRoleBlock, isBulletAlignRelative, isShootPosDirection);
  ENGINE_FIELDS(isShootTransDirection, isShootTargetDirection, isIgnorePush, disableTurnAngle,
                enableTurnAngle, keepRoutineAfterEnd, catchTarget, specialChangeAttack, canChangeDirection,
                unInteruptableLevel);
  ENGINE_FIELDS(summonIds, attackRangeWarning);
}

// A negative multiplier wins over any bonus. A positive one rounds down but leaves at least 1
// while the attack value is above 0, so 0.05 of 10 gives 1 and not 0.
int AttackSetting::DamageFor(int attack) const {
  if (powerMult < 0) return 0;
  int damage = attack;
  if (powerMult > 0)
    damage = std::max(FloorToInt(powerMult * static_cast<float>(attack)), attack > 0 ? 1 : 0);
  // A bonus of 0 skips the clamp, so a multiplier above 1 can exceed the attack value. With a
  // bonus the sum is held between 1 and the attack value: attack 10, multiplier 0.25 and bonus 3
  // give 2 + 3 = 5.
  return powerAddValue == 0 ? damage : Clamp(damage + powerAddValue, 1, attack);
}

}  // namespace game
