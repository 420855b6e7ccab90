#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/grid.h"
#include "engine/core/ordered_map.h"
#include "game/foundation/types/map_types.h"
#include "game/foundation/types/tile_type.h"

namespace engine {
class Tile;
class TileMap;
}  // namespace engine

namespace game {

class LevelMap;
struct LevelSetting;
class PaletteTilesSetting;
struct LevelMetaSetting;

// A mini-map tile that shows the state of a door.
struct SetPosTile {
  ENGINE_RECORD(SetPosTile)

  IntVector2 pos;
  TileType tileType{};         // while open
  TileType tileTypeDefault{};  // while shut
};

// The grid of the current level: where its cells lie in the world, what is known about each, and the tiles
// chosen for it. A generated level prepares its tiles here for the map view to draw; a premade level has no
// prepared tiles, and reads and writes its tile maps directly.
class MapData {
  ENGINE_RECORD(MapData)

 public:
  template <class T>
  using PerLayer = std::vector<Grid<T>>;  // by MapLayer, or empty

  template <class T>
  Grid<T> NewGrid(const T& fill = T{}) const {
    return {size.x, size.y, fill};
  }

  // Takes the grid's place in the world from the level map.
  void Init();
  Vec2 Offset() const { return offset; }
  // The saved members as JSON.
  std::string TryGetSaveData() const;
  // Asked before the run is saved, or cached; the map keeps nothing of its own to prepare.
  void TryGenSaveData(bool /*cacheOnly*/) {}

  // Truncates toward zero, and does not clamp.
  IntVector2 PositionToPoint(Vec2 position) const;
  // The grid corner nearest to a position.
  IntVector2 PositionToMagnetPoint(Vec2 position) const { return PositionToPoint(position + halfTileSize); }
  Vec2 PositionToMagnetPosition(Vec2 position) const {
    return PointToRealPosition(PositionToMagnetPoint(position));
  }
  // A cell's lower left corner.
  Vec2 PointToRealPosition(IntVector2 point) const { return PointDisToFloatDis(point) + offset; }
  Vec2 PointToCenterPosition(IntVector2 point) const { return PointToRealPosition(point) + halfTileSize; }
  Vec2 PositionToCenterPosition(Vec2 position) const {
    return PointToCenterPosition(PositionToPoint(position));
  }
  float PointXToPositionX(int x) const { return PointToRealPosition({x, 0}).x; }
  float PointYToPositionY(int y) const { return PointToRealPosition({0, y}).y; }
  Vec2 PointDisToFloatDis(IntVector2 dis) const { return tileSize * dis.ToVector2(); }
  float PointDisToFloatDis(int dis) const { return tileSize.x * static_cast<float>(dis); }
  int FloatDisToPointDisFloor(float dis) const;
  int FloatDisToPointDisCell(float dis) const;  // rounds up
  int FloatDisToPointDisRound(float dis) const;
  // The cells that hold two corners, and all between them.
  CellBox CellsBetween(Vec2 min, Vec2 max) const { return {PositionToPoint(min), PositionToPoint(max)}; }
  CellBox AllCells() const { return CellBox::Sized({0, 0}, size); }
  // Allows `size` itself.
  IntVector2 ClampPoint(IntVector2 point) const {
    return IntVector2::MaxXY({0, 0}, IntVector2::MinXY(point, size));
  }
  bool IsValidPoint(IntVector2 p) const { return p.x >= 0 && p.x < size.x && p.y >= 0 && p.y < size.y; }

  // Breadth first over the whole grid.
  std::deque<Graph2dNode> Search(const CellList& starts, const CommonFunctions::GridSearch& search) const {
    return CommonFunctions::Graph2dBfs(size.x, size.y, starts, search);
  }
  // The same over floor only; a depth of 0 sets no limit.
  std::deque<Graph2dNode> SearchFloor(const CellList& starts, int maxDepth = 0) const;

