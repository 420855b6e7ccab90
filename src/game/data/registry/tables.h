// What the registry builds for itself: the indexes that only its own files and their tests read, and the
// pools that a run draws from. Only those files include this header.
#pragma once

#include <map>
#include <set>
#include <tuple>

#include "game/data/data_manager.h"

namespace game {

struct DataManager::Tables {
  std::vector<const LevelMetaSetting*> levelMetaList;  // By id.
  std::vector<const LevelMetaSetting*> levelMetaIntenseList;
  std::map<int, const LevelMetaSetting*> levelMetaDict;
  std::vector<const ProgressionLevelData*> progressionLevelList;  // By level.
  std::map<WeaponType, int> weaponTypeToCharacterId;
  std::map<int, float> characterBasicHpAddScale;  // By character id: maximum HP that a power-up adds.
  std::map<int, float> characterBasicSharedHpAddScale;
  std::map<std::pair<WeaponType, WeaponTypeSettingVariant>, std::map<int, const OneWeaponTypeSetting*>>
      weaponVariantDict;
  std::vector<const WeaponCommonLevelData*> weaponCommonLevelSettings;
  std::map<int, OrderedMap<WeaponCommonLevelkey, const WeaponCommonLevelData*>> weaponLevelDict;
  std::vector<const ItemRandomData*> itemDropList;
  std::map<int, const ItemRandomData*> itemRandom;
  std::map<Int3, const EquipRandomData*> equipRandomDict;  // By equip type, weapon type and level.
  std::map<IntPair, int> equipMaxLevel;
  std::map<int, std::set<Usage>> dropUsages;
  std::map<int, std::map<Usage, float>> dropUsageRate;  // How many of each usage a roll gives on average.
  std::map<Usage, const Drops*> basicDropOfUsage;
  std::map<ItemType, std::map<int, std::vector<DropsLevel>>> dropsLevel;
  std::map<ItemType, std::map<int, std::vector<DropsLevel>>> dropsLevelShop;
  std::map<ItemType, int> maxDropsLevel;
  std::map<int, std::vector<const SkillDataNew*>> skillMultiActions;
  std::vector<const EffectOneTheme*> effectThemesList;
  std::set<int> effectBackWeaponOnlyIds;
  std::set<int> effectRuneIds;
  std::map<WeaponType, EffectList> weaponEffectPool;
  std::map<WeaponType, std::vector<WeightEffect>> weaponBasicEffectPool;
  std::map<WeaponType, EffectList> backWeaponEffectPool;
  std::map<WeaponType, EffectList> backWeaponEffectPoolForBuffSkill;
  std::map<WeaponType, EffectList> backWeaponEffectPoolForDamageSkill;
  std::map<WeaponType, EffectList> backWeaponEffectPoolForCastNonDamageSkill;
  OrderedMap<CharacterWeapon, PowerUpList> powerUpSkillForBackup;
  std::map<int, PowerUpList> powerUpUltraForCharacter;
  std::map<CharacterWeapon, std::vector<WeightPowerUpWithEnhance>> powerUpSkillWithBranchForCharacter;
  std::map<CharacterWeapon, std::vector<WeightPowerUpWithEnhance>> powerUpBackupWithBranchForCharacter;
  std::vector<WeightRune> runePool;
  std::array<std::vector<WeightRune>, 4> runePoolForRare;  // 0 holds every rarity.
  std::vector<std::vector<WeightInt>> runeRarePool;
  Offer powerUpsPoolForRune;
  std::vector<const GachaRateData*> runeGachaRateList;
  std::map<int, const GroupAiSetting*> groupAiDict;
  std::map<std::string, std::string> assetGuidToId;  // From an asset's id to the key that loads it.
  std::map<std::pair<int, int>, int> monsterIdLevelConvert;
  std::optional<std::map<DamageType, std::string>>
      damageTypeToSuffix;  // Made at the first bullet suffix asked.
};

}  // namespace game
