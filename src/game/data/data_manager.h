#pragma once

#include "game/data/definitions/power_up_data.h"
#include "game/data/rows/item_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/game_const.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/int_pair.h"
#include "game/foundation/types/effect_id.h"
#include "game/foundation/types/skill_types.h"

namespace game {

class EnemyEntity;
class PlayerRoleData;
struct AchievementData;
struct AdSettings;
struct AiSetting;
class AiSettingList;
class AudiosSetting;
struct CensorSettings;
struct ChangeLogData;
struct ChapterSetting;
struct CommonBulletSetting;
struct CommonEnemySetting;
struct DifficultySettings;
struct EffectOneTheme;
struct EliteEnhanceSetting;
struct GachaRateData;
struct GameProgressionSettings;
struct GameSetting;
struct ProgressionLevelData;
struct GroupAiSetting;
struct GuidanceData;
struct HelpBookData;
struct HitEffectSetting;
class IapData;
class InputOriginSettings;
struct ItemGroup;
struct LevelBasicSetting;
struct LevelMetaSetting;
struct LevelSetting;
struct OneWeaponTypeSetting;
class PaletteTilesSetting;
struct RichTextSettings;
struct SkeletonAttackTrails;
struct SkeletonPreProcessData;
struct StatisticsSetting;
struct UsageNum;
struct VersionSettings;
struct WeaponTypeSetting;
struct WeightMonster;
enum class EffectSubType : int;
enum class EffectTag : int;
enum class EffectTypeNew : int;

namespace MessageMainGame {
struct Item;
}

enum class ScenePassId { Undefined, SelectCharacter };

// How a weapon's values are rolled.
struct WeaponRoll {
  float scale = 1;
  bool isEnhance = false;                    // Raises what it has in place of starting afresh.
  DamageType damageType = DamageType::None;  // A magic weapon's element; None for a random one.
  int skillId = 0;                           // A skill's power-up id; 0 for a random skill, below 0 for none.
  bool isReset = false;
  bool noPassives = false;
};

// What a power-up offer is drawn for.
struct PowerUpRequest {
  int count = 3;
  const PowerUpData* except = nullptr;
  int levelUpSum = 0;          // Levels to share out among the offers; 0 gives each of them one.
  bool dontLimitRole = false;  // Neither changes what is drawn.
  bool isForScrollSpecific = false;
  bool isLevelUpOnly = false;
  EffectTheme forTheme = EffectTheme::None;
  bool isRefreshOrBan = false;  // Goes on with the current pick, so that what was shown does not come back.
};

// The registry of every design table and settings asset, and the generators that draw a run's items,
// power-ups and runes from them. It loads on first use, and what it hands out lasts as long as the process.
// A lookup answers null when nothing matches. The sources of the loading and the lookups are in registry/ and
// beside this header; the generators, whose draws ask the run and its heroes, are in flow/draws/, beside the
// run's session, one source for each section below.
class DataManager {
 public:
  using PowerUpList = std::vector<const PowerUpData*>;
  using EffectList = std::vector<const EffectDataNew*>;
  using Offer = std::vector<WeightPowerUp>;
  using RuneList = std::vector<std::shared_ptr<RuneData>>;
  using CharacterWeapon = std::pair<int, WeaponType>;

  static constexpr int DropIdRune = 5;
  static constexpr int DropIdGoldPack = 18;
  static constexpr int DropIdDiamond = 98;
  static constexpr int DropIdEnemy = 1001;
  static constexpr int DropIdEnemyElite = 1002;
  static constexpr int DropIdShop = 1003;
  static constexpr int DropIdRoom = 1004;
  static constexpr int DropIdStartShop = 1005;
  static constexpr int DropIdTriggerEnemy = 1006;
  static constexpr int DropIdGamble = 1007;
  static constexpr int DropIdSelectFromThree = 1014;
  static constexpr int DropIdFirstBossTreasure = 1016;
  static constexpr std::array<int, 4> DropIdTreasureBox = {1011, 1012, 1015, 1017};
  static constexpr int ItemIdGoldCoin = 9;
  static constexpr int PlayerFreezeId = 101;
  static constexpr int HpPowerUpPassiveId = 10999;
  static constexpr int FusionRunesTotalWeight = 100'000'000;
  static constexpr int RestHealPlayerAmount = 100;  // percent of maximum HP
  static constexpr int RestRevivePlayerAmount = 100;
  static constexpr int PowerUpIdSkillEnhanceStart = 10001;
  static constexpr std::string_view PrevKeyCharacterTalent = "Talent_";
  static constexpr std::string_view PrevKeyCharacterLevel = "Character_level_";
  static constexpr std::string_view PrevKeySelectCharacter = "Select_Character";
  // Weights that replace the usual ones when power-ups are drawn, by effect id.
  static const std::map<int, int> PowerUpPassivePreSetWeight;
  static const std::map<int, int> PowerUpPassiveScorllSpecificPreSetWeight;