  // These need a cell inside the grid.
  bool HasFlag(IntVector2 point, TileFlag all) const { return (tileFlags[point] & all) == all; }
  bool HasFlag(IntVector2 point, std::initializer_list<TileFlag> all) const;
  bool HasAnyFlag(IntVector2 point, std::initializer_list<TileFlag> any) const;
  bool HasAnyInCombineFlag(IntVector2 point, TileFlag any) const {
    return (tileFlags[point] & any) != TileFlag::None;
  }
  bool HasFlagWall(IntVector2 point) const { return HasFlag(point, TileFlag::Wall); }
  bool HasFlagAnyObj(IntVector2 point) const { return HasFlag(point, TileFlag::AnyObj); }
  bool HasFlagWallOrAnyObj(IntVector2 point) const {
    return HasAnyInCombineFlag(point, TileFlag::Wall | TileFlag::AnyObj);
  }
  bool HasFlagWallOrBlock(IntVector2 point) const {
    return HasAnyInCombineFlag(point, TileFlag::Wall | TileFlag::StaticBlockObj);
  }
  bool HasFlagWallOrNear(IntVector2 point) const {
    return HasAnyInCombineFlag(point, TileFlag::Wall | TileFlag::NearWall);
  }

  // These take any cell.
  bool IsFloor(IntVector2 point) const { return IsValidPoint(point) && !HasFlagWall(point); }
  bool IsFloor(Vec2 position) const { return IsFloor(PositionToPoint(position)); }
  bool IsValidAndNotWall(IntVector2 point) const { return IsFloor(point); }
  bool IsValidAndWall(IntVector2 point) const { return IsValidPoint(point) && HasFlagWall(point); }
  bool IsValidAndWallTile(IntVector2 point) const;
  bool IsUnValidOrWall(IntVector2 point) const { return !IsFloor(point); }
  bool IsUnValidOrInnerWall(IntVector2 point) const;
  bool IsUnValidOrTriggerWall(IntVector2 point) const {
    return !IsValidPoint(point) || HasFlag(point, TileFlag::TriggerWall);
  }
  bool IsUnValidOrWallTile(IntVector2 point) const {
    return !IsValidPoint(point) || IsValidAndWallTile(point);
  }

  // None of these tells the path grid; LevelGeneratorNew::AddTileFlag does.
  void AddFlag(IntVector2 point, TileFlag flag) {
    tileFlags[point] = tileFlags[point] | flag;
    ++flagChanges;
  }
  void RemoveFlag(IntVector2 point, TileFlag flag) {
    tileFlags[point] = tileFlags[point] & ~flag;
    ++flagChanges;
  }
  // Every cell without a flag, at the map's size.
  void ClearFlags() {
    tileFlags = NewGrid<TileFlag>();
    ++flagChanges;
  }
  // Counts the changes of any map's flags, and its placings by Init, so that what was read from its cells can
  // tell that it still holds.
  static uint64_t FlagChanges() { return flagChanges; }
  void TryAddFlag(IntVector2 point, TileFlag flag);
  void AddFlagAnyObj(IntVector2 point) { AddFlag(point, TileFlag::AnyObj); }
  void TryAddFlagAnyObj(IntVector2 point) { TryAddFlag(point, TileFlag::AnyObj); }
  // With `expandToWall` the walls that touch the cells get the flag too.
  void AddFlagToPoints(const CellList& points, TileFlag flag, bool expandToWall = false);
  // Widens an even side by one.
  void AddFlagToSquareFromCenter(IntVector2 center, int width, int height, TileFlag flag,
                                 TileFlag surroundFlag = TileFlag::None);
  void AddFlagToSquareFromBottomLeft(IntVector2 bottomLeft, int width, int height, TileFlag flag,
                                     TileFlag surroundFlag = TileFlag::None);

