// A full disk under the player's saves: the player is told once, the game keeps what it could not write and
// writes it once there is room, a load never takes the run back to an older save, and what is still unsaved
// when the game ends makes its exit status say so.
#include <sys/mount.h>

#include <fstream>

#include "engine/core/exit_status.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/storage/records/main_game_save_data.h"
#include "game/storage/storage_file.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

class FullDisk : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartARun();
    // The account's folder moves onto a small file system of its own, holding what it held.
    const Path aside = DataDir() / "aside";
    std::filesystem::copy(Account(), aside, std::filesystem::copy_options::recursive);
    if (mount("tmpfs", Account().c_str(), "tmpfs", 0, "size=16m") != 0) {
      GTEST_SKIP() << "a small file system cannot be mounted here: " << std::strerror(errno);
    }
    mounted = true;
    std::filesystem::copy(aside, Account(), std::filesystem::copy_options::recursive);
  }

  void TearDown() override {
    if (mounted) umount2(Account().c_str(), MNT_DETACH);
    MenuTest::TearDown();
  }

  static Path Account() { return DataDir() / "0"; }
  static Path Filler() { return Account() / "filler"; }

  static void FillTheDisk() {
    std::ofstream filler(Filler(), std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  static void MakeRoom() { std::filesystem::remove(Filler()); }

  static float SavedLevelTime() {
    RunSaveFile file;
    file.SetOwner(0);
    EXPECT_EQ(file.Load(), FileValidation::Valid);
    return file.Data() ? file.Data()->LevelTime : -1;
  }

  static void SaveTheRun() { GameController::Instance()->SaveGame(); }

  static std::string DialogText() {
    const auto* dialog = dynamic_cast<const PanelConfirmCmdOnly*>(UI().CurrentPanel());
    return dialog ? dialog->textRich->Text() : "";
  }

  bool mounted = false;
};

class FullDiskInAWindow : public FullDisk {
 protected:
  // Dialogs are only shown where someone can answer them.
  void Configure(ApplicationConfig& config) override { config.offscreen = true; }
};

TEST_F(FullDiskInAWindow, TellsThePlayerOnceKeepsTheRunAndSavesItWhenThereIsRoom) {
  SaveTheRun();
  const float whole = SavedLevelTime();
  StepSeconds(2);
  FillTheDisk();
  ExpectError("Unable to write file");
  ExpectError("Not saved:");
  SaveTheRun();
  const float unsaved = GameController::Instance()->LevelTime;
  ASSERT_GT(unsaved, whole);
  ASSERT_TRUE(StepUntil([] { return Contains(DialogText(), "could not be saved"); }, 3));
  EXPECT_TRUE(Contains(DialogText(), "Your saved run: the disk is full."));
  EXPECT_TRUE(Contains(DialogText(), "The last whole save of each is kept."));
  EXPECT_EQ(SavedLevelTime(), whole) << "the last whole save stays as it was";

  Step();  // the dialog takes the keys as it opens
  Press(InputCmd::Confirm);
  StepSeconds(1);
  SaveTheRun();
  StepSeconds(6);
  EXPECT_EQ(DialogText(), "") << "told once";

  // Looking for a run to resume reads the one held, which is newer than the disk's.
  ASSERT_TRUE(UserDataManager::ExistGameSaveData(/*reload=*/true));
  EXPECT_GT(UserDataManager::GameSaveData()->LevelTime, unsaved);

  MakeRoom();
  const float held = UserDataManager::GameSaveData()->LevelTime;
  StepSeconds(6);
  EXPECT_EQ(SavedLevelTime(), held) << "written again once there was room";
  EXPECT_FALSE(UserDataManager::GameSaveDataInfo().IsUnsaved());
}

TEST_F(FullDisk, WhatIsStillUnsavedAtTheEndMakesTheExitStatusSayItAndTheWholeSaveResumes) {
  SaveTheRun();
  const std::string run = Game::Session().sessionUniqueId;
  const float whole = SavedLevelTime();
  FillTheDisk();
  ExpectError("Unable to write file");
  ExpectError("Not saved:");
  ExpectError("and what came after it is lost");
  StepSeconds(1);
  SaveTheRun();
  const ApplicationConfig config = Application::Config();
  Application::Stop();
  EXPECT_EQ(Application::ExitStatus(), kExitUnsaved);

  MakeRoom();
  Application::Start(config);
  Scenes::Load("menu");
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Start; }, 20));
  Settle();
  EXPECT_EQ(Focus(), "Continue");
  EXPECT_EQ(Application::ExitStatus(), 0);
  ASSERT_TRUE(UserDataManager::ExistGameSaveData(false));
  EXPECT_EQ(UserDataManager::GameSaveData()->sessionData->sessionUniqueId, run);
  EXPECT_EQ(UserDataManager::GameSaveData()->LevelTime, whole);
}

}  // namespace
}  // namespace game
