/*
 * Pins the random helpers to exact results by scripting the draws of the one shared game
 * generator, then checking which entry each draw lands on. The script has to be set before the
 * call that uses it, with the draws in the order in which the helper takes them.
 */
#include "game/foundation/helpers/random_picks.h"

#include <gtest/gtest.h>

#include "game/foundation/helpers/scene_helpers.h"

namespace game::CommonFunctions {
namespace {

std::vector<WeightInt> Entries(std::initializer_list<std::pair<int, int>> valueWeights) {
  std::vector<WeightInt> entries;
  for (const auto& [value, weight] : valueWeights) entries.emplace_back(value, weight);
  return entries;
}

TEST(RandomPicks, WeightedPicksWalkTheEntriesInOrder) {
  std::vector<WeightInt> entries = Entries({{1, 10}, {2, 30}, {3, 60}});
  // The weights add up to 100 and split it into 0-9, 10-39 and 40-99, so the draws sit on both
  // sides of each border.
  Random::Game().Script({9, 10, 39, 40, 99});
  for (const int expected : {1, 2, 2, 3, 3}) EXPECT_EQ(RandomWeightElement(entries)->value, expected);

  std::vector<WeightInt> weightless = Entries({{1, 0}, {2, 0}});
  Random::Game().Script({0});
  // With no weight at all, the pick falls through to the last entry.
  EXPECT_EQ(RandomWeightElement(weightless)->value, 2);

  std::vector<WeightInt> none;
  EXPECT_EQ(RandomWeightElement(none), nullptr);
}

TEST(RandomPicks, DroppingTheLightestChangesTheCallersList) {
  std::vector<WeightInt> entries = Entries({{1, 5}, {2, 1}, {3, 5}, {4, 3}});
  Random::Game().Script({0});
  // Half of the four entries go, those of weight 1 and 3, and draw 0 then takes the first one
  // left.
  EXPECT_EQ(RandomWeightElement(entries, 0.5f)->value, 1);
  EXPECT_EQ(entries.size(), 2u);
}

TEST(RandomPicks, PicksWithoutReplacement) {
  const std::vector<WeightInt> entries = Entries({{1, 10}, {2, 30}, {3, 60}});
  Random::Game().Script({});
  const std::vector<WeightInt> all = RandomWeightElements(entries, 3);
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].value, 1);
  // Draw 50 falls in the third entry's 40-99. Without that entry 10 + 30 remain, and draw 0 takes
  // the first.
  Random::Game().Script({50, 0});
  const std::vector<WeightInt> two = RandomWeightElements(entries, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0].value, 3);
  EXPECT_EQ(two[1].value, 1);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);

  Random::Game().Script({2, 0});
  // Draws are indices into what is left: 2 takes the 9, then 0 takes the 7 from {7, 8}.
  EXPECT_EQ(RandomElements(std::vector<int>{7, 8, 9}, 2), (std::vector<int>{9, 7}));
  EXPECT_TRUE(RandomElements(std::vector<int>{7, 8, 9}, 0).empty());
}

TEST(RandomPicks, MergingLeavesOutAListWithoutShare) {
  std::vector<std::vector<WeightInt>> lists = {Entries({{1, 10}, {2, 10}}), Entries({{3, 30}})};
  const std::vector<WeightInt> merged = MergeWeightList({1.f, 0.f}, lists);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(lists[0][0].weight, 250);  // 1 x 50 / 20 x 10 x 10
  EXPECT_EQ(lists[1][0].weight, 30);
}

TEST(RandomPicks, ColourChannelsMayWrapPastOne) {
  // From 0.9 up to 0.1 the range runs past 1 to 1.1, so a draw of 1.05 comes back as 0.05.
  Random::Game().Script({1.05, 0.95});
  EXPECT_NEAR(RandomColorChannel(0.9f, 0.1f), 0.05f, 1e-5);
  EXPECT_NEAR(RandomColorChannel(0.9f, 0.1f), 0.95f, 1e-5);
  EXPECT_EQ(RandomColorChannel(0.3f, 0.3f), 0.3f);
  // The allowed parts are 0.9 to 1 and 0 to 0.1. A value in the gap goes to the nearer bound: 0.4
  // is 0.3 from 0.1 but 0.5 from 0.9.
  for (const auto& [value, expected] :
       std::vector<std::pair<float, float>>{{0.4f, 0.1f}, {0.95f, 0.95f}, {0.6f, 0.9f}, {0.05f, 0.05f}}) {
    EXPECT_EQ(ClampColorChannel(value, 0.9f, 0.1f), expected) << value;
  }
  EXPECT_EQ(ClampColorChannel(2, 0, 1), 1);
}

}  // namespace
}  // namespace game::CommonFunctions