  // Rotations are clockwise quarter turns. A tile of several cells is kept at its anchor cell only.
  const Tile* GetTile(IntVector2 point, MapLayer layer) const;
  int GetRotate(IntVector2 point, MapLayer layer) const;
  const Tile* GetRealTile(IntVector2 point, MapLayer layer) const;
  // Draws a tile of that type and size from the palette, unless one is given, and answers it.
  const Tile* SetTileType(IntVector2 point, MapLayer layer, TileType tileType, int rotate = 0,
                          IntVector2 tileCells = {1, 1}, const Tile* specificTile = nullptr);
  void SetTile(IntVector2 point, MapLayer layer, const Tile* tile, int rotate, IntVector2 tileCells = {1, 1});
  // The first draws a new variant; the second keeps the tile.
  void CopyTileType(IntVector2 point, MapLayer fromLayer, MapLayer toLayer);
  void CopyTile(IntVector2 point, MapLayer fromLayer, MapLayer toLayer);
  void ClearTile(IntVector2 point, MapLayer layer);
  void SetRotateOnly(IntVector2 point, MapLayer layer, int rotate);
  void SetRealTile(IntVector2 point, MapLayer layer, const Tile* tile, int rotate);
  void SetRealTileToPreTile(IntVector2 point, MapLayer layer);
  void ClearRealTile(IntVector2 point, MapLayer layer);

  // The mini-map's tiles are prepared like the others, and revealed as the player explores.
  const Tile* GetMiniTile(IntVector2 point) const;
  const Tile* GetMiniRealTile(IntVector2 point) const;
  const Tile* SetMiniTileType(IntVector2 point, TileType tileType, int rotate = 0,
                              IntVector2 tileCells = {1, 1});
  bool SetMiniTileTypeIfEmpty(IntVector2 point, TileType tileType, int rotate = 0,
                              IntVector2 tileCells = {1, 1});
  void SetMiniTile(IntVector2 point, const Tile* tile, int rotate, IntVector2 tileCells = {1, 1});
  void ClearMiniTile(IntVector2 point);
  // Answers false, writing nothing, when the cell already shows the tile and `force` is off.
  bool SetMiniRealTile(IntVector2 point, const Tile* tile, int rotate, bool force = false);
  bool SetMiniPreTileToReal(IntVector2 point, bool force = false);
  // The flag bits a sprite tile map of the tile kit takes for a clockwise quarter-turn count.
  static uint32_t RotateToFlags(int rotate);

  // Saved.
  IntVector2 size;
  IntVector2 enterPoint;
  IntVector2 exitPoint;
  PerLayer<TileType> preTileType;
  PerLayer<int> prePaletteRotate;
  PerLayer<IntVector2> prePaletteSize;
  Grid<TileType> miniPreTileType;
  Grid<int> miniPrePaletteRotate;
  Grid<IntVector2> miniPrePaletteSize;
  Grid<IntVector2> miniBigTileSource;  // the covering tile's anchor + (1, 1), or zero
  Grid<bool> pointVisited;
  OrderedMap<int, std::vector<SetPosTile>> objectRelatedTiles;  // by a door's object id
  OrderedMap<int, CellList> objectBlockPoints;                  // what that door blocks while shut
  CellSet trapPoints;
  CellSet floorPoints;
  CellSet hideFloorPoints;  // left out of the explored share
  int bossTreasureBoxId = 0;
  int miniFloorTilesCount = 0;

  // Rebuilt after loading.
  int miniMapPointSize = 1;  // cells of the map to one of the mini map's; always one
  Vec2 offset{};
  Vec2 tileSize{};
  Vec2 halfTileSize{};
  const LevelSetting* levelSetting = nullptr;
  const LevelMetaSetting* levelMeta = nullptr;
  const PaletteTilesSetting* paletteTileSetting = nullptr;
  const PaletteTilesSetting* miniPaletteSetting = nullptr;
  Ref<LevelMap> levelMap;
  Ref<TileMap> miniTileMap;
  Grid<TileFlag> tileFlags;  // changed only through the functions above
  PerLayer<const Tile*> prePaletteTiles;
  Grid<const Tile*> miniPrePalette;
  int miniTilesVisitedFloorCount = 0;

 private:
  static inline uint64_t flagChanges = 0;
};

}  // namespace game
