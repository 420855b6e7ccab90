// A run outlives the program: quit or killed, the next start continues it from the title.
#include "engine/reflect/record.h"
#include "game/ai/boss/boss_entity.h"
#include "game/data/records/inventory.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/map/map_data.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/generation/pipeline/level_records.h"
#include "game/level/objects/interactables/exit_point_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/roles/enemy/enemy_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/panels/dialogs.h"
#include "game/world/battle/destroyable_entity.h"
#include "game/world/manager/objects_manager.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr int kDiamondDrop = 98;  // The drop table's entry of one diamond.

class Resume : public MenuTest {
 protected:
  // What the run was, as the player sees it.
  struct Run {
    int levelId = 0;
    std::vector<int> heroes;
    int hp = 0;
    int gold = 0;
    size_t items = 0;
    bool operator==(const Run&) const = default;
  };

  static Run Now() {
    const PlayerEntity& hero = Deref(GameController::MyPlayer());
    const SessionPlayerInfo& info = Deref(GameController::MyPlayerInfo());
    return {.levelId = Game::Session().LevelId,
            .heroes = info.characterIds,
            .hp = hero.Hp(),
            .gold = Deref(hero.backpack).Gold(),
            .items = Deref(hero.backpack).items.size()};
  }

  // Wounds the hero and fills the purse, so that a restart that forgets them shows.
  static void MarkTheRun() {
    StepSeconds(0.5f);  // The heroes take their places.
    PlayerEntity& hero = Deref(GameController::MyPlayer());
    hero.SetHp(std::max(1, hero.Hp() - 3));
    Deref(hero.backpack).AddGold(37);
  }

  // The first level with a sealed exit, entered, and its exit's record.
  static GameController::ExitRoomInfos& EnterASealedExitsLevel() {
    constexpr int kSealedExitLevel = 103;
    GameController::Instance()->GoLevelById(kSealedExitLevel);
    EXPECT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
    EXPECT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    return SealedExit();
  }

  static GameController::ExitRoomInfos& SealedExit() {
    for (GameController::ExitRoomInfos& exit : GameController::Instance()->exitRoomInfos) {
      if (exit.type == ExtraRoomSpecialType::Exit && exit.door) return exit;
    }
    throw std::runtime_error("the level has no exit");
  }

  // What a blow on the seal stone does.
  static void StrikeTheSealStone(ExitPointEntity& door) {
    DestroyableEntity& stone = Deref(door.sealStone.Get());
    stone.OnHit(stone);
  }

  // A second start of the game, which continues the saved run from the title.
  void RestartAndContinue() {
    RestartGame();
    Click("Continue");
    ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    StepSeconds(0.5f);
  }
};

TEST_F(Resume, AQuitInTheMiddleOfALevelContinuesTheSameRun) {
  StartARun();
  MarkTheRun();
  const Run before = Now();
  Application::Quit();
  Step();
  ASSERT_TRUE(Application::HasQuit());
  RestartAndContinue();
  EXPECT_EQ(Now(), before);
}

TEST_F(Resume, BackToTheTitleFromThePauseMenuLeavesTheRunAndKeepsIt) {
  StartARun();
  MarkTheRun();
  const Run before = Now();
  Press(InputCmd::Start);
  Click("Title");
  const auto& dialog = dynamic_cast<PanelConfirmCmdOnly&>(*UI().CurrentPanel());
  EXPECT_EQ(Deref(dialog.textRich).Text(), MLString(MLKey::ui_pause_system_titleAsk).Value());
  Move(CmdAxisDirection::Right);
  Press(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 30));
  Settle();
  EXPECT_FALSE(Application::HasQuit());
  EXPECT_EQ(Focus(), "Continue");
  Press(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  StepSeconds(0.5f);
  EXPECT_EQ(Now(), before);
}

TEST_F(Resume, KilledJustAfterALevelChangeItResumesFromTheLevelLeft) {
  StartARun();
  MarkTheRun();
  const Run before = Now();
  GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, false);
  Step(3);
  ASSERT_NE(Game::Session().LevelId, before.levelId) << "the run has moved on";
  // No quit: the engine stops as a killed program would, with only what is on disk.
  RestartAndContinue();
  EXPECT_EQ(Now(), before);
}

