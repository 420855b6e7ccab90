#pragma once

#include "game/foundation/map/map_data.h"

namespace game {

struct ChapterSetting;

// The level's classified wall edges: the wall cells', those near hidden paths as the mini-map sees them,
// and the skirts in front of the walls. They belong to the level's generator.
struct EdgeTables {
  OrderedMap<IntVector2, TileType>& edgeType;
  OrderedMap<IntVector2, int>& edgeRotate;
  OrderedMap<IntVector2, TileType>& edgeTypeMini;
  OrderedMap<IntVector2, int>& edgeRotateMini;
  OrderedMap<IntVector2, TileType>& skirtEdgeType;
  OrderedMap<IntVector2, int>& skirtEdgeRotate;
};

// A wall or skirt tile, and its clockwise quarter turns.
struct EdgeTile {
  bool operator==(const EdgeTile&) const = default;
  TileType type = TileType::WallC;
  int rotate = 0;
};

// Chooses the tiles of a map whose walls are settled: floor, wall edges, the skirts in front of them, and the
// mini-map. It writes them into the map, merging runs into big tiles where the palette has some.
class TilePainter {
 public:
  TilePainter(MapData& map, const ChapterSetting& chapter, const EdgeTables& tables);

  // floor_painting.cpp

  // Patches of other paving, which count as taken.
  void DecoratePatches(const CellList& floor);
  // Every cell that has no floor tile yet; on a floating floor, only those of `floor`.
  void FillFloor(const CellLookup& floor);
  void SetFloorSmallTileDecorate(const CellList& floor);
  // Gives a floating floor its underside.
  void SetFloorBelow();
  // A floor tile of one cell laid over the painted floor, as traps are: a big tile that covered the cell
  // gives way to plain floor, which would otherwise still be drawn over it or leave holes.
  void PaintFloorCell(IntVector2 point, TileType type);

  // wall_painting.cpp

  // `outWalls` face floor. On the mini-map, `hiddenPoints` pass for wall.
  void PaintWalls(const CellList& outWalls, const CellList& hiddenPoints, bool canHaveSkirts);
  void SetMiniTiles(const CellList& shopFloor);
  // The shape of a wall cell, from its eight neighbours.
  EdgeTile GetEdgeTile(IntVector2 point, const CellLookup& fakeWall = {}) const;

  // The cells that a big wall or skirt tile covers, from its anchor.
  static CellList BigTileCells(IntVector2 anchor, IntVector2 tileCells, int rotate);

 private:
  using EdgeTypes = OrderedMap<IntVector2, TileType>;
  using EdgeRotates = OrderedMap<IntVector2, int>;
  // For each cell, the anchor of the big tile that covers it plus (1, 1), or zero.
  using Coverage = Grid<IntVector2>;

  // Where big tiles are being laid.
  struct Surface {
    MapLayer layer;
    Coverage& coverage;
    bool isMini = false;   // the mini-map's own edges are read before the wall edges
    bool isSkirt = false;  // the skirts are read before the wall edges
  };

  static bool IsCovered(const Coverage& coverage, IntVector2 point) { return coverage[point].x >= 1; }

  void DecorateNew(IntVector2 root, int len, CellLookup& visited);
  CellList RingAround(const CellList& patch, CellLookup& visited);
  // The patch's edge tile for the sides on which it lies, and its turns; -1 turns for any.
  TileType GetDecorateEdgeFromDirection(ConnectDirection8 direction, int& rotate);
  void SetPatchTile(IntVector2 point, TileType type, int rotate);
  void SetBigTile(IntVector2 startPoint, TileType type);
  bool CanHoldGroupFloor(IntVector2 point) const;
  void SetFloorSmallTileDecorateGroup(IntVector2 startPoint, Grid<bool>& setted);

  // A cell with a tile on the lower wall layer; the cells that a big wall tile covers have none.
  bool IsWall(IntVector2 point) const;
  // Classifies the wall cells among them into the two tables, emptied first; answers those classified.
  CellList CheckEdge(const CellList& wallPointsToFix, EdgeTypes& edgeType, EdgeRotates& edgeRotate,
                     const CellLookup& fakeWall = {}) const;
  // Only where the palette has skirts.
  void FindSkirts();
  void SetEdgeTiles(const CellList& wallPoints);
  void SetSkirtTiles();
  // Near the hidden paths, the wall edges as the mini-map draws them, with the paths passing for wall.
  CellList MiniEdges(const CellList& hiddenPoints) const;
  void SetMiniEdgeTiles(const CellList& wallPoints);
  EdgeTile GetEdgeTypeAndRotate(IntVector2 point, const Surface& surface) const;
  bool CanStartBigWall(IntVector2 point, const Surface& surface) const;
  const Tile* TrySetBigTile(TileType bigType, IntVector2 startPoint, IntVector2 bigSize,
                            const Surface& surface, const Tile* specificTile = nullptr);

  MapData& map;
  const ChapterSetting& chapter;
  const PaletteTilesSetting& palette;
  EdgeTypes& edgeType;
  EdgeRotates& edgeRotate;
  EdgeTypes& edgeTypeMini;
  EdgeRotates& edgeRotateMini;
  EdgeTypes& skirtEdgeType;
  EdgeRotates& skirtEdgeRotate;
  Coverage settedBig;
  Coverage settedBigWall1;
  Coverage settedBigWall2;                 // and the skirts
  Grid<ConnectDirection8> decoratePreset;  // where a cell lies as seen from the patches beside it
  Grid<bool> decorateFinal;
  CellList decorateList;      // the latest patch
  CellList decorateEdgeList;  // and the ring around it
  OrderedMap<ConnectDirection8, TileType> cacheDictDecorateEdgeTile;
  OrderedMap<ConnectDirection8, int> cacheDictDecorateEdgeRotate;
};

}  // namespace game
