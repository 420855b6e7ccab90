// Loads every design table and settings asset in one fixed order. Rows and assets may reach the registry
// from their own Init while it loads, and then find only what the earlier steps have loaded, so the order
// of the steps below is part of what they rely on.

#include "engine/core/application.h"
#include "game/data/registry/data_loader.h"
#include "game/data/rows/account_rows.h"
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
#include "game/foundation/game_state.h"
#include "game/fx/audio/audios_setting.h"
#include "game/input/bindings/input_origin_settings.h"
#include "game/ui/menus/guidance/guidance_manager.h"

namespace game {

namespace {

// This bound is exclusive: LoadDifficulties asks for numbers 1 to 10.
constexpr int kMaxDifficulties = 11;

}  // namespace

DataManager& DataManager::Create() {
  // Every registry made here lasts as long as the process, never freed: one whose load failed, or that the
  // engine's stop let go of, may still have rows in the hands of whoever read them, up to the very end.
  static auto& made = *new std::vector<std::unique_ptr<DataManager>>();
  // The registry becomes the current instance before it loads, because rows look it up from their
  // Init. The list owns it, and the instance is only a pointer to it.
  instance = made.emplace_back(std::make_unique<DataManager>()).get();
  try {
    instance->LoadAllDatas();
  } catch (const DataError& error) {
    // Clearing the pointer keeps a half-loaded registry from being found as the current one. Both
    // handlers rethrow, but only a table error is also reported as a failed start.
    instance = nullptr;
    Application::FailStart(error.what());  // The game cannot run without its tables.
    throw;
  } catch (...) {
    instance = nullptr;
    throw;
  }
  return *instance;
}

void DataManager::LoadAllDatas() { DataLoader(*this).Run(); }

void DataManager::LoadGameSetting() { gameSetting = DataLoader::LoadSettings<GameSetting>("GameSetting"); }

void DataLoader::Run() {
  // These go back to their starting values first, so that a reload of the same registry does not
  // begin with those of the load before.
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
    // LoadTable has already stored every row in the registry. A disabled one is only left out of
    // the list, and its Init is not called here.
    if (iap->disable) continue;
    iap->Init();
    data.iaps.push_back(iap);
  }
  LoadHitEffects();
  data.tables->groupAiDict.clear();
  // The table points at the elements inside the asset's own list, so that list must not grow or
  // shrink afterwards. If a monster appears twice, the later setting wins.
  for (const GroupAiSetting& setting : RequireSettings<GroupAiSettingList>("GroupAiSettingList").list)
    data.tables->groupAiDict[setting.monsterId] = &setting;
  // These three may come back null, when the asset is missing or broken, and the load goes on;
  // RequireSettings would stop it with an error instead.
  data.statisticsSetting = LoadSettings<StatisticsSetting>("StatisticsSetting");
  data.achievementData = LoadSettings<AchievementData>("AchievementData");
  data.guidanceData = LoadSettings<GuidanceData>("GuidanceData");
  std::vector<HelpBookRawData> helpRows = DataManager::LoadDataFromFile<HelpBookRawData>("Excel/Help");
  data.helpBookData = &data.Keep(HelpBookData(helpRows));
  LoadDifficulties();
  data.InitRuneNormalPassivesPool(false);
  LoadGachaRates();
  GenProcessedDatasAfterLoadAll();
  // A reload, or a first use after the start-up made the platform, finds it there already.
  if (GameState::PlatformIfMade()) data.InitAfterLoadAndPlatformCreated();
  LogInfo("DataManager Inited.");
}

void DataLoader::LoadConstants() {
  GameConst& gameConst = RequireSettings<GameConst>("GameConst");
  data.gameConst = &gameConst;
  data.tables->runeRarePool.clear();
  const std::vector<int>& rates = gameConst.runeRateForRare;
  for (size_t c = 0; c < rates.size(); ++c) {
    std::vector<WeightInt>& pool = data.tables->runeRarePool.emplace_back();
    // Pool c holds the rarities from c + 1 upwards with their unchanged rates. Rates of 70, 25 and
    // 5 give a first pool of all three, a second of rarity 2 at 25 and 3 at 5, and a third of
    // rarity 3 alone.
    for (size_t j = c; j < rates.size(); ++j) pool.emplace_back(static_cast<int>(j) + 1, rates[j]);
  }
  AssetReferenceKeys& keys = RequireSettings<AssetReferenceKeys>("AssetReferenceKeys");
  // Init runs before the dictionary is taken, so the registry gets it as Init leaves it.
  keys.Init();
  data.tables->assetGuidToId = keys.dict;
}

