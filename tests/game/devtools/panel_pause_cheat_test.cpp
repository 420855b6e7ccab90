// The cheat page of the pause screen, worked with the keys or with a pad alone.
#include "game/devtools/panel_pause_cheat.h"

#include "engine/platform/gamepad.h"
#include "engine/platform/gamepad_hardware.h"
#include "game/data/records/item_data.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/level/objects/items/item_entity.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/panels/panel_pause.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

// Drives the pause screen's cheat page through its focus and commands and checks the effect on the
// run itself: weapons on the floor, the level reached, the pause lifted. Each test starts a run,
// lets OpenTheCheats pause it and page to the cheats, then moves the focus from the first button.
// The suite runs once per input device, and a plain menu fixture at the end checks that the page
// is absent when the tools are not switched on.
class CheatPage : public OneDeviceMenuTest {
 protected:
  void SetUp() override {
    // Set ahead of the base set-up, so the switch already holds for whatever that builds.
    DebugSettings::Instance().developerTools = true;
    OneDeviceMenuTest::SetUp();
  }

  // Pauses the run and turns to the last page, which is the cheats'.
  void OpenTheCheats() {
    // The ASSERTs in here only leave this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    GameController::Instance()->OnPause();
    Settle();
    if (UsesPad()) PressOnPad(InputCmd::SystemAxis, CmdAxisDirection::Up);
    ASSERT_EQ(Top(), PanelType::Pause);
    PanelPause& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
    for (int i = 0; i < 3; ++i) Do(InputCmd::Next);
    ASSERT_TRUE(dynamic_cast<PanelPauseCheat*>(pause.GetOpeningPage()));
  }

  static int FloorWeapons() {
    int weapons = 0;
    for (RenderEntity* entity : ObjectsManager::Instance()->GetAllActiveEntities()) {
      const auto* item = dynamic_cast<ItemEntity*>(entity);
      // Adds 0 or 1; a failed cast gives null and stops the && before the item's data is read.
      weapons += item && item->data->usage == Usage::Weapon;
    }
    return weapons;
  }
};

TEST_P(CheatPage, GivesAWeaponAndJumpsToTheNextLevel) {
  StartARun();
  ASSERT_NO_FATAL_FAILURE(OpenTheCheats());
  EXPECT_EQ(Focus(), "Weapon");
  const int weapons = FloorWeapons();
  Do(InputCmd::Confirm);
  EXPECT_EQ(FloorWeapons(), weapons + 1) << "the old weapon is dropped for the new one";

  Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  EXPECT_EQ(Focus(), "NextLevel");
  Do(InputCmd::Confirm);
  // Waits for the phase and the level id together, as the level left behind was in the game phase
  // too.
  ASSERT_TRUE(
      StepUntil([] { return GameController::IsInGamePhase() && Game::Session().LevelId == 102; }, 30));
}

TEST_P(CheatPage, TheBossButtonLeadsToTheChaptersBoss) {
  StartARun();
  ASSERT_NO_FATAL_FAILURE(OpenTheCheats());
  for (int i = 0; i < 3; ++i) Do(InputCmd::SystemAxis, CmdAxisDirection::Down);
  EXPECT_EQ(Focus(), "Boss");
  Do(InputCmd::Confirm);
  ASSERT_TRUE(StepUntil([] { return GameController::IsInGamePhase() && GameController::isBossLevel(); }, 30));
}

// The page's layer takes the commands of the layers below it: going back from it resumes the run, as it does
// from the pause screen itself.
TEST_P(CheatPage, GoingBackFromTheCheatsResumesTheRun) {
  StartARun();
  ASSERT_NO_FATAL_FAILURE(OpenTheCheats());
  Do(InputCmd::Cancel);
  EXPECT_NE(Top(), PanelType::Pause);
  EXPECT_FALSE(GameController::Instance()->IsPause);
}

INSTANTIATE_TEST_SUITE_P(KeyboardOrPad, CheatPage, testing::Bool(),
                         [](const auto& info) { return info.param ? "Pad" : "Keyboard"; });

using PauseWithoutTools = MenuTest;

TEST_F(PauseWithoutTools, APlayerNeverSeesTheCheatPage) {
  StartARun();
  GameController::Instance()->OnPause();
  Settle();
  PanelPause& pause = Deref(UI().GetPanel<PanelPause>(PanelType::Pause, UILayer::Normal));
  // The cheats would be three turns from the first page, so the look at i = 3 is the one that
  // would find them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(dynamic_cast<PanelPauseCheat*>(pause.GetOpeningPage()));
    Press(InputCmd::Next);
  }
}

}  // namespace
}  // namespace game
