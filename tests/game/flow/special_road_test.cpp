// Past the third keeper two exits open side by side: the way out, which wins the run, and the road down to
// the fourth chapter, sealed until the keeper has fallen once. The vaults fork the same way after their first
// level, their deeper way sealed until the saint at their bottom has fallen once.

#include "engine/ui/graphics/label.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/data_manager.h"
#include "game/data/rows/level_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

constexpr int kLastKeeper = 304;
constexpr int kVaultsEntry = 401;
constexpr int kTwofoldSaint = 407;

class SpecialRoad : public MenuTest {
 protected:
  // Builds the last keeper's level, walks the hero in and strikes the keeper down.
  static void FellTheLastKeeper();
};

void SpecialRoad::FellTheLastKeeper() {
  GameController::Instance()->GoLevelById(kLastKeeper);
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  Deref(GameController::Instance()->bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([] { return !GameController::Instance()->bosses.empty(); }, 20));
  GameController::Instance()->KillBoss();
  ASSERT_TRUE(
      StepUntil([] { return GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::ExitSp); }, 20))
      << "the road down appears once the keeper has fallen";
}

bool Shows(std::string_view text) {
  for (const Label* label : UIIndex::Instance()->GetComponentsInChildren<Label>()) {
    if (label->Text().find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(SpecialRoad, AFirstRunFindsTheRoadDownSealedWithItsMessageAndTheKeeperOnceFallenOpensIt) {
  StartARun();
  ASSERT_FALSE(GameFunctions::CheckHaveEverPassedLevel(kLastKeeper));
  ASSERT_NO_FATAL_FAILURE(FellTheLastKeeper());
  GameController& game = *GameController::Instance();
  ExitPointEntity& road = Deref(game.GetExitDoor(ExtraRoomSpecialType::ExitSp));
  EXPECT_TRUE(road.IsLock);
  EXPECT_TRUE(road.IsProgressLock);
  ExitPointEntity* out = nullptr;  // the way out, which ends the run
  for (const GameController::ExitRoomInfos& info : game.exitRoomInfos) {
    if (info.type != ExtraRoomSpecialType::ExitSp) out = info.door.Get();
  }
  ASSERT_NE(out, nullptr) << "the way out stands beside it";
  EXPECT_FALSE(out->IsLock);

  const std::string keeper = Deref(Game::Data().GetLevelMetaSettingById(kLastKeeper)).GetLevelString();
  ASSERT_TRUE(road.onSealStoneHit);
  road.onSealStoneHit(road);
  Step(2);
  EXPECT_TRUE(Shows(keeper)) << "a hit names the level that opens the road";
  EXPECT_FALSE(road.HasHit) << "and every hit says it again";

  // The first pass is what the road waits for; the next keeper's fall leaves it open.
  Game::Statistics().CommonRecord(RecordItem::CharacterLevelPassed,
                                  Deref(GameController::MyPlayer()).GetCharacterId(), kLastKeeper, 0);
  ASSERT_TRUE(GameFunctions::CheckHaveEverPassedLevel(kLastKeeper));
  ASSERT_NO_FATAL_FAILURE(FellTheLastKeeper());
  ExitPointEntity& open = Deref(GameController::Instance()->GetExitDoor(ExtraRoomSpecialType::ExitSp));
  EXPECT_FALSE(open.IsLock);
  EXPECT_FALSE(open.IsProgressLock);
  EXPECT_TRUE(Game::Session().NextLevel(ExtraRoomSpecialType::ExitSp, /*isCheat=*/false));
  EXPECT_EQ(Game::Session().LevelId, 401);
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