// Killed once the next level has begun, the run continues at that level's start, and the level is the one
// that the run had without the stop, not one drawn anew: its seed goes with the run.
TEST_F(Resume, KilledInTheNextLevelItIsTheSameLevelOnceMore) {
  const auto nextLevel = [] {
    GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, false);
    EXPECT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
    EXPECT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
    return std::pair(Game::Session().LevelId, EncodeRecord(Deref(GameController::Instance()->map.get())));
  };
  StartARun();
  MarkTheRun();
  const auto first = nextLevel();
  const Run begun = Now();
  MarkTheRun();
  RestartAndContinue();
  EXPECT_EQ(Now(), begun);
  EXPECT_EQ(Game::Session().LevelId, first.first);
  EXPECT_TRUE(EncodeRecord(Deref(GameController::Instance()->map.get())) == first.second)
      << "the same layout";
}

// A new run killed in its first level, never left nor paused, continues from that level's start.
TEST_F(Resume, KilledInTheFirstLevelOfANewRunItContinuesFromThatLevelsStart) {
  StartARun();
  StepSeconds(0.5f);
  const Run begun = Now();
  const Bytes layout = EncodeRecord(Deref(GameController::Instance()->map.get()));
  MarkTheRun();
  RestartAndContinue();
  EXPECT_EQ(Now(), begun);
  EXPECT_TRUE(EncodeRecord(Deref(GameController::Instance()->map.get())) == layout) << "the same layout";
}

// Diamonds go to the account as they are picked up. A diamond lying in the level when the run was saved,
// picked up, and the game killed: the continued run no longer has it lying there, so it is paid once.
TEST_F(Resume, ADiamondPickedUpBeforeAKillIsNotThereToBePickedUpAgain) {
  StartARun();
  StepSeconds(0.5f);
  GameController& game = *GameController::Instance();
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const auto diamondsLying = [] {
    int lying = 0;
    ObjectsManager::Instance()->ForEachRegisteredObject([&](RenderEntity& object) {
      const auto* item = dynamic_cast<ItemEntity*>(&object);
      lying += item && item->data && item->data->usage == Usage::Diamond;
    });
    return lying;
  };
  const Vec2 away = hero.Position2D();
  ASSERT_FALSE(GameFunctions::DropRandomItemGroup(ToVec3(away), kDiamondDrop).empty());
  hero.SetPosition(away + Vec2(6, 0));
  StepSeconds(1);
  ASSERT_EQ(diamondsLying(), 1) << "the diamond was picked up from afar";
  game.SaveGame();  // as a pause would
  const int before = UserDataManager::UserData().m_diamond;
  hero.SetPosition(away);
  ASSERT_TRUE(StepUntil([&] { return UserDataManager::UserData().m_diamond > before; }, 3));
  const int after = UserDataManager::UserData().m_diamond;
  StepSeconds(0.5f);
  RestartAndContinue();
  StepSeconds(2);
  EXPECT_EQ(diamondsLying(), 0);
  EXPECT_EQ(UserDataManager::UserData().m_diamond, after);
}

TEST_F(Resume, ABattleRoomUnderWayStartsOverWithWhatTheRunHadBeforeIt) {
  // Begun from afar, the room takes in the hero standing off its cells.
  ExpectError("Resolve UnstuckingPos to TriggerRoom");
  StartARun();
  MarkTheRun();
  GameController& game = *GameController::Instance();
  ASSERT_FALSE(game.treasureBoxRoom.empty());
  const auto [roomId, room] = *game.treasureBoxRoom.begin();
  ASSERT_EQ(room->wave, 0);
  const Run before = Now();
  ASSERT_TRUE(game.RoomTriggered(room, room->listPoints.front()));
  StepSeconds(3);
  ASSERT_GT(room->wave, 0) << "the fight is on";
  Deref(Deref(GameController::MyPlayer()).backpack).AddGold(5);
  Application::Quit();
  Step();
  RestartAndContinue();
  EXPECT_EQ(Now(), before);
  GameController& resumed = *GameController::Instance();
  EXPECT_EQ(resumed.currentTriggeredRoom, nullptr);
  ASSERT_NE(resumed.treasureBoxRoom.Find(roomId), nullptr);
  EXPECT_EQ((*resumed.treasureBoxRoom.Find(roomId))->wave, 0) << "the room waits to be fought again";
}

