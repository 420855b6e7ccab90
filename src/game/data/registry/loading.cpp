// Loads every design table and settings asset in one fixed order. Rows and assets may reach the registry
// from their own Init while it loads, and then find only what the earlier steps have loaded, so the order
// of the steps below is part of what they rely on.

#include "engine/core/application.h"
#include "engine/reflect/json.h"
#include "game/ai/core/ai_setting.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/rows/account_rows.h"
#include "game/data/rows/level_rows.h"
#include "game/data/settings/account_settings.h"
#include "game/data/settings/asset_reference_keys.h"
#include "game/data/settings/attack_trails.h"
#include "game/data/settings/change_log.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/common_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/elite_enhance_setting.h"
#include "game/data/settings/game_setting.h"
#include "game/data/settings/progression_settings.h"
#include "game/data/settings/rich_text_settings.h"
#include "game/devtools/debug_settings.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/fx/audio/audios_setting.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/ui/menus/guidance/guidance_manager.h"

namespace game {

namespace {

constexpr float kUltraMpConsume = 70;
constexpr int kMaxDifficulties = 11;

template <class T>
T* LoadSettings(std::string_view name) {
  return ResourceManager::GetResource<T>(ResType::SettingsAsset, name);
}

// For the assets that the load itself reads at once.
template <class T>
T& RequireSettings(std::string_view name) {
  T* settings = LoadSettings<T>(name);
  if (!settings) throw DataError(fmt::format("the settings asset \"{}\" is missing or broken", name));
  return *settings;
}

template <class T, class Less>
void SortStable(std::vector<T>& list, Less less) {
  std::ranges::stable_sort(list, less);
}

}  // namespace

template <class T>
std::vector<T> DataManager::LoadDataFromFile(std::string_view fileName) {
  const TextAsset* asset = Assets::Load<TextAsset>(fileName);
  if (!asset) throw DataError(fmt::format("{}: the table is missing", fileName));
  std::vector<T> rows;
  FromJson(asset->text, rows, {.source = std::string(fileName)});
  return rows;
}

// The steps of the load. It works on the rows through pointers that may change them, which the registry
// hands out as read-only once the load is over.
class DataLoader {
 public:
  explicit DataLoader(DataManager& data) : data(data) {}

  void Run();

 private:
  template <class T>
  std::vector<T*> LoadTable(std::string_view name) {
    std::vector<T*> rows;
    for (T& row : DataManager::LoadDataFromFile<T>(fmt::format("Excel/{}", name)))
      rows.push_back(&data.Keep(std::move(row)));
    return rows;
  }

  void LoadConstants();
  void LoadLevels();
  void LoadLevelBasics();
  void LoadWeaponTypes();
  void LoadSettingsAssets();
  void LoadCharacters();
  void LoadItems();
  void LoadSkills();
  void LoadThemes();
  void LoadEffects();
  void LoadDrops();
  void LoadDropsLevel();
  void LoadMonsters();
  void LoadMeta();
  void LoadPowerUps();
  void LoadWeaponLevels();
  void LoadHitEffects();
  void LoadDifficulties();
  void LoadGachaRates();

  // The steps on the power-ups, in their order.
  void CheckPowerUps();
  void AddPassivesFromEffects();
  void LinkConflictsAndUnlocks();
  void SetLevelsAndCharacterPools();
  void AddToWeaponPools(PowerUpData& powerUp, const EffectDataNew& effect);
  void SplitBackWeaponPools();
  void InitPowerUpsDataForSkillEnhance();
  void AddSkillAndBranchToPool(
      const PowerUpData& skillData, int charId, WeaponType weaponType,
      std::map<DataManager::CharacterWeapon, std::vector<WeightPowerUpWithEnhance>>& pool);
  void InitBranchPools();
  void CheckDropUsage(int dropId);
  void GenProcessedDatasAfterLoadAll();

  EffectDataNew* Effect(int id) { return const_cast<EffectDataNew*>(data.GetEffectPassive(id)); }
  std::vector<PowerUpData*> MutablePowerUps() {
    std::vector<PowerUpData*> list;
    for (const PowerUpData* powerUp : data.powerUpList) list.push_back(const_cast<PowerUpData*>(powerUp));
    return list;
  }

