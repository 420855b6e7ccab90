/*
 * Exercises how DataManager rolls drops, weapons and runes, on rows that the Generators fixture
 * builds in memory. SetUp installs the fixture's registry as the global instance with a potion, a
 * weapon and a few drops; tests add weapon levels or rune pools on top when they need them.
 * Results are pinned in two ways: a script hands Random::Game() its next draws in order, or a seed
 * or saved state is repeated and the outcomes compared. The rune tests also use the account's
 * SaveData, which keeps generator states apart from the run's.
 */
#include <gtest/gtest.h>

#include "engine/reflect/record.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/registry/tables.h"
#include "game/data/settings/game_const.h"
#include "game/flow/game_session.h"
#include "game/foundation/coop/messages.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/types/price_info.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr int kPotionRow = 20;
constexpr int kWeaponRow = 30;

// A registry with small tables of its own, which the generators read as they would the content's.
class Generators : public testing::Test {
 protected:
  // The order matters: AddItemDrop finds its item row with at(), so rows 20 and 30 go in before
  // the drops, and the select drop 100 then refers to drops 11 and 12 by id.
  void SetUp() override {
    DataManager::SetInstance(&registry);
    registry.gameConst = &gameConst;
    gameConst.runeRateForNormalPassive = 1;
    AddItemRow(kPotionRow, ItemType::Consumable, Usage::RecoverHp, 5, 9);
    AddItemRow(kWeaponRow, ItemType::Equipment, Usage::Weapon, static_cast<int>(WeaponType::Katana), 0);
    registry.itemRandomOfUsage[Usage::Weapon] = registry.tables->itemRandom.at(kWeaponRow);
    AddItemDrop(11, kPotionRow);
    AddItemDrop(12, kPotionRow);
    AddSelect(100, {{12, 1}, {11, 3}});
  }
  // The registry is a member and dies with the fixture, so the global pointer is withdrawn first;
  // left in place it would dangle once the test ends.
  void TearDown() override { DataManager::SetInstance(nullptr); }

  void AddItemRow(int id, ItemType type, Usage usage, int value1, int value1Max) {
    // Each row has its own heap allocation, so the raw pointers put into the tables below stay
    // valid when the vector grows.
    auto& row = *itemRows.emplace_back(std::make_unique<ItemRandomData>());
    row.id = id;
    row.type = type;
    row.usage = usage;
    row.value1 = value1;
    row.value1Max = value1Max;
    registry.tables->itemRandom[id] = &row;
    registry.tables->itemDropList.push_back(&row);
  }

  // A chance of 0 means no chance roll at all: drops 11 and 12 give their item without a draw for
  // it, while a chance of 0.5 costs one draw before the item's value. An id that is already in use
  // is replaced.
  void AddItemDrop(int id, int itemId, float chance = 0) {
    DropRow row;
    row.id = id;
    row.type = DropType::Item;
    row.itemId = itemId;
    row.chance = chance;
    registry.drops[id] = Drops{.id = id, .rows = {row}};
    registry.tables->dropUsages[id] = {registry.tables->itemRandom.at(itemId)->usage};
  }

  // Entries of (sub-drop, weight), each of which may be picked once.
  void AddSelect(int id, std::vector<std::pair<int, int>> entries) {
    Drops drop{.id = id};
    for (const auto& [subId, weight] : entries) {
      DropRow row;
      // Only the first row of a select drop carries the drop's id; the rows after it hold 0.
      row.id = drop.rows.empty() ? id : 0;
      row.type = DropType::Select;
      row.subId = subId;
      row.weight = weight;
      row.amountMin = row.amountMax = 1;
      drop.rows.push_back(row);
    }
    registry.drops[id] = drop;
  }

  const EffectDataNew* AddPassive(int id) {
    auto& effect = *effects.emplace_back(std::make_unique<EffectDataNew>());
    effect.id = id;
    // Registered by id as well as returned, because a synced item names its passive by id and the
    // rebuild has to find this same row.
    registry.effectNew[id] = &effect;
    return &effect;
  }

