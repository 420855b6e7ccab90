/*
 * Checks that the design data loads, links up and fails in the intended ways, and that effects,
 * skills, weapon combos and the change log compute what their definitions say. The first call of
 * DataManager::Instance in a test loads the registry, so a test that needs other content puts its
 * assets in place beforehand with ReplaceSettings or ReplaceTable. Tests that replace nothing read
 * the packaged content, and their numbers have to follow it when it changes. The definitions at
 * the end are mostly built straight from JSON, and need Init before they are asked for anything.
 */
#include "engine/assets/assets.h"
#include "engine/core/application.h"
#include "engine/core/preferences.h"
#include "engine/reflect/json.h"
#include "game/data/definitions/definition_lists.h"
#include "game/data/definitions/old_effect_data.h"
#include "game/data/registry/run_draws.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/level_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/change_log.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/data/settings/game_const.h"
#include "game/data/settings/progression_settings.h"
#include "game/foundation/types/language.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

// Puts a settings asset, written here, in place of the packaged one, before the registry loads.
template <class T>
T& ReplaceSettings(std::string_view name, std::string_view json) {
  // Fields that the JSON leaves out keep the defaults of T. The asset is handed over to Assets, so
  // the returned reference is to an object that Assets owns.
  auto asset = std::make_unique<T>();
  engine::FromJson(json, *asset);
  return static_cast<T&>(Assets::Add(fmt::format("Settings/{}.asset", name), std::move(asset)));
}

// The text is stored as it is and parsed when the registry loads, which lets a test put in a
// malformed table and see the load fail on it.
void ReplaceTable(std::string_view name, std::string text) {
  auto table = std::make_unique<TextAsset>();
  table->text = std::move(text);
  Assets::Add(fmt::format("Excel/{}", name), std::move(table));
}

using Registry = EngineTest;

TEST_F(Registry, LoadsThePackagedContent) {
  const DataManager& data = DataManager::Instance();

  // An ASSERT, as the lookups further down make little sense if the level table itself is not the
  // expected one.
  ASSERT_EQ(data.tables->levelMetaList.size(), 19u);
  EXPECT_EQ(data.DataMaxChapter, 4);
  EXPECT_EQ(data.MaxSection.at(1), 4);
  // A boss level shares the order of the level before it. The fourth chapter forks after its first level,
  // and each way counts its own depth; the saint's hall, where both end, takes the deeper.
  std::vector<int> orders;
  for (const LevelMetaSetting* level : data.tables->levelMetaList) orders.push_back(level->order);
  EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9, 10, 11, 10, 11, 12, 12}));
  // The first level of the fourth chapter offers two ways on, while the last level of the first
  // chapter leads into the second chapter.
  EXPECT_EQ(data.GetLevelMetaSettingById(401)->nextLevels, (std::vector<int>{402, 404}));
  EXPECT_EQ(data.GetLevelMetaSettingById(104)->nextLevels, std::vector<int>{201});
  // 19 levels less the 4 that open a chapter.
  EXPECT_EQ(data.tables->levelMetaIntenseList.size(), 15u);  // Every level but the first of each chapter.
  EXPECT_TRUE(data.levelBasicSettings.contains(101));

  const CharacterData* warden = data.GetCharacterData(1);
  ASSERT_TRUE(warden);
  EXPECT_EQ(data.tables->weaponTypeToCharacterId.at(WeaponType::Bow), 3);  // The archer's.
  const auto hp = static_cast<float>(warden->hp);
  // The flat 30 and 0.3 of the character's own HP are halved and taken as a share of that HP. A
  // character with 100 HP would get (30 + 30) x 0.5 / 100 = 0.3.
  EXPECT_FLOAT_EQ(data.tables->characterBasicHpAddScale.at(1), (30 + 0.3f * hp) * 0.5f / hp);
  // The setting is looked up by weapon and character together, so a weapon that this character
  // does not use gives null even though the weapon exists.
  EXPECT_TRUE(data.GetWeaponTypeSetting(WeaponType::SwordAndShield, 1));
  EXPECT_FALSE(data.GetWeaponTypeSetting(WeaponType::Katana, 1));
  EXPECT_TRUE(data.comboIdToCharacterAndWeapon.at(3).contains(1));

  ASSERT_TRUE(data.GetHpPowerUp());
  EXPECT_EQ(data.GetHpPowerUp()->dataId, DataManager::HpPowerUpPassiveId);
  EXPECT_TRUE(data.GetEffectNew(20));
  EXPECT_TRUE(data.GetHitEffectSetting(HitEffectActionType::S, HitEffectDamageType::Slash));
  EXPECT_EQ(data.tables->runeRarePool.size(), 3u);
  EXPECT_EQ(data.tables->runeRarePool[1].size(), 2u);
  EXPECT_EQ(data.tables->progressionLevelList.size(), 5u);
  // The highest level agrees with the five rows of the progression list checked above, so adding a
  // row means changing both numbers.
  EXPECT_EQ(data.gameProgressionSettings->MaxLevel, 5);
  EXPECT_TRUE(data.freezeDatas.contains(DataManager::PlayerFreezeId));
  // The load turns each monster's template id into a pointer. An id without a row makes at()
  // throw, which fails the test as well.
  for (const auto& [id, monster] : data.monsters)
    EXPECT_EQ(monster->freezeData, data.freezeDatas.at(monster->freezeTemplate)) << "monster " << id;
  EXPECT_EQ(data.RunesLimit(), 100);
}

