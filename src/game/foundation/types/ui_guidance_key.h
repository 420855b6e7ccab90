#pragma once

#include "engine/reflect/described.h"

namespace game {

// The lessons that point at parts of the screen; Test1 and Test2 are for developers.
// clang-format off
ENGINE_ENUM(UIGuidanceKey,
  None = 0, Test1 = 11, Test2 = 12, BasicControl = 100, Control_Move = 110, Control_Interact = 111,
  Control_Attack = 120, Control_Defend = 121, Control_HeavyAttack = 122, Control_Roll = 130, Control_Skill = 140,
  Control_UltraSkill = 150, Control_Support = 160, RunePanel = 200, ScrollSelect = 300,
  ScrollSelectUltraSkill = 400, ScrollSelectUltraSkill_Mobile = 401);
// clang-format on

}  // namespace game
