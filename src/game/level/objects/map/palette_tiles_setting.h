#pragma once

#include "game/foundation/int_vector2.h"
#include "game/foundation/types/tile_type.h"
#include "game/foundation/weight_object.h"

namespace engine {
class Tile;
}

namespace game {

// The older settings, which named the tiles of one sprite sheet by number. Nothing reads them any more; old
// data still names their kinds of cell, which the palette converts.
struct TilesSetting {
  ENGINE_NESTED_ENUM(TileType, Floor = 0, WallTL, WallT, WallTR, WallL, WallC, WallR, WallBL, WallB, WallBR,
                     WallLR, WallL3, WallR3, WallTB, WallT3, WallB3, Wall4, WallTLIn, WallTRIn, WallBLIn,
                     WallBRIn, Undefined, Exit, DoorHoriLock, DoorHori, DoorVertiLock, DoorVerti, Treasure,
                     TreasureOpened, Shop, Undefined2, IceFloor, ColdFloor, CampFire, InfectFloor,
                     GroupFloor4, WallShadowL, WallShadowR, WallShadowT, WallShadowB, WallShadowTL,
                     WallShadowTR, WallShadowBL, WallShadowBR, WallShadowTLIn, WallShadowTRIn, WallShadowBLIn,
                     WallShadowBRIn, Floor1In, Floor1Big, Floor1L, Floor1R, Floor1T, Floor1B, Floor1TL,
                     Floor1TR, Floor1BL, Floor1BR, Floor1TLIn, Floor1TRIn, Floor1BLIn, Floor1BRIn,
                     Floor1Side1, Floor1Side2, Floor1Side0, WallDoor, FloorToTriggerRoom);

  // The sheet's plain floor and wall tile numbers.
  int floorId = 0;
  int wallId = 0;
};

// Says which tiles draw each kind of cell in one chapter, or on the mini-map, and picks among them by weight.
// It also holds the fixed tables by which walls are recognised from their neighbours.
class PaletteTilesSetting final : public Asset {
  ENGINE_CLASS(PaletteTilesSetting)

  using TileType = game::TileType;
  using TileEdge = game::TileEdge;
  using TileRotate = game::TileRotate;
  using TileList = std::vector<const Tile*>;

  struct TileTypeList {
    ENGINE_RECORD(TileTypeList)

    TileType tileType = TileType::Floor;
    bool useWeight = false;
    std::vector<AssetRef<Tile>> tileIds;  // an empty one starts a group of tiles that belong together
    std::vector<int> weights;             // beside `tileIds`; 0 counts as 100
  };

  // What a pattern asks of one of its nine cells.
  static constexpr int kNoWall = 0, kWall = 1, kEither = 2;

  // By TileEdge, the cells in the order of TileAdjacentOffset.
  static const std::array<std::array<int, 9>, 21> TileAdjacent;
  static constexpr std::array<IntVector2, 9> TileAdjacentOffset{
      {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
  // The shape that a wall type draws unturned.
  static const OrderedMap<TileType, TileEdge> TileEdgeDict;
  // The drawn shape that each other shape is made from, and the reverse.
  static const OrderedMap<TileEdge, TileRotate> TileRotateFrom;
  static const OrderedMap<TileEdge, std::vector<TileRotate>> TileRotateTo;
  // The old kinds of cell that the palette still draws.
  static const OrderedMap<TilesSetting::TileType, TileType> TileTypeConvert;

  // Builds the lookups; must run before any of the rest.
  void Init();

  // These draw from the game's generator, and answer null or nothing when the palette has no such tile.
  const Tile* GetRandomTileId(TileType tileType) const;
  const Tile* GetRandomTileId(TileType tileType, IntVector2 size) const;
  const Tile* operator[](TileType tileType) const { return GetRandomTileId(tileType); }
  TileList GetRandomTileGroup(TileType tileType) const;
  // A one-cell tile for an old kind of cell; null for one that the palette has no kind for.
  const Tile* Convert(TilesSetting::TileType old) const;

  // The type's one-cell tiles; null when it has none.
  const TileList* GetTileIds(TileType tileType) const;
  bool HaveTileType(TileType tileType) const { return GetTileIds(tileType) != nullptr; }
  // The lowest type that lists the tile.
  TileType GetTileType(const Tile* tile) const;

  // In cells. The first leaves out (1, 1).
  std::vector<IntVector2> GetTileBigSizes(TileType tileType) const;
  std::vector<IntVector2> GetTileAllSizes(TileType tileType) const;
  // (0, 0) for a tile of another palette.
  IntVector2 GetTileSize(const Tile* tile) const;

  // Between a wall tile and its variant for the upper layer, which is the WallUpReplaces tile whose sprite
  // has the same name. A tile without one stays as it is.
  const Tile* TryConvertToUpTile(const Tile* tile) const;
  const Tile* TryRecoverToDownTile(const Tile* tile) const;

  Vec2 basicSize{};  // of a one-cell tile, in pixels
  std::vector<TileTypeList> typeTypeList;

 private:
  using WeightTiles = std::vector<WeightT<const Tile*>>;

  void AddEntry(const TileTypeList& entry);
  void AddTile(const TileTypeList& entry, const Tile& tile, int weight);
  void MatchUpperTiles();

  std::unordered_map<const Tile*, TileType> tileIdToType;
  std::map<TileType, TileList> tileTypeToId;
  std::map<TileType, std::vector<TileList>> tileTypeToGroup;
  std::map<TileType, WeightTiles> tileTypeToWeightId;
  std::map<TileType, OrderedMap<IntVector2, WeightTiles>> tileSizeDict;
  std::unordered_map<const Tile*, IntVector2> tileToSize;
  std::unordered_map<const Tile*, const Tile*> tileUpReplaces;
  std::unordered_map<const Tile*, const Tile*> tileDownRecovers;
};

}  // namespace game
