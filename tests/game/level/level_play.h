#pragma once

#include <string>
#include <vector>

#include "game/prelude.h"
#include "support/engine_test.h"

namespace game {

class EnemyEntity;
class LevelGeneratorNew;
class PlayerEntity;

// Plays levels of the content from the title menu on, with a fixed seed, as a new run would.
class LevelPlay : public engine::EngineTest {
 public:
  using EngineTest::StepUntil;

  void SetUp() override;

  // Enters the level with that id at the start of a run of those heroes, the first leading, up to where the
  // heroes could move. Null when it did not get there within a minute.
  static const LevelGeneratorNew* Generate(int levelId, int seed, std::vector<int> heroes = {1, 2});
  // The ids of the levels that are generated, in the order of a run.
  static std::vector<int> NormalLevels();
  // Once the level is ready: takes every monster off it, so that nothing but the level holds the hero in play
  // up, and makes that hero invincible. Null when the level did not get ready.
  static PlayerEntity* AloneOnTheLevel();
  // Once the level is ready: makes the heroes invincible and puts up to `count` awake monsters of the level's
  // kinds on every third floor cell outwards from the first hero.
  static std::vector<Ref<EnemyEntity>> SpawnCrowd(const LevelGeneratorNew& level, int count);
  // The texts floating over the level now: damage numbers, refusals and the like.
  static std::vector<std::string> FloatingTexts();
};

}  // namespace game