void DataLoader::LoadSettingsAssets() {
  data.commonEnemySettings = LoadSettings<CommonEnemySetting>("CommonEnemySetting");
  data.commonBulletSettings = LoadSettings<CommonBulletSetting>("CommonBulletSetting");
  data.gameSetting = DataLoader::LoadSettings<GameSetting>("GameSetting");
  data.versionSettings = LoadSettings<VersionSettings>("VersionSettings_Android");
  CensorSettings& censor = RequireSettings<CensorSettings>("VersionSettings_Censor");
  // Here and for the other assets with an Init, the registry gets the pointer only once Init is
  // done, so a failure in it leaves no unprepared asset behind.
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
  // Both users of the levels get them in ascending order, whatever the order in the table; rows of
  // equal level keep their table order.
  SortStable(levels, [](const auto* a, const auto* b) { return a->level < b->level; });
  data.tables->progressionLevelList.assign(levels.begin(), levels.end());
  // The progression settings get copies of their own, while the registry's list points at the
  // stored rows. A later change to one side would not reach the other.
  std::vector<ProgressionLevelData> copies;
  for (const ProgressionLevelData* level : levels) copies.push_back(*level);
  progression.SetLevelList(std::move(copies));

  data.adSettings = LoadSettings<AdSettings>("AdSettings");
}

void DataLoader::LoadCharacters() {
  std::vector<CharacterData*> characters = LoadTable<CharacterData>("Characters");
  // Hidden and developing characters go out before anything is built from the list, so they get no
  // health scales, weapon entries or animation data below.
  std::erase_if(characters, [](const CharacterData* c) {
    return c->disable == DisableType::Hide || c->disable == DisableType::Developing;
  });
  // The list is complete before the first Init, so a character that looks at it finds all the
  // others, though the later ones are not yet initialised.
  data.characterDataList.assign(characters.begin(), characters.end());
  data.tables->characterBasicHpAddScale.clear();
  data.tables->characterBasicSharedHpAddScale.clear();
  data.tables->weaponTypeToCharacterId.clear();
  data.characterAttackTrailDatas.clear();
  data.characterPreProcessDatas.clear();
  characterIds.clear();
  for (CharacterData* character : characters) {
    character->Init();
    data.tables->characterBasicHpAddScale[character->id] =
        data.CalcCharacterBasicHpAddScale(*character, false);
    data.tables->characterBasicSharedHpAddScale[character->id] =
        data.CalcCharacterBasicHpAddScale(*character, true);
    // A weapon type leads to a single character; if two of them list it, the later one in the
    // table takes it.
    for (const WeightInt& weapon : character->weaponArray)
      data.tables->weaponTypeToCharacterId[static_cast<WeaponType>(weapon.value)] = character->id;
    characterIds.push_back(character->id);
    // Trails are optional: a skeleton without the asset simply has no entry, so readers must allow
    // for a missing one.
    if (auto* trails = LoadSettings<SkeletonAttackTrails>("AttackTrails/" + character->fileSkeleton))
      data.characterAttackTrailDatas[character->id] = trails;
    // The prepared animation data is looked up per pair of skeleton and weapon type, and it is
    // optional in the same way.
    for (const WeightInt& weapon : character->weaponArray) {
      const auto type = static_cast<WeaponType>(weapon.value);
      const std::string name = fmt::format("AnimationPreData/{}_{}", character->fileSkeleton, EnumName(type));
      if (auto* preData = LoadSettings<SkeletonPreProcessData>(name))
        data.characterPreProcessDatas[{character->id, type}] = preData;
    }
  }
}

void DataLoader::LoadDifficulties() {
  std::vector<const DifficultySettings*> list;
  for (int i = 1; i < kMaxDifficulties; ++i) {
    const auto* difficulty = LoadSettings<DifficultySettings>(fmt::format("DifficultySettings_{}", i));
    // The first missing number ends the search: with 1, 2 and 4 present, 4 is never loaded. A
    // missing variant ends nothing, and a variant is asked for only after its base was found, as
    // DifficultySettings_3_5 after DifficultySettings_3.
    if (!difficulty) break;
    list.push_back(difficulty);
    if (const auto* variant = LoadSettings<DifficultySettings>(fmt::format("DifficultySettings_{}_5", i)))
      list.push_back(variant);
  }
  // The order follows the ids inside the assets and not their file names; on equal ids the base
  // stays ahead of its variant.
  SortStable(list, [](const auto* a, const auto* b) { return a->difficultyId < b->difficultyId; });
  data.difficultySettingsList = std::move(list);
}

void DataLoader::LoadGachaRates() {
  std::vector<GachaRateData*> rates = LoadTable<GachaRateData>("RunesGachaRates");
  // Rates of rarity 3 from level 2 up count as rarity 4. This changes the stored rows themselves,
  // and has to come before the sort, which goes by rarity first.
  for (GachaRateData* rate : rates)
    if (rate->rare == 3 && rate->level >= 2) rate->rare = 4;
  SortStable(rates, [](const GachaRateData* a, const GachaRateData* b) {
    // Negating rarity and rate puts the highest first, while id and type break ties in ascending
    // order. A row of rarity 3 and level 2, now a 4, thus comes before each row that is still a 3,
    // whatever their rates.
    return std::tuple(-a->rare, -a->rate, a->id, a->type) < std::tuple(-b->rare, -b->rate, b->id, b->type);
  });
  data.tables->runeGachaRateList.assign(rates.begin(), rates.end());
}

}  // namespace game
