#pragma once

#include "game/prelude.h"

namespace game {

ENGINE_ENUM(SetSpeedTargetMode, None, Speed, Pos, Follow);
ENGINE_ENUM(DragType, Default, LostControl, Slide, NoDrag, Target);

// `Default` approaches a target velocity with the owner's acceleration; `Replace` takes it at once.
ENGINE_ENUM(AccType, Default, Replace);

// How a push combines with the others of its step. Only `Add`, `Replace` and `Max` have an effect.
ENGINE_ENUM(SetVelocityMode, Normal, Min, Add, Replace, Physics, Max);
ENGINE_ENUM(SpeedTurnState, None, AwayFromTarget, TurnToTarget, OnWay);

// How thoroughly a role tests whether it is inside a wall. Each level includes those below it.
ENGINE_ENUM(CheckLevel, None, Tile, Collider, Ray);

}  // namespace game
