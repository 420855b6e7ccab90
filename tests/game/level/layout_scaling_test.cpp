// Scaling the coarse layout up to the final cells.
#include <gtest/gtest.h>

#include "game/level/generation/pipeline/level_generator_new.h"

namespace game {
namespace {

// The strip that leads out of an exit room on its right or upper side moves one cell out, whatever the
// factor; one on the left or lower side stays where the scaling put it.
TEST(LayoutScaling, AnExitStripOnTheFarSideMovesByOneCell) {
  const std::pair<IntVector2, IntVector2> cases[] = {
      {{1, 0}, {1, 0}},  {{0, 1}, {0, 1}},  {{1, 1}, {1, 0}},
      {{-1, 0}, {0, 0}}, {{0, -1}, {0, 0}}, {{0, 0}, {0, 0}},
  };
  for (const auto& [direction, shift] : cases) {
    EXPECT_EQ(LevelGeneratorNew::ExitStripShift(direction), shift) << direction.ToString();
  }
}

}  // namespace
}  // namespace game