  // A Katana of level 1: an attack of 10 to 20, then two of the three passives.
  std::vector<const EffectDataNew*> SetUpWeapons() {
    auto& equipRow = *equipRows.emplace_back(std::make_unique<EquipRandomData>());
    equipRow =
        EquipRandomData{.id = 7, .type = EquipType::Weapon, .weaponType = WeaponType::Katana, .level = 1};
    equipRow.iconName = "Katana";
    // Row 7 is entered twice, by key here and by id below. The key's weapon type matches value1 of
    // the weapon's item row; the id is what a peer's message carries as Equip->MetaId.
    registry.tables->equipRandomDict[{101, static_cast<int>(WeaponType::Katana), 1}] = &equipRow;
    registry.equipRandomIdDict[7] = &equipRow;
    registry.tables->equipMaxLevel[{101, static_cast<int>(WeaponType::Katana)}] = 1;
    auto& attack = *levelRows.emplace_back(std::make_unique<WeaponCommonLevelData>());
    attack.key = WeaponCommonLevelkey::Attack;
    attack.valueStart = 10;
    attack.valueEnd = 20;
    auto& passive = *levelRows.emplace_back(std::make_unique<WeaponCommonLevelData>());
    passive.key = WeaponCommonLevelkey::Passive;
    passive.Array = {{1, 2}};
    registry.tables->weaponLevelDict[1][WeaponCommonLevelkey::Attack] = &attack;
    registry.tables->weaponLevelDict[1][WeaponCommonLevelkey::Passive] = &passive;
    auto& pool = registry.tables->weaponEffectPool[WeaponType::Katana];
    pool = {AddPassive(10001), AddPassive(10002), AddPassive(10003)};
    // The return type makes this a copy, so a test can index the passives by their original
    // position whatever happens to the table.
    return pool;
  }

  // Rune definitions of one rarity, which also stand in the power-up table.
  void SetUpRunes(int rare, int count) {
    // Replaced on each call, whereas the pools in runePoolForRare grow. After SetUpRunes(3, 4) and
    // then SetUpRunes(1, 1), this list names rarity 1 alone, though the pools of both rarities are
    // filled.
    registry.tables->runeRarePool = {{WeightInt(rare, 1)}};
    for (int i = 0; i < count; ++i) {
      auto& rune = *runeRows.emplace_back(std::make_unique<MetaRuneData>());
      // Ids start from the same number on each call, so a second call takes over the first one's
      // entries in powerUpDict: after rarity 3 and then rarity 1, id 1'000'100 leads to the rarity
      // 1 rune.
      rune.id = 1'000'100 + i;
      rune.type = PowerUpType::MetaRunePassive;
      rune.dataId = 100 + i;
      rune.level = 3;
      rune.rare = rare;
      rune.runeLevel = 1;
      rune.runeType = RuneType::Circle;
      registry.powerUpDict[rune.id] = &rune;
      registry.tables->runePoolForRare[rare].push_back(WeightRune{{10}, &rune});
    }
  }

  // Declared first and therefore destroyed last, after the rows below that its raw pointers refer
  // to; its destructor must not follow them.
  DataManager registry;
  GameConst gameConst;
  std::vector<std::unique_ptr<ItemRandomData>> itemRows;
  std::vector<std::unique_ptr<EquipRandomData>> equipRows;
  std::vector<std::unique_ptr<WeaponCommonLevelData>> levelRows;
  std::vector<std::unique_ptr<EffectDataNew>> effects;
  std::vector<std::unique_ptr<MetaRuneData>> runeRows;
};