// A copy of a skill is made again from the design data's lists, not from the tables the load adjusted (an
// ultra's cost, a switch's cooldown); so the packaged lists must already hold what the load sets, or an
// enhanced skill would cost the player other than the skill it was made from.
TEST_F(Registry, ACopyOfAPackagedSkillCostsAndCoolsDownAsItsDefinition) {
  const DataManager& data = DataManager::Instance();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(data.skillList.empty());
  for (const SkillDataNew* skill : data.skillList) {
    const std::shared_ptr<SkillDataNew> copy = skill->Clone();
    // Levels 1, 3 and 5 are compared because a parameter can change with the level, and a copy
    // could agree at the first and drift apart later.
    for (const int level : {1, 3, 5}) {
      for (const SkillParameter key :
           {SkillParameter::MpConsume, SkillParameter::MpTimeConsume, SkillParameter::Cd})
        EXPECT_EQ(copy->GetFloat(key, level), skill->GetFloat(key, level))
            << "skill " << skill->id << " parameter " << static_cast<int>(key) << " level " << level;
    }
  }
}

TEST_F(Registry, ReloadingBuildsTheSamePools) {
  DataManager& data = DataManager::Instance();
  const size_t powerUps = data.powerUpList.size();
  const size_t dict = data.powerUpDict.size();
  const size_t bowPassives = data.tables->weaponEffectPool.at(WeaponType::Bow).size();
  // Loads a second time into the same object. Lists that were added to without being emptied first
  // would double, for example from 19 levels to 38. The sizes above are copied beforehand for that
  // reason.
  data.LoadAllDatas();
  EXPECT_EQ(data.powerUpList.size(), powerUps);
  EXPECT_EQ(data.powerUpDict.size(), dict);
  EXPECT_EQ(data.tables->weaponEffectPool.at(WeaponType::Bow).size(), bowPassives);
  EXPECT_EQ(data.tables->levelMetaList.size(), 19u);
}

// A row without hit points gains nothing from power-ups, where dividing by them would give it no end of it.
TEST_F(Registry, TheHpThatAPowerUpGivesIsAShareOfTheCharactersOwn) {
  const DataManager& data = DataManager::Instance();
  // The constants belong to the loaded registry, so the test writes through the const pointer and
  // puts the packaged values back before it checks its results.
  GameConst& constants = const_cast<GameConst&>(Deref(data.gameConst));
  const float packagedScale = constants.PowerUpHpAddScale;
  const float packagedValue = constants.PowerUpHpAddValue;
  constants.PowerUpHpAddScale = 0.1f;
  constants.PowerUpHpAddValue = 20;
  CharacterData row;
  row.hp = 100;
  // (20 + 0.1 x 100) x 0.5 / 100 = 0.15. The row is made by hand, so the result does not depend on
  // any packaged character.
  const float scale = data.CalcCharacterBasicHpAddScale(row, /*isShared=*/false);
  row.hp = 0;
  // With 0 HP the share would be a division by zero, which gives infinity in floating point. The
  // answer must be a plain 0.
  const float none = data.CalcCharacterBasicHpAddScale(row, /*isShared=*/false);
  constants.PowerUpHpAddScale = packagedScale;
  constants.PowerUpHpAddValue = packagedValue;
  EXPECT_FLOAT_EQ(scale, 0.15f);
  EXPECT_EQ(none, 0);
}

