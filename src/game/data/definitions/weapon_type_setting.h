#pragma once

#include "game/foundation/types/audio_use_type.h"
#include "game/foundation/types/damage_type.h"
#include "game/foundation/types/item_types.h"
#include "game/foundation/types/ml_string.h"
#include "game/foundation/types/skill_types.h"
#include "game/prelude.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

// Names the steps that can follow another.
struct WeaponComboSimple {
  ENGINE_RECORD(WeaponComboSimple)
  WeaponComboType type = WeaponComboType::None;
  int num = 0;
};

struct WeaponComboSkill {
  ENGINE_RECORD(WeaponComboSkill)
  DamageType damageType = DamageType::All;
  int skillId = 0;
};

struct WeaponDamageTypeAnimation {
  ENGINE_RECORD(WeaponDamageTypeAnimation)
  DamageType damageType = DamageType::All;
  std::string prefix;
};

// One step of a weapon's combo tree.
struct WeaponComboSetting {
  ENGINE_RECORD(WeaponComboSetting)
  using List = std::vector<const WeaponComboSetting*>;

  WeaponComboType type = WeaponComboType::None;
  HitEffectDamageType hitEffectType = HitEffectDamageType::Default;
  AudioUseType audioType = AudioUseType::None;
  AudioUseType hitAudioType = AudioUseType::None;
  DamageType damageType = DamageType::All;
  int num = 0;
  int _animationNum = 0;  // 0 for `num`.
  int metaLevel = 0;      // The lowest combo level that has this step.
  float powerRatio = 1;
  float dashSpeed = 0;
  float knockSpeed = 0;
  int freezePower = 1;
  bool isCatch = false;
  float freezeTime = 0;
  int freezeLevel = 0;
  int loopLimit = 0;
  int skillId = 0;
  int level = 0;  // Orders the charges of one number.
  float chargeTime = 0;
  int chargeCount = 0;
  int chargeBulletConsumeAdd = 0;
  bool isStraightAttack = false;
  float lockRange = 0;
  float attackWave = 0;
  float attackWaveTime = 0;
  float controlMoveSpeed = 0;
  bool faceToControlDirection = false;
  bool haveLoopAnimation = false;
  bool havePreAnimation = false;
  bool canUseSpecialUp = false;
  int waitComboHintIndex = -1;
  int bulletAnimation = 0;
  float bulletFlyDistance = 0;
  std::vector<WeaponComboSkill> skillForDamageType;
  std::vector<WeaponComboSimple> next;
  int backupMp = 0;
  float backupCd = 0;
  bool backupDual = false;
  float gainMp = 0;
  AssetRef<Template> chargingEffect;
  AssetRef<Template> chargingEffectFallback;

  // Derived for each combo level; links never leave their level.
  List nextCombos;
  const WeaponComboSetting* nextLightCombo = nullptr;
  List nextChargeCombos;
  const WeaponComboSetting* nextHoldCombo = nullptr;
  const WeaponComboSetting* nextWaitCombo = nullptr;
  List nextLaterChargeCombos;

  int AnimationNum() const { return _animationNum > 0 ? _animationNum : num; }
  std::string GetAttackAnimationName() const;
  std::string GetPreAnimationName() const { return GetAttackAnimationName() + "Pre"; }
  std::string GetMidAnimationName() const { return GetAttackAnimationName() + "PreH"; }
  std::string GetLaterChargeAnimationName() const { return GetAttackAnimationName() + "Charge"; }
  std::string GetLoopAnimationName() const { return GetAttackAnimationName() + "Loop"; }
  std::string GetEndAnimationName() const { return GetAttackAnimationName() + "End"; }
  // Member by member, with a list of follow-ups of its own.
  WeaponComboSetting Copy() const { return *this; }
  bool HaveAnyNextCombo() const { return !nextCombos.empty(); }
  bool HaveNextHeavyCombo() const { return nextCombos.size() >= 2; }
  const std::vector<WeaponComboSimple>& GetSimpleNextCombos() const { return next; }
};

struct WeaponDefendSetting {
  ENGINE_RECORD(WeaponDefendSetting)
  bool isChargeDefend = false;
  bool parry = false;
  float damageScale = 0;
  float fallbackDamageScale = 0;
  float mpPerHit = 0;
  float mpPerSecond = 0;
  float defendImpactSpeed = 0;
};

