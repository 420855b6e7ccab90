// The generator paints the mini-map from the content's mini-map palette; a level cannot be built without it.
#include "game/data/data_manager.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "support/engine_test.h"

namespace game {
namespace {

using MiniMapPalette = engine::EngineTest;

TEST_F(MiniMapPalette, HoldsATileForEveryKindOfCellTheGeneratorMarks) {
  const PaletteTilesSetting* palette = DataManager::Instance().GetMinimapPaletteSetting();
  ASSERT_NE(palette, nullptr);
  for (const TileType type :
       {TileType::Floor, TileType::Shop, TileType::Exit, TileType::WallT, TileType::WallTL,
        TileType::WallTLIn, TileType::WallLR, TileType::WallL3, TileType::Wall4, TileType::WallFallback,
        TileType::DoorHori, TileType::DoorVerti, TileType::DoorHoriLock, TileType::DoorVertiLock}) {
    EXPECT_NE(palette->GetRandomTileId(type), nullptr) << static_cast<int>(type);
  }
}

// Old data names walls by all their sides; the palette draws only the unturned shapes and the floors.
TEST_F(MiniMapPalette, ConvertsTheOldKindsOfCellThatItStillDraws) {
  const PaletteTilesSetting* palette = DataManager::Instance().GetMinimapPaletteSetting();
  ASSERT_NE(palette, nullptr);
  using Old = TilesSetting::TileType;
  for (const auto [old, now] :
       {std::pair(Old::Floor, TileType::Floor), std::pair(Old::WallT, TileType::WallT),
        std::pair(Old::WallL3, TileType::WallL3), std::pair(Old::Wall4, TileType::Wall4)}) {
    const Tile* tile = palette->Convert(old);
    ASSERT_NE(tile, nullptr) << static_cast<int>(old);
    // The mini-map draws several kinds with one tile, so the tile is looked for among the kind's own.
    const auto& tiles = Deref(palette->GetTileIds(now));
    EXPECT_NE(std::ranges::find(tiles, tile), tiles.end()) << static_cast<int>(old);
  }
  for (const Old unknown : {Old::WallR, Old::WallShadowB, Old::Floor1Big, Old::Exit})
    EXPECT_EQ(palette->Convert(unknown), nullptr) << static_cast<int>(unknown);
}

}  // namespace
}  // namespace game
