/*
 * Checks the game's saved records and the rules they enforce in play: amounts, weapon slots, role
 * stats, power-ups and skill charges. The small builders make items with just the fields a test
 * needs, and RoundTrip sends a record through its bytes and back, so a test can compare what was
 * saved with what is read. Records that name design data by id need a DataManager to resolve those
 * ids, which the RecordsWithRegistry fixture installs before each of its tests and takes away
 * after. The remaining tests work on records built by hand. Several of them run a sequence in
 * which each expectation depends on the calls before it, so their steps can't be reordered.
 */
#include <gtest/gtest.h>

#include <concepts>
#include <deque>

#include "engine/core/log.h"
#include "engine/reflect/json.h"
#include "engine/reflect/record.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/definitions/skill_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/records/rune_data.h"
#include "game/data/records/skill_state.h"
#include "game/data/rows/item_rows.h"
#include "game/data/rows/older_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game_session.h"
#include "game/foundation/helpers/table_strings.h"

namespace game {
namespace {

// The amount travels in value1, which is what AddItem credits to the balance of the item's usage.
// No id is set, because a currency is kept as a number per usage and not as a stack.
std::shared_ptr<ItemData> Currency(Usage usage, int amount) {
  auto item = std::make_shared<ItemData>();
  item->type = ItemType::Currency;
  item->usage = usage;
  item->value1 = amount;
  return item;
}

// Each call makes a separate record, so a test that adds two of them shows that stacks are matched
// by id and not by pointer.
std::shared_ptr<ItemData> Potion(int id) {
  auto item = std::make_shared<ItemData>();
  item->id = id;
  item->type = ItemType::Consumable;
  item->usage = Usage::RecoverHp;
  return item;
}

// The item says that it is a weapon twice, by its usage and by the type of its equipData. The
// tests use the id to tell one weapon from another after loading.
std::shared_ptr<ItemData> Weapon(int id, WeaponType weaponType = WeaponType::Bow) {
  auto item = std::make_shared<ItemData>();
  item->id = id;
  item->type = ItemType::Equipment;
  item->usage = Usage::Weapon;
  item->equipData = std::make_shared<EquipData>();
  item->equipData->type = EquipType::Weapon;
  item->equipData->weaponType = weaponType;
  return item;
}

// Encodes and decodes with the same T, which is deduced from the argument. Whatever the bytes do
// not hold is lost in the result, and a design-data id is looked up again in the DataManager of
// that moment.
template <class T>
T RoundTrip(const T& value) {
  return DecodeRecord<T>(EncodeRecord(value));
}

TEST(Records, EachIsAnArrayAsLongAsItsHighestKey) {
  // Reads the element count from a MessagePack array header. Up to 15 elements fit in the low four
  // bits of a 0x9n byte; longer arrays start with 0xdc and a big-endian 16-bit count, so dc 00 17
  // gives 0 << 8 | 23 = 23.
  const auto length = [](const Bytes& bytes) {
    if ((bytes.at(0) & 0xf0) == 0x90) return bytes[0] & 0x0f;  // fixarray
    EXPECT_EQ(bytes.at(0), 0xdc);
    return bytes.at(1) << 8 | bytes.at(2);
  };
  // The counts are part of the save format, and a default record already has its full length. A
  // field given a new highest key lengthens the array, and the number here has to follow.
  EXPECT_EQ(length(EncodeRecord(RoleData())), 23);
  EXPECT_EQ(length(EncodeRecord(PlayerRoleData())), 50);
  EXPECT_EQ(length(EncodeRecord(ItemData())), 23);
  EXPECT_EQ(length(EncodeRecord(EquipData())), 24);
  EXPECT_EQ(length(EncodeRecord(EquippingData())), 5);
  EXPECT_EQ(length(EncodeRecord(BackpackData())), 4);
  EXPECT_EQ(length(EncodeRecord(PowerUpStatus())), 5);
  EXPECT_EQ(length(EncodeRecord(TalentStatus())), 3);
  EXPECT_EQ(length(EncodeRecord(RuneData())), 7);
  EXPECT_EQ(length(EncodeRecord(WeightPowerUpSerialized())), 8);
  EXPECT_EQ(length(EncodeRecord(ItemDataSavedData())), 3);
  EXPECT_EQ(length(EncodeRecord(SkillStateData())), 2);
}

// An older passive reads its weapons from the text unless they are listed, and opens a group into its
// members.
TEST(Records, AnOlderPassiveOpensItsWeaponGroupsAndNamesItself) {
  // The weapons come from the text because weaponArray is empty. Bow appears twice in the result,
  // so opening a group does not drop a member that the list already has.
  PassiveData passive{.name = "Thorns", .weapon = "4,53"};
  passive.Init();
  EXPECT_EQ(passive.weaponArray, (std::vector{WeaponType::Bow, WeaponType::Bow, WeaponType::CrossBow}));
  EXPECT_EQ(passive.GetDesc(), "Thorns");
  EXPECT_EQ(passive.GetDescWithoutName(), "");
  // A list that is already filled is used in place of the text, and its Shield entry is replaced
  // by the two kinds that carry one. The colon in the description appears when there is both a
  // name and a text; Thorns above, without a text, gives the bare name.
  PassiveData listed{.name = "Guard", .desc = "Blocks", .weaponArray = {WeaponType::Shield}};
  listed.Init();
  EXPECT_EQ(listed.weaponArray, (std::vector{WeaponType::SwordAndShield, WeaponType::HammerAndShield}));
  EXPECT_EQ(listed.GetDesc(), "Guard: Blocks");
  EXPECT_EQ(listed.GetDescWithoutName(), "Blocks");
}

TEST(Items, EquipmentSaysInTheLogWhenItsJsonIsWrittenOrRead) {
  std::vector<std::string> logged;
  // The listener writes into a local vector, so it has to be unsubscribed before the test returns.
  // The checks made while it is subscribed are EXPECTs, which do not leave the test early as an
  // ASSERT would.
  const engine::ListenerId listener =
      engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
  EquipData equipment;
  equipment.level = 4;
  const std::string json = engine::ToJson(equipment);
  EXPECT_EQ(logged, std::vector<std::string>{"触发了[OnSerializing]"});
  // Saving as a record is not writing JSON.
  (void)EncodeRecord(equipment);
  EXPECT_EQ(logged.size(), 1u);
  EquipData read;
  // Reading adds one line of its own, after the one from writing. The vector is compared whole, so
  // a second notice from either direction would fail the test.
  engine::FromJson(json, read);
  engine::OnLog().Unsubscribe(listener);
  EXPECT_EQ(read.level, 4);
  EXPECT_EQ(logged, (std::vector<std::string>{"触发了[OnSerializing]", "触发了[OnDeserialized]"}));
}

TEST(Backpack, CurrenciesStopAtTheirLimit) {
  struct Case {
    Usage usage;
    int before, add;
    bool taken;
    int after;
  };
  // An addition that fits in part is cut to the limit and still counts as taken: 28 arrows and 5
  // more give 30, not 33. It is refused when nothing fits, as with 1 arrow on top of 30.
  const Case cases[] = {{Usage::Gold, 0, 7, true, 7},
                        {Usage::Arrow, 30, 1, false, 30},
                        {Usage::Arrow, 28, 5, true, 30},
                        {Usage::KeySilver, 2, 1, true, 3}};
  for (const Case& each : cases) {
    BackpackData backpack;
    // The balance is written, not added to, because a new backpack already holds kStartArrows
    // arrows.
    backpack.currency[each.usage] = each.before;
    EXPECT_EQ(backpack.AddItem(Currency(each.usage, each.add)), each.taken) << EnumName(each.usage);
    EXPECT_EQ(backpack.Balance(each.usage), each.after) << EnumName(each.usage);
  }
  BackpackData backpack;
  EXPECT_EQ(backpack.Balance(Usage::Arrow), BackpackData::kStartArrows);
  backpack.AddGold(5);
  // A purchase that costs too much takes nothing: after 6 is refused, the 5 gold are still there
  // for the next call, which brings the balance to exactly 0.
  EXPECT_FALSE(backpack.TryConsumeGold(6));
  EXPECT_TRUE(backpack.TryConsumeGold(5));
  EXPECT_EQ(backpack.Gold(), 0);
}

TEST(Backpack, AConsumableStackStaysOneRecordAcrossASave) {
  BackpackData backpack;
  // Two records with id 3 end up as one entry with amount 2, so each potion counts for one.
  backpack.AddItem(Potion(3));
  backpack.AddItem(Potion(3));
  ASSERT_EQ(backpack.items.size(), 1u);
  EXPECT_EQ(backpack.items[0]->amount, 2);

  BackpackData loaded = RoundTrip(backpack);
  ASSERT_EQ(loaded.items.size(), 1u);
  // The list and the consumable map must share one record after loading. With two copies, AddItem
  // could raise the amount in one while the other kept the old number, and the next check, which
  // reads through the list, would see 2.
  EXPECT_EQ(loaded.items[0], loaded.consumable.at(3));
  loaded.AddItem(Potion(3));
  EXPECT_EQ(loaded.items[0]->amount, 3);
  // The potion passed in is a new record, so the stack is found by its id. Taking the last 3 must
  // clear both the list and the map, or a later potion would join a stack that is no longer
  // listed.
  loaded.RemoveItem(Potion(3), 3);
  EXPECT_TRUE(loaded.items.empty());
  EXPECT_TRUE(loaded.consumable.empty());
}

TEST(Equipping, WeaponsFillTheEmptySlotThenReplaceTheCurrentOne) {
  EquippingData equipping;
  int changes = 0;
  equipping.OnEquipChanged.Subscribe([&] { ++changes; });
  // Three weapons for two slots: the first two fill slots 0 and 1, and the third has to push one
  // out. They are kept in variables because the checks compare pointers.
  const auto first = Weapon(1), second = Weapon(2), third = Weapon(3);
  EXPECT_EQ(equipping.EquipItem(first), nullptr);
  // With slot 1 still empty there is nothing to switch to, so the result is -1 and slot 0 stays
  // current.
  EXPECT_EQ(equipping.SwitchWeapon(), -1);
  EXPECT_EQ(equipping.GetCurrentWeaponIndex(), 0);
  EXPECT_EQ(equipping.EquipItem(second), nullptr);
  EXPECT_EQ(equipping.GetWeapon(1), second);
  // Both slots are full, so the third weapon takes the current slot, 0, and the weapon it replaces
  // is handed back to the caller.
  EXPECT_EQ(equipping.EquipItem(third), first);
  EXPECT_EQ(equipping.CurrentWeapon(), third);
  EXPECT_EQ(equipping.SwitchWeapon(), 1);
  EXPECT_EQ(equipping.CurrentWeapon(), second);
  EXPECT_EQ(equipping.BackWeapon(), third);
  // Three equips and the one switch that succeeded make four notices; the switch that returned -1
  // adds none.
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(equipping.UnequipItem(EquipType::Head, 0), nullptr);
}

TEST(Equipping, TheLoadedMirrorsAreTheSlotsOwnRecords) {
  EquippingData equipping;
  equipping.EquipItem(Weapon(1));
  equipping.EquipItem(Weapon(2));
  // Slot 1 is made current, so that a loader which simply took the first slot would be caught.
  equipping.SwitchWeapon(1);
  EquippingData loaded = RoundTrip(equipping);
  // Compares pointers, not contents. A separate copy would look the same here, but a level written
  // through the current weapon, as below, would then not reach the slot that is saved next.
  EXPECT_EQ(loaded.CurrentWeapon(), loaded.GetWeapon(1));
  loaded.CurrentWeapon()->level = 4;
  EXPECT_EQ(loaded.GetWeapon(1)->level, 4);
}

TEST(Equipping, AnOldSaveWithoutWeaponSlotsKeepsItsWeapon) {
  // Saves from before the weapon slots hold the weapon only in the slot map.
  EquippingData old;
  old.equip[EquipType::Weapon] = Weapon(5);
  // Empties the slot list while the map keeps its weapon, which gives the bytes the shape that
  // such a save has.
  old.weapon.clear();
  const Bytes bytes = EncodeRecord(old);
  const EquippingData loaded = DecodeRecord<EquippingData>(bytes);
  // Loading restores both slots even though none was saved, and puts the weapon from the map into
  // the first. The ASSERTs keep the lines below from indexing a short list or following a null
  // pointer.
  ASSERT_EQ(loaded.weapon.size(), 2u);
  ASSERT_NE(loaded.weapon[0], nullptr);
  EXPECT_EQ(loaded.weapon[0]->id, 5);
}

TEST(Items, EquipmentSurvivesARoundTripAndLoadedIdsAreNeverHandedOutAgain) {
  auto item = Weapon(11, WeaponType::Katana);
  item->level = 3;
  item->values = {4, 5};
  item->equipData->attributes = {{AttributeType::Atk, 12}, {AttributeType::Speed, 25}};
  item->equipData->weaponMagic = DamageType::Ice;
  item->equipData->magicTriggerRate = 0.2f;
  item->equipData->resetTimes = 2;
  item->equipData->resetedIndex = 3;
  // The id is read before saving and asked for again, which must not draw a new one. The record
  // then has to bring the same id back.
  const int id = item->UniqueID();
  EXPECT_EQ(item->UniqueID(), id);

  const ItemData loaded = RoundTrip(*item);
  EXPECT_EQ(loaded.UniqueID(), id);
  EXPECT_EQ(loaded.level, 3);
  EXPECT_EQ(loaded.values, item->values);
  ASSERT_NE(loaded.equipData, nullptr);
  EXPECT_EQ(loaded.equipData->weaponType, WeaponType::Katana);
  EXPECT_EQ(loaded.equipData->weaponMagic, DamageType::Ice);
  EXPECT_EQ(loaded.equipData->AttributeValue(AttributeType::Speed), 25);
  EXPECT_EQ(loaded.equipData->resetTimes, 2);
  EXPECT_EQ(loaded.equipData->resetedIndex, 3);

  // A record saved by an earlier run can hold an id above this run's counter.
  ItemData earlier;
  Bytes bytes = EncodeRecord(earlier);
  // The patch below overwrites exactly one byte. An id of 128 or more would take up several bytes,
  // and replacing the last of them would leave a broken record.
  ASSERT_LT(earlier.UniqueID(), 128);  // A fixint, the last byte of the record.
  bytes = EncodeRecord(earlier);
  // Swaps the one-byte id for a 16-bit one: 0xcd is the MessagePack mark for it, and 0x27 0x10 is
  // 39 x 256 + 16 = 10,000. It is still one element, so the array header stays right.
  bytes.back() = 0xcd;
  bytes.push_back(0x27);
  bytes.push_back(0x10);
  const ItemData reloaded = DecodeRecord<ItemData>(bytes);
  EXPECT_EQ(reloaded.UniqueID(), 10'000);
  ItemData fresh;
  // Reading the record moved the counter past its id. Otherwise a new item could later be given
  // 10,000 as well, and two items would share an id.
  EXPECT_GT(fresh.UniqueID(), 10'000);
}

// A registry with only what the records look up.
class RecordsWithRegistry : public testing::Test {
 protected:
  // The fixture's own registry stands in as the global instance. It is a member, so TearDown has
  // to clear the pointer before the fixture is destroyed.
  void SetUp() override { DataManager::SetInstance(&registry); }
  void TearDown() override { DataManager::SetInstance(nullptr); }

  // The registry stores a plain pointer and the effects list owns the object. Each effect is
  // allocated on its own, so pointers handed out earlier stay good when the list grows.
  const EffectDataNew* AddPassive(int id) {
    auto& effect = effects.emplace_back(std::make_unique<EffectDataNew>());
    effect->id = id;
    registry.effectNew[id] = effect.get();
    return effect.get();
  }

  DataManager registry;
  // Keeps the passives in the order they were added, so effects[1] is the second one even after
  // its id has been taken out of the registry.
  std::vector<std::unique_ptr<EffectDataNew>> effects;
};

TEST_F(RecordsWithRegistry, PassivesFollowTheLiveListWhenSaved) {
  EquipData equip;
  equip.passives = {AddPassive(10001), AddPassive(10002), AddPassive(10003)};
  const EquipData loaded = RoundTrip(equip);
  // The record holds ids and the registry turns them back into pointers, so the loaded list equals
  // the original pointer for pointer.
  EXPECT_EQ(loaded.passives, equip.passives);

  // A reroll, to fewer passives or in place of one, must not bring the old ones back.
  EquipData rerolled = loaded;
  // The copy carries along whatever the loaded record remembers of the ids it was read with. Going
  // from three passives to one shows that the live list decides what is saved.
  rerolled.passives = {equip.passives[1]};
  EXPECT_EQ(RoundTrip(rerolled).passives, rerolled.passives);
  rerolled = loaded;
  // Here the count stays at three, so a save that compared lengths alone to notice a change would
  // write 10001 again.
  rerolled.passives[0] = AddPassive(10004);
  EXPECT_EQ(RoundTrip(rerolled).passives, rerolled.passives);
}

// What the design data of this version lacks is kept for one that has it again, however often the record is
// saved meanwhile: a passive as an empty entry, a skill and its enhancements as their ids.
TEST_F(RecordsWithRegistry, IdsThatTheDesignDataLacksStayInTheSave) {
  PowerUpData skillRow;
  skillRow.id = 2'000'005;
  skillRow.type = PowerUpType::RollSkill;
  skillRow.dataId = 5;
  PowerUpData enhanceRow;
  enhanceRow.id = 2'100'007;
  enhanceRow.type = PowerUpType::NormalSkillEnhance;
  enhanceRow.dataId = 7;
  // The registry gets the addresses of rows that live in this test, and the statuses below point
  // at the same rows.
  registry.powerUpList = {&skillRow, &enhanceRow};
  EquipData equip;
  equip.passives = {AddPassive(10001), AddPassive(10002)};
  equip.skillPowerUp = std::make_shared<PowerUpStatus>(&skillRow, 2, PowerUpSource::Unknown);
  equip.skillEnhances = {std::make_shared<PowerUpStatus>(&enhanceRow, 1, PowerUpSource::Unknown)};
  // These bytes, written while the design data was complete, are the measure for the later save.
  const Bytes saved = EncodeRecord(equip);

  registry.effectNew.erase(10002);
  registry.powerUpList.clear();
  // Reads, saves and reads once more while the rows are gone, so the unresolved ids have to
  // survive a save and not just a load.
  const EquipData lacking = RoundTrip(DecodeRecord<EquipData>(saved));
  // The null entry keeps the place of 10002, so the entries around it keep their positions.
  EXPECT_EQ(lacking.passives, (std::vector<const EffectDataNew*>{equip.passives[0], nullptr}));
  EXPECT_EQ(lacking.skillPowerUp, nullptr);
  // Comparing the bytes also covers the enhancement's id, which no check here looks at by itself.
  EXPECT_EQ(EncodeRecord(lacking), saved) << "saved again, it lost what it could not resolve";

  // Erasing the id did not destroy the passive, which effects still owns. The same object returns,
  // so comparing pointers with the first equipment works.
  registry.effectNew[10002] = effects[1].get();
  registry.powerUpList = {&skillRow, &enhanceRow};
  const EquipData again = RoundTrip(lacking);
  EXPECT_EQ(again.passives, equip.passives);
  ASSERT_NE(again.skillPowerUp, nullptr);
  EXPECT_EQ(again.skillPowerUp->data, &skillRow);
  // The level comes back as 2, so it was kept along with the id while the row could not be found.
  EXPECT_EQ(again.skillPowerUp->level, 2);
}

// A weapon read from a save and then given another enhancement, or none, as a reroll or a removal does,
// saves what it holds now: the ids that it was read with never bring the old enhancement back.
TEST_F(RecordsWithRegistry, AWeaponsEnhancementsSaveAsTheyAreNowNotAsTheyWereRead) {
  PowerUpData skillRow;
  skillRow.id = 2'000'005;
  skillRow.type = PowerUpType::RollSkill;
  skillRow.dataId = 5;
  PowerUpData firstRow;
  firstRow.id = 2'100'007;
  firstRow.type = PowerUpType::NormalSkillEnhance;
  firstRow.dataId = 7;
  // Differs from the first row just in id and dataId, so an old enhancement that came back would
  // show in the bytes as a different id.
  PowerUpData secondRow = firstRow;
  secondRow.id = 2'100'008;
  secondRow.dataId = 8;
  registry.powerUpList = {&skillRow, &firstRow, &secondRow};
  const auto enhance = [](const PowerUpData& row) {
    return std::make_shared<PowerUpStatus>(&row, 1, PowerUpSource::Unknown);
  };
  EquipData equip;
  equip.skillPowerUp = std::make_shared<PowerUpStatus>(&skillRow, 1, PowerUpSource::Unknown);
  equip.skillEnhances = {enhance(firstRow)};
  const EquipData read = DecodeRecord<EquipData>(EncodeRecord(equip));

  const struct {
    const char* what;
    // The three cases cover the ways the lists can differ from what was read: the same count with
    // other content, fewer, and more.
    std::vector<std::shared_ptr<PowerUpStatus>> now;
  } cases[] = {
      {"another in its place", {enhance(secondRow)}},
      {"none left", {}},
      {"one more", {enhance(firstRow), enhance(secondRow)}},
  };
  for (const auto& [what, now] : cases) {
    EquipData changed = read;
    // Both records get the same live skill and enhancements. What sets them apart is that one was
    // read from a save and the other never was, and that must not show in the bytes.
    changed.skillPowerUp = equip.skillPowerUp;
    changed.skillEnhances = now;
    // One that was never read holds no ids but those of its lists.
    EquipData made;
    made.skillPowerUp = equip.skillPowerUp;
    made.skillEnhances = now;
    EXPECT_EQ(EncodeRecord(changed), EncodeRecord(made)) << what;
  }
}

TEST_F(RecordsWithRegistry, ARunePassiveThatOnlyHiddenHeroesMayUseHasItsPlainText) {
  CharacterData first{.id = 1, .name = "Warden"};
  CharacterData second{.id = 2, .name = "Archer"};
  registry.characterDataList = {&first, &second};
  AddPassive(10007);
  // AddPassive returns a const pointer, so the test changes the passive through the list that owns
  // it.
  EffectDataNew& passive = *effects.back();
  passive.desc = "Grows stronger";
  PowerUpData row;
  row.id = 1'010'007;
  row.type = PowerUpType::MetaRunePassive;
  row.dataId = 10007;
  // The passive has to be registered before this line, because the status looks up its effect by
  // the row's dataId, 10007, when it is made.
  const PowerUpStatus status(&row, 1);
  ASSERT_EQ(status.effect, &passive);
  const std::string plain = RuneData::GetDescriptionForOneElement(status, 0);
  EXPECT_NE(plain.find("Grows stronger"), std::string::npos) << plain;

  passive.characterIds = {7};  // A hero still in the making, whom the table leaves out.
  // Hero 7 has no row in characterDataList, so no name can be put in front, and the text must
  // equal the one without any restriction. Empty brackets would be the sign of a list built from
  // no names.
  EXPECT_EQ(RuneData::GetDescriptionForOneElement(status, 0), plain);
  passive.characterIds = {2};
  EXPECT_EQ(RuneData::GetDescriptionForOneElement(status, 0), "[Archer] " + plain);
}

TEST(RoleStats, WithoutEffectsTheBasesAreTheStats) {
  RoleData role;
  FreezeData freeze{.id = 4, .freezeThreshold = "10,30,0"};
  // Init reads the thresholds out of the text and keeps the highest, 30, although it is not the
  // last. It has to run before role.Init, which takes the freeze limit from it.
  freeze.Init();
  EXPECT_EQ(freeze.freezeMax, 30);
  role.Init(40, 7, 2.5f, 3, 1.5f, &freeze, 0.25f);
  EXPECT_EQ(role.HpMax(), 40);
  EXPECT_EQ(role.Hp(), 40);
  EXPECT_EQ(role.Attack(), 7);
  EXPECT_FLOAT_EQ(role.MoveSpeed(), 2.5f);
  EXPECT_EQ(role.FreezePointMax, 30);
  role.SetHp(10);
  role.RecoverHpRatio(0.0625f);  // 2.5 rounds to the even 2.
  EXPECT_EQ(role.Hp(), 12);
  role.SetHp(999);
  EXPECT_EQ(role.Hp(), 40);

  // When the maximum rises, HP rises by the same amount: 30 + (90 - 40) = 80. When it falls, HP is
  // only cut to the new limit: 80 becomes 50, not 80 - 40 = 40. An unchanged maximum reports
  // false.
  EXPECT_FALSE(role.UpdateHpAfterHpMaxChange(40, 40));
  role.SetHp(30);
  EXPECT_TRUE(role.UpdateHpAfterHpMaxChange(40, 90));
  EXPECT_EQ(role.Hp(), 80);
  EXPECT_TRUE(role.UpdateHpAfterHpMaxChange(90, 50));
  EXPECT_EQ(role.Hp(), 50);
}

TEST(RoleStats, APlayerSurvivesARoundTripThroughTheUnion) {
  auto player = std::make_shared<PlayerRoleData>();
  FreezeData freeze{.id = 101};
  player->Init(100, 50, 12, 3, 4, 1.5f, 2, 1.25f, 6, &freeze);
  auto equipping = std::make_shared<EquippingData>();
  auto sword = Weapon(8, WeaponType::Katana);
  // Attack adds to the base, 12 + 5 = 17. Of the two speeds the larger counts, 1 + 30 / 100 = 1.3,
  // where a sum would give 1.4. The bullet capacity is likewise 4 and not 6.
  sword->equipData->attributes = {{AttributeType::Hp, 20},
                                  {AttributeType::Atk, 5},
                                  {AttributeType::Speed, 10},
                                  {AttributeType::Speed, 30},
                                  {AttributeType::BulletOverrideCapacity, 4},
                                  {AttributeType::BulletOverrideCapacity, 2}};
  // The slots are attached before the sword goes in, so the stats checked next come from the
  // change the player is told about.
  player->SetEquipping(equipping);
  equipping->EquipItem(sword);
  EXPECT_EQ(player->Attack(), 17);
  EXPECT_FLOAT_EQ(player->moveSpeedScale, 1.3f);
  EXPECT_EQ(player->BulletOverrideCapacity(), 4);
  player->SetHp(60);
  player->SetMp(20);
  player->LastFreezeLevel = 2;

  // The pointer is held as the base type on purpose: that is what makes the encoder write which
  // kind of role follows. It has to be decoded as the same pointer type.
  const std::shared_ptr<RoleData> held = player;
  const Bytes bytes = EncodeRecord(held);
  const auto loaded =
      std::dynamic_pointer_cast<PlayerRoleData>(DecodeRecord<std::shared_ptr<RoleData>>(bytes));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Hp(), 60);
  EXPECT_EQ(loaded->Mp(), 20);
  // Still 17: the sword's 5 is counted once. Adding it again on top of a saved total would give
  // 22.
  EXPECT_EQ(loaded->Attack(), 17);
  EXPECT_EQ(loaded->Luck(), 6);
  EXPECT_EQ(loaded->LastFreezeLevel, 2);
  EXPECT_EQ(loaded->attributeIntAddAfter, player->attributeIntAddAfter);
  ASSERT_NE(loaded->Equipping(), nullptr);
  EXPECT_EQ(loaded->Equipping()->CurrentWeapon()->id, 8);

  // The loaded slots still drive the stats.
  loaded->Equipping()->UnequipItem(EquipType::Weapon, 0);
  loaded->Equipping()->SwitchWeaponNew();
  // Without the sword the stat drops back to its base, 17 - 5 = 12, which shows that the loaded
  // player listens to its loaded slots.
  EXPECT_EQ(loaded->Attack(), 12);

  // The base type has to come back as itself, and not as a player, when it is saved through the
  // same kind of pointer.
  const std::shared_ptr<RoleData> plain = std::make_shared<RoleData>();
  const std::shared_ptr<RoleData> plainLoaded = DecodeRecord<std::shared_ptr<RoleData>>(EncodeRecord(plain));
  ASSERT_NE(plainLoaded, nullptr);
  EXPECT_EQ(dynamic_cast<PlayerRoleData*>(plainLoaded.get()), nullptr);
}

TEST(RoleStats, RecoverableHpFallsFiveSecondsAfterAHit) {
  PlayerRoleData player;
  FreezeData freeze;
  player.Init(100, 10, 1, 1, 0, 0, 0, 1, 0, &freeze);
  player.SetHp(60);
  EXPECT_EQ(player.HpToRecover(), 100);
  EXPECT_EQ(player.HpLast(), 100);
  // The first five seconds are just the delay. The next second takes the mark from 100 to 90, and
  // 3.5 seconds more would take it to 55, but it stops at the current HP of 60.
  player.Update(5);
  EXPECT_EQ(player.HpToRecover(), 100);
  player.Update(1);
  EXPECT_EQ(player.HpToRecover(), 90);
  player.Update(3.5f);
  EXPECT_EQ(player.HpToRecover(), 60);

  player.SetHp(70);  // A heal moves the mark up with it, but never past the maximum.
  EXPECT_EQ(player.HpToRecover(), 70);

  // Each gain of 0.4 is less than a whole point, so the fractions have to be carried over: three
  // of them make 1.2, of which 1 shows. Rounding each by itself would leave 0.
  player.SetMp(0);
  player.RecoverMp(0.4f);
  player.RecoverMp(0.4f);
  player.RecoverMp(0.4f);
  EXPECT_EQ(player.Mp(), 1);
}

TEST(RoleStats, RestingRecoversTowardsTheMark) {
  PlayerRoleData player;
  FreezeData freeze;
  player.Init(100, 0, 1, 1, 0, 0, 0, 1, 0, &freeze);
  player.SetHp(40);
  player.SetRest(true);
  // Seven seconds is past the five-second delay after the hit, so without resting the mark would
  // have begun to fall. At rest it stays at 100 while the HP climbs from 40.
  player.Update(7);
  EXPECT_EQ(player.Hp(), 50);
  EXPECT_EQ(player.HpToRecover(), 100);
}

// A hero set resting by writing the flag would skip noting the HP the rest climbs from, and climb from 0.
template <typename Data>
concept RestFlagIsWritable = requires(Data& data) { data.IsRest = true; };
// Asks for a reader that works on a const record and returns exactly bool. Being templates, both
// concepts turn an expression that does not compile into false, where writing it directly in the
// test would stop the build.
template <typename Data>
concept RestFlagIsRead = requires(const Data& data) {
  { data.IsRest() } -> std::same_as<bool>;
};

TEST(RoleStats, RestIsEnteredOnlyThroughSetRest) {
  EXPECT_FALSE(RestFlagIsWritable<PlayerRoleData>) << "the flag is written only by SetRest";
  EXPECT_TRUE(RestFlagIsRead<PlayerRoleData>);
}

TEST(RoleStats, PowerUpCountSkipsFirstSkillLevelsAndMetaOnes) {
  std::deque<PowerUpData> rows;  // Outlive the statuses that point at them.
  PlayerRoleData player;
  const auto add = [&](PowerUpType type, int level) {
    // A deque keeps its elements in place when it grows at the end, so the pointers taken from
    // earlier rows stay good. A vector could move them.
    PowerUpData& data = rows.emplace_back();
    data.type = type;
    auto status = std::make_shared<PowerUpStatus>();
    status->data = &data;
    status->level = level;
    player.powerUps.push_back(status);
  };
  add(PowerUpType::NormalSkill, 3);
  add(PowerUpType::RollSkill, 1);
  add(PowerUpType::UltraSkill, 2);
  add(PowerUpType::MetaPassive, 5);
  add(PowerUpType::Passive, 0);
  // One term per row in order: a normal or roll skill counts its levels after the first (3 gives
  // 2, 1 gives 0), the ultra counts both of its levels, the meta passive counts nothing, and the
  // passive at level 0 still counts as one.
  EXPECT_EQ(player.GetPowerUpNum(), 2 + 0 + 2 + 0 + 1);
}

TEST(PowerUps, AShortRecordHasNoLiveEffect) {
  // The status has ids and a level but no row. MaxLevel then falls back to 1, and the level of 2
  // still takes effect in full and is not cut down to it.
  PowerUpStatus status;
  status.id = 7;
  status.level = 2;
  status.effectStatus_id = 9;
  EXPECT_EQ(status.SourceId(), 7);
  EXPECT_EQ(status.MaxLevel(), 1);
  EXPECT_EQ(status.EffectingLevel(), 2);
  TalentStatus talent{.id = 3, .level = 2, .on = true};
  EXPECT_EQ(talent.Data(), nullptr);
  const TalentStatus loaded = RoundTrip(talent);
  EXPECT_EQ(loaded.level, 2);
  EXPECT_TRUE(loaded.on);
}

TEST(Skills, ChargesFreeUsesAndForwarding) {
  SkillSubState basic(nullptr, 1, 10, 5);
  // Two charges, each with a cooldown of 10. A use spends the one at the highest index first, so
  // after one use cdStates[1] is running.
  basic.SetStoreCapacity(2);
  EXPECT_EQ(basic.MP(), 5);
  basic.Use();
  EXPECT_EQ(basic.StoreCount(), 1);
  EXPECT_FLOAT_EQ(basic.cdStates[1].cd, 10);
  basic.cdStates[1].cd = 6;  // As the clock leaves it at 40 %.
  // The running cooldown moves down with its 6 seconds left, and the newly spent charge waits at
  // its full time. So one charge recovers at a time, and no progress is lost by using the second.
  basic.Use();
  EXPECT_EQ(basic.StoreCount(), 0);
  EXPECT_FLOAT_EQ(basic.cdStates[0].cd, 6);
  EXPECT_FLOAT_EQ(basic.cdStates[1].cd, basic.cdStates[1].cdMax);
  basic.CDForward(7);  // Readies the first charge, and takes the rest off the next one.
  EXPECT_EQ(basic.StoreCount(), 1);
  EXPECT_FLOAT_EQ(basic.cdStates[1].cd, 9);
  // Reads 1 because a charge is ready, although the other still has 9 of its 10 seconds to go.
  EXPECT_FLOAT_EQ(basic.CdOrStoreCdNormalized(), 1);

  SkillSubState free(nullptr, 1, 10, 5);
  // Four uses in a row: the first grants three free ones, during which the cost reads 0, and the
  // third of those starts the cooldown and brings the cost of 5 back.
  free.FreeMpCapacity = 3;
  free.Use();  // Grants the free uses and starts nothing.
  EXPECT_FALSE(free.IsInCd());
  EXPECT_EQ(free.MP(), 0);
  free.Use();
  free.Use();
  EXPECT_FALSE(free.IsInCd());
  free.Use();  // The last free use starts the cooldown.
  EXPECT_TRUE(free.IsInCd());
  EXPECT_EQ(free.MP(), 5);

  SkillSubState reduced(nullptr, 1, 10, 5);
  // The reduction of 20 is larger than the cooldown of 10, so the use leaves no cooldown at all.
  reduced.Use(1, 20);
  EXPECT_FALSE(reduced.IsInCd());
}

TEST(Skills, ABasicAttackHasNoLinkNorParameters) {
  SkillState attack;
  // An attack has no skill definition behind it, so the calls below must manage without one and
  // answer with null, false or 0.
  attack.InitAsAttack(3, 0.5f, nullptr);
  attack.SetWeapon(WeaponType::Bow);
  attack.SetTransform(true);
  EXPECT_EQ(attack.LinkData(), nullptr);
  EXPECT_FALSE(attack.IsLinkActive());
  EXPECT_FALSE(attack.IsPassive());
  EXPECT_EQ(attack.GetInt(SkillParameter::Cd), 0);
  EXPECT_EQ(attack.MP(), 3);
  attack.Use();
  // The cooldown starts although the Cd parameter reads 0, so it comes from the values given to
  // InitAsAttack.
  EXPECT_TRUE(attack.IsInCD());
}

}  // namespace
}  // namespace game
