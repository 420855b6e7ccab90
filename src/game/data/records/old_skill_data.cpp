/*
 * Describes the old skill record to the reflection layer field by field.
 */
#include "game/data/records/old_skill_data.h"

#include "engine/reflect/type.h"

namespace game {

ENGINE_DESCRIBE(SkillData) {
  type.NamedKeys();
  // A getter without a setter, because the value follows from three other fields: a
  // powerAttackMult of 1.5 alone makes it true.
  type.Property("HavePower", &SkillData::HavePower);
  // linkSkill, sourceSkill, shiftInAlterSkill and moreStep hold further SkillData, so this same
  // description applies again at each level.
  ENGINE_FIELDS(id, disable, name, desc, metaType, metaLevel, ultra, step, noInterupt, linkSkillId, linkSkill,
                sourceSkill, shiftInAlter, shiftInAlterSkill, animation, animationArray, loop, weapon,
                weaponArray, type, useType, moveSpeed, keepMoveSpeed, collideType, keepAttackArea, time,
                count, shape, range1, range2, pivot, random, hintShape, hintRange1, hintRange2, hintPivot,
                hintOffset, effect, passive, powerValue, powerAttackMult, powerLevelMult, mpConsume,
                mpTimeConsume, castPrefab, effectSuffix, cd, value1, value2, iconId, iconName, chargeTime,
                canControlMove, keepRotation, destroyBullet, screenShake, focus, timeStop, moreStep);
}

}  // namespace game
