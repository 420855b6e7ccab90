// The queue of the path search: the least item first, and a way to see that the heap still holds its order.
#include <gtest/gtest.h>

#include "game/level/generation/path/priority_queue.h"

namespace game {
namespace {

TEST(PathQueue, GivesTheLeastFirstAndKeepsItsOrderThroughout) {
  PriorityQueue<int> queue(0);
  EXPECT_TRUE(queue.IsConsistent()) << "an empty queue";
  EXPECT_EQ(queue.ToString(), "count = 0");
  for (int value : {5, 3, 8, 1, 9, 2}) {
    queue.Enqueue(value);
    EXPECT_TRUE(queue.IsConsistent()) << "after " << value;
  }
  EXPECT_EQ(queue.ToString(), "1 3 2 5 9 8 count = 6");  // storage order, not priority order
  std::vector<int> taken;
  while (queue.Count() > 0) {
    taken.push_back(queue.Dequeue());
    EXPECT_TRUE(queue.IsConsistent());
  }
  EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, 5, 8, 9}));
}

// An order broken from outside is told: a child below its parent.
struct Item {
  int* value;
  bool operator<(const Item& other) const { return *value < *other.value; }
};

TEST(PathQueue, TellsAHeapWhoseOrderWasBroken) {
  int a = 1, b = 2, c = 3;
  PriorityQueue<Item> queue;
  for (int* value : {&a, &b, &c}) queue.Enqueue({value});
  ASSERT_TRUE(queue.IsConsistent());
  c = 0;  // the last child now lies below the root
  EXPECT_FALSE(queue.IsConsistent());
}

}  // namespace
}  // namespace game