  // Loading

  // Out of line, so that only one file builds the code that makes and frees the many tables.
  DataManager();
  ~DataManager();
  // Throws DataError, naming the file and row, when the content cannot be loaded.
  static DataManager& Instance() { return instance ? *instance : Create(); }
  static bool IsLoaded() { return instance != nullptr; }
  // For tests that fill the tables themselves; null lets the next use load the content.
  static void SetInstance(DataManager* registry) { instance = registry; }
  // When the engine stops its assets go, and with them much of what the registry points at: the next use
  // loads the tables again. The old registry is kept, as a failed one is (see Create).
  static void Unload() { instance = nullptr; }
  // Reads the tables again. Rows handed out before stay valid, and so does the run's state.
  void LoadAllDatas();
  void LoadGameSetting();
  // A table of the packaged content, "Excel/" and its name. Throws DataError, naming the file and the row.
  template <class T>
  static std::vector<T> LoadDataFromFile(std::string_view fileName);
  // Hooks of the start-up, for when both the registry and the platform exist, and after it.
  void InitAfterLoadAndPlatformCreated() {}
  void LogAfterInit() {}
  // Runs the change log's preparation on every read.
  const ChangeLogData* GetChangeLogData() const;

  // Levels, difficulties and talents

  static constexpr int GetLevelId(int chapter, int section) { return chapter * 100 + section; }
  const LevelMetaSetting* GetLevelMetaSettingById(int levelId) const;
  // Also takes the id of the rest level that follows a level.
  const LevelMetaSetting* GetLevelMetaSettingById(int levelId, bool& isRest) const;
  const LevelMetaSetting* GetLevelMetaSetting(int chapter, int section) const {
    return GetLevelMetaSettingById(GetLevelId(chapter, section));
  }
  bool HasNextLevel(const LevelMetaSetting& meta) const;
  bool IsMaxSectionInChapter(const LevelMetaSetting& meta) const;
  const LevelMetaSetting* GetNextLevelMetaSetting(const LevelMetaSetting& meta) const;
  const LevelMetaSetting* GetNextChapterMetaSetting(const LevelMetaSetting& meta) const;
  // Moves on to the first level that the mode plays.
  void CheckGameMode(const LevelMetaSetting*& levelMeta, GameMode gameMode) const;
  const std::vector<const LevelMetaSetting*>& GetLevelMetaList(GameMode gameMode) const;
  std::vector<const LevelMetaSetting*> GetLevelMetaInvariantList(GameMode gameMode) const;
  const LevelSetting* TryGetLevelSetting(int levelId) const;
  const ChapterSetting* TryGetChapterSetting(int chapterId) const;
  const ChapterSetting* TryGetChapterSectionSetting(int chapterId, int sectionId) const;
  // The section's own palette, else the chapter's.
  const PaletteTilesSetting* GetPaletteSetting(int chapter, int section) const;
  const PaletteTilesSetting* GetMinimapPaletteSetting() const;

  // -1 for an unknown id.
  int GetDifficultyIndexById(int id) const;
  const DifficultySettings* GetDifficultySettingsById(int id) const;
  const DifficultySettings* GetDifficultyLowerThanId(int id) const;
  const DifficultySettings* GetDifficultySettingsByOrder(int order) const;
  bool CheckDifficultyLocked(int id) const;
  bool CheckDifficultyLockedByLower(int id) const;
  // 0 before the first win.
  int GetWinnedHardestDifficulty() const;

