// The floors below the run read its session through an interface: the very session that the run plays, even
// one read back from a save in its place, and between levels too.
#include "game/foundation/run_session.h"

#include <gtest/gtest.h>

#include "game/data/records/session_player_info.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_state.h"
#include "support/engine_test.h"

namespace game {
namespace {

using RunSessionTest = EngineTest;

TEST_F(RunSessionTest, TheSessionInPlayAnswersAndOneReadInItsPlaceTakesOver) {
  const std::shared_ptr<GameSession> played = GameSession::Shared();
  played->Reset();
  played->InitSession(1, 1);
  RunSession& run = RunSession::Current();
  ASSERT_EQ(&run, static_cast<RunSession*>(played.get()));
  EXPECT_EQ(run.Chapter(), played->Chapter());
  EXPECT_EQ(run.LevelOrder(), played->LevelOrder());
  EXPECT_EQ(run.Section(), played->Section());
  EXPECT_EQ(run.LevelMetaSettings(), played->LevelMeta);
  EXPECT_EQ(run.LevelSettings(), played->levelSetting);
  EXPECT_EQ(run.ChapterSettings(), played->chapterSetting);
  EXPECT_EQ(run.SectionSettings(), played->ChapterSectionSetting);
  EXPECT_EQ(run.CurrentLevelPreset(), played->CurrentLevelPreset());
  EXPECT_EQ(&run.PlayerInfos(), &played->playerInfos);
  EXPECT_EQ(run.CurrentLevelId(), played->LevelId);
  EXPECT_EQ(run.CurrentDifficulty(), played->CurrentDifficultySettings);
  EXPECT_EQ(run.LevelBasicSettings(), played->LevelBasic);
  EXPECT_EQ(run.IsNextSpLock(), played->IsNextSpLock());
  EXPECT_FALSE(run.IsSpeicalLevel(SpecialLevelType::TestDrops));

  const auto loaded = std::make_shared<GameSession>();
  loaded->SetSpeicalLevel(SpecialLevelType::TestDrops);
  GameSession::SetAsInstance(loaded);
  EXPECT_EQ(&RunSession::Current(), static_cast<RunSession*>(loaded.get()));
  EXPECT_TRUE(RunSession::Current().IsSpeicalLevel(SpecialLevelType::TestDrops));

  GameSession::SetAsInstance(nullptr);
  EXPECT_EQ(RunSession::Current().Chapter(), 1) << "asking makes a session, which has no level yet";
  EXPECT_EQ(RunSession::Current().CurrentDifficulty(), nullptr);
  GameSession::SetAsInstance(played);
}

// Our seat picks the record; a seat the run has no record for has none, rather than another player's.
TEST_F(RunSessionTest, TheLocalPlayersRecordIsTheOneAtOurSeat) {
  const std::shared_ptr<GameSession> played = GameSession::Shared();
  const auto session = std::make_shared<GameSession>();
  session->playerInfos = {std::make_shared<SessionPlayerInfo>(), std::make_shared<SessionPlayerInfo>()};
  GameSession::SetAsInstance(session);
  const int seat = GameState::MyPlayerIndex;
  for (const int mine : {0, 1}) {
    GameState::MyPlayerIndex = mine;
    EXPECT_EQ(RunSession::Current().LocalPlayerInfo(), session->playerInfos[mine].get()) << mine;
  }
  GameState::MyPlayerIndex = 2;
  EXPECT_EQ(RunSession::Current().LocalPlayerInfo(), nullptr);
  GameState::MyPlayerIndex = seat;
  GameSession::SetAsInstance(played);
}

}  // namespace
}  // namespace game
