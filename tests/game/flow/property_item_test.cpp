/*
 * Checks how awards and prices are added up, compared, saved and shown. A list of single awards is
 * merged into a bundle, a bundle can tell what it lacks of another, and it goes to bytes and back
 * without losing the difference between no list and an empty one. Prices hold fractional values
 * but are paid in whole units. Most tests need only the records themselves; those on the engine
 * fixture reach for the game's tables or its rich text.
 */
#include <gtest/gtest.h>

#include "engine/reflect/record.h"
#include "game/data/records/game_property_item.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Type = GamePropertyType;
using Items = std::vector<GamePropertyItem>;

// For shards the second number is the character and the third the amount, so 10 and 5 for
// character 3 make 15 while character 4 keeps its own entry. Two awards of the same character are
// not merged, and an entry of no type is dropped.
TEST(GameCompositePropertyItem, CurrenciesAndEachCharactersShardsAddUp) {
  const Items added = {{Type::Diamond, 100},          {Type::Diamond, 50},
                       {Type::CharacterShard, 3, 10}, {Type::CharacterShard, 3, 5},
                       {Type::CharacterShard, 4, 1},  {Type::Character, 7},
                       {Type::Character, 7},          {Type::None, 9}};
  // Vectors compare in order, so this also checks that merged entries stand where their kind first
  // came up.
  EXPECT_EQ(GameCompositePropertyItem::CompositeItems(added), (Items{{Type::Diamond, 150},
                                                                     {Type::CharacterShard, 3, 15},
                                                                     {Type::CharacterShard, 4, 1},
                                                                     {Type::Character, 7},
                                                                     {Type::Character, 7}}));
}

TEST(GameCompositePropertyItem, WhatIsMissingIsTheRestOfEachAmountAndEveryOtherAward) {
  const auto received =
      GameCompositePropertyItem::FromItems(Items{{Type::Diamond, 300}, {Type::Character, 7}});
  const auto expected = GameCompositePropertyItem::FromItems(
      Items{{Type::Diamond, 500}, {Type::TalentPoint, 2}, {Type::Character, 7}, {Type::Character, 9}});
  // Of 500 diamonds 300 have come, which leaves 200. Character 7 is matched and falls out, and
  // what was not received at all is listed in full.
  EXPECT_EQ(received.CountMissingItems(expected),
            (Items{{Type::Diamond, 200}, {Type::TalentPoint, 2}, {Type::Character, 9}}));
  EXPECT_EQ(GameCompositePropertyItem().CountMissingItems(expected), expected.ToItems());
  EXPECT_TRUE(received.CountMissingItems({}).empty());
}

// The two forms differ in the saved bytes, so a read followed by a write must give back the one it
// was given.
TEST(GameCompositePropertyItem, ABundleWithoutAListIsSavedAsNoneAndAnEmptyListStaysOne) {
  // _diamondAmount 0, _talentPointAmount 0, _items nil or empty.
  const Bytes without = {0x93, 0x00, 0x00, 0xc0};
  const Bytes empty = {0x93, 0x00, 0x00, 0x90};
  EXPECT_EQ(EncodeRecord(GameCompositePropertyItem()), without);
  EXPECT_EQ(EncodeRecord(DecodeRecord<GameCompositePropertyItem>(empty)), empty);
  EXPECT_EQ(EncodeRecord(DecodeRecord<GameCompositePropertyItem>(without)), without);
  const auto received = GameCompositePropertyItem::FromItems(Items{{Type::Diamond, 300}});
  // Expecting a bundle that holds nothing leaves nothing missing, whichever of the two forms it
  // has.
  EXPECT_TRUE(received.CountMissingItems(DecodeRecord<GameCompositePropertyItem>(without)).empty());
  EXPECT_TRUE(received.CountMissingItems(DecodeRecord<GameCompositePropertyItem>(empty)).empty());

  // A bundle without a list lacks all that is expected, as it stands; an empty list lacks only what adds up
  // to something.
  const auto expected = GameCompositePropertyItem::FromItems(Items{{Type::Diamond, 0}, {Type::Character, 7}});
  // The zero diamonds show the difference: the bundle without a list hands them back as an entry,
  // while the one with an empty list leaves them out and reports only the character.
  EXPECT_EQ(GameCompositePropertyItem().CountMissingItems(expected), expected.ToItems());
  EXPECT_EQ(DecodeRecord<GameCompositePropertyItem>(empty).CountMissingItems(expected),
            (Items{{Type::Character, 7}}));
}

