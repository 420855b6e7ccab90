#pragma once

// The whole of namespace CommonFunctions. Headers include only the part that they need.

#include "game/foundation/collection_extension.h"
#include "game/foundation/helpers/geometry.h"
#include "game/foundation/helpers/random_picks.h"
#include "game/foundation/helpers/scene_helpers.h"
#include "game/foundation/helpers/table_strings.h"