  DataManager& data;
  std::set<int> weaponRange;
  std::set<int> powerUpRange;
  std::vector<int> characterIds;
  std::map<int, PowerUpData*> effectToPowerUp;  // Only while the power-ups are prepared.
};

DataManager& DataManager::Create() {
  // A registry whose load failed is kept, for rows that it handed out may still be read.
  static std::vector<std::unique_ptr<DataManager>> failedLoads;
  instance = new DataManager();
  try {
    instance->LoadAllDatas();
  } catch (const DataError& error) {
    failedLoads.emplace_back(std::exchange(instance, nullptr));
    Application::FailStart(error.what());  // The game cannot run without its tables.
    throw;
  } catch (...) {
    failedLoads.emplace_back(std::exchange(instance, nullptr));
    throw;
  }
  return *instance;
}

void DataManager::LoadAllDatas() { DataLoader(*this).Run(); }

void DataManager::LoadGameSetting() { gameSetting = LoadSettings<GameSetting>("GameSetting"); }

void DataLoader::Run() {
  data.DataMaxChapter = 0;
  data.MaxSection = {};
  LoadConstants();
  LoadLevels();
  LoadLevelBasics();
  LoadWeaponTypes();
  LoadSettingsAssets();
  LoadCharacters();
  LoadItems();
  LoadSkills();
  LoadThemes();
  LoadEffects();
  LoadDrops();
  LoadDropsLevel();
  LoadMonsters();
  LoadMeta();
  LoadPowerUps();
  LoadWeaponLevels();
  data.iaps.clear();
  for (IapData* iap : LoadTable<IapData>("IAPs")) {
    if (iap->disable) continue;
    iap->Init();
    data.iaps.push_back(iap);
  }
  LoadHitEffects();
  data.groupAiDict.clear();
  for (const GroupAiSetting& setting : RequireSettings<GroupAiSettingList>("GroupAiSettingList").list)
    data.groupAiDict[setting.monsterId] = &setting;
  data.statisticsSetting = LoadSettings<StatisticsSetting>("StatisticsSetting");
  data.achievementData = LoadSettings<AchievementData>("AchievementData");
  data.guidanceData = LoadSettings<GuidanceData>("GuidanceData");
  std::vector<HelpBookRawData> helpRows = DataManager::LoadDataFromFile<HelpBookRawData>("Excel/Help");
  data.helpBookData = &data.Keep(HelpBookData(helpRows));
  LoadDifficulties();
  data.InitRuneNormalPassivesPool(false);
  LoadGachaRates();
  GenProcessedDatasAfterLoadAll();
  // The platform, which the start-up creates first, is told by the start-up itself.
  LogInfo("DataManager Inited.");
}

void DataLoader::LoadConstants() {
  GameConst& gameConst = RequireSettings<GameConst>("GameConst");
  data.gameConst = &gameConst;
  data.runeRarePool.clear();
  const std::vector<int>& rates = gameConst.runeRateForRare;
  for (size_t c = 0; c < rates.size(); ++c) {
    std::vector<WeightInt>& pool = data.runeRarePool.emplace_back();
    for (size_t j = c; j < rates.size(); ++j) pool.emplace_back(static_cast<int>(j) + 1, rates[j]);
  }
  AssetReferenceKeys& keys = RequireSettings<AssetReferenceKeys>("AssetReferenceKeys");
  keys.Init();
  data.assetGuidToId = keys.dict;
}

void DataLoader::LoadLevels() {
  std::vector<LevelMetaSetting*> levels = LoadTable<LevelMetaSetting>("Levels");
  data.levelMetaDict.clear();
  data.levelMetaIntenseList.clear();
  std::map<int, LevelMetaSetting*> byId;
  for (LevelMetaSetting* level : levels) {
    level->Init();
    data.DataMaxChapter = std::max(data.DataMaxChapter, level->chapter);
    int& maxSection = data.MaxSection[level->chapter];
    maxSection = std::max(maxSection, level->section);
    byId[level->id] = level;
    data.levelMetaDict[level->id] = level;
  }
  SortStable(levels, [](const LevelMetaSetting* a, const LevelMetaSetting* b) { return a->id < b->id; });
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelMetaSetting& level = *levels[i];
    level.order = i == 0 ? 0 : levels[i - 1]->order + (level.isBoss < 1 ? 1 : 0);
    if (level.showSection >= 2 || (level.showSection == 0 && level.section != 1))
      data.levelMetaIntenseList.push_back(&level);
  }
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelMetaSetting& level = *levels[i];
    if (!level.nexts.empty()) {
      for (int next : level.nextLevels)
        if (LevelMetaSetting* nextLevel = ValueOr(byId, next))
          nextLevel->order = level.order + (nextLevel->isBoss < 1 ? 1 : 0);
    } else if (i + 1 < levels.size()) {
      level.nextLevels = {levels[i + 1]->id};
    }
  }
  data.levelMetaList.assign(levels.begin(), levels.end());
}

void DataLoader::LoadLevelBasics() {
  std::map<int, LevelBasicSetting*> settings;
  for (LevelSettingElement* element : LoadTable<LevelSettingElement>("LevelBasics")) {
    element->Init();
    LevelBasicSetting*& setting = settings[element->level];
    if (!setting) setting = &data.Keep(LevelBasicSetting());
    if (element->id == LevelSettingID::Other)
      setting->multiDict[LevelSettingID::Other].push_back(*element);
    else
      setting->dict.insert_or_assign(element->id, *element);
  }
  data.levelBasicSettings = {settings.begin(), settings.end()};
}

void DataLoader::LoadWeaponTypes() {
  WeaponTypeSetting& setting = RequireSettings<WeaponTypeSetting>("WeaponTypeSetting");
  data.weaponTypeSetting = &setting;
  data.weaponVariantDict.clear();
  for (OneWeaponTypeSetting& weapon : setting.weapons) {
    weapon.Init();
    if (weapon.type != WeaponType::None) {
      data.AddWeaponTypeSetting(weapon, weapon.type);
    } else if (weapon.multiTypes.empty()) {
      data.AddWeaponTypeSetting(weapon, WeaponType::None);
    } else {
      for (WeaponType type : weapon.multiTypes) data.AddWeaponTypeSetting(weapon, type);
    }
  }
}