// A room that the hero walks into in the very frame where the game quits caches the run at that frame's level
// time, the time that the quit then finds saved: the quit still writes the run as the room began.
TEST_F(Resume, AQuitInTheFrameWhereABattleRoomBeginsKeepsTheRunAsTheRoomBegan) {
  StartARun();
  MarkTheRun();
  GameController& game = *GameController::Instance();
  const auto entry = std::ranges::find_if(game.treasureBoxRoom, [](const auto& one) {
    return one.second && one.second->isTriggerByFloor && one.second->wave == 0;
  });
  ASSERT_NE(entry, game.treasureBoxRoom.end());
  const std::shared_ptr<TriggerRoom> room = entry->second;
  const Run before = Now();
  Deref(GameController::MyPlayer()).SetPosition(game.map->PointToCenterPosition(room->listPoints.front()));
  Application::Quit();
  Step();
  ASSERT_TRUE(Application::HasQuit());
  ASSERT_GT(room->wave, 0) << "the room began in the frame of the quit";
  RestartAndContinue();
  EXPECT_EQ(Now(), before);
}

TEST_F(Resume, ABossFightStartsOver) {
  StartARun();
  GameController::Instance()->GoCurrentBossLevel();
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  const auto boss = [] {
    return GameController::Instance()->bosses.empty() ? nullptr
                                                      : GameController::Instance()->bosses.front().Get();
  };
  // The hero has walked in: the boss wakes.
  ASSERT_TRUE(StepUntil([] { return GameController::Instance()->IsGameReadyForSave; }));
  Deref(GameController::Instance()->bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([&] { return boss() != nullptr; }, 20));
  const int levelId = Game::Session().LevelId;
  const int fullHp = boss()->Hp();
  const int heroHp = Deref(GameController::MyPlayer()).Hp();
  boss()->SetHp(fullHp / 2);
  Deref(GameController::MyPlayer()).SetHp(heroHp / 3);
  StepSeconds(0.5f);
  const int savedHp = Deref(GameController::MyPlayer()).Hp();
  ASSERT_LT(savedHp, heroHp);
  Application::Quit();
  Step();
  RestartAndContinue();
  EXPECT_EQ(Game::Session().LevelId, levelId);
  EXPECT_EQ(Deref(GameController::MyPlayer()).Hp(), savedHp) << "the heroes come back as they were saved";
  EXPECT_TRUE(GameController::Instance()->bosses.empty()) << "the boss sleeps until the hero walks in";
  Deref(GameController::Instance()->bossMap.Get()).OnPlayerEnter();
  ASSERT_TRUE(StepUntil([&] { return boss() != nullptr; }, 20));
  EXPECT_EQ(boss()->Hp(), fullHp);

  // Once the boss has fallen the run is saved as it stands again.
  Deref(GameController::Instance()->levelGen.Get()).OpenBossMapExit();
  Deref(GameController::MyPlayer()).SetHp(heroHp / 2);
  GameController::Instance()->SaveGame();
  Application::Quit();
  Step();
  RestartAndContinue();
  EXPECT_EQ(Deref(GameController::MyPlayer()).Hp(), heroHp / 2);
}

// A boss level saves no objects until its boss falls; a resume there builds it anew, without the summon the
// hero brought in, and the hero's record does not ask for it.
TEST_F(Resume, ASummonBroughtIntoABossLevelIsNotAskedForOnAResumeThere) {
  StartARun();
  PlayerEntity& hero = Deref(GameController::MyPlayer());
  const PrefabInfo wisp(Deref(hero.characterData()).GetSkeletonPrefabResType(), "Wisp");
  ASSERT_NE(hero.SummonFromPrefab(wisp, nullptr, nullptr, 600), nullptr);
  ASSERT_EQ(hero.GetSummons().size(), 1u);
  GameController::Instance()->GoCurrentBossLevel();
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  ASSERT_EQ(Deref(GameController::MyPlayer()).GetSummons().size(), 1u) << "the summon came along";
  StepSeconds(0.5f);
  Application::Quit();
  Step();
  RestartAndContinue();
  EXPECT_TRUE(GameController::isBossLevel());
  EXPECT_TRUE(Deref(GameController::MyPlayer()).GetSummons().empty());
}