TEST_F(Generators, ADropDrawsItsPickThenTheItemsValues) {
  Random::Game().Script({2, 7});  // The weight roll lands on the heavier entry; the potion's value is 7.
  // Weights 1 and 3 make a total of 4, of which the first entry covers one part, so a roll of 2
  // falls to drop 11. Both sub-drops lead to the potion row, whose value range of 5 to 9 takes in
  // the scripted 7.
  const ItemList items = registry.TryGetDropItems(100);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->id, kPotionRow);
  EXPECT_EQ(items[0]->value1, 7);

  AddItemDrop(13, kPotionRow, 0.5f);
  // 0.7 is not below the chance of 0.5, so the list comes back empty and no value is drawn for the
  // potion.
  Random::Game().Script({0.7});
  EXPECT_TRUE(registry.TryGetDropItems(13).empty());
  // 0.2 passes the chance, and only then is the potion's value drawn, as 6.
  Random::Game().Script({0.2, 6});
  EXPECT_EQ(registry.TryGetDropItems(13).size(), 1u);
  // With true as the last argument the chance is not rolled: the single scripted 6 goes to the
  // value. Read as a chance it would have missed 0.5.
  Random::Game().Script({6});
  EXPECT_EQ(registry.TryGetDropItems(13, Usage::None, 0, true).size(), 1u);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
}

TEST_F(Generators, ARollThatGivesNothingPutsNoGoodsOnTheCounter) {
  AddItemDrop(13, kPotionRow, 0.5f);
  Random::Game().Script({0.7});  // The chance is missed.
  // The empty drop list has to reach the shop as a null item, so callers must check for null
  // before they show or price it.
  EXPECT_EQ(GameFunctions::GenShopItem({}, 13, ShopPriceType::Gold, nullptr), nullptr);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
}

TEST_F(Generators, TheSameSeedRollsTheSameItems) {
  const auto roll = [&] {
    // Seeding inside the lambda puts both runs at the same starting state; seeding once outside
    // would let the second run continue where the first stopped.
    Random::Seed(42);
    std::vector<std::pair<int, int>> rolled;
    for (int i = 0; i < 20; ++i) {
      for (const auto& item : registry.TryGetDropItems(100)) rolled.emplace_back(item->id, item->value1);
    }
    return rolled;
  };
  const auto first = roll();
  // Drop 100 picks one sub-drop with one item in it, so 20 rounds give 20 pairs. The comparison
  // below therefore never passes on two empty lists.
  EXPECT_EQ(first.size(), 20u);
  EXPECT_EQ(roll(), first);
}

TEST_F(Generators, PickChancesAndTreasureBoxes) {
  std::vector<DropRow> rows(2);
  rows[0].weight = 1;
  rows[1].weight = 3;
  std::vector<float> one, two;
  // One pick over weights 1 and 3 gives 1/4 and 3/4.
  DataManager::CalcProbabilitySelectWithWeight(1, 1, rows, one);
  EXPECT_FLOAT_EQ(one[0], 0.25f);
  EXPECT_FLOAT_EQ(one[1], 0.75f);
  // Two picks over two rows can leave neither out, so both chances are 1 and the weights no longer
  // matter.
  DataManager::CalcProbabilitySelectWithWeight(1, 2, rows, two);
  EXPECT_FLOAT_EQ(two[0], 1);
  EXPECT_FLOAT_EQ(two[1], 1);
  // Inputs outside the known boxes still get an answer: a level of -1 gives a valid drop id, and a
  // drop id of 5 gives level 0. The ids do not run in step with the levels, as 1015 belongs to
  // level 2.
  EXPECT_EQ(DataManager::GetTreasureBoxDropId(7), 1017);
  EXPECT_EQ(DataManager::GetTreasureBoxDropId(-1), 1011);
  EXPECT_EQ(DataManager::GetTreasureBoxLevelFromDropId(1015), 2);
  EXPECT_EQ(DataManager::GetTreasureBoxLevelFromDropId(5), 0);

  std::vector<DropRow> pool(1);
  pool[0].weight = 1;
  pool[0].amountMin = 1;
  // The maximum is the stock that counts here, not the minimum of 1: five picks are asked for and
  // three rows come back.
  pool[0].amountMax = 3;
  EXPECT_EQ(DataManager::GetRandomRows(pool, 5).size(), 3u);  // Its stock runs out after three.
}

