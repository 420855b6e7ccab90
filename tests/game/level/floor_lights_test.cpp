// Floor lights spaced apart over a level's floor.
#include <gtest/gtest.h>

#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"

namespace game {
namespace {

using FloorLights = LevelPlay;

// A level part with no floor has no room to weigh for a light: none is put up, and nothing is read from the
// empty list of rooms.
TEST_F(FloorLights, SpacedLightsOverNoFloorPutUpNone) {
  LevelGeneratorNew& level = const_cast<LevelGeneratorNew&>(Deref(Generate(101, 2)));
  CellSet lit;
  level.GenLightsNotOverlap(/*lightCnt=*/3, CellSet{}, lit);
  EXPECT_TRUE(lit.empty());
}

}  // namespace
}  // namespace game
