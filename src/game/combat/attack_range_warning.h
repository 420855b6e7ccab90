#pragma once

#include "game/foundation/types/skill_hint_types.h"
#include "game/prelude.h"

namespace game {

// The mark on the floor that shows where an enemy's attack will land.
struct AttackRangeWarning {
  ENGINE_RECORD(AttackRangeWarning)

  // When a bullet shows it: while held, or else while slower than a speed, or else after a time in flight.
  bool warningOnReady = false;
  float warningLessSpeed = 0;
  float warningAfterTime = 0;

  SkillShapeType shapeType = SkillShapeType::None;  // None: no warning.
  SkillPivotType pivotType{};
  float range1 = 0;
  float range2 = 0;
  float offset = 0;
};

}  // namespace game