void DataLoader::LoadSettingsAssets() {
  data.commonEnemySettings = LoadSettings<CommonEnemySetting>("CommonEnemySetting");
  data.commonBulletSettings = LoadSettings<CommonBulletSetting>("CommonBulletSetting");
  data.gameSetting = LoadSettings<GameSetting>("GameSetting");
  data.versionSettings = LoadSettings<VersionSettings>("VersionSettings_Android");
  CensorSettings& censor = RequireSettings<CensorSettings>("VersionSettings_Censor");
  censor.Init();
  data.censorSettings = &censor;
  data.eliteSetting = LoadSettings<EliteEnhanceSetting>("EliteEnhanceSetting");
  InputOriginSettings& input = RequireSettings<InputOriginSettings>("InputOriginSettings");
  input.Init();
  data.inputOriginSettings = &input;
  RichTextSettings& richText = RequireSettings<RichTextSettings>("RichTextSettings");
  richText.Init();
  data.richTextSettings = &richText;
  GameProgressionSettings& progression = RequireSettings<GameProgressionSettings>("GameProgressionSettings");
  data.gameProgressionSettings = &progression;
  data.changeLogData = LoadSettings<ChangeLogData>("ChangeLog");
  AudiosSetting& audios = RequireSettings<AudiosSetting>("AudiosSettingList");
  audios.Init();
  data.audiosSetting = &audios;

  std::vector<ProgressionLevelData*> levels = LoadTable<ProgressionLevelData>("ProgressionLevels");
  SortStable(levels, [](const auto* a, const auto* b) { return a->level < b->level; });
  data.progressionLevelList.assign(levels.begin(), levels.end());
  std::vector<ProgressionLevelData> copies;
  for (const ProgressionLevelData* level : levels) copies.push_back(*level);
  progression.SetLevelList(std::move(copies));

  data.adSettings = LoadSettings<AdSettings>("AdSettings");
}

void DataLoader::LoadCharacters() {
  std::vector<CharacterData*> characters = LoadTable<CharacterData>("Characters");
  std::erase_if(characters, [](const CharacterData* c) {
    return c->disable == DisableType::Hide || c->disable == DisableType::Developing;
  });
  data.characterDataList.assign(characters.begin(), characters.end());
  data.characterBasicHpAddScale.clear();
  data.characterBasicSharedHpAddScale.clear();
  data.weaponTypeToCharacterId.clear();
  data.characterAttackTrailDatas.clear();
  data.characterPreProcessDatas.clear();
  characterIds.clear();
  for (CharacterData* character : characters) {
    character->Init();
    data.characterBasicHpAddScale[character->id] = data.CalcCharacterBasicHpAddScale(*character, false);
    data.characterBasicSharedHpAddScale[character->id] = data.CalcCharacterBasicHpAddScale(*character, true);
    for (const WeightInt& weapon : character->weaponArray)
      data.weaponTypeToCharacterId[static_cast<WeaponType>(weapon.value)] = character->id;
    characterIds.push_back(character->id);
    if (auto* trails = LoadSettings<SkeletonAttackTrails>("AttackTrails/" + character->fileSkeleton))
      data.characterAttackTrailDatas[character->id] = trails;
    for (const WeightInt& weapon : character->weaponArray) {
      const auto type = static_cast<WeaponType>(weapon.value);
      const std::string name = fmt::format("AnimationPreData/{}_{}", character->fileSkeleton, EnumName(type));
      if (auto* preData = LoadSettings<SkeletonPreProcessData>(name))
        data.characterPreProcessDatas[{character->id, type}] = preData;
    }
  }
}

void DataLoader::LoadItems() {
  std::vector<ItemRandomData*> rows = LoadTable<ItemRandomData>("ItemRandom");
  data.itemDropList.assign(rows.begin(), rows.end());
  data.itemRandom.clear();
  data.itemRandomOfUsage.clear();
  for (const ItemRandomData* row : rows) {
    data.itemRandom[row->id] = row;
    if (row->special == 0) data.itemRandomOfUsage.try_emplace(row->usage, row);
  }

  data.equipRandomDict.clear();
  data.equipRandomIdDict.clear();
  data.equipMaxLevel.clear();
  for (const EquipRandomData* row : LoadTable<EquipRandomData>("EquipRandom")) {
    const int type = static_cast<int>(row->type);
    const int weaponType = static_cast<int>(row->weaponType);
    data.equipRandomDict[{type, weaponType, row->level}] = row;
    data.equipRandomIdDict[row->id] = row;
    int& maxLevel = data.equipMaxLevel[{type, weaponType}];
    maxLevel = std::max(maxLevel, row->level);
  }
}