TEST_F(Generators, AnExtraDropAppendsARollOfTheUsagesBasicDropAndNothingWithoutOne) {
  AddItemDrop(14, kPotionRow, 2);   // Its chance never fails.
  // A negative chance is not treated like 0, which would skip the roll and give the item.
  AddItemDrop(15, kPotionRow, -1);  // Its chance always fails.
  ItemList result = registry.TryGetDropItems(11);
  ASSERT_EQ(result.size(), 1u);
  // Drops 14 and 15 are already in place, so nothing is inserted into registry.drops while this
  // reference and the pointers taken below are in use.
  const Drops& drop = registry.drops.at(11);
  registry.AddDropToResults(drop, result, Usage::RecoverHp);  // No basic drop of that usage.
  EXPECT_EQ(result.size(), 1u);
  registry.tables->basicDropOfUsage[Usage::RecoverHp] = &registry.drops.at(14);
  registry.AddDropToResults(drop, result, Usage::RecoverHp);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[1]->usage, Usage::RecoverHp);
  registry.tables->basicDropOfUsage[Usage::RecoverHp] = &registry.drops.at(15);
  registry.AddDropToResults(drop, result, Usage::RecoverHp);  // A roll that fails its chance adds nothing.
  EXPECT_EQ(result.size(), 2u);
  for (const auto& item : result) EXPECT_TRUE(item);
}

TEST_F(Generators, AWeaponDrawsItsAttackThenItsPassivesAndSurvivesARerollAndARoundTrip) {
  const auto pool = SetUpWeapons();
  // The first draw, 15, is the attack. The last two pick the passives by position among those
  // still left: 2 takes pool[2] out of three, then 0 takes pool[0] out of the remaining two.
  Random::Game().Script({15, 0.5, 2, 0});
  const std::shared_ptr<ItemData> weapon = registry.GetItem(kWeaponRow, 1);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(weapon->equipData, nullptr);
  EXPECT_EQ(weapon->equipData->weaponType, WeaponType::Katana);
  EXPECT_EQ(weapon->iconName, "WeaponsUI/Katana");
  EXPECT_EQ(weapon->equipData->AttributeValue(AttributeType::Atk), 15);
  EXPECT_EQ(weapon->equipData->passives, (std::vector{pool[2], pool[0]}));

  // Index 1 holds pool[0]. Neither that passive nor pool[2], which the weapon keeps, may come
  // back, so the outcome is certain and needs no scripted draw.
  registry.ResetPassiveForWeapon(*weapon, 1);  // Only the second passive is left to take its place.
  EXPECT_EQ(weapon->equipData->passives, (std::vector{pool[2], pool[1]}));
  EXPECT_EQ(weapon->equipData->resetTimes, 1);
  EXPECT_EQ(weapon->equipData->resetedIndex, 3);

  const ItemData loaded = DecodeRecord<ItemData>(EncodeRecord(*weapon));
  ASSERT_NE(loaded.equipData, nullptr);
  // These are pointers to definitions, so equality asks for more than equal contents: loading has
  // to resolve the saved passives to the very rows of the installed registry.
  EXPECT_EQ(loaded.equipData->passives, weapon->equipData->passives);
  EXPECT_EQ(loaded.equipData->attributes.size(), weapon->equipData->attributes.size());
  EXPECT_EQ(loaded.equipData->resetTimes, 1);
  EXPECT_EQ(loaded.iconName, "WeaponsUI/Katana");

  // Rerolling a copy leaves the original as it was.
  const auto copy = DataManager::CopyEquip(*weapon);
  // Shortening both lists of the copy would show in the original if the two shared one equipData.
  copy->equipData->passives.pop_back();
  copy->equipData->attributes.clear();
  EXPECT_EQ(weapon->equipData->passives.size(), 2u);
  EXPECT_FALSE(weapon->equipData->attributes.empty());
}

