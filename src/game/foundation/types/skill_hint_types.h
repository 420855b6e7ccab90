#pragma once

#include "engine/reflect/described.h"

namespace game {

ENGINE_ENUM(SkillShapeType, None, Ring, Circle, Fan, ToTarget, Box, AtTarget);

// What a skill's shape is placed and turned by.
ENGINE_ENUM(SkillPivotType, Self, Target, SelfBody, Chain, Any, Pet, Caster, ShootPoint, ShootPointDir);

ENGINE_ENUM(SkillHintState, Hide, FadeIn, Show, FadeOut);

}  // namespace game
