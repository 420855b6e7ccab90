#include "game/combat/attack_setting.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(AttackRangeWarning) {
  ENGINE_FIELDS(warningOnReady, warningLessSpeed, warningAfterTime, shapeType, pivotType, range1, range2,
                offset);
}

ENGINE_DESCRIBE(AttackSetting) {
  ENGINE_FIELDS(enable, comment, type, subType);
  ENGINE_FIELDS(phases, condition, range, minRange, isIgnoreWall, cd, count, startCd);
  ENGINE_FIELDS(powerMult, powerAddValue, effectIdToTarget, effectLvToTarget, catchTarget);
  ENGINE_FIELDS(effectId, unInteruptableLevel, isIgnoreRoleBlock, isIgnorePush, isThrowWeapon,
                specialChangeAttack, loopTime, attackRangeWarning);
  ENGINE_FIELDS(animationStart, animation, animationEnd, animationLoop, animationsOther, animationSpeed,
                ignoreSubAnimation, audioType, audioTypeStart, audioTypeHit);
  ENGINE_FIELDS(speed, keepSpeed, moveAttacking, rangeFindTarget, rotateSpeed, rotateStartSpeed, rotateAcc,
                rotateLocking, rotateLockingAngle, disableTurnAngle, enableTurnAngle, canChangeDirection);
  ENGINE_FIELDS(bullet, prefabs, castPos, shootType, shootPiovt, shootCount, shootCountEachTime,
                shootReadyCount, shootTime, fanAngle, angle, pauseAfterHitPlayer, holdBullet,
                isBulletAlignRelative, isShootPosDirection, isShootTransDirection, isShootTargetDirection,
                keepCoroutineAfterEnd, summonIds, summonMax);
  ENGINE_FIELDS(showAdvanced, isSideAction, rotateDelay, stopAfterHitPlayerTimes, subAnimationIds);
}

int AttackSetting::DamageFor(int attack) const {
  if (powerMult < 0) return 0;
  int damage = attack;
  if (powerMult > 0)
    damage = std::max(FloorToInt(powerMult * static_cast<float>(attack)), attack > 0 ? 1 : 0);
  return powerAddValue == 0 ? damage : Clamp(damage + powerAddValue, 1, attack);
}

}  // namespace game
