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

}  // namespace
}  // namespace game
