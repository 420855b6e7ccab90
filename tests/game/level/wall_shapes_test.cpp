// The shape that a wall cell takes from the walls around it, and the big tiles that runs of shapes become.
#include "engine/render/sprite.h"
#include "engine/render/tile_map.h"
#include "game/data/data_manager.h"
#include "game/data/settings/chapter_setting.h"
#include "game/level/generation/painting/tile_painter.h"
#include "game/level/objects/map/palette_tiles_setting.h"
#include "support/engine_test.h"

namespace game {
namespace {

using enum TileType;

class WallShapes : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    map.paletteTileSetting = DataManager::Instance().GetPaletteSetting(1, 1);
    map.miniPaletteSetting = DataManager::Instance().GetMinimapPaletteSetting();
    ASSERT_TRUE(map.paletteTileSetting && map.miniPaletteSetting);
    Clear();
  }

  // An empty map.
  void Clear() {
    map.size = {12, 12};
    map.ClearFlags();
    map.prePaletteTiles.assign(kMapLayerCount, map.NewGrid<const Tile*>());
    map.preTileType.assign(kMapLayerCount, map.NewGrid<TileType>());
    map.prePaletteRotate.assign(kMapLayerCount, map.NewGrid<int>());
    map.prePaletteSize.assign(kMapLayerCount, map.NewGrid<IntVector2>());
    map.miniPrePalette = map.NewGrid<const Tile*>();
    map.miniPreTileType = map.NewGrid(Undefined);
    map.miniPrePaletteRotate = map.NewGrid<int>();
    map.miniPrePaletteSize = map.NewGrid<IntVector2>();
    skirtEdgeType.clear();
    skirtEdgeRotate.clear();
    painter.emplace(
        map, chapter,
        EdgeTables{edgeType, edgeRotate, edgeTypeMini, edgeRotateMini, skirtEdgeType, skirtEdgeRotate});
  }

  void Wall(std::initializer_list<IntVector2> cells) {
    for (const IntVector2 cell : cells) map.SetTileType(cell, MapLayer::OutWall1, WallC);
  }

  MapData map;
  ChapterSetting chapter;
  OrderedMap<IntVector2, TileType> edgeType;
  OrderedMap<IntVector2, int> edgeRotate;
  OrderedMap<IntVector2, TileType> edgeTypeMini;
  OrderedMap<IntVector2, int> edgeRotateMini;
  OrderedMap<IntVector2, TileType> skirtEdgeType;
  OrderedMap<IntVector2, int> skirtEdgeRotate;
  std::optional<TilePainter> painter;
};

TEST_F(WallShapes, ACellTakesTheFirstShapeThatItsNeighboursFit) {
  Wall({{1, 9}});                          // a pillar
  Wall({{4, 9}, {5, 9}, {4, 8}, {5, 8}});  // a 2 x 2 pillar
  Wall({{7, 9}, {8, 9}, {9, 9}});          // a thin run across
  Wall({{10, 1}, {10, 2}, {10, 3}});       // and one up
  const struct {
    IntVector2 cell;
    EdgeTile shape;
  } cases[] = {
      {{1, 9}, {Wall4, 0}},  {{4, 9}, {WallTL, 0}}, {{5, 9}, {WallTL, 1}},  {{4, 8}, {WallTL, 3}},
      {{5, 8}, {WallTL, 2}}, {{8, 9}, {WallLR, 0}}, {{10, 2}, {WallLR, 1}},
  };
  for (const auto& [cell, shape] : cases) {
    const EdgeTile got = painter->GetEdgeTile(cell);
    EXPECT_EQ(got, shape) << cell.ToString() << ": " << EnumText(got.type) << "/" << got.rotate;
  }
}