// Choices stored for a character that the tables no longer hold are read as they stand.
TEST_F(Registry, TalentChoicesOfACharacterWithoutARowStayChoices) {
  // The id has no row, so there are no passives to pick from and no fixed ones to put in front.
  // What comes back are the three unset choices.
  EXPECT_EQ(DataManager::Instance().GetCharacterTalentPassives(987'654, /*includeFixed=*/true),
            (std::vector<int>{0, 0, 0}));
}

TEST_F(Registry, MalformedTableNamesFileAndRow) {
  // The second row holds text where a number belongs. Rows are counted from 0, so the message
  // calls it [1].
  ReplaceTable("Levels", R"([{"id": 101, "chapter": 1}, {"id": 102, "chapter": "two"}])");
  ExpectError("Excel/Levels: [1].chapter");
  // Caught by hand, because the message is checked piece by piece: whoever edits the tables needs
  // the table, the row and the field to find the mistake.
  try {
    DataManager::Instance();
    FAIL() << "the load went on";
  } catch (const DataError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("Excel/Levels"), std::string::npos) << message;
    EXPECT_NE(message.find("[1]"), std::string::npos) << message;
    EXPECT_NE(message.find("chapter"), std::string::npos) << message;
  }
  // A load that fails must not leave a half-filled registry behind as the loaded one, and the
  // application has to end with the status of a failed start.
  EXPECT_FALSE(DataManager::IsLoaded());
  EXPECT_EQ(Application::ExitStatus(), Application::kExitStartFailed);
}

TEST_F(Registry, TableThatIsNoListStopsTheLoad) {
  // Valid JSON, but one object where a list of rows is needed, so it is the shape that stops the
  // load and not the syntax.
  ReplaceTable("Characters", R"({"id": 1})");
  ExpectError("Excel/Characters");
  EXPECT_THROW(DataManager::Instance(), DataError);
}

TEST_F(Registry, MissingTableStopsTheLoad) {
  // An asset of another type at the table's path counts as no table, so the message is that of a
  // missing one and not of a bad cast.
  Assets::Add("Excel/Help", std::make_unique<GameConst>());  // Something, but no table.
  ExpectError("Excel/Help: the table is missing");
  try {
    DataManager::Instance();
    FAIL() << "the load went on";
  } catch (const DataError& error) {
    EXPECT_STREQ(error.what(), "Excel/Help: the table is missing");
  }
}

TEST_F(Registry, PassiveIdsBelowTheRangeAreTriedAgain) {
  ReplaceSettings<EffectNewList>("EffectNewList2",
                                 R"({"list": [{"id": 10005, "name": "raised"}, {"id": 7}]})");
  const DataManager& data = DataManager::Instance();
  // An id below the range is tried with 10000 added first: 5 finds 10005. For 7 there is no 10007,
  // so the id is used as given. Asking for 10007 itself finds nothing and does not fall back to 7.
  ASSERT_TRUE(data.GetEffectPassive(5));
  EXPECT_EQ(data.GetEffectPassive(5)->id, 10005);
  EXPECT_FALSE(data.GetEffectPassive(10007));
  EXPECT_EQ(data.GetEffectPassive(7)->id, 7);
}

TEST_F(Registry, DuplicateEffectIsAnErrorUnlessItIsAHigherLevel) {
  // Two pairs of the same id. The second 10005 has level 3 and becomes the maxData of the first;
  // the second 10006 has level 1, so it is a mere duplicate.
  ReplaceSettings<EffectNewList>(
      "EffectNewList2",
      R"({"list": [{"id": 10005, "name": "a"}, {"id": 10005, "level": 3, "name": "b"},
                   {"id": 10006, "name": "c"}, {"id": 10006, "level": 1, "name": "d"}]})");
  // The message names the newcomer before the one that is kept. The load goes on after it, and the
  // first entry stays in place.
  ExpectError("重复的effect id 10006 d c");
  const DataManager& data = DataManager::Instance();
  EXPECT_EQ(data.GetEffectNew(10005)->name, "a");
  EXPECT_EQ(data.GetEffectNew(10005)->maxData->name, "b");
  EXPECT_EQ(data.GetEffectNew(10006)->name, "c");
}

TEST_F(Registry, DifficultiesStopAtTheFirstGapAndTakeTheirVariants) {
  // Added out of order, so the resulting order has to come from the numbers in the names. The
  // variant 1_5 follows 1 directly and comes before 2.
  ReplaceSettings<DifficultySettings>("DifficultySettings_2", R"({"difficultyId": 200})");
  ReplaceSettings<DifficultySettings>("DifficultySettings_1_5", R"({"difficultyId": 150})");
  ReplaceSettings<DifficultySettings>("DifficultySettings_1", R"({"difficultyId": 100})");
  ReplaceSettings<DifficultySettings>("DifficultySettings_5", R"({"difficultyId": 500})");
  std::vector<int> ids;
  for (const DifficultySettings* difficulty : DataManager::Instance().difficultySettingsList)
    ids.push_back(difficulty->difficultyId);
  EXPECT_EQ(ids, (std::vector<int>{100, 150, 200, 300}));  // The real third stays; the fifth is past a gap.
}

