/*
 * Checks grid points, the pools for lists, arrays and objects, the collection and number-writing
 * utilities, and the singleton base. The pools and the singleton keep their state beyond a single
 * call, so the order of taking and releasing within those tests is part of what they check.
 * Recycled and Single each serve one test, which lets that test begin with an empty pool or with
 * no instance.
 */
#include <gtest/gtest.h>

#include "engine/ui/graphics/label.h"
#include "game/foundation/collection_extension.h"
#include "game/foundation/int_pair.h"
#include "game/foundation/pools.h"
#include "game/foundation/singleton.h"

namespace game {
namespace {

TEST(GridPoints, ArithmeticAndDistances) {
  // Division truncates each part toward zero, so -7 / 2 is -3, not -4.
  EXPECT_EQ(IntVector2(7, -7) / 2, IntVector2(3, -3));
  // Dividing by zero yields the zero point instead of a fault.
  EXPECT_EQ(IntVector2(5, 5) / 0, IntVector2());
  EXPECT_EQ(IntVector2::GridDistance({0, 0}, {3, -4}), 7);
  EXPECT_EQ(IntVector2::DimensionDistance({0, 0}, {3, -4}), 4);
  EXPECT_EQ(IntVector2::Distance({0, 0}, {3, -4}), 5);
  // Taken part by part, so the result can be a point that is neither of the two given.
  EXPECT_EQ(IntVector2::MaxXY({1, 5}, {4, 2}), IntVector2(4, 5));
  EXPECT_EQ(IntVector2::MinXY({1, 5}, {4, 2}), IntVector2(1, 2));
  EXPECT_EQ(IntVector2(3, -2).ToString(), "(3,-2)");
  EXPECT_TRUE(IntVector2(3, -2).Equals({3, -2}));
  EXPECT_FALSE(IntVector2(3, -2).Equals({-2, 3}));
  EXPECT_EQ(IntVector2(3, -2).GetHashCode(), IntVector2(3, -2).GetHashCode());
  EXPECT_EQ(std::hash<IntPair>()({1, 2}), std::hash<IntPair>()({1, 2}));
  EXPECT_NE((IntPair{1, 2}), (IntPair{2, 1}));
}

TEST(Pools, ListsAreFiledByCapacity) {
  using Pool = LargeListPool<int>;
  // A new list gets the capacity of the smallest group that fits: 64 stays 64 and 65 becomes 128.
  // Above the largest group the request is cut to 4096, so such a list may still have to grow.
  EXPECT_EQ(Pool::Get(64).capacity(), 64u);
  EXPECT_EQ(Pool::Get(65).capacity(), 128u);
  EXPECT_EQ(Pool::Get(5000).capacity(), 4096u);
  std::vector<int> list;
  // Releasing rounds down where getting rounds up. A capacity of 200 is filed under 128, where it
  // can serve any request of that group, and not under 256, which it could not hold.
  list.reserve(200);
  list.push_back(1);
  Pool::Release(std::move(list));
  EXPECT_EQ(Pool::Get(200).capacity(), 256u);  // Group 2 has none; group 1 is not looked at.
  const std::vector<int> reused = Pool::Get(100);
  EXPECT_EQ(reused.capacity(), 200u);
  EXPECT_TRUE(reused.empty());
  // A rented list goes back to its group when its handle is disposed of.
  const int* lentData = nullptr;
  {
    std::vector<int>* lent = nullptr;
    auto handle = Pool::Rent(3000, lent);
    ASSERT_EQ(lent, &handle.Value());
    EXPECT_EQ(lent->capacity(), 4096u);
    lent->push_back(1);
    // Keeps only the address for comparison; the list itself belongs to the pool again after
    // Dispose.
    lentData = lent->data();
    handle.Dispose();
  }
  const std::vector<int> again = Pool::Get(3000);
  // The same buffer proves that the list was reused and not allocated anew.
  EXPECT_EQ(again.data(), lentData);
  EXPECT_TRUE(again.empty());
}

// An array keeps its contents through the pool; a request above the largest group gets the largest.
TEST(Pools, ArraysKeepTheirContents) {
  using Pool = LargeArrayPool<int>;
  std::vector<int> array = Pool::Get(100);
  // Arrays come with their full size, not just capacity, which makes the write to index 5 valid.
  ASSERT_EQ(array.size(), 128u);
  array[5] = 9;
  Pool::Release(std::move(array));
  // 70 also rounds up to 128, so the released array returns with its 9. Users must not expect
  // zeros from a pooled array.
  EXPECT_EQ(Pool::Get(70)[5], 9);
  EXPECT_EQ(Pool::Get(9000).size(), 4096u);
  std::vector<int>* rented = nullptr;
  {
    auto holder = ArrayObject<int>::Rent(10, rented);
    ASSERT_GE(rented->size(), 10u);
    (*rented)[0] = 4;
  }
  // The end of the block gave the first array back, so the same request finds the 4 written there.
  auto again = ArrayObject<int>::Rent(10, rented);
  EXPECT_EQ((*rented)[0], 4);
}

TEST(Collections, CompareRemoveAndWriteNumbers) {
  using List = std::optional<std::vector<int>>;
  EXPECT_TRUE(CollectionExtension::IsListValueEquals(List(), List()));
  // An absent list differs from an empty one.
  EXPECT_FALSE(CollectionExtension::IsListValueEquals(List(), List(std::vector<int>{})));
  EXPECT_TRUE(CollectionExtension::IsListValueEquals(List({1, 2}), List({1, 2})));
  // The neighbouring 2s would expose a removal that skips the element after each one it takes out.
  std::vector<int> list = {2, 1, 2, 2, 3};
  EXPECT_EQ(CollectionExtension::RemoveAll(list, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(CollectionExtension::Connect(std::vector<std::string>{"a", "b", "c"}, ","), "a,b,c");
  EXPECT_EQ(CollectionExtension::Connect(std::vector<int>{}, ", "), "");
  const std::vector<std::string> texts = {"a", "b", "c", "d"};
  // Each entry holds start, count and expected text. The range is clipped to the list: start 2
  // with count 9 stops at d, start -2 with count 3 covers -2 to 0 and so gives only a, and a start
  // past the end or a count below 1 gives nothing.
  const std::tuple<int, int, std::string> ranges[] = {
      {1, 2, "b;c"}, {0, 4, "a;b;c;d"}, {2, 9, "c;d"}, {1, 0, ""}, {3, -1, ""}, {-2, 3, "a"}, {7, 1, ""}};
  for (const auto& [start, count, joined] : ranges)
    EXPECT_EQ(CollectionExtension::Connect(texts, ';', start, count), joined) << start << " " << count;
  std::string text = "x";
  // The smallest int has no positive counterpart in int, so digits cannot be taken from its plain
  // negation. The numbers are appended without separators.
  for (const int value : {-120, 0, std::numeric_limits<int>::min()}) StringUtility::AppendNumber(text, value);
  EXPECT_EQ(text, "x-1200-2147483648");
  engine::Label label;
  StringUtility::SetNumber(label, -45);
  EXPECT_EQ(label.Text(), "-45");
}

struct Recycled : PoolObject<Recycled> {
  int value = 0;
};

// Each element of a list, an array or a map's values becomes its own clone, a null one staying null, and
// the keys stay as they were; none gives none.
TEST(Collections, CopiesWithClonesHoldNewObjects) {
  struct Counted {
    int value = 0;
    int clones = 0;
    // Raising the count tells a copy made through Clone from a plain one, which would still show
    // 0.
    std::shared_ptr<Counted> Clone() const { return std::make_shared<Counted>(value, clones + 1); }
  };
  const auto one = std::make_shared<Counted>(1);
  const std::vector<std::shared_ptr<Counted>> list = {one, nullptr};
  const auto listCopy = CollectionExtension::CopyWithClones(list);
  ASSERT_EQ(listCopy.size(), 2u);
  EXPECT_NE(listCopy[0], one);
  EXPECT_EQ(listCopy[0]->clones, 1) << "by its own Clone";
  EXPECT_EQ(listCopy[1], nullptr);
  const std::array<std::shared_ptr<Counted>, 1> array = {one};
  EXPECT_EQ(CollectionExtension::CopyWithClones(array)[0]->clones, 1);
  OrderedMap<int, std::shared_ptr<Counted>> map;
  // 7 goes in before 3, so a map sorted by key would begin with 3 and fail the order check below.
  map.insert_or_assign(7, one);
  map.insert_or_assign(3, std::make_shared<Counted>(3));
  const auto mapCopy = CollectionExtension::CopyWithClones(map);
  ASSERT_EQ(mapCopy.size(), 2u);
  EXPECT_EQ(mapCopy.begin()->first, 7) << "in the map's own order";
  EXPECT_NE(mapCopy.at(7), one);
  EXPECT_EQ(mapCopy.at(3)->value, 3);
  const std::map<std::string, std::shared_ptr<Counted>> named = {{"a", one}};
  EXPECT_EQ(CollectionExtension::CopyWithClones(named).at("a")->clones, 1);
  EXPECT_FALSE(CollectionExtension::CopyWithClones(std::optional<std::vector<int>>()));
}

// Only the bytes that both hold are compared: a short one is never read past its end, even where the memory
// after it holds what the other does.
TEST(Collections, BytesCompareOnlyWithinBoth) {
  const std::vector<uint8_t> stored = {1, 2, 3, 4};
  const std::vector<uint8_t> other = {1, 2, 9, 4};
  EXPECT_TRUE(CollectionExtension::CheckBytesEquals(stored, stored, 4));
  // The third byte is the first difference, 3 against 9, so two bytes match and three do not.
  EXPECT_TRUE(CollectionExtension::CheckBytesEquals(stored, other, 2));
  EXPECT_FALSE(CollectionExtension::CheckBytesEquals(stored, other, 3));
  // The memory after the two-byte span continues with matching bytes, so only a check of the
  // span's own length makes this false.
  EXPECT_FALSE(CollectionExtension::CheckBytesEquals(std::span(stored).first(2), stored, 4));
}

TEST(Pools, ObjectsComeBackAsTheyWereLeft) {
  auto first = Recycled::PoolNew();
  first->value = 7;
  Recycled* address = first.get();
  // Letting go of the handle files the object in the pool instead of destroying it, which is why
  // the saved address can be compared below.
  first.reset();
  EXPECT_EQ(Recycled::PoolCount(), 1);
  auto again = Recycled::PoolNew();
  EXPECT_EQ(again.get(), address);
  // Fields are not reset on reuse, so whoever takes an object must set what it needs.
  EXPECT_EQ(again->value, 7);
  Recycled::Dispose(std::move(again));
  // Dispose does not pool the object; a plain reset would have left the count at 1.
  EXPECT_EQ(Recycled::PoolCount(), 0);
}

struct Single : SingletonClass<Single> {};

TEST(Singletons, TheFirstUseMakesTheInstanceAndLaterOnesStayOrdinary) {
  // Asking for the existing instance must not create one.
  EXPECT_EQ(Single::ExistingInstance(), nullptr);
  Single* first = Single::Instance();
  ASSERT_NE(first, nullptr);
  // Constructing a second object does not take over the role; only SetAsInstance does.
  Single other;
  EXPECT_EQ(Single::Instance(), first);
  other.SetAsInstance();
  EXPECT_EQ(Single::Instance(), &other);
}

}  // namespace
}  // namespace game
