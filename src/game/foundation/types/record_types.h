// What the play statistics count. Their file holds these numbers.
#pragma once

#include <variant>

#include "game/prelude.h"

namespace game {

// clang-format off
ENGINE_ENUM(RecordItem,
    None = 0, PlayerMoveDistance = 2, PlayerMoveDistanceAtSpeedUp = 3,
    PlayerKillEnemy = 17, PlayerRollBeforeHurt = 20, PlayerParryAttack = 21,
    PlayerAttack = 32, PlayerChargeAttack = 33, PlayerAttackCombo = 34,
    PlayerUseNormalSkill = 48, PlayerUseUltraSkill = 49, PlayerUseSpecialSkill = 50, PlayerUseBackupSkill = 51,
    PlayerUseHpPotion = 64, PlayerUseMpPotion = 65, PlayerUseHealNPC = 71,
    PlayerRecoverHP = 128, PlayerGainMP = 129, PlayerGainGold = 130, PlayerGainDiamond = 131, PlayerUseGold = 140,
    PlayerPickScrollHp = 150, PlayerPickWeapon = 256, PlayerPickOthersWeapon = 257, PlayerPickScroll = 258,
    PlayerSellItem = 259, PlayerEquippedRune = 260, PlayerActivatedTalent = 261, PlayerOpenedLv3Treasure = 300,
    CharacterUseCount = 500, CharacterLevelPassed = 501, CharacterLevelFailed = 502, CharacterWin = 504,
    CharacterLevelPassedDifficulty = 505, CharacterLightAttack = 550, CharacterHeavyAttack = 551, WarriorParry = 590,
    SkillUseCount = 600, SkillGainCount = 601, SkillLoseCount = 602, SkillLevelPassed = 603,
    PowerUpPassiveGainCount = 650, PowerUpPassiveLevelReachMax = 660, PowerUpPassiveLevelPassed = 662,
    PowerUpPassiveLevelFailed = 663,
    EnemyGenCount = 690, EnemyDamageToPlayer = 701, EnemyDamageToPlayerAverage = 702,
    GuidancePassCount = 1000,
    EnterGameCount = 2000, RuneGainCount = 2004, RunePassiveUseCount = 2005, DiamondBalance = 2006,
    PlayTimeInApp = 2050, PlayTimeInGame = 2051, PlayTimeContinuousMax = 2052, PlayTimeContinuousAverage = 2053,
    PlayTimeJoystick = 2054, PlayTimeKeyboard = 2055,
    SystemChangeZoomScale = 2100, SystemSwitchOrHoldLock = 2101, WatchAd = 2211, ShowedReviewAsk = 3200);

ENGINE_ENUM(CurrencyChangeSource,
    Unknown = 0, Cheat = 1, SyncFromServer = 2, IAP = 10, UpgradeTalent = 11, BuyRune = 12, FuseRune = 13,
    EnhanceWeapon = 14, InGameShop = 15, GameDrop = 101, SellRune = 102, LevelUpAward = 103, ResetTalent = 104,
    GameAward = 105, Mail = 200, ExchangeCode = 201, Ad = 210);
// clang-format on

// How long a statistic is kept: for good, for one run, or for one level.
ENGINE_ENUM(RecordPeriod, None, Persistent, Session, Level);
// What recording a value does. Count ignores the value.
ENGINE_ENUM(RecordMode, Count, Sum, Max, Average, Latest);

struct RecordDefine {
  ENGINE_RECORD(RecordDefine)

  RecordItem item = RecordItem::None;
  RecordMode mode = RecordMode::Count;
};

// Narrows a statistic down, to one character for instance. The empty key stands for all.
struct RecordSubKey {
  RecordSubKey() = default;
  RecordSubKey(int value) : value(value) {}
  template <class E>
    requires std::is_enum_v<E>
  RecordSubKey(E member) : value(static_cast<int>(member)) {}

  auto operator<=>(const RecordSubKey&) const = default;

  std::optional<int> value;
};

// Achieved when a statistic reaches its goal.
struct AchievementDefine {
  ENGINE_RECORD(AchievementDefine)

  int id = 0;
  std::string key;
  RecordItem item = RecordItem::None;
  std::optional<int> key1;
  std::optional<int> key2;
  double goal = 1;
};

// The details of an analytics event.
using ReportValue = std::variant<int, double, bool, std::string, std::vector<std::string>>;
using ReportProperties = OrderedMap<std::string, ReportValue>;

}  // namespace game
