/*
 * Pins damage formulas, random state, weapon ranking, drops, prices and level order to small
 * hand-made data with known answers. The GameRules tests call functions and records directly and
 * set up no registry. Each DataRules test gets a fresh registry from its fixture, which also
 * installs it as the global instance, so that code looking things up globally finds the same rows.
 * Those tests fill just the tables they need, often with pointers to local rows, and then ask. The
 * random generator is global as well, so the tests that compare its draws or states seed it first.
 */
#include <gtest/gtest.h>

#include "game/data/definitions/skill_data.h"
#include "game/data/records/power_up_status.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/item_rows.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {
namespace {

TEST(GameRules, DamageAfterDefenceAndResistance) {
  struct Case {
    int damage;
    float armorIgnore;
    int def;
    int expected;
  };
  // The results fit damage / (1 + 0.03 * def): 100 defence gives 100 / 4 = 25, and ignoring half
  // of it leaves 50, so 100 / 2.5 = 40. Negative defence mirrors the loss into a gain: 100 + (100
  // - 25) = 175.
  for (const Case& each : {Case{100, 0, 0, 100}, Case{100, 0, 100, 25}, Case{100, 0.5f, 100, 40},
                           Case{100, 0, -100, 175}, Case{100, 1, 100, 100}}) {
    EXPECT_EQ(GameFunctions::CalcDamageByDef(each.damage, each.armorIgnore, each.def), each.expected)
        << each.def;
  }
  EXPECT_EQ(GameFunctions::CalcDamageByResistMagic(100, 0, 0.3f), 70);
  // Resistance above 1 would take the damage below zero, but a hit still does 1. The other way, a
  // resistance of -2 is held at double damage, not triple.
  EXPECT_EQ(GameFunctions::CalcDamageByResistMagic(100, 0, 2), 1);
  EXPECT_EQ(GameFunctions::CalcDamageByResistMagic(100, 0, -2), 200);
  // Ignoring half of 0.4 leaves 0.2, so 80 of 100 gets through.
  EXPECT_EQ(GameFunctions::CalcDamageByResistMagic(100, 0.5f, 0.4f), 80);

  EXPECT_TRUE(GameFunctions::IsDamageTypeOf(DamageType::Fire, DamageType::Magic));
  EXPECT_FALSE(GameFunctions::IsDamageTypeOf(DamageType::Poison, DamageType::Magic));
  EXPECT_TRUE(GameFunctions::IsDamageTypeOf(DamageType::Range, DamageType::Physics));
  EXPECT_TRUE(GameFunctions::IsDamageTypeOf(DamageType::Trap, DamageType::Trap));
  EXPECT_EQ(GameFunctions::EffectSubTypeToDamageType(static_cast<EffectSubType>(612)), DamageType::Fire);
  EXPECT_EQ(GameFunctions::EffectSubTypeToDamageType(static_cast<EffectSubType>(1003)), DamageType::All);
  EXPECT_EQ(GameFunctions::GetRuneFgSpriteName(1000023), "Runes/fuwen-4");
  EXPECT_EQ(GameFunctions::GetRuneBgSpriteName(RuneType::Square, 3), "Runes/2_3");
}

// The bounds of the magic and melee runs make the groups, and stay out of the names that saves, tables and
// the editor go by: each type is listed once, under its own name.
TEST(GameRules, DamageGroupsGoByTheBoundsOfTheirRuns) {
  struct Case {
    DamageType type;
    bool magic;
    bool melee;
  };
  // Magic and Melee count in their own groups although neither is a bound of its run, so a test of
  // the bounds alone would miss them. Poison and Trap are in neither group.
  for (const Case& each : {Case{DamageType::Melee, false, true}, Case{DamageType::Range, false, false},
                           Case{DamageType::Magic, true, false}, Case{DamageType::Fire, true, false},
                           Case{DamageType::Ice, true, false}, Case{DamageType::Lightning, true, false},
                           Case{DamageType::Poison, false, false}, Case{DamageType::Trap, false, false},
                           Case{DamageType::Bludgeoning, false, true},
                           Case{DamageType::Physics, false, false}, Case{DamageType::None, false, false}}) {
    EXPECT_EQ(GameFunctions::IsMagicDamage(each.type), each.magic) << EnumText(each.type);
    EXPECT_EQ(GameFunctions::IsMeleeDamage(each.type), each.melee) << EnumText(each.type);
  }
  EXPECT_EQ(DamageType::MagicStart, DamageType::Fire);
  EXPECT_EQ(DamageType::MagicEnd, DamageType::Lightning);
  EXPECT_EQ(DamageType::MeleeStart, DamageType::Bludgeoning);
  EXPECT_EQ(DamageType::MeleeEnd, DamageType::Bludgeoning);
  EXPECT_EQ(DamageType::End, DamageType::None);

  const std::vector<DamageType> listed = EnumValues<DamageType>();
  EXPECT_EQ(listed.size(), 12u);
  // A bound shares its value with a real type. Were it listed as well, Fire would be counted twice
  // and the list would grow past twelve.
  EXPECT_EQ(std::ranges::count(listed, DamageType::Fire), 1);
  EXPECT_EQ(EnumText(DamageType::MagicStart), "Fire");
  EXPECT_EQ(EnumText(DamageType::End), "None");
  EXPECT_EQ(ParseEnum<DamageType>("Lightning"), DamageType::Lightning);
  // Writing and reading differ: a bound's value is written under the real type's name, but the
  // bound's own name is not accepted as input.
  EXPECT_EQ(ParseEnum<DamageType>("MagicStart"), std::nullopt);
}

TEST(GameRules, TheBackupOfTheGeneratorHasOneSlot) {
  GameFunctions::InitRandomState(4);
  GameFunctions::RestoreRandomState();  // Nothing to restore: logged, and the generator is left alone.
  // A separate generator with the same seed shows what the first draw must be if the failed
  // restore changed nothing.
  RandomGenerator expected(4);
  EXPECT_EQ(Random::Range(0, 1000), expected.Range(0, 1000));

  GameFunctions::BackupRandomState();
  const auto kept = Random::GetState();
  // This draw moves the generator on, so a second backup that did overwrite the slot would hold a
  // state different from the kept one.
  Random::Range(0, 1000);
  GameFunctions::BackupRandomState();  // A second backup keeps the first state.
  // Reseeding takes the state away from the kept one, so the match below can come only from the
  // restore.
  Random::Seed(77);
  GameFunctions::RestoreRandomState();
  EXPECT_EQ(Random::GetState(), kept);
}

// A level parameter drawn from a range keeps its first draw only while saving; a copy takes the kept draws
// with it, and the one copied forgets them.
TEST(GameRules, ALevelParameterKeepsItsDrawOnlyWhileSaving) {
  Random::Seed(5);
  LevelSettingElement parameter;
  parameter.intValue = 3;
  parameter.intMax = 50;
  parameter.floatValue = 0.25f;
  parameter.floatMax = 0.75f;
  std::set<int> drawn;
  for (int i = 0; i < 20; ++i) drawn.insert(parameter.GetInt());
  EXPECT_GT(drawn.size(), 1u);
  EXPECT_GE(*drawn.begin(), 3);
  EXPECT_LE(*drawn.rbegin(), 50);

  parameter.IsSaving = true;
  const int first = parameter.GetInt();
  const float firstFloat = parameter.GetFloat();
  for (int i = 0; i < 10; ++i) {
    // While saving, later calls must return the first draw, or the value written out and the value
    // in play could differ.
    EXPECT_EQ(parameter.GetInt(), first);
    EXPECT_EQ(parameter.GetFloat(), firstFloat);
  }
  const LevelSettingElement copy = parameter.Clone();
  EXPECT_EQ(copy.GetInt(), first);
  EXPECT_EQ(copy.GetFloat(), firstFloat);
  drawn.clear();
  for (int i = 0; i < 20; ++i) {
    // Clear forgets the kept draw, so each turn draws anew; without it a parameter that is saving
    // would repeat one number.
    parameter.Clear();
    drawn.insert(parameter.GetInt());
  }
  EXPECT_GT(drawn.size(), 1u);

  // A share too small to make a whole one still gives one.
  LevelSettingElement share;
  share.floatValue = 0.01f;
  // 0.01 of 50 is 0.5, which would be cut to 0 as a whole number; the result is raised to 1.
  EXPECT_EQ(share.GetRateResult(50), 1);
}

TEST(GameRules, WeaponsCompareByLevelThenPassivesThenSkillAndAttack) {
  const auto weapon = [](int level, int attack, bool skill) {
    ItemData item;
    item.level = level;
    item.equipData = std::make_shared<EquipData>();
    item.equipData->attributes = {{AttributeType::Atk, attack}};
    if (skill) item.equipData->skillPowerUp = std::make_shared<PowerUpStatus>();
    return item;
  };
  // Level decides first: the level 2 weapon wins in spite of 1 attack against 50 and no skill.
  EXPECT_EQ(GameFunctions::CompareWeapon(weapon(2, 1, false), weapon(1, 50, true)), 1);
  EXPECT_EQ(GameFunctions::CompareWeapon(weapon(1, 10, true), weapon(1, 10, false)), 1);
  EXPECT_EQ(GameFunctions::CompareWeapon(weapon(1, 10, false), weapon(1, 12, false)), -1);
  // More attack on one side and a skill on the other cancel out. Neither outranks the other, so
  // callers must expect 0 for weapons that are not alike.
  EXPECT_EQ(GameFunctions::CompareWeapon(weapon(1, 12, false), weapon(1, 10, true)), 0);
}

// A registry with only the tables that each case fills.
class DataRules : public testing::Test {
 protected:
  void SetUp() override { DataManager::SetInstance(&registry); }
  // Runs before the fixture's members are destroyed, so the global instance does not keep pointing
  // at a registry that is gone.
  void TearDown() override { DataManager::SetInstance(nullptr); }