TEST(GameCompositePropertyItem, AnOldSaveFoldsItsAmountsIntoTheList) {
  // _diamondAmount 50, _talentPointAmount 3, _items nil.
  const Bytes old = {0x93, 0x32, 0x03, 0xc0};
  const auto read = DecodeRecord<GameCompositePropertyItem>(old);
  // The talent points go ahead of the diamonds, an order that the comparison of the lists depends
  // on.
  EXPECT_EQ(read.ToItems(), (Items{{Type::TalentPoint, 3}, {Type::Diamond, 50}}));
  const Bytes written = EncodeRecord(read);
  EXPECT_EQ(written, (Bytes{0x93, 0x00, 0x00, 0x92, 0x93, 0x14, 0x03, 0x00, 0x93, 0x0a, 0x32, 0x00}));
}

using GamePropertyItemInGame = EngineTest;

TEST_F(GamePropertyItemInGame, ARuneThatTheTablesLackIsNoRune) {
  // Rewards from the service or a mail may name a rune that this build does not have.
  const GamePropertyItem unknown{Type::Rune, 987654, 3};
  // Has to be announced before the lookup below, which logs the error.
  ExpectError("MetaRune not found 987654 3");
  std::shared_ptr<RuneData> rune;
  EXPECT_FALSE(unknown.IsRune(&rune));
  // The failed lookup leaves the caller's pointer null, so callers must go by the result before
  // they use the rune.
  EXPECT_EQ(rune, nullptr);
  EXPECT_EQ(unknown.GetDescription(), "");
  // The report still names the type of the award and leaves out only the rune's own field.
  const ReportProperties report = unknown.ToObject();
  EXPECT_FALSE(report.contains("rune_id"));
  EXPECT_TRUE(report.contains("item_type"));
}

// The fraction is cut off, not rounded: 20.9 gives 20, where rounding would give 21. The checks by
// kind hand out the same whole amount, and for shards the character comes from subId.
TEST(GamePayableItem, AnAmountIsTruncated) {
  EXPECT_EQ((GamePayableItem{.type = PayType::Diamond, .value = 20.9}).Amount(), 20);
  int amount = 0;
  EXPECT_TRUE((GamePayableItem{.type = PayType::Diamond, .value = 20.9}).IsDiamond(&amount));
  EXPECT_EQ(amount, 20);
  int character = 0;
  EXPECT_TRUE((GamePayableItem{.type = PayType::CharacterShard, .value = 3, .subId = 7})
                  .IsCharacterShard(&character, &amount));
  EXPECT_EQ(std::pair(character, amount), std::pair(7, 3));
}

TEST_F(GamePropertyItemInGame, APriceForManyUnitsIsTheWholeProduct) {
  // 20.9 diamonds three times is 60; three of a price of a billion must not wrap to a negative number.
  const auto text = [](double value, int count) {
    return GamePayableItem{.type = PayType::Diamond, .value = value}.GetRichDescWithCount(count);
  };
  // The unit price is cut to 20 before it is multiplied. Multiplying first would give 62.7, and so
  // 62.
  EXPECT_EQ(text(20.9, 3), text(60, 1));
  // 3000000000 is above 2147483647, the most a 32-bit int holds, so the product needs a wider
  // type.
  EXPECT_EQ(text(1e9, 3), RichTextConverter::ConvertRich("<prop:Diamond>3000000000"));
}

// An entry is found by its kind, or for shards by their character, with what it holds; none gives -1 and 0.
TEST(GameCompositePropertyItem, AnEntryIsFoundByItsKindOrItsCharacter) {
  const GameCompositePropertyItem bundle = GameCompositePropertyItem::FromItems(std::vector<GamePropertyItem>{
      {Type::Diamond, 150}, {Type::CharacterShard, 3, 15}, {Type::CharacterShard, 4, 1}});
  // Starts at a value that no call should give, so a result left unwritten would show.
  int held = -7;
  EXPECT_EQ(bundle.GetItemIndex(Type::Diamond, &held), 0);
  EXPECT_EQ(held, 150);
  EXPECT_EQ(bundle.GetItemIndex(Type::TalentPoint, &held), -1);
  // A miss overwrites the 150 left by the call before, so a caller may read the amount without
  // looking at the index.
  EXPECT_EQ(held, 0);
  // Character 4 is the second shard entry and third in the bundle, hence index 2; a search by kind
  // alone could not tell it from character 3.
  EXPECT_EQ(bundle.GetItemIndex(Type::CharacterShard, 4, &held), 2);
  EXPECT_EQ(held, 1);
  EXPECT_EQ(bundle.GetItemIndex(Type::CharacterShard, 9, &held), -1);
  EXPECT_EQ(held, 0);
  int character = 0;
  EXPECT_TRUE(bundle.ToItems()[1].IsCharacterShard(&character, &held));
  EXPECT_EQ(std::pair(character, held), std::pair(3, 15));
}

}  // namespace
}  // namespace game
