#pragma once

#include "game/foundation/types/item_types.h"
#include "game/prelude.h"

namespace game {

// What the generator is to place on one level of this run. The run's session keeps one for each level and
// describes it (flow/session/session_records.cpp).
struct LevelPresetData {
  ENGINE_RECORD(LevelPresetData)

  int id = 0;
  OrderedMap<Usage, float> dropNum;  // Numbers that were spread over several levels are fractional.
  int shopAdsNum = 0;
};

}  // namespace game
