/*
 * Runs the summon cell search and the follow point choice on scripted floors, path lengths and
 * draws, so that each result can be worked out by hand.
 */
#include "game/player/summon_rules.h"

#include <gtest/gtest.h>

#include <deque>

namespace game {
namespace {

// Offsets drawn in turn from a script, two to a try.
struct Draws {
  std::deque<int> offsets;
  int operator()() {
    // A spent script yields 0, so further tries land on the start, which the search skips.
    const int next = offsets.empty() ? 0 : offsets.front();
    if (!offsets.empty()) offsets.pop_front();
    return next;
  }
};

TEST(SummonCell, SkipsTheStartWallsAndCellsThatAreFarToWalkTo) {
  const IntVector2 start{10, 10};
  const auto isFloor = [](IntVector2 p) { return p.x != 12; };  // a wall along x = 12
  // Behind the wall the walk goes round: far longer than the offset.
  const auto shortest = [](IntVector2 a, IntVector2 b) {
    const int straight = std::abs(a.x - b.x) + std::abs(a.y - b.y);
    return a.x > 12 ? straight + 10 : straight;
  };
  // Each pair is x then y: 10,10 is the start, 12,11 is wall, 13,10 walks 3 + 10 = 13 for an
  // offset of 3, and 9,12 walks just 3.
  Draws draws{{0, 0, 2, 1, 3, 0, -1, 2}};
  const std::optional<IntVector2> cell = FindSummonCell(start, isFloor, shortest, std::ref(draws));
  ASSERT_TRUE(cell);
  EXPECT_EQ(*cell, IntVector2(9, 12));
}

TEST(SummonCell, GivesUpAfterAHundredTries) {
  int tries = 0;
  const auto drawOffset = [&tries] {
    ++tries;
    return 1;
  };
  const auto unreachable = [](IntVector2, IntVector2) { return -1; };
  EXPECT_FALSE(FindSummonCell({0, 0}, [](IntVector2) { return true; }, unreachable, drawOffset));
  // Two draws to a try, so 100 tries make 200.
  EXPECT_EQ(tries, 200);
}

TEST(SummonFollowPoint, WithNoPointLeftTheFallbackCellIsTaken) {
  const auto first = [](int) { return 0; };
  EXPECT_EQ(ChooseFollowPoint({}, IntVector2(7, 3), first), IntVector2(7, 3));
  const std::vector<IntVector2> points{{1, 1}, {2, 2}};
  // The picker gets the count 2 and returns index 1, the last point.
  EXPECT_EQ(ChooseFollowPoint(points, IntVector2(7, 3), [](int count) { return count - 1; }),
            IntVector2(2, 2));
}

}  // namespace
}  // namespace game
