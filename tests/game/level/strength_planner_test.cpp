// The planner that fills a group by a strength budget: its leaders come first by strength, an elite goes in
// front of them, and a count budget is made up with the monsters that only fill.
#include <numeric>

#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game_controller.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"

namespace game {
namespace {

using StrengthPlanner = LevelPlay;

// The planner is a method of the level generator and draws on its monster pools, so a level is
// generated before it is called. It fills two parallel lists, where counts[i] belongs to types[i].
TEST_F(StrengthPlanner, LeadersByStrengthAnEliteInFrontAndFillersUpToTheCount) {
  ASSERT_TRUE(Generate(LevelPlay::NormalLevels().front(), 3));
  LevelGeneratorNew& gen = Deref(GameController::Instance()->levelGen.Get());
  const DataManager& data = DataManager::Instance();
  // Monsters are matched by id alone, so a planned entry may differ from the pool's in its other
  // fields.
  const auto isIn = [](const std::vector<WeightMonster>& pool, const WeightMonster& monster) {
    return std::ranges::count(pool, monster.id, &WeightMonster::id) > 0;
  };

  struct Case {
    int maxCount;
    int elite;
  };
  for (const Case& plan : {Case{12, 1}, Case{12, 0}, Case{0, 0}}) {
    SCOPED_TRACE(fmt::format("count {} elite {}", plan.maxCount, plan.elite));
    std::vector<WeightMonster> types;
    std::vector<int> counts;
    gen.GenEnemyGroupDatas(1, 60, types, counts, plan.maxCount, plan.elite);
    ASSERT_EQ(types.size(), counts.size());
    ASSERT_TRUE(gen._coreMonsterPool);
    size_t first = 0;
    // With an empty elite pool no elite can be asked for, so first stays 0 and the leader is
    // looked for at the front.
    if (plan.elite >= 1 && !gen.enemiesElitePool.empty()) {
      ASSERT_FALSE(types.empty());
      EXPECT_TRUE(isIn(gen.enemiesElitePool, types[0]));
      EXPECT_EQ(counts[0], 1);
      first = 1;
    }
    ASSERT_LT(first, types.size()) << "a leader";
    const WeightMonster& leader = types[first];
    EXPECT_TRUE(isIn(*gen._coreMonsterPool, leader));
    EXPECT_GT(Deref(data.GetMonsterData(leader)).groupMax, 0);
    // Whatever follows the first leader must come from the pool of fillers.
    for (size_t i = first + 1; i < types.size(); ++i) EXPECT_TRUE(isIn(gen._lowMonsterPool, types[i]));
    if (plan.maxCount >= 1 && !gen._lowMonsterPool.empty()) {
      // The elite is left out of the sum. For a count of 12, a leader group of 5 needs 7 fillers,
      // while a leader group of 14 would stay at 14, since the count never trims the leaders.
      const int planned = std::accumulate(counts.begin() + static_cast<long>(first), counts.end(), 0);
      EXPECT_EQ(planned, std::max(plan.maxCount, counts[first])) << "filled up to the count";
    }
  }
}

}  // namespace
}  // namespace game
