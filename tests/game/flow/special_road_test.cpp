// The drowned halls fork before their keeper: the regular way leads on to the keeper, whose fall wins the
// run, and the road down to the fourth chapter, sealed until the keeper has fallen once. The vaults fork the
// same way after their first level, their deeper way sealed until the saint at their bottom has fallen once.

#include "engine/ui/graphics/label.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

constexpr int kTheFork = 303;
constexpr int kLastKeeper = 304;
constexpr int kVaultsEntry = 401;
constexpr int kTwofoldSaint = 407;

class SpecialRoad : public MenuTest {
 protected:
  static void Enter(int levelId) {
    GameController::Instance()->GoLevelById(levelId);
    ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  }
};

bool Shows(std::string_view text) {
  for (const Label* label : UIIndex::Instance()->GetComponentsInChildren<Label>()) {
    if (label->Text().find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SpecialRoad, AFirstRunFindsTheRoadDownSealedWithItsMessageAndTheKeeperOnceFallenOpensIt) {
  StartARun();
  ASSERT_FALSE(GameFunctions::CheckHaveEverPassedLevel(kLastKeeper));
  ASSERT_NO_FATAL_FAILURE(Enter(kTheFork));
  GameController& game = *GameController::Instance();
  ExitPointEntity& road = Deref(game.GetExitDoor(ExtraRoomSpecialType::ExitSp));
  EXPECT_TRUE(road.IsLock);
  EXPECT_TRUE(road.IsProgressLock);
  EXPECT_TRUE(game.GetExitDoor(ExtraRoomSpecialType::Exit)) << "the way on to the keeper stands beside it";

  const std::string keeper = Deref(Game::Data().GetLevelMetaSettingById(kLastKeeper)).GetLevelString();
  ASSERT_TRUE(road.onSealStoneHit);
  road.onSealStoneHit(road);
  Step(2);
  EXPECT_TRUE(Shows(keeper)) << "a hit names the level that opens the road";
  EXPECT_FALSE(road.HasHit) << "and every hit says it again";

  // The first pass is what the road waits for.
  Game::Statistics().CommonRecord(RecordItem::CharacterLevelPassed,
                                  Deref(GameController::MyPlayer()).GetCharacterId(), kLastKeeper, 0);
  ASSERT_TRUE(GameFunctions::CheckHaveEverPassedLevel(kLastKeeper));
  ASSERT_NO_FATAL_FAILURE(Enter(kTheFork));
  const ExitPointEntity& open = Deref(GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::ExitSp));
  EXPECT_FALSE(open.IsProgressLock);
  EXPECT_TRUE(Game::Session().NextLevel(ExtraRoomSpecialType::ExitSp, /*isCheat=*/false));
  EXPECT_EQ(Game::Session().LevelId, kVaultsEntry);
  ASSERT_TRUE(Game::Session().SetLevelById(kTheFork));
  EXPECT_TRUE(Game::Session().NextLevel(ExtraRoomSpecialType::Exit, /*isCheat=*/false));
  EXPECT_EQ(Game::Session().LevelId, kLastKeeper) << "the regular way leads on to the keeper";
}

// The last keeper's hall has a way out, but a level that ends the run opens none: its keeper's fall wins.
TEST_F(SpecialRoad, TheLastKeepersFallWinsTheRunWithNoWayOn) {
  StartARun();
  ASSERT_NO_FATAL_FAILURE(Enter(kLastKeeper));
  ASSERT_TRUE(Deref(GameController::Instance()->levelGen.Get()).HasBossMapExit());
  Deref(GameController::Instance()->bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([] { return !GameController::Instance()->bosses.empty(); }, 20));
  GameController::Instance()->KillBoss();
  EXPECT_TRUE(StepUntil([] { return Game::Session().gameEndSettleType == GameEndSettleType::Win; }, 20));
  EXPECT_TRUE(GameController::Instance()->exitRoomInfos.empty()) << "no exit was laid";
}

// A generated level with a second next level has an exit room of its own for it.
TEST_F(SpecialRoad, TheVaultsDeeperWayIsSealedUntilTheSaintHasFallenOnce) {
  StartARun();
  const auto enterTheVaults = [] {
    GameController::Instance()->GoLevelById(kVaultsEntry);
    ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  };
  ASSERT_NO_FATAL_FAILURE(enterTheVaults());
  const ExitPointEntity* deeper = GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::ExitSp);
  ASSERT_TRUE(deeper) << "4-1 has a second exit";
  EXPECT_TRUE(deeper->IsProgressLock);
  EXPECT_TRUE(GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::Exit));

  Game::Statistics().CommonRecord(RecordItem::CharacterLevelPassed,
                                  Deref(GameController::MyPlayer()).GetCharacterId(), kTwofoldSaint, 0);
  ASSERT_NO_FATAL_FAILURE(enterTheVaults());
  deeper = GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::ExitSp);
  ASSERT_TRUE(deeper);
  EXPECT_FALSE(deeper->IsProgressLock);
  EXPECT_TRUE(Game::Session().NextLevel(ExtraRoomSpecialType::ExitSp, /*isCheat=*/false));
  EXPECT_EQ(Game::Session().LevelId, 404);
  ASSERT_TRUE(Game::Session().SetLevelById(kVaultsEntry));
  EXPECT_TRUE(Game::Session().NextLevel(ExtraRoomSpecialType::Exit, /*isCheat=*/false));
  EXPECT_EQ(Game::Session().LevelId, 402) << "the regular way leads on through the tide halls";
}

}  // namespace
}  // namespace game