// A block of wall on the grid's left edge: its top-left corner's skirts run out of the grid, where they are
// kept in the tables and passed over by the painting.
TEST_F(WallShapes, TheSkirtsInFrontOfTheEdgesGoIntoTheirTablesAndOntoTheFloorInTheGrid) {
  CellList edges;
  for (const IntVector2 cell : CellBox::Sized({0, 2}, {6, 6})) {
    Wall({cell});
    edges.push_back(cell);
  }
  ASSERT_EQ(painter->GetEdgeTile({0, 7}), (EdgeTile{WallTL, 0}));
  ASSERT_EQ(painter->GetEdgeTile({5, 7}), (EdgeTile{WallTL, 1}));
  painter->PaintWalls(edges, {}, /*canHaveSkirts=*/true);
  EXPECT_EQ(edgeType.GetOr({5, 7}), WallTL) << "the edge tables keep each wall edge's shape";
  EXPECT_EQ(edgeRotate.GetOr({5, 7}), 1);
  EXPECT_TRUE(edgeTypeMini.empty()) << "without hidden paths the mini-map draws the same edges";
  const struct {
    IntVector2 cell;
    TileType type;
    int rotate;
  } cases[] = {
      {{-1, 8}, SkirtTL, 0}, {{0, 8}, SkirtT, 0}, {{-1, 7}, SkirtT, 3},  // the left corner's three
      {{3, 8}, SkirtT, 0},                                               // the top edge's one
      {{6, 8}, SkirtTL, 1},  {{6, 7}, SkirtT, 1},                        // the right corner, turned once
  };
  for (const auto& [cell, type, rotate] : cases) {
    SCOPED_TRACE(cell.ToString());
    ASSERT_TRUE(skirtEdgeType.contains(cell));
    EXPECT_EQ(skirtEdgeType.GetOr(cell), type);
    EXPECT_EQ(skirtEdgeRotate.GetOr(cell), rotate);
  }
  int laid = 0;  // alone or in long tiles
  for (int x = 0; x <= 6; ++x) laid += map.GetTile({x, 8}, MapLayer::FloorUp) != nullptr;
  EXPECT_GT(laid, 0) << "the skirts in the grid are laid";
  EXPECT_EQ(map.GetTile({3, 4}, MapLayer::FloorUp), nullptr) << "no skirt inside the wall";
}

TEST_F(WallShapes, AnInnerCornerIsOpenOnlyOnItsDiagonal) {
  for (const IntVector2 cell : CellBox::Sized({0, 0}, {6, 6})) {
    if (cell != IntVector2{1, 4}) Wall({cell});
  }
  EXPECT_EQ(painter->GetEdgeTile({2, 3}), (EdgeTile{WallTLIn, 0}));
  EXPECT_EQ(painter->GetEdgeTile({3, 2}), (EdgeTile{WallC, 0}));
}

// The chapter's own palette with a pillar tile of 2 x 2 cells besides its single ones.
class BigWalls : public WallShapes {
 protected:
  void SetUp() override {
    WallShapes::SetUp();
    auto sprite = std::make_unique<Sprite>();
    sprite->pixelSize = map.paletteTileSetting->basicSize * 2.f;
    Assets::Add("Test/Pillar.png", std::move(sprite));
    auto tile = std::make_unique<Tile>();
    tile->sprite = AssetRef<Sprite>("Test/Pillar.png");
    Assets::Add("Test/Pillar.asset", std::move(tile));

    palette.basicSize = map.paletteTileSetting->basicSize;
    palette.typeTypeList = map.paletteTileSetting->typeTypeList;
    for (auto& entry : palette.typeTypeList) {
      if (entry.tileType == Wall4) entry.tileIds.emplace_back("Test/Pillar.asset");
    }
    palette.Init();
    ASSERT_EQ(palette.GetTileBigSizes(Wall4), (std::vector<IntVector2>{{2, 2}}));
    map.paletteTileSetting = &palette;
    Clear();
  }

  PaletteTilesSetting palette;
};

// A 2 x 2 pillar becomes one big tile on both wall layers. Its anchor and turn follow from the corner that
// the wall list reaches first, and the cells it covers lose their tiles, so that they no longer count as
// wall.
TEST_F(BigWalls, APillarBecomesOneTileFromTheCornerReachedFirst) {
  const IntVector2 topLeft{4, 9}, topRight{5, 9}, bottomLeft{4, 8}, bottomRight{5, 8};
  const struct {
    IntVector2 first;
    IntVector2 anchor;
    int rotate;
  } cases[] = {{topLeft, bottomLeft, 0}, {topRight, topLeft, 1}};
  for (const auto& [first, anchor, rotate] : cases) {
    SCOPED_TRACE(first.ToString());
    Clear();
    Wall({topLeft, topRight, bottomLeft, bottomRight});
    CellList walls{first};
    for (const IntVector2 cell : {topLeft, topRight, bottomLeft, bottomRight}) {
      if (cell != first) walls.push_back(cell);
    }
    painter->PaintWalls(walls, {}, /*canHaveSkirts=*/false);
    for (const MapLayer layer : {MapLayer::OutWall1, MapLayer::OutWall2}) {
      const auto index = static_cast<size_t>(layer);
      for (const IntVector2 cell : walls) {
        EXPECT_EQ(map.GetTile(cell, layer) != nullptr, cell == anchor) << cell.ToString();
      }
      EXPECT_EQ(map.preTileType[index][anchor], Wall4);
      EXPECT_EQ(map.prePaletteRotate[index][anchor], rotate);
      EXPECT_EQ(map.prePaletteSize[index][anchor], (IntVector2{2, 2}));
    }
    EXPECT_EQ(painter->GetEdgeTile(anchor), (EdgeTile{Wall4, 0}));
  }
}

}  // namespace
}  // namespace game