  const std::vector<const MetaTalentData*>& GetTalentList() const { return metaTalentList; }
  bool IsValidTalent(int id) const;
  int GetTalentMaxLevel(int id) const;
  const EffectDataNew* GetTalentEffect(int id) const;
  // Talents live in the account's save, which loads them itself.
  void LoadTalentSaveData() const {}
  // In talent points.
  int GetTalentPrice(int id, int level) const;

  // Characters, skills, effects and monsters

  const CharacterData* GetCharacterData(int id) const;
  // The skill that the character shoots with when none is given; 0 without one.
  int BasicShootSkill(int characterId) const;
  // The character's own setting, else the shared one.
  const OneWeaponTypeSetting* GetWeaponTypeSetting(
      WeaponType type, int characterId = 0,
      WeaponTypeSettingVariant variant = WeaponTypeSettingVariant::None) const;
  const SkillDataNew* GetSkill(int id) const;
  // Empty for a skill of one step.
  std::vector<const SkillDataNew*> GetSkillActions(int skillId) const;
  const EffectDataNew* GetEffectNew(int id) const;
  const EffectDataNew* GetEffectNew(EffectId id) const { return GetEffectNew(static_cast<int>(id)); }
  // An id below 10000 that is unknown is tried again with 10000 added.
  const EffectDataNew* GetEffectPassive(int id) const;
  int GetEffectPassiveRealId(int id) const;
  static PassiveBackWeaponLevel CheckEffectBackWeaponLevel(const EffectDataNew& effect);
  const HitEffectSetting* GetHitEffectSetting(HitEffectActionType actionType,
                                              HitEffectDamageType damageType) const;
  const GroupAiSetting* GetGroupAiSetting(int monsterId) const;
  std::string GetBulletSuffixByDamageType(DamageType type) const;
  // What each power-up adds to the character's maximum HP, as a share of it.
  float CalcCharacterBasicHpAddScale(const CharacterData& charData, bool isShared) const;
  float GetCharacterPowerUpHpScale(int charId, int powerUpNum, bool isShared) const;
  int RunesLimit() const;

  const MonsterData* GetMonsterData(const WeightMonster& weightMonster) const;
  int GetMonsterStrength(const WeightMonster& weightMonster) const;
  // The template of the highest AI level that exists up to `level`; a negative one is the difficulty's.
  std::shared_ptr<PrefabInfo> GetMonsterPrefab(int id, int level = -1);
  std::shared_ptr<PrefabInfo> GetMonsterPrefab(const WeightMonster& weightMonster, int level = -1);

  // The device's own choices, kept in its preferences

  // For each of three slots: 0 for none, or 1 or 2.
  static std::vector<int> GetCharacterTalent(int characterId);
  static void SetCharacterTalent(int characterId, const std::vector<int>& choices);
  static int GetCharacterLevel(int characterId);
  static void SaveCharacterLevel(int characterId, int level);
  std::vector<int> GetCharacterFixedPassives(int characterId) const;
  std::vector<int> GetCharacterTalentPassives(int characterId, bool includeFixed) const;
  void SaveSelectingCharacter() const;
  static int LoadSelectingCharacter();

  // Drops. A roll that fails its chance gives no items.