TEST_F(Registry, DropUsagesCountTheExpectedItemsOfARoll) {
  // The row without an id belongs to the group above it, so group 10 has two entries with weights
  // 1 and 3. The last two rows name each other, which would never end if the analysis simply
  // followed them.
  ReplaceTable("DropsNew", R"([
    {"id": 10, "type": "Select", "chance": 0.5, "selectWeight": "1,1", "subId": 11, "weight": 1},
    {"type": "Select", "subId": 12, "weight": 3},
    {"id": 11, "type": "Item", "itemUsage": "Gold"},
    {"id": 12, "type": "Item", "itemUsage": "Weapon"},
    {"id": 20, "type": "All", "subId": 21},
    {"id": 21, "type": "All", "subId": 20}
  ])");
  const DataManager& data = DataManager::Instance();
  EXPECT_EQ(data.tables->dropUsages.at(10), (std::set<Usage>{Usage::Gold, Usage::Weapon}));
  // A roll gives half an item on average, shared out by weight: 0.5 x 1/4 = 0.125 for gold and 0.5
  // x 3/4 = 0.375 for the weapon.
  EXPECT_FLOAT_EQ(data.tables->dropUsageRate.at(10).at(Usage::Gold), 0.125f);
  EXPECT_FLOAT_EQ(data.tables->dropUsageRate.at(10).at(Usage::Weapon), 0.375f);
  // The basic drop is the row that gives gold directly, 11, and not the group that can lead to it.
  EXPECT_EQ(data.tables->basicDropOfUsage.at(Usage::Gold)->id, 11);
  // Groups that name each other end the analysis with nothing to count.
  EXPECT_TRUE(data.tables->dropUsages.at(20).empty());
  // The groups of a loop still get their entries, though empty ones; without them at() would
  // throw.
  EXPECT_TRUE(data.tables->dropUsageRate.at(21).empty());
}