// How one weapon type plays, optionally for one character or one state of the weapon. Talents unlock
// further combo steps, so Init links a separate copy of the tree for each combo level.
struct OneWeaponTypeSetting {
  ENGINE_RECORD(OneWeaponTypeSetting)
  WeaponType type = WeaponType::None;
  std::vector<WeaponType> multiTypes;  // Used when `type` is None.
  WeaponTypeSettingVariant variant = WeaponTypeSettingVariant::None;
  MLString name;
  DamageType damageType = DamageType::All;
  int characterId = 0;  // 0 for everyone.

  int combo = 0;
  bool comboLoop = false;
  std::vector<WeaponComboSetting> combos;
  bool hasChargeAttackAnimation = false;
  bool chargeAttackDefend = false;
  WeaponDefendSetting defendSetting;

  bool isRanged = false;
  Usage bulletCurrency = Usage::None;
  float lockRange = 0;
  std::string defaultBulletName;
  AssetRef<Template> defaultBulletPrefab;
  int bulletCapacity = 0;
  float bulletRecoverDelay = 0;
  float bulletRecoverTime = 0;
  std::vector<std::string> bulletAnimations;
  bool isLaser = false;
  bool isDestroyBullet = false;
  bool isKeepBullet = false;

  AudioUseType attackAudioType = AudioUseType::None;
  HitEffectDamageType hitEffectType = HitEffectDamageType::Default;
  Color hitEffectHue{0, 0, 0, 0};
  bool isSkeleton = false;
  std::string animationPrefix;
  std::string animationPrefix2;
  std::string animationUp;
  std::vector<WeaponDamageTypeAnimation> damageTypeAnimations;
  AssetRef<Sprite> sprite;
  AssetRef<Sprite> attackIcon;
  std::string attackTrailSuffix;
  std::string attackStabSuffix;
  std::string attackPunchSuffix;
  std::string richTextAttackName;

  int skillUltra = 0;
  int skillWeapon = 0;
  int rollSkillId = 0;
  int specialSkillId = 0;
  int effect = 0;
  RollType rollType = RollType::Normal;
  float rollSpeed = 0;
  float rollTime = 0;
  SpecialAction specialAction = SpecialAction::None;
  float ParryWindow = 0.3f;
  bool attackAfterRoll = true;
  float spConsume = 0;
  float attackMp = 0;

  float attackSpeed = 1;
  float moveSpeed = 0;
  float moveSpeedAttacking = 0;
  float hitWallDamageRatio = 0;
  float attackWave = 0;
  float attackWaveTime = 0;
  bool isKeepAttack = false;
  bool isTransformAfterAttack = false;
  float transformBackTime = 5;

  // Derived by Init.
  bool HasSpecialAttackCombos = false;

  void Init();
  // One linked copy of the steps for each combo level.
  void InitCombos();
  // Leaves out the steps above the level and links the rest; `initial` is the first of type None.
  static void InitCombosForLevel(WeaponComboSetting::List& combos, int metaLevel,
                                 const WeaponComboSetting*& initial);
  std::string GetName() const;

  // Chooses the combo level that the "current level" queries answer for.
  void SetMetaLevel(int level) const;
  const WeaponComboSetting* GetInitialComboForCurrentLevel() const {
    return GetInitialComboForMetaLevel(metaLevel);
  }
  const WeaponComboSetting::List& GetCombosForCurrentLevel() const {
    return GetCombosForMetaLevel(metaLevel);
  }
  const WeaponComboSetting* GetComboForCurrentLevel(int num) const;

  // The highest level, which has every step.
  const WeaponComboSetting* GetInitialComboFull() const { return GetInitialComboForMetaLevel(INT_MAX); }
  const WeaponComboSetting::List& GetFullCombos() const { return GetCombosForMetaLevel(INT_MAX); }
  const WeaponComboSetting* GetComboForFull(int num) const;

  const WeaponComboSetting* GetInitialComboForMetaLevel(int level) const;
  const WeaponComboSetting::List& GetCombosForMetaLevel(int level) const;

 private:
  // The level's index, capped at the highest; -1 before the levels are built.
  int LevelIndex(int level) const;

  // Per combo level. A level's map holds all its copies, also those that the level does not reach.
  std::vector<const WeaponComboSetting*> initialComboForLevel;
  std::vector<WeaponComboSetting::List> combosForLevel;
  std::vector<std::map<int, const WeaponComboSetting*>> combosDictForLevel;
  // The copies themselves, which stay where they are for those that hold them.
  std::vector<std::shared_ptr<std::vector<WeaponComboSetting>>> comboCopies;
  mutable int metaLevel = 0;
};

}  // namespace game