  // `includeUsage` makes a selection take an entry that can yield that usage.
  ItemList TryGetDropItems(int dropId, Usage includeUsage = Usage::None, int depth = 0,
                           bool ignoreChance = false);
  ItemList GetDropItemsNotUsage(int dropId, Usage excludeUsage, int depth = 0);
  // A `selectCount` of 0 is the drop's own. Items that `exist` already use up the stock of their entries.
  ItemList GetDropItemsNotCore(int dropId, int depth = 0, int selectCount = 0,
                               const ItemList* exists = nullptr);
  // Picks by weight, and counts the stock in `pool` down. It stops when that runs out.
  static std::vector<DropRow> GetRandomRows(std::vector<DropRow>& pool, int number);
  static int GetTreasureBoxDropId(int level);
  static int GetTreasureBoxLevelFromDropId(int dropId);
  ItemList GetTreasureBoxDrop(int level, Usage includeUsage = Usage::None);
  // Lets the player's talents of that sub-type raise the number, if it counts one of the usages.
  void TryMetaEnhanceDrop(UsageNum& setting, EffectSubType enhanceSubType,
                          const std::vector<Usage>& usages) const;
  // The player's talents of that sub-type may add one roll of a basic drop of one of the usages, when
  // the drop could yield it and the result holds none yet.
  void TryMetaEnhanceDrop(const Drops& drop, ItemList& result, EffectSubType enhanceSubType,
                          const std::vector<Usage>& usages);
  // Appends a roll of the usage's basic drop; a usage without one adds nothing.
  void AddDropToResults(const Drops& drop, ItemList& result, Usage usage);
  // Adds to each row its chance of being among `picks` weighted picks, times `probability`.
  static void CalcProbabilitySelectWithWeight(float probability, int picks, const std::vector<DropRow>& rows,
                                              std::vector<float>& probs);
  // The most items of these usages that one roll can give.
  int CheckDropMaxUsageCount(int dropId, Usage usage, Usage usage2 = Usage::None) const;
  int CheckDropMaxCoreCount(int dropId) const;
  // Which of the two usages the drop would yield; None for neither.
  Usage RandomSelectUsage(int dropId, Usage genUsage, Usage alterUsage) const;
  // Null for a monster that drops nothing.
  std::shared_ptr<ItemGroup> PreGenEnemyItemDropGroup(EnemyEntity& enemyEntity) const;
  std::shared_ptr<ItemGroup> PreGenEnemyItemDropGroup(bool isTriggerEnemy, bool isElite) const;

  // Items. A level of 0 is drawn. Each answers null when the tables cannot make the item.

  std::shared_ptr<ItemData> GenRandomItem(const DropRow& row, ItemSource source);
  std::shared_ptr<ItemData> GenRandomItem(ItemType type, Usage usage, ItemSource source, int itemLevel = 0);
  std::shared_ptr<ItemData> GenRandomItem(const ItemRandomData& row, ItemSource source, int level = 0,
                                          bool isOtherCharacter = false);
  std::shared_ptr<ItemData> GetItem(int rowId, int level = 0);
  std::shared_ptr<ItemData> GetItemOfUsage(Usage usage);
  std::shared_ptr<ItemData> GetOtherCharacterWeapon();
  std::shared_ptr<ItemData> GenRuneItem(int powerUpId);
  std::shared_ptr<ItemData> GenItemFromSync(const MessageMainGame::Item& message) const;
  // `highLevelUp` is luck, which moves weight away from the lowest level. 0 for a type without levels.
  int GetRandomItemLevel(ItemType type, ItemSource source, float highLevelUp = 0,
                         bool isStartItem = false) const;
  const EquipRandomData* GetEquipRandomData(EquipType type, WeaponType weaponType, int level) const;
  bool GenEquipDatas(ItemData& item, WeaponType weaponType, int level, const WeaponRoll& roll = {});

  // Weapons

  // The start of a run hands over its heroes and their weapon types; any other type makes a support weapon.
  void SetMainCharacters(std::vector<const CharacterData*> mainChars);
  void SetLimitWeaponTypes(std::vector<WeightInt> types);
  void SetMainWeaponTypes(const std::vector<WeaponType>& types);
  void SetOtherWeaponTypes(std::vector<WeaponType> types);
  // A later setting of the same type, variant and character replaces the earlier.
  void AddWeaponTypeSetting(const OneWeaponTypeSetting& setting, WeaponType type);
  bool IsBackWeapon(WeaponType type) const;
  // Reads the chances of an element from the player's talents.
  void InitWeaponMagicRate();