void DataLoader::LoadSkills() {
  SkillDataList& list = RequireSettings<SkillDataList>("SkillDataList");
  data.skillList.clear();
  data.skill.clear();
  data.skillEnhanceMap.clear();
  data.skillMultiActions.clear();
  const bool reduceMp = DebugSettings::Instance().reduceSkillMp;
  std::map<int, SkillDataNew*> stored;
  for (SkillDataNew& skill : list.list) {
    data.skillList.push_back(&skill);
    skill.Init();
    for (SkillActionFlag action : {SkillActionFlag::ShiftCharacter, SkillActionFlag::SummonBackup}) {
      if (skill.HasAction(action) && skill.parametersDict.contains(SkillParameter::Cd))
        skill.parametersDict[SkillParameter::Cd] = data.gameConst->ShiftCd;
    }
    if (reduceMp) {
      for (SkillParameter key : {SkillParameter::MpConsume, SkillParameter::MpTimeConsume}) {
        if (float* value = skill.parametersDict.Find(key); value && *value > 1) *value = 1;
      }
    } else if (skill.HasFlag(SkillFlag::Ultra)) {
      skill.parametersDict[SkillParameter::MpConsume] = kUltraMpConsume;
    }
    SkillDataNew*& first = stored[skill.id];
    if (!first) {
      first = &skill;
      data.skill[skill.id] = &skill;
      continue;
    }
    auto [actions, isNew] = data.skillMultiActions.try_emplace(skill.id);
    if (isNew) actions->second.push_back(first);
    actions->second.push_back(&skill);
  }
  for (auto& [id, actions] : data.skillMultiActions) {
    SortStable(actions, [](const auto* a, const auto* b) { return a->actionOrder < b->actionOrder; });
    stored[id]->actions = actions;
  }
  for (auto& [id, skill] : stored) {
    if (skill->linkSkillId >= 1) {
      if (SkillDataNew* link = ValueOr(stored, skill->linkSkillId)) {
        skill->linkSkill = link;
        link->sourceSkill = skill;
      }
    }
    if (skill->shiftInAlter >= 1) skill->shiftInAlterSkill = ValueOr(stored, skill->shiftInAlter);
  }
  data.skillEnhanceList.clear();
  for (SkillEnhanceData& enhance : list.enhances) {
    if (enhance.disable > 0 || !data.skill.contains(enhance.skillId)) continue;
    enhance.Init();
    data.skillEnhanceList.push_back(&enhance);
    data.skillEnhanceMap[enhance.id] = &enhance;
  }
}

void DataLoader::LoadThemes() {
  EffectThemesSetting& setting = RequireSettings<EffectThemesSetting>("EffectThemesSetting");
  data.effectThemesList.clear();
  data.effectThemeDict.clear();
  for (EffectOneTheme& theme : setting.themes) {
    if (theme.weight < 0) continue;
    if (theme.weight == 0) theme.weight = 100;
    data.effectThemesList.push_back(&theme);
    data.effectThemeDict[theme.theme] = &theme;
  }
}

void DataLoader::LoadEffects() {
  std::vector<EffectNewList*> lists;
  for (std::string_view name : {"EffectNewList", "EffectNewList2", "EffectMeta", "EffectMetaRune",
                                "EffectPowerUpCommon", "EffectPowerUpCharacter", "EffectPowerUpBackWeapon"})
    lists.push_back(&RequireSettings<EffectNewList>(name));
  const EffectNewRandomRange& range = RequireSettings<EffectNewRandomRange>("EffectNewRandomRange");
  weaponRange = CommonFunctions::StringRangeToIntHash(range.rangeWeapons);
  data.effectBackWeaponOnlyIds = CommonFunctions::StringRangeToIntHash(range.rangeBackWeaponsOnly);
  data.effectRuneIds = CommonFunctions::StringRangeToIntHash(range.rangePowerUps);
  data.effectRuneIds.merge(CommonFunctions::StringRangeToIntHash(range.rangeCharacterPowerUps));
  powerUpRange = data.effectRuneIds;
  powerUpRange.insert(data.effectBackWeaponOnlyIds.begin(), data.effectBackWeaponOnlyIds.end());

  data.effectNew.clear();
  data.weaponEffectPool.clear();
  data.backWeaponEffectPool.clear();
  data.weaponBasicEffectPool.clear();
  for (int type = kFirstWeaponType; type <= kLastWeaponType; ++type) {
    data.weaponEffectPool[static_cast<WeaponType>(type)];
    data.backWeaponEffectPool[static_cast<WeaponType>(type)];
    data.weaponBasicEffectPool[static_cast<WeaponType>(type)];
  }
  for (EffectNewList* list : lists) {
    for (EffectDataNew& effect : list->list) {
      effect.Init(false);
      const EffectDataNew* first = data.effectNew.GetOr(effect.id);
      if (!first) {
        data.effectNew.insert({effect.id, &effect});
      } else if (effect.level >= 2) {
        const_cast<EffectDataNew*>(first)->maxData = &effect;
      } else {
        LogError("重复的effect id {} {} {}", effect.id, effect.name, first->name);
      }
    }
  }
}

void DataLoader::LoadDrops() {
  data.drops.clear();
  Drops* current = nullptr;
  for (DropRow& row : DataManager::LoadDataFromFile<DropRow>("Excel/DropsNew")) {
    if (row.id >= 1) {
      current = &data.drops[row.id];
      current->id = row.id;
    }
    if (!current) continue;
    row.Init();
    current->rows.push_back(std::move(row));
  }
  data.dropUsages.clear();
  data.dropUsageRate.clear();
  data.basicDropOfUsage.clear();
  for (const auto& [id, drop] : data.drops) CheckDropUsage(id);
}

void DataLoader::LoadDropsLevel() {
  data.dropsLevel.clear();
  data.dropsLevelShop.clear();
  data.maxDropsLevel.clear();
  for (const DropsLevel& row : DataManager::LoadDataFromFile<DropsLevel>("Excel/DropsLevel")) {
    auto& table = row.shop < 1 ? data.dropsLevel : data.dropsLevelShop;
    auto [byLevel, isNew] = table.try_emplace(row.type);
    if (isNew) data.maxDropsLevel[row.type] = 0;
    byLevel->second[row.dungeonLevel].push_back(row);
    int& maxLevel = data.maxDropsLevel[row.type];
    maxLevel = std::max(maxLevel, row.dungeonLevel);
  }
}

