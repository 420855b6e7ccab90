#pragma once

#include "game/foundation/types/ml_string.h"
#include "game/prelude.h"

namespace game {

// The contents of the guide book.
struct GuidanceData : Asset {
  ENGINE_CLASS(GuidanceData)

  // Its title and lines are the texts "guidance/book/<key>/t", ".../c1", ".../c2" and so on.
  struct Section {
    ENGINE_RECORD(Section)

    int id = 0;  // saves hold it
    std::string key;
    bool isLocked = false;  // until the player has met what it tells of
  };

  std::vector<Section> sections;
};

}  // namespace game