  std::shared_ptr<ItemData> GetSpecificWeapon(WeaponType type, int level = 0, int levelBonus = 0,
                                              bool isStartItem = false);
  std::shared_ptr<ItemData> GetSpecificPassiveIdWeapon(WeaponType type, int skillId, int passiveId, int level,
                                                       DamageType damageType = DamageType::None);
  // A negative index picks at random.
  std::shared_ptr<ItemData> GetSpecificPassiveOrderWeapon(WeaponType type, int passiveIndex, int level);
  void GenAttributesForWeapon(ItemData& item, int level, const WeaponRoll& roll = {});
  // The weapon's level, up to two below, from 1 to 9.
  static int WeaponLevelToSkillLevel(int weaponLevel);
  void GenRandomSkillForWeapon(ItemData& item, bool isBackWeapon, int skillId = 0);
  void GenRandomPassive(ItemData& item, int number, bool isEnhance, bool isBackWeapon, DamageType damageType);
  // The group holds an attribute type and its lowest and highest value.
  static void GenAttributes(const std::vector<float>& group, EquipData& equip, float scale, bool isEnhance);
  static void SetAttribute(EquipData& equip, AttributeType type, int value);
  void SetWeaponAttributesByPassives(ItemData& item) const;
  // The first effect of that type, looking behind Sub links too.
  const EffectDataNew* FindPassiveRecursively(const EffectList& effects, EffectTypeNew type) const;
  const EffectDataNew* FindPassiveRecursively(const EffectDataNew* effect, EffectTypeNew type) const;
  void SetWeaponSkill(EquipData& equip, const PowerUpData* skillPowerUp, int level,
                      const PowerUpData* enhance = nullptr) const;
  void EnhanceWeaponSkillData(EquipData& equip, const PowerUpList& enhances) const;
  void ChangeWeaponSkillEnhance(ItemData& item, const PowerUpData* enhance, bool isRemove) const;

  void ResetSkillForWeapon(ItemData& item, int skillId = 0);
  // An element counts as line 0, before the passives.
  void ResetPassiveForWeapon(ItemData& item, int line);
  static int GetCurrentMaxEnhanceWeaponLevel();
  // In diamonds.
  static int GetEnhanceEquipPrice(const ItemData& item);
  // Raises the weapon a level, or rerolls all of it (index 0), its skill (1) or a passive line (2 + line).
  // Answers false, changing nothing, when it is at the limit or the diamonds are short.
  bool EnhanceEquip(ItemData& item, bool isReset, bool useDiamond, int resetIndex = 0);
  // Changing the copy never changes the original.
  static std::shared_ptr<ItemData> CopyEquip(const ItemData& from);

  // Power-ups

  const PowerUpData* GetPowerUp(int id) const;
  // The pool of passives that normal runes can carry.
  void InitRuneNormalPassivesPool(bool dontClear);
  const PowerUpData* GetHpPowerUp() const { return hpPowerUpData; }
  // The first power-up that grants that skill, passive or enhancement.
  const PowerUpData* FindSkillPowerUp(int skillId) const;
  const PowerUpData* FindPassivePowerUp(int effectId) const;
  const PowerUpData* FindEnhancePowerUp(int enhanceId) const;
  PowerUpList GetCharacterInitPowerUps(int characterId) const;
  // Builds the run's pools for the first of the characters.
  void InitPowerUpsPool(const std::vector<int>& allCharIds, bool dontClear = false);
  // `ignoreMetaLevel` counts the combos that talents have not unlocked yet.
  bool CheckCharCanUsePowerUp(int charId, const PowerUpData& powerUp, bool ignoreMetaLevel = false) const;
  bool CheckCharCanUsePassive(int charId, const EffectDataNew* passive, bool ignoreMetaLevel = false) const;
  bool CheckCharCanUseRune(int charId, const RuneData& runeData, bool ignoreMetaLevel = false) const;
  // 0 for what cannot be offered now. Sharing one of the given themes or tags raises the weight.
  int CalcWeightOfPowerUp(const PowerUpData& e, EffectTheme themesWeightAdd, EffectTag tagsWeightAdd,
                          EffectTheme forTheme, bool isForScrollSpecific) const;
  // What taking the power-up would replace, and from which level to which.
  static void CheckPowerUpReplace(const PowerUpData& powerUp, PlayerEntity* player, int levelAdd,
                                  int& fromLevel, int& toLevel, const PowerUpData*& replace,
                                  PowerUpSource powerUpSource = PowerUpSource::Scroll);
  static void CheckPowerUpReplaceAndLevels(Offer& list, int levelUpSum, PowerUpSource powerUpSource);
  static AddPowerUpResult CheckAddPowerUp(const PowerUpData& powerUp, PlayerEntity* player, int levelAdd,
                                          int& fromLevel, int& toLevel, const PowerUpData*& replace,
                                          PowerUpSource powerUpSource = PowerUpSource::Scroll);
  static std::string GetPowerUpDesc(const PowerUpData& data, int level,
                                    const PowerUpStatus* tobeReplace = nullptr);
  static std::string GetPowerUpSelfDesc(const PowerUpData& data, int level);