  // Tests put addresses of their own locals in here. Those end with the test body, before
  // TearDown, so nothing may follow the pointers after that.
  DataManager registry;
};

// A bullet's suffix is its element's, the later row of an element winning; the suffixes are read once.
TEST_F(DataRules, ABulletTakesTheSuffixOfTheLastRowOfItsElement) {
  WeaponMagicSetting first{.type = DamageType::Fire, .bulletSuffix = "_Ember"};
  WeaponMagicSetting later{.type = DamageType::Fire, .bulletSuffix = "_Fire"};
  WeaponMagicSetting ice{.type = DamageType::Ice, .bulletSuffix = "_Ice"};
  registry.weaponMagicSettings = {&first, &later, &ice};
  EXPECT_EQ(registry.GetBulletSuffixByDamageType(DamageType::Fire), "_Fire");
  EXPECT_EQ(registry.GetBulletSuffixByDamageType(DamageType::Lightning), "");
  // The first query above has already gathered the suffixes, so this change goes unseen. Rows must
  // be complete before anything asks for a suffix.
  ice.bulletSuffix = "_Frost";
  EXPECT_EQ(registry.GetBulletSuffixByDamageType(DamageType::Ice), "_Ice");
}

// The drop itself exists, but no generation row matches its potion. All three ways of asking must
// then return an empty list, not one holding a null item.
TEST_F(DataRules, AnItemDropThatNoRowFitsGivesNoItem) {
  DropRow row;
  row.id = 40;
  row.type = DropType::Item;
  row.itemType = ItemType::Potion;
  row.itemUsage = Usage::RecoverHp;
  registry.drops[40] = Drops{.id = 40, .rows = {row}};
  EXPECT_TRUE(registry.TryGetDropItems(40).empty());
  EXPECT_TRUE(registry.GetDropItemsNotCore(40).empty());
  EXPECT_TRUE(registry.GetDropItemsNotUsage(40, Usage::Gold).empty());
}

TEST_F(DataRules, AKindOfItemTakesTheRowOfItsLevelElseOfLevel0ElseTheNextLower) {
  // Sized up front because the registry keeps the address of each element; growing the vector
  // later could move the rows and leave those pointers dangling.
  std::vector<ItemRandomData> rows(3);
  const int levels[] = {0, 1, 3};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].id = 60 + static_cast<int>(i);
    rows[i].type = ItemType::Potion;
    rows[i].usage = Usage::RecoverHp;
    rows[i].level = levels[i];
    registry.tables->itemDropList.push_back(&rows[i]);
  }
  const auto made = [&](int level) {
    const auto item = registry.GenRandomItem(ItemType::Potion, Usage::RecoverHp, ItemSource::Unknown, level);
    return item ? item->id : 0;
  };
  // Level 2 has no row. The level 0 row is preferred to the nearer level 1 row, so the id is 60,
  // not 61.
  EXPECT_EQ(made(2), 60);
  EXPECT_EQ(made(3), 62);
  // With the level 0 row gone, level 2 falls back to the closest row beneath it, level 1 with id
  // 61. Level 3 is higher and is not considered.
  registry.tables->itemDropList.erase(registry.tables->itemDropList.begin());
  EXPECT_EQ(made(2), 61);
  EXPECT_EQ(registry.GenRandomItem(ItemType::Scroll, Usage::RecoverHp, ItemSource::Unknown, 2), nullptr);
}