TEST_F(Generators, APeersItemIsRebuiltFromItsRowsAndAnUnknownOneIsNoItem) {
  const auto pool = SetUpWeapons();
  Random::Game().Script({15, 0.5, 2, 0});
  const std::shared_ptr<ItemData> weapon = registry.GetItem(kWeaponRow, 1);
  ASSERT_NE(weapon, nullptr);
  MessageMainGame::Item message = GameFunctions::GenSyncItem(9, *weapon, {3, 4, 0});
  EXPECT_EQ(message.MetaId, kWeaponRow);
  EXPECT_EQ(message.X, 3);
  ASSERT_TRUE(message.Equip);
  EXPECT_EQ(message.Equip->MetaId, 7);
  // Replaces the passive that the message came with, so the rebuilt weapon must take its passive
  // from the message and not from the original weapon.
  message.Equip->Passive = pool[1]->id;

  const std::shared_ptr<ItemData> rebuilt = registry.GenItemFromSync(message);
  ASSERT_NE(rebuilt, nullptr);
  ASSERT_NE(rebuilt->equipData, nullptr);
  EXPECT_EQ(rebuilt->equipData->weaponType, WeaponType::Katana);
  // The attack comes across with the message; a fresh roll between 10 and 20 would not reliably
  // give 15 again.
  EXPECT_EQ(rebuilt->equipData->AttributeValue(AttributeType::Atk), 15);
  EXPECT_EQ(rebuilt->equipData->passives, std::vector{pool[1]});

  message.Equip->Passive = 99999;  // Not a passive: nothing is appended.
  ASSERT_NE(registry.GenItemFromSync(message), nullptr);
  EXPECT_TRUE(registry.GenItemFromSync(message)->equipData->passives.empty());
  // The copies below still carry the unknown passive, which on its own gives an item, so each null
  // result comes from the one field that is changed.
  MessageMainGame::Item noEquip = message;
  noEquip.Equip.reset();
  EXPECT_EQ(registry.GenItemFromSync(noEquip), nullptr);
  MessageMainGame::Item unknownEquip = message;
  unknownEquip.Equip->MetaId = 8;
  EXPECT_EQ(registry.GenItemFromSync(unknownEquip), nullptr);
  MessageMainGame::Item unknownRow = message;
  unknownRow.MetaId = 404;
  EXPECT_EQ(registry.GenItemFromSync(unknownRow), nullptr);
}

TEST_F(Generators, AWeaponOfAMissingLevelOrTypeIsNoItem) {
  SetUpWeapons();
  // Index 1 is the weapon's row because SetUp adds the potion first. The type Bow has no equip row
  // here, so no weapon can be made from it.
  itemRows[1]->value1 = static_cast<int>(WeaponType::Bow);
  EXPECT_EQ(registry.GetItem(kWeaponRow, 1), nullptr);
  // Restoring the type leaves the missing level rows as the only difference for the second case.
  itemRows[1]->value1 = static_cast<int>(WeaponType::Katana);
  registry.tables->weaponLevelDict.clear();  // The item is made, but its values cannot be rolled.
  const auto unrolled = registry.GetItem(kWeaponRow, 1);
  ASSERT_NE(unrolled, nullptr);
  EXPECT_TRUE(unrolled->equipData->attributes.empty());
}

TEST_F(Generators, TheGachaLeavesTheRunsGeneratorAloneAndRepeatsFromTheAccountsState) {
  SetUpRunes(1, 3);
  SaveData& user = UserDataManager::UserData();
  // Seed 3 for the account and 9 for the run keep the two sequences apart, so drawing from the
  // wrong generator would show.
  const RandomState accountState = EngineRandomExtensions::Save(RandomGenerator(3).GetState());
  user.gachaRandom = accountState;
  Random::Seed(9);
  // A twin of the run's generator. As long as both give the same next number, the gacha has taken
  // no draw from the run.
  RandomGenerator expected(9);
  const RuneList gacha = registry.GenRandomGachaRunes(3, 1);
  ASSERT_EQ(gacha.size(), 3u);
  EXPECT_EQ(Random::Range(0, 1'000'000), expected.Range(0, 1'000'000));

  // Dropping the live generator makes the next gacha start again from gachaRandom. That field is
  // not set anew here, so the repeat also shows that the first gacha left it unchanged.
  user.liveGachaRandom.reset();
  const RuneList again = registry.GenRandomGachaRunes(3, 1);
  ASSERT_EQ(again.size(), 3u);
  for (size_t i = 0; i < gacha.size(); ++i) EXPECT_EQ(again[i]->powerUps, gacha[i]->powerUps);
  EXPECT_EQ(Random::Range(0, 1'000'000), expected.Range(0, 1'000'000));
}