void DataLoader::LoadMonsters() {
  data.aiSetting.clear();
  for (const AiSettingPtr& setting : RequireSettings<AiSettingList>("AiDefaultSettingList").list)
    if (setting) data.aiSetting[setting->state] = setting;
  data.aiCopySettingList = LoadSettings<AiSettingList>("AiCopySettingList");

  data.freezeDatas.clear();
  for (FreezeData* freeze : LoadTable<FreezeData>("MonstersFreezeTemplate")) {
    freeze->Init();
    data.freezeDatas[freeze->id] = freeze;
  }
  data.monsters.clear();
  std::map<int, MonsterData*> monsters;
  for (MonsterData* monster : LoadTable<MonsterData>("Monsters")) {
    monsters[monster->id] = monster;
    data.monsters[monster->id] = monster;
    monster->freezeData = ValueOr(data.freezeDatas, monster->freezeTemplate);
  }
  data.monstersElite.clear();
  for (MonsterEliteData* elite : LoadTable<MonsterEliteData>("MonstersElite")) {
    data.monstersElite[elite->id] = elite;
    elite->Init();
    elite->freezeData = ValueOr(data.freezeDatas, elite->freezeTemplate);
    if (MonsterData* monster = ValueOr(monsters, elite->monsterId)) monster->eliteData = elite;
  }
}

void DataLoader::LoadMeta() {
  std::vector<MetaTalentData*> talents = LoadTable<MetaTalentData>("MetaTalents");
  SortStable(talents, [](const auto* a, const auto* b) { return a->order < b->order; });
  data.metaTalentList.assign(talents.begin(), talents.end());
  data.metaTalentDict.clear();
  for (MetaTalentData* talent : talents) {
    talent->Init();
    data.metaTalentDict[talent->id] = talent;
  }

  data.runePool.clear();
  std::vector<MetaRuneData*> runes = LoadTable<MetaRuneData>("MetaRunes");
  data.metaRuneList.assign(runes.begin(), runes.end());
  data.metaRuneDict.clear();
  for (MetaRuneData* rune : runes) {
    rune->Init();
    data.metaRuneDict[{rune->id, rune->runeLevel, RuneType::None}] = rune;
    data.metaRuneDict[{rune->id, rune->runeLevel, rune->runeType}] = rune;
  }
}

void DataLoader::LoadPowerUps() {
  std::vector<PowerUpData*> powerUps = LoadTable<PowerUpData>("PowerUps");
  data.powerUpList.assign(powerUps.begin(), powerUps.end());
  data.powerUpList.insert(data.powerUpList.end(), data.metaTalentList.begin(), data.metaTalentList.end());
  data.powerUpList.insert(data.powerUpList.end(), data.metaRuneList.begin(), data.metaRuneList.end());
  effectToPowerUp.clear();
  // A developer's reload builds these again rather than adding to them.
  data.powerUpDict.clear();
  data.powerUpSkillForCharacter.clear();
  data.powerUpSkillForBackup.clear();
  data.powerUpUltraForCharacter.clear();
  data.powerUpSkillEnhanceForSkill.clear();
  data.powerUpSkillWithBranchForCharacter.clear();
  data.powerUpBackupWithBranchForCharacter.clear();
  CheckPowerUps();
  AddPassivesFromEffects();

  std::erase_if(data.metaTalentList, [](const auto* talent) { return talent->disable > 0; });
  std::erase_if(data.metaRuneList, [](const auto* rune) { return rune->disable > 0; });
  for (const MetaRuneData* rune : data.metaRuneList) {
    WeightRune& entry = data.runePool.emplace_back();
    entry.data = rune;
    entry.weight = rune->rate;
  }
  data.runePoolForRare = {};
  data.runePoolForRare[0] = data.runePool;
  for (const WeightRune& rune : data.runePool) {
    const int rare = rune.data->rare;
    if (rare >= 1 && rare < static_cast<int>(data.runePoolForRare.size()))
      data.runePoolForRare[rare].push_back(rune);
  }

  LinkConflictsAndUnlocks();
  SetLevelsAndCharacterPools();
  SplitBackWeaponPools();
  InitPowerUpsDataForSkillEnhance();
  InitBranchPools();
  effectToPowerUp.clear();
}

void DataLoader::CheckPowerUps() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    powerUp->Init();
    if (powerUp->IsSkill()) {
      const SkillDataNew* skill = data.GetSkill(powerUp->dataId);
      if (!skill || skill->disable >= 1) powerUp->disable = 1;
    } else if (powerUp->IsPassive()) {
      const EffectDataNew* effect = data.GetEffectPassive(powerUp->dataId);
      if (!effect) {
        powerUp->disable = 1;
        continue;
      }
      if (effect->IsDisableInGame()) powerUp->disable = 1;
      effectToPowerUp[effect->id] = powerUp;
    }
  }
}

void DataLoader::AddPassivesFromEffects() {
  for (const auto& [id, effect] : data.effectNew) {
    if (!powerUpRange.contains(id) || effect->HasMetaTag(EffectMetaTag::Sub)) continue;
    PowerUpData*& powerUp = effectToPowerUp[id];
    if (!powerUp) {
      PowerUpData made;
      made.type = PowerUpType::Passive;
      made.dataId = id;
      powerUp = &data.Keep(std::move(made));
      powerUp->Init();
      data.powerUpList.push_back(powerUp);
    }
    if (!effect->characterIds.empty()) powerUp->characterArray = effect->characterIds;
    if (effect->IsDisableInGame()) powerUp->disable = 1;
    if (id == DataManager::HpPowerUpPassiveId) data.hpPowerUpData = powerUp;
  }
}

