#pragma once

#include <array>
#include <unordered_set>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/reflect/described.h"
#include "game/foundation/helpers/geometry.h"

namespace game {

// The tile maps of a level. The two trigger walls and AlphaCollider are kept as separate parts, one per room.
ENGINE_ENUM(MapLayer, Floor = 0, OutWall1, OutWall2, SpecialFloor, TriggerWall1, TriggerWall2, AlphaCollider,
            FloorUp, FloorBelow, FloorBelowUp, None = 999);
inline constexpr int kMapLayerCount = 10;

// What is known about a cell. `OutterWall` is a wall that faces floor; `AnyObj` means taken or reserved, so
// that the generator places nothing more there.
ENGINE_ENUM(TileFlag, None = 0, Wall = 1, NearWall = 2, OutterWall = 4, StaticWall = 8, TriggerWall = 16,
            ExtraRoom = 32, TriggerRoom = 64, ShopRoom = 128, HiddenPath = 256, ExitRoom = 512,
            StaticBlockObj = 1024, AnyObj = 2048, Visited = 65536, DontGenObstacle = 1073741824);
ENGINE_FLAGS(TileFlag);

ENGINE_ENUM(ConnectDirection, None = 0, Up = 1, Right = 2, Down = 4, Left = 8, All = 15);
ENGINE_FLAGS(ConnectDirection);
ENGINE_ENUM(ConnectDirection8, None = 0, Up = 1, Right = 2, Down = 4, Left = 8, UpRight = 16, DownRight = 32,
            DownLeft = 64, UpLeft = 128, All4 = 15, All8 = 255);
ENGINE_FLAGS(ConnectDirection8);

// Neighbours, clockwise from up. The order decides which of equal choices a search finds first.
using CommonFunctions::Near4PointAdd;
using CommonFunctions::Near8PointAdd;
inline constexpr std::array<IntVector2, 4> Near4PointOpposite{{{0, -1}, {-1, 0}, {0, 1}, {1, 0}}};
inline constexpr std::array<float, 4> Near4PointAngleFromUp{0, -90, -180, -270};
inline constexpr int IndexUp = 0, IndexRight = 1, IndexDown = 2, IndexLeft = 3;

// The cells of a 2 x 2 block: from its lower left, and in the order in which a turning tile's anchor visits
// them.
inline constexpr std::array<IntVector2, 4> Group4PointAdd{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
inline constexpr std::array<IntVector2, 4> Group4Rotate{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

// In the orders of Near4PointAdd and Near8PointAdd.
inline constexpr std::array AllDirections{ConnectDirection::Up, ConnectDirection::Right,
                                          ConnectDirection::Down, ConnectDirection::Left};
inline constexpr std::array AllDirections8{ConnectDirection8::Up,    ConnectDirection8::UpRight,
                                           ConnectDirection8::Right, ConnectDirection8::DownRight,
                                           ConnectDirection8::Down,  ConnectDirection8::DownLeft,
                                           ConnectDirection8::Left,  ConnectDirection8::UpLeft};

constexpr int GetNear4OppositeIndex(int index) { return (index + 2) % 4; }

// Both take a single direction.
IntVector2 DirectionToOffset(ConnectDirection direction);
ConnectDirection DirectionRevert(ConnectDirection direction);

// Turns an offset clockwise by 0 to 3 quarter turns.
IntVector2 RotateOffset(IntVector2 offset, int rotate);

using CellList = std::vector<IntVector2>;
using CellSet = OrderedSet<IntVector2>;
using CellLookup = std::unordered_set<IntVector2>;  // for membership only: its order must never be seen

// The cells from `min` to `max`, both included, walked column by column.
class CellBox {
 public:
  class Iterator {
   public:
    Iterator(const CellBox& box, IntVector2 cell) : box(&box), cell(cell) {}
    IntVector2 operator*() const { return cell; }
    bool operator==(const Iterator& other) const { return cell == other.cell; }
    Iterator& operator++() {
      if (++cell.y > box->max.y) cell = {cell.x + 1, box->min.y};
      return *this;
    }

   private:
    const CellBox* box;
    IntVector2 cell;
  };

  static CellBox Sized(IntVector2 corner, IntVector2 size) {
    return {corner, corner + size - IntVector2{1, 1}};
  }
  static CellBox Around(IntVector2 center, IntVector2 reach) { return {center - reach, center + reach}; }

  // The smallest box that holds `first` and all of `cells`.
  static CellBox Holding(IntVector2 first, const CellList& cells);

  bool IsEmpty() const { return max.x < min.x || max.y < min.y; }
  IntVector2 Size() const { return max - min + IntVector2{1, 1}; }
  bool Contains(IntVector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Overlaps(const CellBox& o) const {
    return o.min.x <= max.x && o.min.y <= max.y && o.max.x >= min.x && o.max.y >= min.y;
  }
  CellBox Grown(int margin) const {
    return {min - IntVector2{margin, margin}, max + IntVector2{margin, margin}};
  }
  void Include(IntVector2 p) { *this = {IntVector2::MinXY(min, p), IntVector2::MaxXY(max, p)}; }

  Iterator begin() const { return IsEmpty() ? end() : Iterator(*this, min); }
  Iterator end() const { return {*this, {max.x + 1, min.y}}; }

  IntVector2 min;
  IntVector2 max;
};

}  // namespace game