TEST_F(Generators, FusionLeavesTheRunsGeneratorAloneAndReplacesTheRunes) {
  // Rarity 3 is filled for the random runes that a fusion can land on; rarity 1 supplies the two
  // runes that go in.
  SetUpRunes(3, 4);
  SetUpRunes(1, 1);
  SaveData& user = UserDataManager::UserData();
  const auto first = std::make_shared<RuneData>(*registry.tables->runePoolForRare[1][0].data, 1);
  const auto second = std::make_shared<RuneData>(*registry.tables->runePoolForRare[1][0].data, 1);
  user.AddRune(first);
  user.AddRune(second);
  Random::Seed(9);
  RandomGenerator expected(9);
  const std::shared_ptr<RuneData> fused = registry.FusionRunes({first, second});
  ASSERT_NE(fused, nullptr);
  // A fusion may land on a placeholder of type None, which has to be turned into an actual rune
  // before it is returned.
  EXPECT_FALSE(fused->IsRandom());
  EXPECT_NE(fused->type, RuneType::None);
  EXPECT_EQ(Random::Range(0, 1'000'000), expected.Range(0, 1'000'000));
  // Both inputs leave the account and the result enters it, so one rune remains, given that the
  // account held none before. The stored rune is the same object as the returned one.
  ASSERT_EQ(user.runes.size(), 1u);
  EXPECT_EQ(user.runes[0], fused);
}

TEST_F(Generators, FusionRepeatsFromTheAccountsState) {
  SetUpRunes(3, 4);
  SetUpRunes(1, 1);
  SaveData& user = UserDataManager::UserData();
  const RandomState accountState = EngineRandomExtensions::Save(RandomGenerator(5).GetState());
  // Each fusion saves the account, and with it the state its generator moved on to.
  const auto fuse = [&] {
    user.fusionRandom = accountState;
    // The live generator has to go along with the stored state, or the second fusion would carry
    // on from where the first one left off.
    user.liveFusionRandom.reset();
    user.runes.clear();
    const auto first = std::make_shared<RuneData>(*registry.tables->runePoolForRare[1][0].data, 1);
    const auto second = std::make_shared<RuneData>(*registry.tables->runePoolForRare[1][0].data, 1);
    user.AddRune(first);
    user.AddRune(second);
    const std::shared_ptr<RuneData> fused = registry.FusionRunes({first, second});
    return fused ? std::pair(fused->powerUps, fused->type)
                 : std::pair(std::vector<RuneData::Entry>{}, RuneType::None);
  };
  const auto once = fuse();
  // A fusion that gives null is turned into an empty list, and two of those would compare equal
  // below.
  ASSERT_FALSE(once.first.empty());
  EXPECT_EQ(fuse(), once);
}

TEST_F(Generators, FusionWeightsAddUpAndSamePassivesMakeOneCandidate) {
  SetUpRunes(1, 1);
  const MetaRuneData& definition = *registry.tables->runePoolForRare[1][0].data;
  const RuneList runes = {std::make_shared<RuneData>(definition, 1),
                          std::make_shared<RuneData>(definition, 1)};
  // Both runes hold the same passive at level 1, so they merge into one candidate at level 1 + 1 =
  // 2 instead of making two.
  const auto results = registry.GenWeightFusionResults(runes);
  ASSERT_EQ(results.size(), 3u);  // The candidate, the random rarity-4 rune and the random rarity-3 one.
  EXPECT_EQ(results[0].data->powerUps, (std::vector<RuneData::Entry>{{definition.id, 2}}));
  // The weights have to fill the fixed total exactly, so a change to one result's share must be
  // balanced by the others.
  int total = 0;
  for (const auto& result : results) total += result.weight;
  EXPECT_EQ(total, DataManager::FusionRunesTotalWeight);
  EXPECT_TRUE(results[1].data->IsRandom());
  // A placeholder owns nothing until it is drawn.
  EXPECT_EQ(results[1].data->GetIconUpSpriteName(), GameFunctions::GetRuneFgEmptySpriteName());
  EXPECT_EQ(results[1].data->GetName(), "");
  EXPECT_FALSE(results[1].data->IsStick());
  // A single rune is not enough for a fusion, and the answer is an empty list.
  EXPECT_TRUE(registry.GenWeightFusionResults({runes[0]}).empty());
}

