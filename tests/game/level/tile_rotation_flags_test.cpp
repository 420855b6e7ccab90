// A tile map of the tile kit stores a tile's turn as flag bits; the map grid keeps quarter turns.
#include <gtest/gtest.h>

#include "game/foundation/map/map_data.h"

namespace game {
namespace {

TEST(TileRotationFlags, QuarterTurnsBecomeTheKitsRotateAndFlipBits) {
  for (const auto [rotate, flags] :
       {std::pair(0, 0u), std::pair(1, 67108864u), std::pair(2, 16777216u + 33554432u),
        std::pair(3, 67108864u + 16777216u + 33554432u), std::pair(4, 0u), std::pair(-1, 0u)}) {
    EXPECT_EQ(MapData::RotateToFlags(rotate), flags) << rotate;
  }
}

}  // namespace
}  // namespace game
