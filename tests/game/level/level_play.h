#pragma once

#include <vector>

#include "support/engine_test.h"

namespace game {

class LevelGeneratorNew;

// Plays levels of the content from the title menu on, with a fixed seed, as a new run would.
class LevelPlay : public engine::EngineTest {
 public:
  using EngineTest::StepUntil;

  void SetUp() override;

  // Enters the level with that id at the start of a run, up to where the heroes could move. Null when it did
  // not get there within a minute.
  static const LevelGeneratorNew* Generate(int levelId, int seed);
  // The ids of the levels that are generated, in the order of a run.
  static std::vector<int> NormalLevels();
};

}  // namespace game
