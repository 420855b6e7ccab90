// Every run has a dungeon of its own: a level that a run moves on to is drawn from that run's seed.
#include "engine/reflect/record.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/level_entry.h"
#include "game/level/level_play.h"

namespace game {
namespace {

using LevelSeed = LevelPlay;

// The layout of the level after the first of a run started on that seed.
std::pair<int, engine::Bytes> SecondLevel(int seed) {
  EXPECT_TRUE(EnterLevel(101, seed));
  GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, false);
  EXPECT_TRUE(LevelPlay::StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  EXPECT_TRUE(LevelPlay::StepUntil([] { return GameController::IsInGamePhase(); }, 60));
  return {Game::Session().LevelId, EncodeRecord(Deref(GameController::Instance()->map.get()))};
}

TEST_F(LevelSeed, TwoRunsOfOtherSeedsMeetOtherSecondLevels) {
  const auto first = SecondLevel(11);
  const auto second = SecondLevel(12345);
  ASSERT_EQ(first.first, second.first);
  EXPECT_FALSE(first.second == second.second) << "the same layout";
}

}  // namespace
}  // namespace game