TEST_F(Registry, TalentChoicesPickPassivesOfTheirSlots) {
  DataManager& data = DataManager::Instance();
  auto& warden = const_cast<CharacterData&>(*data.GetCharacterData(1));
  // Before anything is stored, a character has three unset choices and level 1.
  EXPECT_EQ(DataManager::GetCharacterTalent(1), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(DataManager::GetCharacterLevel(1), 1);
  // Two passives for each of the three slots. A choice counts from 1 within its slot, so {1, 2, 0}
  // picks 11 from the first pair and 22 from the second, and 0 leaves the third slot empty.
  warden.passiveArray = {11, 12, 21, 22, 31, 32};
  warden.fixedPassiveArray = {5};
  DataManager::SetCharacterTalent(1, {1, 2, 0});
  DataManager::SetCharacterTalent(1, {2, 2});  // Not three slots: ignored.
  EXPECT_EQ(data.GetCharacterTalentPassives(1, false), (std::vector<int>{11, 22, 0}));
  // The fixed passives come first and do not use up a slot, so the list grows to four.
  EXPECT_EQ(data.GetCharacterTalentPassives(1, true), (std::vector<int>{5, 11, 22, 0}));
  // The selection is kept with the scene's pass values; saving stores it, and the static loader
  // reads it back without going through them.
  data.runDraws->scenePassInt[ScenePassId::SelectCharacter] = 7;
  data.SaveSelectingCharacter();
  EXPECT_EQ(DataManager::LoadSelectingCharacter(), 7);
}

// Effect parameters

EffectDataNew MakeEffect(std::string_view json) {
  // Init comes after the fields have been read, since it prepares the parameters that were just
  // filled in.
  EffectDataNew effect = engine::FromJson<EffectDataNew>(json);
  effect.Init();
  return effect;
}

TEST(EffectDefinition, DescriptionValuesAndPlayValuesAreCachedApart) {
  const EffectDataNew effect =
      MakeEffect(R"({"id": 1, "parameters": [["EffectValue", 2], ["EffectValue", 3, "StackAppend"]]})");
  const EffectParameter key = EffectParameter::EffectValue;
  // With 4 stacks the description adds the stack term, 2 + 3 x 4 = 14, while play gets the bare 2.
  // The first call is repeated at the end to show that the play value did not replace the cached
  // one for the description.
  EXPECT_FLOAT_EQ(effect.GetFloat(key, 1, 4, 0, 1, true), 14);
  EXPECT_FLOAT_EQ(effect.GetFloat(key, 1, 4, 0, 1, false), 2);
  EXPECT_FLOAT_EQ(effect.GetFloat(key, 1, 4, 0, 1, true), 14);
}

// The templates of one kind are found in order, appended to a list or walked afresh each time.
TEST(EffectDefinition, TheTemplatesOfOneKindComeInOrder) {
  EffectDataNew effect;
  // A template of another kind sits between the two hits, so the search must go on past it and not
  // stop at the first run of matches.
  for (const auto [type, address] : {std::pair(EffectPrefabType::Hit, "Test/A.prefab"),
                                     {EffectPrefabType::Cast, "Test/B.prefab"},
                                     {EffectPrefabType::Hit, "Test/C.prefab"}}) {
    EffectPrefabSetting setting;
    setting.type = type;
    setting.prefab = AssetRef<Template>(address);
    effect.effectPrefabs.push_back(setting);
  }
  // The list starts with an entry of its own, which shows that GetPrefabs adds to it and does not
  // clear it.
  std::vector<AssetRef<Template>> list{AssetRef<Template>("Test/Kept.prefab")};
  effect.GetPrefabs(EffectPrefabType::Hit, list);
  // Generic, so that it takes both the vector and the range. Comparing addresses means that the
  // templates need not exist.
  const auto addresses = [](const auto& prefabs) {
    std::vector<std::string> found;
    for (const AssetRef<Template>& prefab : prefabs) found.push_back(prefab.Address());
    return found;
  };
  EXPECT_EQ(addresses(list),
            (std::vector<std::string>{"Test/Kept.prefab", "Test/A.prefab", "Test/C.prefab"}));
  const EffectPrefabsOfType hits = effect.GetPrefabsEnumerable(EffectPrefabType::Hit);
  // Walks the same range twice. One that used itself up would give an empty list on one side.
  EXPECT_EQ(addresses(hits), addresses(hits));
  EXPECT_EQ(addresses(effect.GetPrefabsEnumerable(EffectPrefabType::Cast)),
            std::vector<std::string>{"Test/B.prefab"});
  EXPECT_TRUE(addresses(effect.GetPrefabsEnumerable(EffectPrefabType::End)).empty());
  EXPECT_EQ(effect.GetPrefab(EffectPrefabType::Hit).Address(), "Test/A.prefab");
}

// An older effect is named in the colour of its kind, and its description fills in the fields it names, a
// ratio as a percentage, up to the first name the record lacks.
TEST(EffectDefinition, AnOlderEffectFillsInTheFieldsItNames) {
  EffectData effect;
  effect.name = "Ward";
  effect.type = EffectType::Shield;
  effect.time = 4;
  effect.effectRatio = 0.25f;
  effect.desc = "Blocks {effectRatio} for {time}s";
  // The ratio 0.25 is written as 25.00%, the time as the plain number 4.
  EXPECT_EQ(effect.GetDesc(), "[<color=#FFA000>Ward</color>]Blocks 25.00%" + std::string(" for 4s"));
  effect.type = EffectType::AddAttribute;
  effect.desc = "{time} then {nothing} and {time}";
  // {nothing} is no field of the record, so filling in stops there, and the {time} behind it stays
  // as text although the first one was replaced.
  EXPECT_EQ(effect.GetDesc(), "[<color=#FFA000>Ward</color>]4 then {nothing} and {time}");
  // For an added attribute the colour depends on the ratio: 0.25 gave the same colour as the
  // shield, and 0 gives another.
  effect.effectRatio = 0;
  EXPECT_TRUE(effect.GetDesc().starts_with("[<color=#FF0000>Ward</color>]"));
}

TEST(EffectDefinition, TermsApplyInTheOrderOfTheirKinds) {
  struct Case {
    const char* parameters;
    bool isDescriptionValue;
    float expected;
  };
  // Several cases list the modifier before the base value, so the order must come from the kind.
  // At level 3, MultLevel gives 5 + 2 x 3 = 11. Min is a floor that lifts 10 to 20, and Max a
  // ceiling that cuts 30 to 20. A lone EnhanceMult shows its factor in the description but gives 0
  // in play.
  const Case cases[] = {
      {R"([["Time", 5]])", false, 5},
      {R"([["Time", 2, "MultLevel"], ["Time", 5]])", false, 5 + 2 * 3},
      {R"([["Time", 20, "Min"], ["Time", 10]])", false, 20},
      {R"([["Time", 20, "Max"], ["Time", 30]])", false, 20},
      {R"([["Time", 1.5, "EnhanceMult"]])", true, 1.5},
      {R"([["Time", 1.5, "EnhanceMult"]])", false, 0},
  };
  for (const Case& test : cases) {
    const EffectDataNew effect = MakeEffect(fmt::format(R"({{"id": 1, "parameters": {}}})", test.parameters));
    EXPECT_FLOAT_EQ(effect.GetFloat(EffectParameter::Time, 3, 1, 0, 1, test.isDescriptionValue),
                    test.expected)
        << test.parameters;
  }
  const EffectDataNew zero =
      MakeEffect(R"({"id": 1, "parameters": [["Time", 0], ["Time", 0, "MultLevel"]]})");
  const EffectEnhanceDict doubled{
      {EffectParameter::Time, {{EffectParameter::Time, 2, EffectParameterCalc::EnhanceMult}}}};
  // The parameter exists and adds up to 0, so doubling it leaves 0. It must not be taken for the
  // case above, where nothing but a multiplier is there and the description shows the multiplier
  // itself.
  EXPECT_FLOAT_EQ(zero.GetFloat(EffectParameter::Time, 1, 1, 0, 1, true, &doubled), 0);
}

// Skill enhancements

class SkillEnhancing : public EngineTest {
 protected:
  // The engine has to be up before assets can be added, and the list has to be replaced before
  // Instance loads it. The tests then enhance a clone, so the skill in the registry keeps its own
  // values.
  void SetUp() override {
    EngineTest::SetUp();
    ReplaceSettings<SkillDataList>("SkillDataList", R"({
      "list": [
        {"id": 1, "name": "Cleave", "desc": "{DMG}",
         "_parametersKeys": ["Cd", "DamageAttackMult", "DamageLevelMult", "DamageValue"],
         "_parametersValues": [4, 1.5, 2, 10]},
        {"id": 2, "name": "Aftershock"},
        {"id": 3, "name": "Flurry", "desc": "{DMG}", "_parametersKeys": ["DamageAttackMult", "DamageValue"],
         "_parametersValues": [1, 8], "haveMaxDict": true,
         "_parametersMaxKeys": ["DamageAttackMult", "DamageValue", "MaxLevel"], "_parametersMaxValues": [2, 8, 3]}
      ],
      "enhances": [
        {"id": 11, "skillId": 1, "haveDetails": true, "linkSkillId": 2, "_parametersKeys": ["Cd"],
         "_parametersValues": [3]},
        {"id": 12, "skillId": 1, "priority": 2, "_parametersKeys": ["RangeRadius"], "_parametersValues": [5]},
        {"id": 13, "skillId": 1, "priority": 1, "_parametersKeys": ["Cd"], "_parametersValues": [1]}
      ]})");
    data = &DataManager::Instance();
    copy = data->GetSkill(1)->Clone();
  }

  // An id that the list above does not have makes at() throw, so a mistyped one fails at once.
  const SkillEnhanceData* Enhance(int id) const { return data->skillEnhanceMap.at(id); }

  DataManager* data = nullptr;
  std::shared_ptr<SkillDataNew> copy;
};

