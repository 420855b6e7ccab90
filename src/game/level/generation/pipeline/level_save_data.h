#pragma once

#include "game/prelude.h"

namespace game {

// What a premade level saves in place of a map.
class LevelSaveData : public Described {
  ENGINE_CLASS(LevelSaveData)
};

class BossMapSaveData final : public LevelSaveData {
  ENGINE_CLASS(BossMapSaveData)

 public:
  bool passed = false;
};

}  // namespace game
