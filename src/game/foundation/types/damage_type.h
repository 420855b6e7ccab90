#pragma once

#include "engine/reflect/described.h"

namespace game {

// What a hit is made of. All and Physics are only filters; Melee and Magic also filter for their groups.
ENGINE_ENUM(DamageType, All = 0, Melee = 1, Range = 2, Magic = 3, Fire = 11, Ice = 12, Lightning = 13,
            Poison = 14, Trap = 21, Bludgeoning = 31, Physics = 41, None = 99);

// The answer of every hit callback and damage intake. Everything but None counts as a hit.
ENGINE_ENUM(DamageResult, None = 0, Receive = 1, Defend = 2, Parry = 3, Pass = 4, NetworkUnknown = 5,
            TrueParry = 11);

}  // namespace game