  // Offers, for the local player's main hero. `poolCount` is how many there were to draw from.

  std::vector<WeightTheme> GetRandomPowerUpThemes(int count, bool isRefreshOrBan = false) const;
  // Chaos, which stands for any theme, comes first.
  std::vector<WeightTheme> GetRandomPowerUpThemesIncludingChaos(int count, bool isRefresh = false) const;
  void BanPowerUpThemeIncludingChaos(std::vector<WeightTheme>& powerUpThemes, int banIndex) const;
  Offer GetRandomPowerUps(int& poolCount, const PowerUpRequest& request = {}) const;
  Offer GetRandomPowerLevelUps(int& poolCount, const PowerUpRequest& request = {}) const;
  // Bans the entry for the rest of the run, and draws another in its place.
  void BanPowerUpAndRefresh(int& poolCount, Offer& currentList, int banIndex, EffectTheme forTheme) const;
  Offer GetSpecificPowerUps(const std::vector<int>& values) const;

  // Changing what a hero owns. `levelOlds` receives the level that each result had before.

  Offer ResetAbility(PlayerEntity* player, const PowerUpData& powerUpData,
                     std::vector<int>* levelOlds = nullptr) const;
  std::optional<WeightPowerUp> RandomChangeAbilityByType(PlayerEntity& player, PowerUpType type) const;
  Offer RandomChangePassiveAbillity(PlayerRoleData* playerData, const PowerUpData& powerUpData,
                                    std::vector<int>* levelOlds = nullptr) const;
  void ResetAbilities(PlayerEntity& player) const;
  void RandomAbilityByType(PlayerEntity& player, PowerUpType type) const;
  void RandomPassiveAbilities(PlayerEntity& player) const;
  // With luck, raises an owned power-up a level. Answers its status either way.
  std::shared_ptr<PowerUpStatus> GambleUpgradeAbility(PlayerRoleData& roleData,
                                                      const PowerUpData& data) const;

  // Runes

  // A rarity below 1 is drawn. A unique draw avoids what the player owns. Null when the pools are empty.
  std::shared_ptr<RuneData> GenRandomRune(int rare = 0, bool unique = false, int level = 0);
  RuneList GenRandomRunes(int count, int rare = 0);
  // Draws from the account's own generator, leaving the run's alone; so does fusion.
  RuneList GenRandomGachaRunes(int count, int rare = 0);
  const EffectDataNew* GetRuneEffect(const PowerUpData& powerUpData) const {
    return GetEffectPassive(powerUpData.dataId);
  }
  const MetaRuneData* GenMetaRuneFromPowerUp(const PowerUpData& powerUp, RuneType runeType = RuneType::None);
  std::shared_ptr<RuneData> GenRuneFromPowerUp(const PowerUpData& powerUp);
  const MetaRuneData* TryGetMetaRuneDataByPowerUpId(int id, int level,
                                                    RuneType runeType = RuneType::None) const;
  const MetaRuneData* TryGetMetaRuneDataByPassiveId(int id, int level,
                                                    RuneType runeType = RuneType::None) const;
  void GenDatasForUniqueRune();
  // Treats the rune as owned until the cache is cleared, so that a shop does not offer it twice.
  void TempExcludeRuneFromUniquePool(const RuneData& runeData);
  void ClearUniqueRuneExcludingCache();
  static constexpr int GetHighestRuneFusionLevel() { return 6; }
  // The chance that a fusion of that level succeeds, which grows with the hardest difficulty won.
  float GetRatioToFusionLevel(int level) const;
  // Empty for fewer than two runes.
  std::vector<WeightFusionRune> GenWeightFusionResults(const RuneList& runes) const;
  // Replaces the runes in the collection by the result. Null, changing nothing, when there is none.
  std::shared_ptr<RuneData> FusionRunes(const RuneList& runes);

  // The tables and their indexes

  // The catalogue id of each asset reference's id, worked out when the content was packaged.
  const std::map<std::string, std::string>& AssetGuidToId() const;
  int DataMaxChapter = 1;
  std::map<int, int> MaxSection;
  std::map<int, const LevelBasicSetting*> levelBasicSettings;
  std::vector<const DifficultySettings*> difficultySettingsList;  // Easiest first.