TEST_F(DataRules, AShopLevelComesFromTheShopTablesOwnSections) {
  auto level = [](int itemLevel, int section) {
    DropsLevel row;
    row.type = ItemType::Equipment;
    row.dungeonLevel = section;
    row.itemLevel = itemLevel;
    // Each section holds a single row, so a weighted draw has one possible outcome and the test
    // needs no seed.
    row.weight = 1;
    return row;
  };
  registry.tables->dropsLevel[ItemType::Equipment][1] = {level(1, 1)};
  registry.tables->dropsLevel[ItemType::Equipment][4] = {level(2, 4)};
  registry.tables->dropsLevelShop[ItemType::Equipment][2] = {level(5, 2)};
  registry.tables->maxDropsLevel[ItemType::Equipment] =
      4;  // The shared highest section, which the shop lacks.
  // Only the shop's row holds 5; the ordinary rows hold 1 and 2. A lookup by the shared highest
  // section, 4, would find nothing in the shop's table. A type without any rows gives level 0.
  EXPECT_EQ(registry.GetRandomItemLevel(ItemType::Equipment, ItemSource::Shop), 5);
  EXPECT_EQ(registry.GetRandomItemLevel(ItemType::Potion, ItemSource::Shop), 0);
}

TEST_F(DataRules, SavedOffersOfLostPowerUpsAreDropped) {
  PowerUpData kept;
  kept.id = 1'000'010;
  registry.powerUpDict[kept.id] = &kept;
  // Id 5 is not in the registry, so the whole offer is lost. An unknown replacingId, like 7 below,
  // costs only the replacement: the offer survives and saves 0 in its place.
  EXPECT_FALSE(WeightPowerUp::FromSerialized({.powerUpId = 5}).has_value());
  const auto offer =
      WeightPowerUp::FromSerialized({.powerUpId = kept.id, .replacingId = 7, .level = 2, .weight = 3});
  ASSERT_TRUE(offer.has_value());
  EXPECT_EQ(offer->data, &kept);
  EXPECT_EQ(offer->replace, nullptr);
  EXPECT_EQ(offer->Serialize().powerUpId, kept.id);
  EXPECT_EQ(offer->Serialize().replacingId, 0);
}