// A save to disk in the second between a blow on an exit's seal stone and its guards' coming does not stop
// their coming: the stone reports only its first blow, so a call stopped here could never be made again and
// the exit would stay sealed for the rest of the level. The save holds no guards for that exit, and a resume
// calls them anew.
TEST_F(Resume, AnExitsGuardsCalledWhileTheRunIsSavedStillComeAndAResumeCallsThemAnew) {
  StartARun();
  GameController::ExitRoomInfos& exit = EnterASealedExitsLevel();
  ExitPointEntity& door = Deref(exit.door.Get());
  ASSERT_TRUE(door.IsLock);
  ASSERT_FALSE(door.IsProgressLock);
  StrikeTheSealStone(door);
  ASSERT_TRUE(door.HasHit);
  ASSERT_TRUE(exit.isExitEliteGenning && !exit.isExitEliteGenned) << "the guards are being called";
  GameController::Instance()->SaveGame(/*cacheOnly=*/false);
  EXPECT_TRUE(exit.isExitEliteGenning);

  ASSERT_TRUE(StepUntil([&] { return exit.isExitEliteGenned; }, 10)) << "the guards come all the same";
  ASSERT_FALSE(exit.sealStoneEnemies.empty());
  EXPECT_TRUE(StepUntil(
      [&] {
        for (const Ref<EnemyEntity>& guard : exit.sealStoneEnemies) {
          if (guard && !guard->IsDead()) guard->ForceDie();
        }
        return !door.IsLock;
      },
      20))
      << "and the exit opens once they are beaten";

  // Once more, and the game ends before they come.
  ExitPointEntity& next = Deref(EnterASealedExitsLevel().door.Get());
  StrikeTheSealStone(next);
  ASSERT_FALSE(SealedExit().isExitEliteGenned);
  Application::Quit();
  Step();
  RestartAndContinue();
  GameController::ExitRoomInfos& resumed = SealedExit();
  EXPECT_TRUE(Deref(resumed.door.Get()).HasHit);
  EXPECT_TRUE(Deref(resumed.door.Get()).IsLock);
  ASSERT_EQ(Top(), PanelType::BlockStart);
  Press(InputCmd::Confirm);  // ready: the level's time runs again
  ASSERT_TRUE(StepUntil([&] { return resumed.isExitEliteGenned; }, 10)) << "the resumed level calls them";
  EXPECT_FALSE(resumed.sealStoneEnemies.empty());
}

// The hero in play when a level ends leads the next one, and the other one stands aside.
TEST_F(Resume, TheHeroWhoLedAsTheLevelEndedLeadsTheNext) {
  StartARun();
  Deref(GameController::MyPlayerShifter()).ShiftPlayer(/*withSkill=*/false);
  StepSeconds(1);
  const SessionPlayerInfo& info = Deref(GameController::MyPlayerInfo());
  ASSERT_EQ(info.CurrentIndex, 1);
  GameController::Instance()->NextLevel(ExtraRoomSpecialType::Exit, false);
  ASSERT_TRUE(StepUntil([] { return !GameController::IsInGamePhase(); }, 5));
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase(); }, 30));
  StepSeconds(1);
  const PlayerShiftController& pair = Deref(GameController::MyPlayerShifter());
  const PlayerEntity& lead = Deref(GameController::MyPlayer());
  const PlayerEntity& aside = Deref(pair.GetBackPlayer());
  EXPECT_EQ(pair.CurrentIndex(), 1);
  EXPECT_EQ(lead.data, info.characterInfos[1]->data);
  EXPECT_FALSE(lead.IsBackup);
  EXPECT_TRUE(aside.IsBackup);
  EXPECT_TRUE(lead.IsShowing(ShowPart::Renderer));
  EXPECT_FALSE(aside.IsShowing(ShowPart::Renderer));
}

// Guards that stood at the exit when the run was saved stand there again after a resume, and beating them
// opens the exit.
TEST_F(Resume, AnExitsGuardsSavedWithTheRunStandAgainAndOpenItOnceBeaten) {
  StartARun();
  ExitPointEntity& door = Deref(EnterASealedExitsLevel().door.Get());
  StrikeTheSealStone(door);
  ASSERT_TRUE(StepUntil([&] { return SealedExit().isExitEliteGenned; }, 10));
  ASSERT_FALSE(SealedExit().sealStoneEnemies.empty());
  Application::Quit();
  Step();
  RestartAndContinue();
  if (Top() == PanelType::BlockStart) Press(InputCmd::Confirm);
  GameController::ExitRoomInfos& resumed = SealedExit();
  ASSERT_TRUE(Deref(resumed.door.Get()).IsLock);
  ASSERT_TRUE(StepUntil([&] { return !resumed.sealStoneEnemies.empty(); }, 10)) << "no guard came back";
  EXPECT_TRUE(StepUntil(
      [&] {
        for (const Ref<EnemyEntity>& guard : resumed.sealStoneEnemies) {
          if (guard && !guard->IsDead()) guard->ForceDie();
        }
        return !Deref(resumed.door.Get()).IsLock;
      },
      20))
      << "the exit stays sealed";
}

}  // namespace
}  // namespace game
