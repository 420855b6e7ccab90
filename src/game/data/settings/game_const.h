#pragma once

#include "game/foundation/types/item_types.h"
#include "game/foundation/types/meta_types.h"
#include "game/prelude.h"

namespace game {

struct WeaponAttackScale {
  ENGINE_RECORD(WeaponAttackScale)
  WeaponType type = WeaponType::None;
  float scale = 0;
};

// The numbers that tune the game's rules. Times are in seconds.
struct GameConst : Asset {
  ENGINE_CLASS(GameConst)

  // The shares and weights of a power-up offer.
  struct PowerUpRandoms {
    ENGINE_RECORD(PowerUpRandoms)
    float RatioFirstUltraSkill = 0.2f;
    float RatioUltraSkill = 0.1f;
    float RatioMaxUltraSkill = 0.01f;
    float RatioUltraSkillInTheme = 0.5f;
    float RatioSkill = 0.25f;
    int WeightBasic = 100;
    int WeightPassiveBasic = 100;
    int WeightPassiveUp = 50;
    int WeightPassiveFlagsRelated = 200;
    int WeightPassiveCharacterExclusive = 200;
    int WeightSkillReplace = 70;
    int WeightSkillUp = 100;
    int WeightSkillEnhance = 100;
  };

  // How many items of one usage a run hands out, and how they are spread over its levels.
  struct CoreDropSettings {
    ENGINE_RECORD(CoreDropSettings)
    game::Usage Usage = game::Usage::None;
    int TotalNumMin = 0;
    int TotalNumMax = 0;
    float LevelVaryMin = 0;
    float LevelVaryMax = 0;
    float LerpStart = 0;
    float LerpEnd = 0;
    int StartLevel = 0;
    float WeightInTotal = 0;
    GameMode gameMode = GameMode::None;
  };

  struct FreezeLevelResistSettings {
    ENGINE_RECORD(FreezeLevelResistSettings)
    float ResistMult = 0;
    float AccumulateMult = 0;
    int HurtLevel = 0;
  };

  PowerUpRandoms powerUp;
  // Each power-up raises maximum HP by half of a share of it plus a flat value.
  float PowerUpHpAddScale = 0.3f;
  float PowerUpHpAddValue = 30;
  float PowerUpSharedHpAddScale = 0.2f;
  float PowerUpSharedHpAddValue = 20;
  float PowerUpGamebleUpgrade = 0.3f;
  float SkillEnhanceBranchDefaultRatio = 1;
  float SkillEnhanceDefaultRatio = 0.1f;

  float ChargeAttackMoveSpeed = 0.6f;
  float ShiftCd = 3;
  float AttackMpRecoverRatio = 1;
  float PlayerAttackAnimationSpeed = 1.5f;
  int DefaultBackupAttackMp = 10;
  float DefaultBackupAttackCD = 2;
  float DefaultBackupSkillCD = 2;
  float SkillMinCD = 0.1f;
  float InputEventPreserveTime = 0.1f;
  int DefaultSwordTrailPolygonPointCount = 20;
  float AttackBoxReEnterHittingInterval = 0.1f;
  float BulletSpreadDestroyables = 3;

  float WeaponSkillChance = 0.6f;  // Of a support weapon; a main weapon always has a skill.
  float WeaponUltraSkillChance = 0;
  std::vector<WeaponAttackScale> weaponAtkScales;
  float WeaponEnhanceGoldPriceMult = 10;

  float HitPauseTimeScale = 0;
  float HitPauseDurationDefault = 0.1f;
  float HitPauseMinDuration = 1.f / 60;
  float HitPauseLaterScale = 0.3f;
  float HitPauseRangeScale = 0.3f;
  float MinHitPauseDuration = 0.03f;
  float MaxHitPauseDuration = 0.15f;
  float MinHitSlowDuration = 0.1f;
  float MaxHitSlowDuration = 1;

  int DefaultPlayerFreezePower = 3;
  int DefaultPlayerSkillFreezePower = 10;
  int DefaultPlayerUltraFreezePower = 20;
  int DefaultPlayerFreezeLevel = 2;
  int DefaultPlayerSkillFreezeLevel = 4;
  int DefaultPlayerUltraFreezeLevel = 5;
  float DefaultPlayerSkillFreezeTime = 0.7f;
  float DefaultPlayerUltraSkillFreezeTime = 1;
  float DefaultPlayerSkillBulletFreezeTime = 0.5f;
  float DefaultPlayerUltraSkillBulletFreezeTime = 0.7f;
  int MaxPlayerFreezeLevel = 5;
  // By the target's defend level + 1 - the attack's level.
  std::vector<FreezeLevelResistSettings> FreezeLevelResists;
  float FreezeResistAccumulateCapacity = 0;
  float FreezeResistAccumulateRecoverTime = 0;

  std::vector<CoreDropSettings> CoreDropSettingsList;
  float DropLevelBossGoldMin = 50;
  float DropLevelBossGoldMax = 150;
  std::string DropLevelBossCoreStr;  // "count,weight|count,weight"
  float DropSupportWeaponTotalRate = 0.333f;
  int PassiveCountToDropLevelUpBook = 3;
  float ItemRecyclePriceRate = 0.1f;
  int firstBossTreasureDropId = 1016;
  float EnemySummonedDropRate = 0.1f;
  float EnemySplitDropRate = 0.1f;

  int runeAmountMax = 100;
  std::vector<int> runeRateForRare;  // The weights of rarity 1, 2 and 3.
  int runeRateForNormalPassive = 0;

  float GameStartCountDownInterval = 0.3f;
  int GameStartCountDownTimes = 3;
  float AIStateTimeOutNormal = 5;
  float AIStateTimeOutLoopExtra = 3;
  float AIStateTimeOutMax = 15;
  float FixedTimeStep = 1.f / 60;

  // 1 for a type that is not listed.
  float WeaponAttackScaleOf(WeaponType weaponType) const;
};

}  // namespace game
