#pragma once

#include "engine/reflect/described.h"

namespace game {

// What a cell needs drawn. Saved maps store these numbers. Walls are named for the side that faces floor; the
// types from Exit to Shop belong to the mini-map.
ENGINE_ENUM(TileType, Floor = 0, WallTL, WallT, WallC, WallLR, WallL3, Wall4, WallTLIn, Undefined = 8, Exit,
            DoorHoriLock, DoorHori, DoorVertiLock, DoorVerti, Treasure, TreasureOpened, Shop, Undefined2 = 17,
            IceFloor, ColdFloor, CampFire, InfectFloor, GroupFloor4, Floor1In, Floor1Side1, Floor1Side2,
            Floor1Side0, WallDoor, FloorToTriggerRoom, ColBox, FloorDec1x1, FloorDec1x2, DebugDraw,
            FloorDec2x2 = 1001, WallT2x1 = 1101, WallLR2x1, WallTLInTop, WallTLow, WallTLBRIn, SkirtT,
            SkirtTL, SkirtTLIn, FloorT = 1151, FloorTL, FloorTLIn, WallBossDoorSideDark2x2 = 1201,
            WallBossDoorSideLight2x2, WallFallback = 1301, WallUpReplaces = 1401);

// The shape of a wall cell among its eight neighbours.
ENGINE_ENUM(TileEdge, Base, TL, T, TR, L, R, BL, B, BR, LR, L3, R3, TB, T3, B3, Alone, TLIn, TRIn, BLIn, BRIn,
            Fallback);

// A shape, and the clockwise quarter turns that lead to it or from it.
struct TileRotate {
  TileEdge tileEdge = TileEdge::Base;
  int rotate = 0;
};

}  // namespace game
