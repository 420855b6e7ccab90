#pragma once

#include "engine/reflect/described.h"

namespace game {

// What a hit is made of. All and Physics are only filters; Melee and Magic also filter for their groups.
#define GAME_DAMAGE_TYPES                                                                                \
  All = 0, Melee = 1, Range = 2, Magic = 3, Fire = 11, Ice = 12, Lightning = 13, Poison = 14, Trap = 21, \
  Bludgeoning = 31, Physics = 41, None = 99
#define GAME_DAMAGE_TEXT(...) #__VA_ARGS__
#define GAME_DAMAGE_NAMES(types) GAME_DAMAGE_TEXT(types)

// After the types come the bounds of their runs: the magic elements, the melee kinds beside Melee itself, and
// the end. They share their values with types, and so are left out of the names: a type is listed, read,
// written and shown in the editor under its own name alone, and once.
enum class DamageType : int {
  GAME_DAMAGE_TYPES,
  MagicStart = Fire,
  MagicEnd = Lightning,
  MeleeStart = Bludgeoning,
  MeleeEnd = Bludgeoning,
  End = None,
};
ENGINE_ENUM_NAMES([[maybe_unused]] inline, DamageType, GAME_DAMAGE_NAMES(GAME_DAMAGE_TYPES));

#undef GAME_DAMAGE_NAMES
#undef GAME_DAMAGE_TEXT
#undef GAME_DAMAGE_TYPES

// The answer of every hit callback and damage intake. Everything but None counts as a hit.
ENGINE_ENUM(DamageResult, None = 0, Receive = 1, Defend = 2, Parry = 3, Pass = 4, NetworkUnknown = 5,
            TrueParry = 11);

}  // namespace game