void DataLoader::LinkConflictsAndUnlocks() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    if (powerUp->disable >= 1 || !powerUp->IsPassive()) continue;
    const EffectDataNew* effect = data.GetEffectPassive(powerUp->dataId);
    data.powerUpDict[powerUp->id] = powerUp;
    if (!effect) continue;
    if (!effect->conflictEffectIds.empty()) {
      std::vector<int> conflicts = powerUp->conflictArray;
      for (int conflict : effect->conflictEffectIds) {
        if (const PowerUpData* other = ValueOr(effectToPowerUp, conflict)) {
          if (!CommonFunctions::ArrayContains(conflicts, other->id)) conflicts.push_back(other->id);
        } else {
          LogWarning("passiveIdToPowerUP not found for {}", conflict);
        }
      }
      powerUp->conflictArray = std::move(conflicts);
    }
    for (int unlock : effect->unlockEffectIds)
      if (PowerUpData* unlocked = ValueOr(effectToPowerUp, unlock))
        unlocked->needArray.push_back({powerUp->id});
    if (powerUp->characterArray.empty() && effect->IsForChargeAttack())
      powerUp->characterArray = characterIds;
  }
}

void DataLoader::SetLevelsAndCharacterPools() {
  for (PowerUpData* powerUp : MutablePowerUps()) {
    const EffectDataNew* effect = powerUp->IsPassive() ? data.GetEffectPassive(powerUp->dataId) : nullptr;
    const SkillDataNew* skill = powerUp->IsSkill() ? data.GetSkill(powerUp->dataId) : nullptr;
    if (effect) {
      if (effect->maxData)
        powerUp->level = effect->maxData->level;
      else if (effect->levelMax >= 1)
        powerUp->level = effect->levelMax;
    } else if (powerUp->IsSkill()) {
      if (!skill) {
        powerUp->disable = 1;
      } else if (skill->haveMaxDict) {
        if (const float* maxLevel = skill->parametersMaxDict.Find(SkillParameter::MaxLevel))
          powerUp->level = static_cast<int>(*maxLevel);
      }
    }
    if (powerUp->level == 0) powerUp->level = 1;
    data.powerUpDict[powerUp->id] = powerUp;
    if (powerUp->disable >= 1) continue;

    if (powerUp->type == PowerUpType::NormalSkill) {
      for (int characterId : powerUp->characterArray) {
        std::vector<WeaponType> types = skill->weaponTypes;
        if (types.empty()) {
          if (const CharacterData* character = data.GetCharacterData(characterId))
            for (const WeightInt& weapon : character->weaponArray)
              types.push_back(static_cast<WeaponType>(weapon.value));
        }
        for (WeaponType type : types) {
          const DataManager::CharacterWeapon key{characterId, type};
          auto& forMain = data.powerUpSkillForCharacter[key];
          auto& forBackup = data.powerUpSkillForBackup[key];
          if (powerUp->backup != 1) forBackup.push_back(powerUp);
          if (powerUp->backup != 2) forMain.push_back(powerUp);
        }
      }
    } else if (powerUp->type == PowerUpType::UltraSkill) {
      for (int characterId : powerUp->characterArray)
        data.powerUpUltraForCharacter[characterId].push_back(powerUp);
    } else if (effect) {
      AddToWeaponPools(*powerUp, *effect);
    }
  }
}

void DataLoader::AddToWeaponPools(PowerUpData& powerUp, const EffectDataNew& effect) {
  const bool isBasic = effect.HasMetaTag(EffectMetaTag::MainWeaponBasic);
  const bool inWeaponRange = weaponRange.contains(effect.id);
  if (!inWeaponRange && !data.effectBackWeaponOnlyIds.contains(effect.id) && !isBasic) return;
  if (!powerUp.needArray.empty() || !effect.CanBeOnWeapon()) return;
  for (int type = kFirstWeaponType; type <= kLastWeaponType; ++type) {
    const auto weaponType = static_cast<WeaponType>(type);
    const int* characterId = FindValue(data.weaponTypeToCharacterId, weaponType);
    if (!characterId) continue;
    if (!powerUp.characterArray.empty() &&
        !CommonFunctions::ArrayContains(powerUp.characterArray, *characterId))
      continue;
    if (isBasic)
      data.weaponBasicEffectPool[weaponType].emplace_back(&effect, 0);
    else if (inWeaponRange)
      data.weaponEffectPool[weaponType].push_back(&effect);
    if (effect.CanBeOnBackWeapon()) data.backWeaponEffectPool[weaponType].push_back(&effect);
  }
}

void DataLoader::SplitBackWeaponPools() {
  data.backWeaponEffectPoolForBuffSkill.clear();
  data.backWeaponEffectPoolForCastNonDamageSkill.clear();
  data.backWeaponEffectPoolForDamageSkill.clear();
  for (const auto& [type, effects] : data.backWeaponEffectPool) {
    auto& forBuff = data.backWeaponEffectPoolForBuffSkill[type];
    auto& forCast = data.backWeaponEffectPoolForCastNonDamageSkill[type];
    auto& forDamage = data.backWeaponEffectPoolForDamageSkill[type];
    for (const EffectDataNew* effect : effects) {
      PassiveBackWeaponLevel level = PassiveBackWeaponLevel::All;
      if (effect->type == EffectTypeNew::Combine) {
        for (const LinkEffectNode& link : effect->linkEffectNodes)
          if (const EffectDataNew* linked = data.GetEffectNew(link.id))
            level = std::min(level, DataManager::CheckEffectBackWeaponLevel(*linked));
      } else {
        level = DataManager::CheckEffectBackWeaponLevel(*effect);
      }
      if (level >= PassiveBackWeaponLevel::Damage) forDamage.push_back(effect);
      if (level >= PassiveBackWeaponLevel::Hit) forCast.push_back(effect);
      if (level >= PassiveBackWeaponLevel::All) forBuff.push_back(effect);
    }
  }
}

