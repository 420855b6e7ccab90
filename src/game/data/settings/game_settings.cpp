// The descriptions of the settings assets that the registry loads by name.

#include "engine/assets/assets.h"
#include "engine/reflect/type.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "game/ai/core/ai_setting.h"
#include "game/combat/attack_setting.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/common_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/data/settings/game_const.h"
#include "game/data/settings/game_setting.h"

namespace game {

// The macros name the members themselves, so a rename in the header has to be repeated here for
// this to compile. A member that is left out is simply not described, as with the derived ones
// further down.
ENGINE_DESCRIBE(WeaponAttackScale) { ENGINE_FIELDS(type, scale); }

ENGINE_DESCRIBE(GameConst::PowerUpRandoms) {
  ENGINE_FIELDS(RatioFirstUltraSkill, RatioUltraSkill, RatioMaxUltraSkill, RatioUltraSkillInTheme, RatioSkill,
                WeightBasic, WeightPassiveBasic, WeightPassiveUp, WeightPassiveFlagsRelated,
                WeightPassiveCharacterExclusive, WeightSkillReplace, WeightSkillUp, WeightSkillEnhance);
}

// Within the struct the member Usage hides the enum of the same name, which is why its declaration
// has to say game::Usage.
ENGINE_DESCRIBE(GameConst::CoreDropSettings) {
  ENGINE_FIELDS(Usage, TotalNumMin, TotalNumMax, LevelVaryMin, LevelVaryMax, LerpStart, LerpEnd, StartLevel,
                WeightInTotal, gameMode);
}

ENGINE_DESCRIBE(GameConst::FreezeLevelResistSettings) {
  ENGINE_FIELDS(ResistMult, AccumulateMult, HurtLevel);
}

// The nested records described above are used by value here, PowerUpRandoms as a single member and
// the others as vector elements.
ENGINE_DESCRIBE(GameConst) {
  type.Base<Asset>();
  ENGINE_FIELDS(
      powerUp, PowerUpHpAddScale, PowerUpHpAddValue, PowerUpSharedHpAddScale, PowerUpSharedHpAddValue,
      PowerUpGamebleUpgrade, SkillEnhanceBranchDefaultRatio, SkillEnhanceDefaultRatio, ChargeAttackMoveSpeed,
      ShiftCd, AttackMpRecoverRatio, PlayerAttackAnimationSpeed, DefaultBackupAttackMp, DefaultBackupAttackCD,
      DefaultBackupSkillCD, SkillMinCD, InputEventPreserveTime, DefaultSwordTrailPolygonPointCount,
      AttackBoxReEnterHittingInterval, BulletSpreadDestroyables, WeaponSkillChance, WeaponUltraSkillChance,
      weaponAtkScales, WeaponEnhanceGoldPriceMult, HitPauseTimeScale, HitPauseDurationDefault,
      HitPauseMinDuration, HitPauseLaterScale, HitPauseRangeScale, MinHitPauseDuration, MaxHitPauseDuration,
      MinHitSlowDuration, MaxHitSlowDuration, DefaultPlayerFreezePower, DefaultPlayerSkillFreezePower,
      DefaultPlayerUltraFreezePower, DefaultPlayerFreezeLevel, DefaultPlayerSkillFreezeLevel,
      DefaultPlayerUltraFreezeLevel, DefaultPlayerSkillFreezeTime, DefaultPlayerUltraSkillFreezeTime,
      DefaultPlayerSkillBulletFreezeTime, DefaultPlayerUltraSkillBulletFreezeTime);
  // Carries on the list of the call above. Between them the two calls name every data member of
  // GameConst, so a new constant needs adding to one of them.
  ENGINE_FIELDS(MaxPlayerFreezeLevel, FreezeLevelResists, FreezeResistAccumulateCapacity,
                FreezeResistAccumulateRecoverTime, CoreDropSettingsList, DropLevelBossGoldMin,
                DropLevelBossGoldMax, DropLevelBossCoreStr, DropSupportWeaponTotalRate,
                PassiveCountToDropLevelUpBook, ItemRecyclePriceRate, firstBossTreasureDropId,
                EnemySummonedDropRate, EnemySplitDropRate, runeAmountMax, runeRateForRare,
                runeRateForNormalPassive, GameStartCountDownInterval, GameStartCountDownTimes,
                AIStateTimeOutNormal, AIStateTimeOutLoopExtra, AIStateTimeOutMax, FixedTimeStep);
}

// Searches the list from the front, comparing the type of each entry, so the first entry wins if a
// type is listed twice. With entries (A, 1.2) and (A, 1.5), A gives 1.2 and an unlisted B gives 1.
// An entry that is listed but leaves its scale unset gives 0, the record's default, and not 1. An
// empty list gives 1 for every type.
float GameConst::WeaponAttackScaleOf(WeaponType weaponType) const {
  const auto found = std::ranges::find(weaponAtkScales, weaponType, &WeaponAttackScale::type);
  return found == weaponAtkScales.end() ? 1.f : found->scale;
}

// In pauseDurationScale and vibratePower zero has a meaning of its own, so a field left at its
// default is not the same as one that switches the effect off.
ENGINE_DESCRIBE(HitEffectSetting) {
  ENGINE_FIELDS(actionType, damageType, asset, scale, pauseDuration, pauseDurationScale, pauseTimeScale,
                pauseTimeScaleScale, shakePower, flashPower, vibratePower);
}

// HitEffectSetting is a record without an Asset base, so this asset exists around the vector to
// make the entries loadable. The group AI and theme lists below follow the same pattern.
ENGINE_DESCRIBE(HitEffectSettingList) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

ENGINE_DESCRIBE(GroupAiAttackSetting) { ENGINE_FIELDS(attackId, limitCount, cd); }
ENGINE_DESCRIBE(GroupAiStateSetting) { ENGINE_FIELDS(state, limitCount, cd); }
// Limits for attacks and for AI states are kept in separate lists, keyed by attackId and by state,
// so a number in one never clashes with the other.
ENGINE_DESCRIBE(GroupAiSetting) { ENGINE_FIELDS(monsterId, attacks, ais); }

ENGINE_DESCRIBE(GroupAiSettingList) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

// The weight is not in the field list because it belongs to WeightObject and comes in through the
// base.
ENGINE_DESCRIBE(EffectOneTheme) {
  type.Base<WeightObject>();
  ENGINE_FIELDS(theme, icon, itemSprite, characters);
}

ENGINE_DESCRIBE(EffectThemesSetting) {
  type.Base<Asset>();
  ENGINE_FIELD(themes);
}

// Starting properties are held as lists of typed entries plus flag sets, the same layout that the
// bullets use below, except that enemies have dynamic flags too.
ENGINE_DESCRIBE(CommonEnemySetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(numberProperties, gameobjectProperties, statisFlags, dynamicFlags);
}

ENGINE_DESCRIBE(CommonBulletSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(numberProperties, gameobjectProperties, staticFlags);
}

ENGINE_DESCRIBE(BloodColorSetting) { ENGINE_FIELDS(type, color); }

ENGINE_DESCRIBE(LinkSettings) {
  ENGINE_FIELDS(discord, qqGroup, bugReport, bugReportChinese, survey, surveyChinese);
}

ENGINE_DESCRIBE(GameSetting::ObjRendering) { ENGINE_FIELDS(shader, color, sortingOrder); }

// The shader, color and sortingOrder come from ObjRendering, so only what shadows add is listed.
// The trail below does likewise with its gradient.
ENGINE_DESCRIBE(GameSetting::RoleShadowRendering) {
  type.Base<ObjRendering>();
  ENGINE_FIELDS(deadColor, deadOffset);
}

ENGINE_DESCRIBE(GameSetting::RoleTrailRendering) {
  type.Base<ObjRendering>();
  ENGINE_FIELD(gradient);
}

// The role shadow is described twice over, by the loose roleShadow and roleDeadShadow fields and
// by roleShadowRender. Nothing here copies one to the other, so a change to one set does not reach
// the other.
ENGINE_DESCRIBE(GameSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(globalLightScale, defaultLightSetting, disableShaderLight, disableAllLightAndShadow,
                disableShaderBlood, deadBloodColor, splashColors1, splashColors2, deadColors, showEnemyHp,
                showDamageNumber, clearEnemyBodyRadius, clearEnemyBodyMaxDensity, clearEnemyBodyDelay,
                enableGhost, ghostTimeMin, ghostTimeMax, roleShadowShader, roleShadowColor,
                roleShadowSortingOrder, roleDeadShadowColor, roleDeadShadowOffset, roleShadowRender,
                roleTrailRender, audioRepeatsLimitCount, audioRepeatsLimitInTime, mapLayerZs, screenRatios,
                characterNameColors, saveBackupCountMax, links);
}

ENGINE_DESCRIBE(DifficultySettings::DropForLevel) { ENGINE_FIELDS(levelId, dropId); }
// The scale starts at 0, unlike enemiesHpScale and its neighbours, which start at 1, so an entry
// should always state its value.
ENGINE_DESCRIBE(DifficultySettings::DropScale) { ENGINE_FIELDS(usage, scale); }

ENGINE_DESCRIBE(DifficultySettings) {
  type.Base<Asset>();
  ENGINE_FIELDS(difficultyId, difficultyName, difficultyDesc, unlockByLowerDifficulty, showInScreenCorner,
                enemiesAiLevel, enemiesHpScale, enemiesAtkScale, enemiesAttackSpeed, enemiesAmountScale,
                eliteAmountScale, eliteAmountAdd, triggerRoomWaveAdd, exitEliteGen, disableExitElite,
                bossHpScale, bossAtkScale, bossOverrideSecondPhaseRatio, bossSecondPhaseRatio,
                bossHurtPotionDropRatio, bossTreasureDropId, bossTreasureDropIds, bossTreasureIdForLevels,
                runeShopAmount, runeShopRare, runeShopKnownRatio, coreDropOverrideType, itemDropScale,
                CoreDropSettingsList, disalbeAdsRevive);
}

// The drop fields reuse the enum and DropScale record of DifficultySettings, so a change to either
// affects both assets.
ENGINE_DESCRIBE(VersionSettings) {
  type.Base<Asset>();
  ENGINE_FIELDS(versionTag, disableMultiLanguage, hideAppVersion, disableGameProgression, disableDungeonSave,
                expMultiply, coreDropOverrideType, itemDropScale, CoreDropSettingsList);
}

ENGINE_DESCRIBE(AssetRefChange) { ENGINE_FIELDS(assetFrom, assetTo); }
ENGINE_DESCRIBE(MaterialsSetting) { ENGINE_FIELDS(materialUIHueShift, materialHpHue); }

// The base is VersionSettings and not Asset, so a censor asset also carries all that is described
// for a version. assetRefChangeDict is left out because Init builds it from assetRefChange.
ENGINE_DESCRIBE(CensorSettings) {
  type.Base<VersionSettings>();
  ENGINE_FIELDS(deadBloodColor, mats, assetRefChange);
}

// Has to run once assetRefChange is filled, and again after any change to it, since the map holds
// copies of the entries.
void CensorSettings::Init() {
  // Clearing first lets Init be repeated without keeping replacements that have since left the
  // list.
  assetRefChangeDict.clear();
  // The key is the id that Assets::IdOf makes of the address, so a lookup must pass its address
  // through the same function. Assignment overwrites, so the last entry wins for a repeated
  // source: with X to Y and then X to Z, the map holds only X to Z.
  for (const AssetRefChange& change : assetRefChange)
    assetRefChangeDict[Assets::IdOf(change.assetFrom.Address())] = change;
}

// strength and specialPower are not listed, so they keep their starting value of 1 until SetValues
// is called.
ENGINE_DESCRIBE(EliteEnhanceSetting) {
  type.Base<Asset>();
  ENGINE_FIELDS(aiSettingList, attackSettingList);
}

// Of the types described from here on, only SkeletonAttackTrails and SkeletonPreProcessData have
// Asset as their base. The others are described as plain records.
ENGINE_DESCRIBE(SkeletonAttackTrailFrameData) { ENGINE_FIELDS(time, type, nodes, poses, pivot); }
ENGINE_DESCRIBE(SkeletonAttackTrailFrames) { ENGINE_FIELDS(num, frames); }
ENGINE_DESCRIBE(SkeletonAttackTrailsInAnimation) { ENGINE_FIELDS(animationName, trails); }

ENGINE_DESCRIBE(SkeletonAttackTrails) {
  type.Base<Asset>();
  ENGINE_FIELD(list);
}

// Pressing and acting have separate time windows, each given as a minimum and a maximum.
ENGINE_DESCRIBE(AttackTiming) {
  ENGINE_FIELDS(toNum, minTimeToPress, maxTimeToPress, minTimeToAction, maxTimeToAction);
}
ENGINE_DESCRIBE(AttackTimingFromCombo) { ENGINE_FIELDS(damageType, fromNum, toCombos); }

ENGINE_DESCRIBE(SkeletonPreProcessData) {
  type.Base<Asset>();
  ENGINE_FIELDS(weaponType, fromCombos);
}

}  // namespace game
