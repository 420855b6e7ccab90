#pragma once

#include "engine/reflect/described.h"

namespace game {

// Generated objects only keep their distance from objects of their own layer.
ENGINE_ENUM(LevelGenObjectLayer, None = 0, FloorStick = 1, FloorFlat = 11, FloorObject = 21, AirObject = 31,
            Light = 41);

ENGINE_ENUM(LevelObjectType, None = 0, DestroyableObject, DestroyableGroup, BlockObject = 11, FlatObject,
            DecorateLight = 21, DestroyableLightObject, BlockLightObject, WallObject = 31, TresureBox = 41,
            TresureObject, InteractableObject = 51);

// The moment of generation at which a chapter's objects are placed.
ENGINE_ENUM(LevelGenObjectTiming, None = 0, AfterExpandFrame = 11, AfterGennedTriggerRooms = 21,
            AfterBuildMap = 31, AfterExtraRoomObjectGenned = 41);

}  // namespace game