void DataLoader::InitPowerUpsDataForSkillEnhance() {
  if (!data.powerUpSkillEnhanceForSkill.empty()) return;
  std::map<int, const PowerUpData*> skillPowerUps;
  for (const PowerUpData* powerUp : data.powerUpList)
    if (powerUp->IsSkill()) skillPowerUps[powerUp->dataId] = powerUp;
  for (const SkillEnhanceData* enhance : data.skillEnhanceList) {
    const SkillDataNew* skill = data.GetSkill(enhance->skillId);
    const PowerUpData* skillPowerUp = ValueOr(skillPowerUps, enhance->skillId);
    if (!skill || !skillPowerUp) continue;
    PowerUpData& powerUp = data.Keep(PowerUpData());
    powerUp.InitAsSkillEnhance(*enhance, *skill, *skillPowerUp);
    data.powerUpSkillEnhanceForSkill[enhance->skillId].push_back(&powerUp);
    data.powerUpList.push_back(&powerUp);
    data.powerUpDict[powerUp.id] = &powerUp;
  }
}

void DataLoader::AddSkillAndBranchToPool(
    const PowerUpData& skillData, int charId, WeaponType weaponType,
    std::map<DataManager::CharacterWeapon, std::vector<WeightPowerUpWithEnhance>>& pool) {
  std::vector<WeightPowerUpWithEnhance>& list = pool[{charId, weaponType}];
  WeightPowerUpWithEnhance& plain = list.emplace_back();
  plain.data = &skillData;
  plain.weight = 100;
  const DataManager::PowerUpList* enhances = FindValue(data.powerUpSkillEnhanceForSkill, skillData.dataId);
  if (!enhances) return;
  for (const PowerUpData* enhance : *enhances) {
    const SkillEnhanceData* branch = ValueOr(data.skillEnhanceMap, enhance->dataId);
    if (!branch || !branch->isBranch || branch->ratio < 0) continue;
    const float ratio = branch->ratio == 0 ? data.gameConst->SkillEnhanceBranchDefaultRatio : branch->ratio;
    WeightPowerUpWithEnhance& entry = list.emplace_back();
    entry.data = &skillData;
    entry.enhance = enhance;
    entry.weight = static_cast<int>(ratio * 100);
  }
}

void DataLoader::InitBranchPools() {
  for (const auto& [key, powerUps] : data.powerUpSkillForCharacter)
    for (const PowerUpData* powerUp : powerUps)
      AddSkillAndBranchToPool(*powerUp, key.first, key.second, data.powerUpSkillWithBranchForCharacter);
  for (const auto& [key, powerUps] : data.powerUpSkillForBackup)
    for (const PowerUpData* powerUp : powerUps)
      AddSkillAndBranchToPool(*powerUp, key.first, key.second, data.powerUpBackupWithBranchForCharacter);
}

void DataLoader::CheckDropUsage(int dropId) {
  Drops* drop = data.drops.Find(dropId);
  if (!drop || drop->rows.empty() || data.dropUsages.contains(dropId)) return;
  DropRow& main = drop->rows.front();
  const float chance = main.chance > 0 ? main.chance : 1;
  if (main.type == DropType::Item) {
    if (main.itemUsage == Usage::None && main.itemId > 0) {
      if (const ItemRandomData* item = ValueOr(data.itemRandom, main.itemId))
        main.itemUsage = item->usage;
      else
        LogWarning("No item id {}", main.itemId);
    }
    // A group whose item is unknown still counts, as one of no usage.
    data.dropUsages[dropId] = {main.itemUsage};
    data.dropUsageRate[dropId] = {{main.itemUsage, chance}};
    data.basicDropOfUsage[main.itemUsage] = drop;
    return;
  }
  data.dropUsages[dropId];
  for (const DropRow& row : drop->rows) {
    CheckDropUsage(row.subId);
    if (const std::set<Usage>* sub = FindValue(data.dropUsages, row.subId))
      data.dropUsages[dropId].insert(sub->begin(), sub->end());
  }

  std::vector<std::pair<int, float>> counts;
  if (main.type == DropType::Select) {
    int total = 0;
    for (const WeightInt& entry : main.selectNumPool) total += entry.weight;
    for (const WeightInt& entry : main.selectNumPool)
      counts.emplace_back(entry.value, total > 0 ? static_cast<float>(entry.weight) / total : 0.f);
  } else {
    counts.emplace_back(static_cast<int>(drop->rows.size()), 1.f);
  }
  std::vector<float> probabilities(drop->rows.size(), 0.f);
  for (const auto& [count, probability] : counts)
    DataManager::CalcProbabilitySelectWithWeight(chance * probability, count, drop->rows, probabilities);

  std::map<Usage, float>& rates = data.dropUsageRate[dropId];
  for (size_t i = 0; i < drop->rows.size(); ++i) {
    const std::map<Usage, float>* subRates = FindValue(data.dropUsageRate, drop->rows[i].subId);
    if (!subRates || drop->rows[i].subId == dropId) continue;
    for (const auto& [usage, rate] : *subRates) rates[usage] += rate * probabilities[i];
  }
}