TEST_F(DataRules, UnfixedScrollsAndEquipmentDescribeThemselves) {
  ItemData scroll;
  scroll.type = ItemType::ScrollSpecific;
  // -1 marks a scroll whose power-up is not chosen yet; a value2 of 5 does not make up for it.
  scroll.value1 = -1;
  scroll.value2 = 5;
  EXPECT_EQ(scroll.GetName(), "ScrollSpecific(Unknown)");
  EXPECT_EQ(scroll.GetDesc(), "ScrollSpecific(Unknown)");

  EquipData mine;
  mine.name = "Blade";
  mine.level = 3;
  mine.resetTimes = 2;
  mine.attributes = {{AttributeType::Atk, 12}};
  EquipData other;
  other.attributes = {{AttributeType::Atk, 10}, {AttributeType::Def, 5}};
  // Attack is 12 against 10, hence +2. Defence exists only on the other piece, yet it must be
  // listed, as a loss of 5, or the comparison would hide it.
  EXPECT_EQ(
      mine.GetDesc(&other),
      "Blade lv.3\n[已强化]\nAttack 12 <color=#30FF30>(+2)</color>\n <color=#FF3030>(Def  -5)</color>\n\n");
  mine.resetTimes = 0;
  EXPECT_TRUE(mine.GetDesc().starts_with("Blade lv.3\nAttack 12\n"));
}

TEST_F(DataRules, PricesAreDrawnOnceAndEnhancingCostsByResets) {
  ItemData weapon;
  weapon.type = ItemType::Equipment;
  weapon.level = 3;
  for (int i = 0; i < 20; ++i) {
    // A price of 0 means not drawn yet, so this forces a new draw on each turn. The range is 300
    // give or take 30 percent, and a second call must return the stored price.
    weapon.price = 0;
    const int price = weapon.RandomPrice();
    EXPECT_GE(price, 210);
    EXPECT_LE(price, 390);
    EXPECT_EQ(weapon.RandomPrice(), price);
  }
  // Without equipData there are no resets to count, and the price is 0.
  EXPECT_EQ(DataManager::GetEnhanceEquipPrice(weapon), 0);
  weapon.equipData = std::make_shared<EquipData>();
  weapon.equipData->resetTimes = 2;
  EXPECT_EQ(DataManager::GetEnhanceEquipPrice(weapon), 38);
}