TEST(SkillTables, TheListsPairUpToTheShorterAndGoBackFromTheTablesWhenSaved) {
  using enum SkillParameter;
  SkillDataList list;
  SkillDataNew& skill = list.list.emplace_back();
  // Four keys for three values: Cd is set to 4 and then to 3, and RangeRadius has no value left.
  skill._parametersKeys = {Cd, DamageValue, Cd, RangeRadius};
  skill._parametersValues = {4, 10, 3};
  skill.parametersMaxDict = {{MaxLevel, 5}};
  SkillEnhanceData& enhance = list.enhances.emplace_back();
  enhance._parametersKeys = {Cd};
  enhance._parametersValues = {2};
  // Values without keys pair up to nothing, so this table is empty after Init while the list
  // itself keeps its 9.
  enhance._parametersMaxValues = {9};
  list.Init();
  // A key given twice keeps its last value; a key without a value is dropped.
  EXPECT_EQ(skill.parametersDict, (SkillParameterTable{{Cd, 3}, {DamageValue, 10}}));
  // Without max keys, the max table is left as it was; an enhancement's is always new.
  EXPECT_EQ(skill.parametersMaxDict, (SkillParameterTable{{MaxLevel, 5}}));
  EXPECT_TRUE(enhance.parametersMaxDict.empty());

  // After Init the tables are what counts. The edits are made there, and OnSaving has to carry
  // them into the lists.
  skill.parametersDict[MpConsume] = 30;
  enhance.parametersDict[Cd] = 1;
  list.OnSaving();
  // The list is written anew from the table, so the repeated Cd and the RangeRadius without a
  // value are gone and the added key is there.
  EXPECT_EQ(skill._parametersKeys, (std::vector{Cd, DamageValue, MpConsume}));
  EXPECT_EQ(skill._parametersValues, (std::vector<float>{3, 10, 30}));
  EXPECT_EQ(skill._parametersMaxKeys, std::vector{MaxLevel});
  EXPECT_EQ(skill._parametersMaxValues, std::vector<float>{5});
  EXPECT_EQ(enhance._parametersValues, std::vector<float>{1});
  // An enhancement's max lists are not rewritten.
  EXPECT_EQ(enhance._parametersMaxValues, std::vector<float>{9});
}

