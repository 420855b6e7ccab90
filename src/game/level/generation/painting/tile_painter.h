#pragma once

#include "game/foundation/map/map_data.h"

namespace game {

struct ChapterSetting;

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
  // The skirts go into the two tables given, which belong to the level's generator.
  TilePainter(MapData& map, const ChapterSetting& chapter, OrderedMap<IntVector2, TileType>& skirtEdgeType,
              OrderedMap<IntVector2, int>& skirtEdgeRotate);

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
  // WallC for a cell that is no edge.
  EdgeTile EdgeAt(IntVector2 point) const { return edges.GetOr(point); }
  // The shape of a wall cell, from its eight neighbours.
  EdgeTile GetEdgeTile(IntVector2 point, const CellLookup& fakeWall = {}) const;

  // The cells that a big wall or skirt tile covers, from its anchor.
  static CellList BigTileCells(IntVector2 anchor, IntVector2 tileCells, int rotate);

 private:
  using EdgeMap = OrderedMap<IntVector2, EdgeTile>;
  // For each cell, the anchor of the big tile that covers it plus (1, 1), or zero.
  using Coverage = Grid<IntVector2>;

  // Where big tiles are being laid.
  struct Surface {
    MapLayer layer;
    Coverage& coverage;
    const EdgeMap* ownEdges = nullptr;  // the mini-map's, read before the wall edges
    bool isMini = false;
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
  EdgeMap CheckEdge(const CellList& cells, const CellLookup& fakeWall = {}) const;
  // Only where the palette has skirts.
  void FindSkirts();
  void SetEdgeTiles();
  void SetSkirtTiles();
  // The wall edges as the mini-map draws them, with the hidden paths passing for wall.
  EdgeMap MiniEdges(const CellList& hiddenPoints) const;
  void SetMiniEdgeTiles(const EdgeMap& miniEdges);
  EdgeTile GetEdgeTypeAndRotate(IntVector2 point, const Surface& surface) const;
  bool CanStartBigWall(IntVector2 point, const Surface& surface) const;
  const Tile* TrySetBigTile(TileType bigType, IntVector2 startPoint, IntVector2 bigSize,
                            const Surface& surface, const Tile* specificTile = nullptr);

  MapData& map;
  const ChapterSetting& chapter;
  const PaletteTilesSetting& palette;
  EdgeMap edges;
  OrderedMap<IntVector2, TileType>& skirtEdgeType;
  OrderedMap<IntVector2, int>& skirtEdgeRotate;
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
