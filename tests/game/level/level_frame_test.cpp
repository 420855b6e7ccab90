// The frame of a level: its nodes grow in branches within the frame's range.
#include <gtest/gtest.h>

#include "game/level/generation/layout/frame_builder.h"

namespace game {
namespace {

// A frame with no room to grow in: every node is stuck, and looking for another node that is not would go on
// for ever.
TEST(LevelFrame, ABranchWithNoRoomToGrowGivesUpInsteadOfSearchingForEver) {
  FrameBuilder frame({.range = {0, 0}, .cellSize = 5, .frameSize = 2}, /*headingDegrees=*/0);
  EXPECT_FALSE(frame.AddBranch(3));
  EXPECT_EQ(frame.Nodes().size(), 1u);
}

TEST(LevelFrame, ABranchGrowsItsLengthWhereThereIsRoom) {
  FrameBuilder frame({.range = {4, 4}, .cellSize = 5, .frameSize = 2}, /*headingDegrees=*/0);
  EXPECT_TRUE(frame.AddBranch(3));
  EXPECT_EQ(frame.Nodes().size(), 4u);
}

}  // namespace
}  // namespace game