void DataLoader::LoadWeaponLevels() {
  std::vector<WeaponMagicSetting*> magic = LoadTable<WeaponMagicSetting>("WeaponMagic");
  data.weaponMagicSettings.assign(magic.begin(), magic.end());
  std::vector<WeaponCommonLevelData*> levels = LoadTable<WeaponCommonLevelData>("WeaponCommonLevels");
  data.weaponCommonLevelSettings.assign(levels.begin(), levels.end());
  data.weaponLevelDict.clear();
  for (WeaponCommonLevelData* level : levels) {
    auto& byKey = data.weaponLevelDict[level->level];
    level->Init();
    byKey.insert_or_assign(level->key, level);
  }
}

void DataLoader::LoadHitEffects() {
  data.hitEffectDict.clear();
  const HitEffectSettingList& list = RequireSettings<HitEffectSettingList>("HitEffectSettingList");
  for (const HitEffectSetting& hit : list.list) data.hitEffectDict[hit.damageType][hit.actionType] = &hit;
  const float defaultPause = data.gameConst->HitPauseDurationDefault;
  for (const HitEffectSetting& templateHit : list.list) {
    if (templateHit.damageType != HitEffectDamageType::Default ||
        templateHit.actionType == HitEffectActionType::Default)
      continue;
    for (auto& [damageType, byAction] : data.hitEffectDict) {
      const HitEffectSetting* fallback = ValueOr(byAction, HitEffectActionType::Default);
      if (!fallback || byAction.contains(templateHit.actionType)) continue;
      HitEffectSetting made;
      for (const HitEffectSetting* source : {&templateHit, fallback})
        if (source->asset.IsSet() && Assets::Exists(source->asset.Address())) made.asset = source->asset;
      made.scale = 1;
      for (const HitEffectSetting* source : {&templateHit, fallback})
        if (source->scale > 0) made.scale *= source->scale;
      made.pauseDuration = std::max(templateHit.pauseDuration, fallback->pauseDuration);
      if (made.pauseDuration == 0) made.pauseDuration = defaultPause;
      for (const HitEffectSetting* source : {&templateHit, fallback}) {
        if (source->pauseDurationScale > 0) made.pauseDuration *= source->pauseDurationScale;
        if (source->pauseDurationScale < 0) made.pauseDuration = 0;
      }
      made.shakePower = std::max(templateHit.shakePower, fallback->shakePower);
      made.flashPower = std::max(templateHit.flashPower, fallback->flashPower);
      byAction[templateHit.actionType] = &data.Keep(std::move(made));
    }
  }
}

void DataLoader::LoadDifficulties() {
  std::vector<const DifficultySettings*> list;
  for (int i = 1; i < kMaxDifficulties; ++i) {
    const auto* difficulty = LoadSettings<DifficultySettings>(fmt::format("DifficultySettings_{}", i));
    if (!difficulty) break;
    list.push_back(difficulty);
    if (const auto* variant = LoadSettings<DifficultySettings>(fmt::format("DifficultySettings_{}_5", i)))
      list.push_back(variant);
  }
  SortStable(list, [](const auto* a, const auto* b) { return a->difficultyId < b->difficultyId; });
  data.difficultySettingsList = std::move(list);
}

void DataLoader::LoadGachaRates() {
  std::vector<GachaRateData*> rates = LoadTable<GachaRateData>("RunesGachaRates");
  for (GachaRateData* rate : rates)
    if (rate->rare == 3 && rate->level >= 2) rate->rare = 4;
  SortStable(rates, [](const GachaRateData* a, const GachaRateData* b) {
    return std::tuple(-a->rare, -a->rate, a->id, a->type) < std::tuple(-b->rare, -b->rate, b->id, b->type);
  });
  data.runeGachaRateList.assign(rates.begin(), rates.end());
}

void DataLoader::GenProcessedDatasAfterLoadAll() {
  data.comboIdToCharacterAndWeapon.clear();
  for (const CharacterData* character : data.characterDataList) {
    for (const WeightInt& weapon : character->weaponArray) {
      const auto type = static_cast<WeaponType>(weapon.value);
      const OneWeaponTypeSetting* setting = data.GetWeaponTypeSetting(type, character->id);
      if (!setting) continue;
      for (const WeaponComboSetting* combo : setting->GetFullCombos()) {
        std::vector<WeaponType>& types = data.comboIdToCharacterAndWeapon[combo->num][character->id];
        if (!CommonFunctions::ArrayContains(types, type)) types.push_back(type);
      }
    }
  }
}

void DataManager::InitRuneNormalPassivesPool(bool dontClear) {
  if (!dontClear) powerUpsPoolForRune.clear();
  for (const PowerUpData* powerUp : powerUpList) {
    if (powerUp->disable > 0 || powerUp->IsMeta() || powerUp->backup == 2 || !powerUp->IsPassive() ||
        !effectRuneIds.contains(powerUp->dataId))
      continue;
    const EffectDataNew* effect = GetEffectPassive(powerUp->dataId);
    if (!effect || effect->HasMetaTag(EffectMetaTag::MainWeaponBasic | EffectMetaTag::NotRune)) continue;
    powerUpsPoolForRune.emplace_back(powerUp, gameConst->runeRateForNormalPassive);
  }
}

}  // namespace game