TEST_F(SkillEnhancing, UndoingALinkToASkillWithoutOneClearsTheLinkedSkill) {
  // The enhancement sets two things, the linked skill and a Cd of 3 in place of 4, and undoing it
  // has to bring back both.
  ASSERT_TRUE(copy->EnhanceBy(Enhance(11)));
  EXPECT_EQ(copy->linkSkillId, 2);
  EXPECT_EQ(copy->linkSkill.get(), data->GetSkill(2));
  ASSERT_TRUE(copy->RemoveEnhance(Enhance(11)));
  EXPECT_EQ(copy->linkSkillId, 0);
  // The id alone is not enough: a pointer left behind would still lead to the linked skill after
  // the enhancement is gone.
  EXPECT_FALSE(copy->linkSkill.get());
  EXPECT_FLOAT_EQ(copy->GetFloat(SkillParameter::Cd), 4);
  // It is no longer held, so a second removal changes nothing and says so.
  EXPECT_FALSE(copy->RemoveEnhance(Enhance(11)));
}

TEST_F(SkillEnhancing, ReplacingTheListUndoesEveryCurrentEnhancement) {
  ASSERT_TRUE(copy->EnhanceBy(Enhance(11)));
  ASSERT_TRUE(copy->EnhanceBy(Enhance(12)));
  // Passing a list replaces what is held, where passing a single enhancement adds to it. 11 is
  // missing from the list, so its link is undone and the Cd of 1 comes from 13.
  ASSERT_TRUE(copy->EnhanceBy({Enhance(12), Enhance(13)}));
  EXPECT_EQ(copy->Enhances(), (SkillDataNew::EnhanceList{Enhance(13), Enhance(12)}));  // By priority.
  EXPECT_EQ(copy->linkSkillId, 0);
  EXPECT_FLOAT_EQ(copy->GetFloat(SkillParameter::Cd), 1);
  EXPECT_FLOAT_EQ(copy->GetFloat(SkillParameter::RangeRadius), 5);
  // The same two again are no change, although they are given in another order than the one they
  // are kept in.
  EXPECT_FALSE(copy->EnhanceBy({Enhance(12), Enhance(13)}));
  EXPECT_FALSE(data->GetSkill(1)->IsEnhanced());
}

TEST_F(SkillEnhancing, ComparingLevelsWithoutAnEnhancementReadsTheSkillsOwnTables) {
  // The arguments are the attack, the old level and the new one. The 16 in the brackets is the
  // part that does not depend on attack, 2 x 3 + 10.
  const std::string text = data->GetSkill(1)->GetDescCompare(100, 1, 3);
  // 1.5 x 100 + 2 x 3 + 10 at the new level, and its make-up from the skill's own tables.
  EXPECT_NE(text.find("166(150%ATK+16)"), std::string::npos) << text;
}

// Every comparison names the damage: a level's damage that comes from the tables for each level alone, and
// a damage that does not change at all.
TEST_F(SkillEnhancing, ComparingLevelsAlwaysNamesTheDamage) {
  // This skill has no DamageLevelMult; its damage grows because the attack multiplier goes from 1
  // to 2 in the max table, which holds for level 3.
  const SkillDataNew& flurry = *data->GetSkill(3);
  const int first = flurry.GetDamage(100, 1);
  const int second = flurry.GetDamage(100, 2);
  // If both levels gave the same damage, finding the number in the text would not show that the
  // new level was meant.
  ASSERT_NE(first, second);
  const std::string levelUp = flurry.GetDescCompare(100, 1, 2);
  // The bracket after the number shows that the make-up of the damage follows it. For an unchanged
  // level, the check below asks for the number alone.
  EXPECT_NE(levelUp.find(fmt::format("{}(", second)), std::string::npos) << levelUp;
  const std::string same = flurry.GetDescCompare(100, 2, 2);
  EXPECT_NE(same.find(fmt::format("{}", second)), std::string::npos) << same;
}

