#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/exchange_id.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace engine {
namespace {

TEST(TextFormats, FillHolesAndLeaveBadOnesAsWritten) {
  const std::tuple<const char*, FormatArg, const char*> cases[] = {
      {"{0}", 0.1f, "0.1"},         {"{0}", 3.0f, "3"},           {"{0:D3}", -7, "-007"},
      {"{0:P0}", 0.145f, "15%"},    {"{0:F1}", -0.04, "0.0"},     {"{0:N0}", 1234567, "1,234,567"},
      {"{0:0.##}", 1.5, "1.5"},     {"{0:00}", 5, "05"},          {"{0:+0;-0}", 4, "+4"},
      {"{0:0.#%}", 0.125, "12.5%"}, {"{0:X2}", 10, "0A"},         {"[{0,3}]", "a", "[  a]"},
      {"{{{0}}}", 1, "{1}"},        {"{1} {x} {", 1, "{1} {x} {"}};
  for (const auto& [format, value, expected] : cases)
    EXPECT_EQ(FormatText(format, value), expected) << format;
}

TEST(Maths, FloatsBecomeIntegersForEveryValue) {
  EXPECT_EQ(FloorToInt(std::nan("")), 0);
  EXPECT_EQ(CeilToInt(kInfinity), kIntMax);
  EXPECT_EQ(TruncateToInt(-1e30), kIntMin);
  EXPECT_EQ(RoundToInt(2.5), 2);
}

TEST(Maths, EulerAnglesReadBack) {
  EXPECT_NEAR(ToEuler(RotationZ(-90)).z, 270, 1e-3);
  EXPECT_LT(Distance(ToEuler(FromEuler({20, 130, 250})), Vec3(20, 130, 250)), 1e-2);
}

TEST(RandomRanges, KeepToTheirBoundsAndRepeatFromAState) {
  RandomGenerator generator(3);
  std::set<int> rising, falling;
  for (int i = 0; i < 200; ++i) {
    rising.insert(generator.Range(1, 4));
    falling.insert(generator.Range(4, 1));
  }
  EXPECT_EQ(rising, (std::set{1, 2, 3}));
  EXPECT_EQ(falling, (std::set{2, 3, 4}));
  RandomGenerator twin;
  twin.SetState(generator.GetState());
  EXPECT_EQ(twin.Range(kIntMin, kIntMax), generator.Range(kIntMin, kIntMax));
}

// Two starts with one seed draw the same ids, as a replayed run needs; the ids that name exchanges to the
// online services still differ, or the second start's purchase would be answered as the first's.
class SeededStarts : public EngineTest {};

TEST_F(SeededStarts, RepeatTheirIdsButNeverTheirExchangeIds) {
  const auto draw = [] { return std::pair(Random::NewGuid(), NewExchangeId()); };
  const auto first = draw();
  const ApplicationConfig config = Application::Config();
  Application::Stop();
  Application::Start(config);
  const auto second = draw();
  EXPECT_EQ(first.first, second.first);
  EXPECT_NE(first.second, second.second);
  EXPECT_EQ(second.second.size(), 36u);
  EXPECT_EQ(second.second[14], '4');
}

TEST(OrderedMaps, KeepInsertionOrderThroughErasingAndCopying) {
  OrderedMap<int, char> map{{3, 'a'}, {1, 'b'}, {2, 'c'}};
  map.erase(3);
  map[3] = 'd';
  map[1] = 'e';
  auto copy = map;
  map.clear();
  copy.erase(2);
  EXPECT_EQ(copy, (OrderedMap<int, char>{{1, 'e'}, {3, 'd'}}));
}

// A new key for an entry moves it to the end, as erasing and inserting would, in its own storage.
TEST(OrderedMaps, AnEntryTakesANewKeyAtTheEndWithoutAllocating) {
  OrderedMap<int, char> map{{1, 'a'}, {2, 'b'}, {3, 'c'}};
  EXPECT_EQ(CountAllocations([&] { EXPECT_TRUE(map.Rekey(1, 9)); }), 0);
  EXPECT_EQ(map, (OrderedMap<int, char>{{2, 'b'}, {3, 'c'}, {9, 'a'}}));
  EXPECT_EQ(map.GetOr(9), 'a');
  EXPECT_FALSE(map.contains(1));
  EXPECT_FALSE(map.Rekey(2, 3));  // taken
  EXPECT_FALSE(map.Rekey(7, 8));  // absent
  EXPECT_EQ(map, (OrderedMap<int, char>{{2, 'b'}, {3, 'c'}, {9, 'a'}}));
}

// An entry erased with its room kept is gone at once, holds nothing of what it had, and lends its storage to
// the next insertion, which lands at the end as any other.
TEST(OrderedMaps, AnErasedEntrysRoomServesTheNextInsertion) {
  auto held = std::make_shared<int>(5);
  OrderedMap<int, std::shared_ptr<int>> map{{1, nullptr}, {2, held}, {3, nullptr}};
  EXPECT_EQ(map.EraseKeepingRoom(2), 1u);
  EXPECT_EQ(map.EraseKeepingRoom(2), 0u);
  EXPECT_EQ(held.use_count(), 1);
  EXPECT_FALSE(map.contains(2));
  EXPECT_EQ(CountAllocations([&] { EXPECT_TRUE(map.try_emplace(7).second); }), 0);
  EXPECT_FALSE(map.try_emplace(1).second);
  map.insert({8, held});  // with no room left, as before
  std::vector<int> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{1, 3, 7, 8}));
  EXPECT_EQ(map.Find(8)->get(), held.get());
}

TEST(Dates, ConvertBothWays) {
  const DateTime leapDay = DateTime::From({2028, 2, 29, 23, 59, 59});
  EXPECT_EQ(leapDay.UnixSeconds(), 1835481599);
  EXPECT_EQ(leapDay.AddSeconds(1).Format(), "2028-03-01 00:00:00");
  EXPECT_EQ(DateTime().Format("yyyy/MM/dd"), "0001/01/01");
}

}  // namespace
}  // namespace engine