TEST_F(Generators, AFourthRarityDrawsFromTheTopPool) {
  SetUpRunes(3, 1);
  registry.tables->runeRarePool.resize(5);  // More rarity lists than rune pools.
  Random::Seed(1);
  const std::shared_ptr<RuneData> rune = registry.GenRandomRune(4);
  ASSERT_NE(rune, nullptr);
  // Rarity 3 is the only pool with a rune in it, so the request for 4 falls back to the highest
  // pool there is and does not end in null.
  EXPECT_EQ(rune->rare, 3);
}

TEST_F(Generators, ARuneItemTakesADrawnRuneAndAnEmptyPoolMakesNoItem) {
  AddItemRow(40, ItemType::Rune, Usage::Rune, 0, 0);
  AddItemDrop(DataManager::DropIdRune, 40);
  // No rune can be drawn yet: the drop and the rune item give nothing.
  EXPECT_TRUE(registry.TryGetDropItems(DataManager::DropIdRune).empty());
  EXPECT_EQ(registry.GenRuneItem(77), nullptr);

  SetUpRunes(1, 1);
  const std::shared_ptr<ItemData> rune = registry.GenRuneItem(77);
  ASSERT_NE(rune, nullptr);
  // The argument lands in value1 unchanged, although the same call gave null while no rune could
  // be drawn. An item from the drop holds the drawn rune's id there instead, and its type in
  // value2.
  EXPECT_EQ(rune->value1, 77);
  const ItemList dropped = registry.TryGetDropItems(DataManager::DropIdRune);
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0]->value1, 1'000'100);
  EXPECT_EQ(dropped[0]->value2, static_cast<int>(RuneType::Circle));
}

TEST_F(Generators, RunesSurviveARoundTripAndOldSavesConvert) {
  SetUpRunes(3, 1);
  const MetaRuneData& definition = *registry.tables->runePoolForRare[3][0].data;
  RuneData rune(definition, 2);
  EXPECT_EQ(rune.rare, 4);  // A passive of level 2 makes it rarer.
  // The rune's own level stays 1; the 2 given to the constructor belongs to its passive.
  EXPECT_EQ(rune.Level, 1);
  rune.id = 5;
  rune.Favourite = true;
  const RuneData loaded = DecodeRecord<RuneData>(EncodeRecord(rune));
  EXPECT_EQ(loaded.powerUps, rune.powerUps);
  EXPECT_EQ(loaded.powerUpStatuses.size(), 1u);
  EXPECT_TRUE(loaded.Favourite);

  RuneData old;
  // An old save holds one power-up in these two fields and has no powerUps list. Reading it back
  // turns the pair into a single entry with the same id and level.
  old.powerUpId = definition.id;
  old.powerUpLevel = 1;
  old.rare = 3;
  const RuneData converted = DecodeRecord<RuneData>(EncodeRecord(old));
  EXPECT_EQ(converted.powerUps, (std::vector<RuneData::Entry>{{definition.id, 1}}));

  RuneData placeholder(RuneType::None, 4, 3);
  EXPECT_TRUE(placeholder.IsRandom());
  EXPECT_EQ(placeholder.GetIconUpSpriteName(), "Runes/fuwen-0");
  EXPECT_EQ(placeholder.GetName(), "");
  EXPECT_FALSE(placeholder.IsStick());
  // Two calls are compared, so a price that was rolled anew on each call would show here.
  EXPECT_EQ(placeholder.GetShopPrice(), placeholder.GetShopPrice());
  EXPECT_EQ(RuneData(RuneType::None, 0, 1).GetShopPrice(), -1);
  // A placeholder in a save still reads back; it owns nothing until it is drawn.
  const RuneData reread = DecodeRecord<RuneData>(EncodeRecord(placeholder));
  EXPECT_TRUE(reread.IsRandom());
  EXPECT_TRUE(reread.powerUpStatuses.empty());
}

}  // namespace
}  // namespace game
