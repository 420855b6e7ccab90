// What nearly every file of the game uses, with the engine's names made visible inside `game`.
#pragma once

#include "engine/assets/asset.h"
#include "engine/core/clock.h"
#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/strings.h"
#include "engine/core/task.h"
#include "engine/reflect/described.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"

namespace game {
using namespace engine;
}  // namespace game