TEST_F(DataRules, AnEnhancementThatCannotBePaidChangesNothing) {
  ItemData weapon;
  weapon.type = ItemType::Equipment;
  weapon.level = 1;
  weapon.equipData = std::make_shared<EquipData>();
  weapon.equipData->attributes = {{AttributeType::Atk, 10}};
  // A row for the next level, which an enhancement that was paid for would take.
  EquipRandomData next;
  next.type = weapon.equipData->type;
  next.weaponType = weapon.equipData->weaponType;
  next.level = 2;
  // The key repeats the weapon's own type and weapon type with level 2, so the refusal below
  // cannot be blamed on a missing row.
  registry.tables->equipRandomDict[{static_cast<int>(next.type), static_cast<int>(next.weaponType), 2}] =
      &next;
  EXPECT_FALSE(registry.EnhanceEquip(weapon, false, true));
  // Payment has to be settled before the first write; otherwise a refused enhancement could leave
  // a raised level, a set flag or changed attack behind.
  EXPECT_EQ(weapon.level, 1);
  EXPECT_FALSE(weapon.equipData->hasEnhanced);
  EXPECT_EQ(weapon.equipData->AttributeValue(AttributeType::Atk), 10);
}

// With nothing left to offer (every power-up at its highest level or banished) a specific scroll stays
// unfixed.
TEST_F(DataRules, ASpecificScrollThatNothingCanBeOfferedForStaysUnfixed) {
  ItemData scroll;
  scroll.type = ItemType::ScrollSpecific;
  scroll.value1 = -1;
  scroll.value2 = -1;
  // The registry holds no power-ups, so there is no candidate. Both values must keep their -1,
  // which GetName reports as unknown.
  scroll.SolidScrollSpecific();
  EXPECT_EQ(scroll.value1, -1);
  EXPECT_EQ(scroll.value2, -1);
  EXPECT_EQ(scroll.GetName(), "ScrollSpecific(Unknown)");
}

TEST_F(DataRules, ACopiedWeaponHasASkillRecordOfItsOwn) {
  ItemData weapon;
  weapon.type = ItemType::Equipment;
  weapon.values = {1, 2};
  weapon.equipData = std::make_shared<EquipData>();
  weapon.equipData->skillPowerUp = std::make_shared<PowerUpStatus>();
  weapon.equipData->skillPowerUp->level = 2;
  weapon.equipData->skillEnhances = {std::make_shared<PowerUpStatus>()};
  // The equipment and its skill record are held by shared pointers, so a plain copy of the item
  // would share them and the edits below would reach the original.
  const auto copy = DataManager::CopyEquip(weapon);
  copy->equipData->skillPowerUp->level = 5;
  copy->equipData->skillEnhances.clear();
  copy->values.push_back(3);
  EXPECT_EQ(weapon.equipData->skillPowerUp->level, 2);
  EXPECT_EQ(weapon.equipData->skillEnhances.size(), 1u);
  EXPECT_EQ(weapon.values.size(), 2u);
}

TEST_F(DataRules, FusionOddsTalentPricesAndTheWalkThroughLevels) {
  // The odds fit a halving with each level after the first: level 6 gives 1 / 2^5 = 1/32.
  EXPECT_FLOAT_EQ(registry.GetRatioToFusionLevel(6), 1.f / 32);
  EXPECT_FLOAT_EQ(registry.GetRatioToFusionLevel(1), 1);

  MetaTalentData talent;
  talent.prices = {3, 5, 8};
  registry.metaTalentDict[4] = &talent;
  EXPECT_EQ(registry.GetTalentPrice(4, 0), 3);
  // A level past the end of the list takes the last price, 8, while a talent that is not
  // registered costs 9999.
  EXPECT_EQ(registry.GetTalentPrice(4, 9), 8);
  EXPECT_EQ(registry.GetTalentPrice(5, 1), 9999);

  std::vector<LevelMetaSetting> rows(4);
  const int ids[] = {101, 102, 201, 202};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].id = ids[i];
    rows[i].chapter = ids[i] / 100;
    rows[i].section = ids[i] % 100;
    registry.tables->levelMetaDict[ids[i]] = &rows[i];
  }
  // These limits tell the walk where to turn: 102 is the last section of chapter 1, so 201 follows
  // it, and 202 ends the last chapter, so nothing follows.
  registry.MaxSection = {{1, 2}, {2, 2}};
  registry.DataMaxChapter = 2;
  EXPECT_EQ(registry.GetNextLevelMetaSetting(rows[0]), &rows[1]);
  EXPECT_EQ(registry.GetNextLevelMetaSetting(rows[1]), &rows[2]);
  EXPECT_EQ(registry.GetNextLevelMetaSetting(rows[3]), nullptr);
  EXPECT_EQ(registry.GetNextChapterMetaSetting(rows[0]), &rows[2]);
  EXPECT_TRUE(registry.IsMaxSectionInChapter(rows[1]));
}

}  // namespace
}  // namespace game
