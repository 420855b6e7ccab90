/*
 * Checks helpers for arithmetic by kind of value, filling, text settings, enumeration names,
 * pooled collections and searching a sorted list. Most cases are direct calls with literal values.
 * The log and the object pool outlive a single call, so those tests undo their subscription or
 * compare against a count taken beforehand.
 */
#include "game/foundation/helpers/value_helpers.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/foundation/collection_extension.h"

namespace game::CommonFunctions {
namespace {

ENGINE_ENUM(Tint, Warm, Cold);

TEST(ValueHelpers, ArithmeticFollowsTheKindOfValue) {
  EXPECT_EQ(Add(2, 3), 5);
  EXPECT_FLOAT_EQ(Minus(2.5f, 1.f), 1.5f);
  EXPECT_EQ(Multiply(7, 0.5f), 3) << "truncated toward zero";
  // The product is -3.5; rounding down would give -4.
  EXPECT_EQ(Multiply(-7, 0.5f), -3);
  const Color sum = Add(Color{0.1f, 0.2f, 0.3f, 0.4f}, Color{0.1f, 0.1f, 0.1f, 0.1f});
  EXPECT_FLOAT_EQ(sum.g, 0.3f);
  EXPECT_FLOAT_EQ(sum.a, 0.5f);
  EXPECT_FLOAT_EQ(Multiply(Color{1, 0.5f, 0, 1}, 0.5f).g, 0.25f);
  EXPECT_TRUE(Equals(Color{1, 0, 0, 1}, Color{1, 0, 0, 1}));
  // The colours differ in alpha alone, so alpha takes part in the comparison.
  EXPECT_FALSE(Equals(Color{1, 0, 0, 1}, Color{1, 0, 0, 0.5f}));
  // Any other kind of value passes unchanged.
  const std::string word = "lamp";
  EXPECT_EQ(Add(word, std::string("post")), "lamp");
  EXPECT_EQ(Multiply(word, 3), "lamp");
  EXPECT_EQ(EnumToIntValue(Tint::Cold), 1);
}

TEST(ValueHelpers, MemSetFillsEveryItemPastEachDoubledBlock) {
  // Covers nothing, less than 32, exactly 32, one more, and longer lengths that are no power of
  // two, so a fill by growing blocks must also handle a partial block at the end.
  for (const size_t length : {size_t{0}, size_t{5}, size_t{32}, size_t{33}, size_t{97}, size_t{200}}) {
    std::vector<int> items(length, 0);
    MemSet(&items, 9);
    EXPECT_EQ(std::ranges::count(items, 9), static_cast<long>(length)) << length;
  }
  EXPECT_THROW(MemSet<int>(nullptr, 1), std::invalid_argument);
}

TEST(ValueHelpers, TextSettingsConvertOneForOneAndAnUnknownStyleIsWarnedOf) {
  EXPECT_TRUE(ConvertTextHorizontalWrap(HorizontalWrapMode::Wrap));
  EXPECT_FALSE(ConvertTextHorizontalWrap(HorizontalWrapMode::Overflow));
  EXPECT_EQ(ConvertVerticalWrapMode(VerticalWrapMode::Truncate), TextVerticalOverflow::Truncate);
  EXPECT_EQ(ConvertVerticalWrapMode(VerticalWrapMode::Overflow), TextVerticalOverflow::Overflow);
  EXPECT_EQ(ConvertTextAnchor(TextAnchor::UpperLeft), engine::Alignment::TopLeft);
  EXPECT_EQ(ConvertTextAnchor(TextAnchor::MiddleCenter), engine::Alignment::Center);
  EXPECT_EQ(ConvertTextAnchor(TextAnchor::LowerRight), engine::Alignment::BottomRight);
  // A value outside the enumeration falls back to the centre.
  EXPECT_EQ(ConvertTextAnchor(static_cast<TextAnchor>(40)), engine::Alignment::Center);
  EXPECT_EQ(ConvertTextFontStyle(FontStyle::BoldAndItalic), TextFontStyle::BoldItalic);
  std::vector<std::string> warnings;
  const ListenerId listening = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  EXPECT_EQ(ConvertTextFontStyle(static_cast<FontStyle>(7)), TextFontStyle::Normal);
  OnLog().Unsubscribe(listening);
  // Must stop the test on failure, since front() on an empty vector is undefined.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings.front(), "Unhandled font style 7");
}

TEST(ValueHelpers, AnEnumMemberShowsItsInspectorNameOrItsOwn) {
  const engine::EnumInfo& tint = DescribeEnum(Tint{});
  SetEnumInpectorName(tint, "Warm", "Warm (lamplight)");
  EXPECT_EQ(GetEnumInpectorName(tint, "Warm"), "Warm (lamplight)");
  EXPECT_EQ(GetEnumInpectorName(tint, "Cold"), "Cold");
  // The name set for Tint's Warm must not leak to a member name looked up in another enumeration.
  EXPECT_EQ(GetEnumInpectorName(DescribeEnum(FontStyle{}), "Warm"), "Warm") << "another enumeration";
}

struct Spark : PoolObject<Spark> {
  int heat = 0;
};

TEST(ValueHelpers, ClearingAPooledCollectionGivesItsElementsBack) {
  std::vector<PoolObject<Spark>::Handle> sparks;
  const int before = PoolObject<Spark>::PoolCount();
  for (int i = 0; i < 3; ++i) sparks.push_back(PoolObject<Spark>::PoolNew());
  ClearPoolCollection<Spark>(sparks);
  EXPECT_TRUE(sparks.empty());
  // Only this test uses Spark, so its pool starts empty, all three are newly made, and handing
  // them back adds exactly three.
  EXPECT_EQ(PoolObject<Spark>::PoolCount(), before + 3);
}

// In a list sorted for the comparison, the last element that does not compare above the target.
TEST(ValueHelpers, TheLastMatchOfASortedListIsFoundByHalving) {
  // Room left, from the roomiest cell down, as the level's placements keep it.
  const std::vector<int> spaces{9, 7, 7, 5, 3, 3, 1};
  // Gives 1 where the space is too small and 0 where it suffices. Over the falling list this
  // yields a run of zeros followed by ones, the order that halving depends on.
  const auto lacks = [](int space, int need) { return space < need ? 1 : 0; };
  // For a need of 3, indexes 0 to 5 have room, so the answer is 5, the later of the two 3s. A need
  // of 8 is met only by the 9 at index 0, 10 by nothing, hence -1, and 0 by everything, hence 6.
  for (const auto [need, last] : {std::pair(1, 6), {3, 5}, {4, 3}, {7, 2}, {8, 0}, {9, 0}, {10, -1}, {0, 6}})
    EXPECT_EQ(BinarySearchLastMatch(spaces, need, lacks), last) << need;
  EXPECT_EQ(BinarySearchLastMatch(std::vector<int>{4}, 5, lacks), -1);
  EXPECT_EQ(BinarySearchLastMatch(std::vector<int>{4}, 4, lacks), 0);
  // The range form never answers below its start.
  EXPECT_EQ(BinarySearchLastMatch(3, 9, [](int index, int) { return index > 6 ? 1 : 0; }), 6);
  // Nothing matches here, yet the answer is the start, 3, where the list form gives -1. A caller
  // of this form must test the element at the start itself if a miss is possible.
  EXPECT_EQ(BinarySearchLastMatch(3, 9, [](int, int) { return 1; }), 3);
}

}  // namespace
}  // namespace game::CommonFunctions