  std::vector<const CharacterData*> characterDataList;
  std::map<int, const SkeletonAttackTrails*> characterAttackTrailDatas;
  std::map<CharacterWeapon, const SkeletonPreProcessData*> characterPreProcessDatas;
  std::vector<const WeaponMagicSetting*> weaponMagicSettings;
  std::map<int, OrderedMap<int, std::vector<WeaponType>>> comboIdToCharacterAndWeapon;

  std::map<Usage, const ItemRandomData*> itemRandomOfUsage;
  std::map<int, const EquipRandomData*> equipRandomIdDict;
  OrderedMap<int, Drops> drops;

  std::vector<const SkillDataNew*> skillList;
  std::map<int, const SkillDataNew*> skill;
  std::vector<const SkillEnhanceData*> skillEnhanceList;
  std::map<int, const SkillEnhanceData*> skillEnhanceMap;
  OrderedMap<int, const EffectDataNew*> effectNew;
  std::map<EffectTheme, const EffectOneTheme*> effectThemeDict;

  PowerUpList powerUpList;
  std::map<int, const PowerUpData*> powerUpDict;
  const PowerUpData* hpPowerUpData = nullptr;
  OrderedMap<CharacterWeapon, PowerUpList> powerUpSkillForCharacter;
  std::map<int, PowerUpList> powerUpSkillEnhanceForSkill;
  std::vector<const MetaTalentData*> metaTalentList;
  std::map<int, const MetaTalentData*> metaTalentDict;
  std::vector<const MetaRuneData*> metaRuneList;
  std::map<std::tuple<int, int, RuneType>, const MetaRuneData*> metaRuneDict;  // By id, level and type.

  OrderedMap<int, const MonsterData*> monsters;  // In the table's order.
  std::map<int, const MonsterEliteData*> monstersElite;
  std::map<int, const FreezeData*> freezeDatas;
  std::map<AIState, std::shared_ptr<AiSetting>> aiSetting;
  std::map<HitEffectDamageType, std::map<HitEffectActionType, const HitEffectSetting*>> hitEffectDict;
  std::vector<IapData*> iaps;  // The server may change their prices.
  const HelpBookData* helpBookData = nullptr;

  // The indexes that only the registry's own files and their tests read, and the pools that a run draws from.
  // Its definition is in registry/tables.h, so that the many files that include this one do not build them.
  struct Tables;
  std::unique_ptr<Tables> tables;

  // The settings assets. Those of the first group are never null.

  const GameConst* gameConst = nullptr;
  const WeaponTypeSetting* weaponTypeSetting = nullptr;
  const CensorSettings* censorSettings = nullptr;
  const InputOriginSettings* inputOriginSettings = nullptr;
  const RichTextSettings* richTextSettings = nullptr;
  const GameProgressionSettings* gameProgressionSettings = nullptr;
  AudiosSetting* audiosSetting = nullptr;

  const GameSetting* gameSetting = nullptr;
  const VersionSettings* versionSettings = nullptr;
  const CommonEnemySetting* commonEnemySettings = nullptr;
  const CommonBulletSetting* commonBulletSettings = nullptr;
  const EliteEnhanceSetting* eliteSetting = nullptr;
  const AiSettingList* aiCopySettingList = nullptr;
  const ChangeLogData* changeLogData = nullptr;
  const AdSettings* adSettings = nullptr;
  const StatisticsSetting* statisticsSetting = nullptr;
  const AchievementData* achievementData = nullptr;
  const GuidanceData* guidanceData = nullptr;

  // The state of the run. What only the generators read is defined in registry/run_draws.h, so that a change
  // to it rebuilds only the sources that draw.

  std::vector<PowerUpList> powerUpsPoolForChar;
  struct RunDraws;
  std::unique_ptr<RunDraws> runDraws;

 private:
  friend class DataLoader;

  static DataManager& Create();

  // Makes a row last as long as the registry.
  template <class T>
  T& Keep(T row) {
    return *std::static_pointer_cast<T>(storage.emplace_back(std::make_shared<T>(std::move(row))));
  }

  static inline DataManager* instance = nullptr;
  std::vector<std::shared_ptr<void>> storage;
};

}  // namespace game