// Combos

TEST(WeaponCombos, ALaterLightFollowUpReplacesAnEarlierOne) {
  OneWeaponTypeSetting weapon = engine::FromJson<OneWeaponTypeSetting>(R"({
    "type": "Katana",
    "combos": [
      {"type": "None", "num": 0, "next": [{"type": "Light", "num": 1}, {"type": "Light", "num": 2}]},
      {"type": "Light", "num": 1, "next": [{"type": "LaterCharge", "num": 5}]},
      {"type": "Light", "num": 2, "metaLevel": 1},
      {"type": "LaterCharge", "num": 5}
    ]})");
  // Init prepares the combos for each meta level, leaving out follow-ups whose own metaLevel is
  // higher.
  weapon.Init();
  const WeaponComboSetting* initial0 = weapon.GetInitialComboForMetaLevel(0);
  ASSERT_TRUE(initial0);
  // The second light attack needs meta level 1, so level 0 has just the first. At level 1 both are
  // there, and the later one becomes the light follow-up.
  EXPECT_EQ(initial0->nextCombos.size(), 1u);
  EXPECT_EQ(initial0->nextLightCombo->num, 1);
  const WeaponComboSetting* initial1 = weapon.GetInitialComboForMetaLevel(1);
  EXPECT_EQ(initial1->nextCombos.size(), 2u);
  EXPECT_EQ(initial1->nextLightCombo->num, 2);
  // Later charges need a light follow-up to hang from.
  EXPECT_TRUE(weapon.GetComboForFull(1)->nextCombos.empty());
  // A level outside the range is brought to the nearest end: 7 gives the combo of level 1 and -2
  // that of level 0. The pointers match, so the prepared combos are handed out and not copied.
  weapon.SetMetaLevel(7);
  EXPECT_EQ(weapon.GetInitialComboForCurrentLevel(), initial1);
  weapon.SetMetaLevel(-2);
  EXPECT_EQ(weapon.GetInitialComboForCurrentLevel(), initial0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(ChangeLog, BriefTextJoinsSeenMinorUpdatesAndFoldsOlderGroups) {
  ChangeLogData log = engine::FromJson<ChangeLogData>(R"({
    "updates": [
      {"version": "1.1.0", "isMajorVersion": true, "changes": [{"sc": "旧", "en": "old"}]},
      {"version": "1.2.0", "isMajorVersion": true, "changes": [{"sc": "甲", "en": "first"}]},
      {"version": "1.2.1", "fixes": [{"sc": "乙", "en": "second", "platform": "Mobile"}], "simpleFix": true},
      {"version": "1.2.2", "changes": [{"sc": "丙", "en": "third", "platform": "PC"}]}
    ]})");
  log.Init();
  // The version passed in is the last one the player has seen, 1.2.1, so 1.2.2 is the one that
  // counts as new.
  const std::string text = log.GetText(*Language::GetLanguage(LanguageCode::English), Version(1, 2, 1), true);
  // The headings are built with the same formatting call as the text, so a change of the version
  // format does not break the test.
  const std::string newest = Version(1, 2, 2).ToAppString(true);
  const std::string joined = Version(1, 2, 0).ToAppString(true) + " - " + Version(1, 2, 1).ToAppString(true);
  // Position 0 means that the newest version opens the text, and the red star marks it as not yet
  // seen.
  EXPECT_EQ(text.find("<size=+6>" + newest + "</size><color=#FF3333>*</color>"), 0u) << text;
  EXPECT_NE(text.find("[PC] third"), std::string::npos) << text;
  // 1.2.0 and the minor update after it have both been seen, so they share one heading that spans
  // from the older to the newer.
  EXPECT_NE(text.find(joined), std::string::npos) << text;
  EXPECT_EQ(text.find("second"), std::string::npos) << text;  // Only for phones.
  EXPECT_NE(text.find("first"), std::string::npos) << text;
  // The group before it was seen, so 1.1.0 is folded.
  EXPECT_NE(text.find(Version(1, 1, 0).ToAppString(true) + "</size>\n\n......"), std::string::npos) << text;
}

}  // namespace
}  // namespace game
