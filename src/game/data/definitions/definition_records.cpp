// The descriptions of the definitions and of the assets that hold them.

#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/definitions/old_effect_data.h"

namespace game {

// One key may appear several times with different calc values; EffectDataNew::GetFloat combines
// the entries into one number.
ENGINE_DESCRIBE(EffectParameterFloat) { ENGINE_FIELDS(key, value, calc); }
// What the two values mean depends on type: for IsCombo value1 is a combo id, for IsEffectTag
// value1 holds the tags and value2 the match mode.
ENGINE_DESCRIBE(EffectConditionNode) { ENGINE_FIELDS(type, value1, value2); }
// The order of these nodes matters, since description placeholders pick a link by its position.
ENGINE_DESCRIBE(LinkEffectNode) { ENGINE_FIELDS(type, id); }
// Several entries may share a type; GetPrefab takes the first, GetPrefabs collects them.
ENGINE_DESCRIBE(EffectPrefabSetting) { ENGINE_FIELDS(type, prefab); }
// floats, ints, fades and times are described as text. The parsed lists are left out because
// EffectMaterialChange::Init derives them from these strings.
ENGINE_DESCRIBE(EffectMaterialChange) {
  ENGINE_FIELDS(propertyName, colors, floats, ints, fades, times, onShadow);
}

// Lists the authored data. The dictionaries by key, the parameter cache and the inited flag are
// absent, as EffectDataNew::Init builds them from parameters and conditions. A new authored field
// has to be added here too, or the description will not know it.
ENGINE_DESCRIBE(EffectDataNew) {
  ENGINE_FIELDS(id, level, levelMax, metaTag, linkEffectNodes, conflictEffectIds, unlockEffectIds,
                characterIds, icon, showIcon, name, desc, note, type, subType, timing, target, attribute,
                chanceType, stackType, tags, themes, exclusive, parameters, conditions, actions,
                effectPrefabs, setMaterialAtEnd, materialUnsetHint, materialChanges, materialPriority,
                reserve, reserveFloat, replaceShader, genDefinition, variantFrom, variantSeq,
                useVariantSourceName, useVariantSourceDesc, hideInPanel);
}

ENGINE_DESCRIBE(EffectNewList) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

ENGINE_DESCRIBE(EffectNewRandomRange) {
  type.Base<Asset>();
  ENGINE_FIELDS(rangeWeapons, rangeEquips, rangePowerUps, rangeCharacterPowerUps, rangeBackWeaponsOnly);
}

// Keys and values are parallel lists, so entry i of one belongs to entry i of the other and both
// must keep the same length. The tables used at run time are not described, which is why
// SkillDataList::OnSaving has to bring the lists up to date before writing.
ENGINE_DESCRIBE(SkillParameters) {
  ENGINE_FIELDS(_parametersKeys, _parametersValues, haveMaxDict, _parametersMaxKeys, _parametersMaxValues);
}

// The base brings in the parallel parameter lists, so they are not repeated among the fields.
// SkillDataNew does the same.
ENGINE_DESCRIBE(SkillEnhanceData) {
  type.Base<SkillParameters>();
  ENGINE_FIELDS(id, haveDetails, disable, skillId, name, iconSprite, isBranch, basicEnhanceForWeapon, ratio,
                linkSkillId, isAffectLink, desc, descAdd, prefab, changeUseType, useType, paramsRemove,
                skillFlagAdd, skillFlagRemove, skillActionFlagAdd, skillActionFlagRemove, actionOrder,
                animation, loop, priority);
}

ENGINE_DESCRIBE(SkillDataNew) {
  type.Base<SkillParameters>();
  ENGINE_FIELDS(id, disable, isInner, name, desc, descShort, linkSkillId, shiftInAlter, useType, character,
                weaponTypes, variant, icon, iconSprite, prefab, skillFlag, skillActionFlag, actionOrder,
                animation, animationSeries, animationSupport, loop, audioStart, audioCast, audioHit);
}

ENGINE_DESCRIBE(SkillDataList) {
  type.Base<Asset>();
  ENGINE_FIELDS(list, enhances);
}

ENGINE_DESCRIBE(WeaponComboSimple) { ENGINE_FIELDS(type, num); }
ENGINE_DESCRIBE(WeaponComboSkill) { ENGINE_FIELDS(damageType, skillId); }
ENGINE_DESCRIBE(WeaponDamageTypeAnimation) { ENGINE_FIELDS(damageType, prefix); }

// next holds the following steps as authored; the nextCombos pointers that GetComboPath follows
// are not part of the description. num, type and level together identify a step there, so changing
// one of them in the data changes which paths are found.
ENGINE_DESCRIBE(WeaponComboSetting) {
  ENGINE_FIELDS(type, hitEffectType, audioType, hitAudioType, damageType, num, _animationNum, metaLevel,
                powerRatio, dashSpeed, knockSpeed, freezePower, isCatch, freezeTime, freezeLevel, loopLimit,
                skillId, level, chargeTime, chargeCount, chargeBulletConsumeAdd, isStraightAttack, lockRange,
                attackWave, attackWaveTime, controlMoveSpeed, faceToControlDirection, haveLoopAnimation,
                havePreAnimation, canUseSpecialUp, waitComboHintIndex, bulletAnimation, bulletFlyDistance,
                skillForDamageType, next, backupMp, backupCd, backupDual, gainMp, chargingEffect,
                chargingEffectFallback);
}

ENGINE_DESCRIBE(WeaponDefendSetting) {
  ENGINE_FIELDS(isChargeDefend, parry, damageScale, fallbackDamageScale, mpPerHit, mpPerSecond,
                defendImpactSpeed);
}

// richTextAttackName ends up inside the "<AttackWeapon:...>" tag that opens each combo
// description.
ENGINE_DESCRIBE(OneWeaponTypeSetting) {
  ENGINE_FIELDS(type, multiTypes, variant, name, damageType, characterId, combo, comboLoop, combos,
                hasChargeAttackAnimation, chargeAttackDefend, defendSetting, isRanged, bulletCurrency,
                lockRange, defaultBulletName, defaultBulletPrefab, bulletCapacity, bulletRecoverDelay,
                bulletRecoverTime, bulletAnimations, isLaser, isDestroyBullet, isKeepBullet, attackAudioType,
                hitEffectType, hitEffectHue, isSkeleton, animationPrefix, animationPrefix2, animationUp,
                damageTypeAnimations, sprite, attackIcon, attackTrailSuffix, attackStabSuffix,
                attackPunchSuffix, richTextAttackName);
  // Continues the same description: both calls add fields to the one type, so a new field belongs
  // in either of them, but not in both.
  ENGINE_FIELDS(skillUltra, skillWeapon, rollSkillId, specialSkillId, effect, rollType, rollSpeed, rollTime,
                specialAction, ParryWindow, attackAfterRoll, spConsume, attackMp, attackSpeed, moveSpeed,
                moveSpeedAttacking, hitWallDamageRatio, attackWave, attackWaveTime, isKeepAttack,
                isTransformAfterAttack, transformBackTime);
}

ENGINE_DESCRIBE(WeaponTypeSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(effectList, weapons);
}

}  // namespace game
