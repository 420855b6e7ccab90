/*
 * Checks the parsers that turn table cells into numbers, lists, sets and weighted entries, and the
 * formatters that produce display text. Every call works on literals and no state passes between
 * tests. Unreadable numbers give 0 instead of an error, so many cases concern empty items, stray
 * separators and values out of range.
 */
#include "game/foundation/helpers/table_strings.h"

#include <gtest/gtest.h>

namespace game::CommonFunctions {
namespace {

TEST(TableStrings, CellsKeepEveryItemAndReadTheUnreadableAsZero) {
  EXPECT_TRUE(StringToArray1("").empty());
  EXPECT_EQ(StringToArray1("1,,2"), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(StringToArray1("3,"), (std::vector<int>{3, 0}));
  // A blank cell still holds one unreadable item, while the empty cell above holds none.
  EXPECT_EQ(StringToArray1("   "), (std::vector<int>{0}));
  EXPECT_EQ(StringToArray1("4/0/2", '/'), (std::vector<int>{4, 0, 2}));
  // Each side of the bar is an empty row that reads as a single 0, unlike an empty cell on its
  // own.
  EXPECT_EQ(StringToArray2("|"), (std::vector<std::vector<int>>{{0}, {0}}));
  EXPECT_EQ(StringToArray2("1,2|3"), (std::vector<std::vector<int>>{{1, 2}, {3}}));
  EXPECT_TRUE(StringToArray2("").empty());
  EXPECT_EQ(StringToFloatArray1("0.5, 2"), (std::vector<float>{0.5f, 2}));
  // Only the line feed separates, so the carriage return stays on the first line.
  EXPECT_EQ(StringLinesSeparate("a\r\nb"), (std::vector<std::string>{"a\r", "b"}));
}

TEST(TableStrings, NumbersReadTheSameInEveryLanguage) {
  EXPECT_EQ(TryConvertToInt_enUS(" -12 "), -12);
  EXPECT_EQ(TryConvertToInt_enUS("+7"), 7);
  EXPECT_EQ(TryConvertToInt_enUS("1.5"), 0);
  EXPECT_EQ(TryConvertToInt_enUS("99999999999"), 0);
  // One above the largest byte gives 0 and is not clamped to 255.
  EXPECT_EQ(TryConvertToByte_enUS("256"), 0);
  EXPECT_EQ(TryConvertToByte_enUS("255"), 255);
  EXPECT_FLOAT_EQ(TryConvertToFloat_enUS("1.5e2"), 150);
  EXPECT_EQ(TryConvertToFloat_enUS("1,5"), 0);
  // Starts away from 0 to show that a failed read overwrites it.
  int value = 3;
  EXPECT_FALSE(TryConvertToIntOK_enUS("x", value));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(ArrayToString(std::vector<int>{1, 2, 3}), "1,2,3");
}

TEST(TableStrings, RangesRemovalsAndWeights) {
  EXPECT_EQ(StringRangeToIntHash("1-3,!2,7"), (std::set<int>{1, 3, 7}));
  // A removal acts only on what is already listed: here it finds nothing, and the range then adds
  // 2.
  EXPECT_EQ(StringRangeToIntList("!2,1-3"), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(StringRangeToIntList("5-3").empty());
  // A value added after a removal takes the freed place, as the design tools list it.
  EXPECT_EQ(StringRangeToIntList("1-5,!2,9"), (std::vector<int>{1, 9, 3, 4, 5}));

  std::vector<int> array, negArray;
  // The first minus switches to the second list for the rest of the cell, and its values are kept
  // without a sign.
  StringToArrayWithNegative("1,2-3,4", array, negArray);
  EXPECT_EQ(array, (std::vector<int>{1, 2}));
  EXPECT_EQ(negArray, (std::vector<int>{3, 4}));

  const auto pairs = [](std::string_view cell) {
    std::vector<std::pair<int, int>> read;
    for (const WeightInt& entry : StringToWeightInts(cell)) read.emplace_back(entry.value, entry.weight);
    return read;
  };
  // A range divides its weight: 90 over 7, 8 and 9 gives 30 each. A missing weight counts as 1000,
  // even for the empty entry after the last bar, which reads as value 0.
  EXPECT_EQ(pairs("3,200|7-9,90|5|"),
            (std::vector<std::pair<int, int>>{{3, 200}, {7, 30}, {8, 30}, {9, 30}, {5, 1000}, {0, 1000}}));
  // 1000 / 3 is cut to 333, so the weights add up to 999.
  EXPECT_EQ(pairs("1-3"), (std::vector<std::pair<int, int>>{{1, 333}, {2, 333}, {3, 333}}));
}

TEST(TableStrings, Formatters) {
  EXPECT_EQ(ConvertNumber39ToRoman(0), "");
  // Ten and four are each a single Unicode numeral character, not Latin letters.
  EXPECT_EQ(ConvertNumber39ToRoman(14), "\u2169\u2163");
  EXPECT_EQ(ConvertNumber39ToRoman(2), "Ⅱ");
  EXPECT_EQ(ConvertNumber39ToRoman(39), "ⅩⅩⅩⅨ");
  EXPECT_EQ(ConvertNumber39ToRoman(40), "40");
  EXPECT_EQ(ConvertNumber39ToRoman(-1), "-1");
  EXPECT_TRUE(Contains(FloatToPercentString(0.125f), "12.5"));
  EXPECT_FALSE(Contains(FloatToPercentString(0.12f), "."));
  EXPECT_EQ(ConvertPascalName("SkillBook", "_", true), "skill_book");
  EXPECT_EQ(ConvertPascalName("UIPanel", " ", false), "UIPanel");
  // Nested tags go as one block, from the first opener to its matching closer; the closer left
  // over after it stays as text.
  EXPECT_EQ(RemoveStringTags("a<b<c>d>e>f", '<', '>'), "ae>f");
  EXPECT_EQ(RemoveStringTags("|x|", '|', '|'), "|x|");
}

}  // namespace
}  // namespace game::CommonFunctions
