// The rune page: what it marks on the runes it lists.
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/runes/panel_rune.h"

namespace game {
namespace {

using RunePanel = MenuTest;

// A new rune shows its dot until the player puts it in: a rune worn has been looked at.
TEST_F(RunePanel, ANewRunesDotGoesOutWhenTheRuneIsPutIn) {
  SaveData& account = UserDataManager::UserData();
  const auto rune = std::make_shared<RuneData>(*DataManager::Instance().metaRuneList.front(), 0);
  account.AddRune(rune);
  ASSERT_TRUE(account.newRuneIds.contains(rune->id));
  UI().OpenPanel(PanelType::Rune);
  Settle();
  const auto dots = [] {
    int shown = 0;
    for (const RuneSlot* slot : Scenes::FindComponents<RuneSlot>())
      shown += slot->badge && slot->badge->ActiveSelf();
    return shown;
  };
  ASSERT_EQ(dots(), 1) << "the new rune shows no dot";
  // The page's first showing walks the player through it.
  for (int i = 0; i < 10 && UI().CurrentPanel()->panelType == PanelType::GuidanceHighlight; ++i)
    Tap(KeyCode::Return);
  ASSERT_EQ(UI().CurrentPanel()->panelType, PanelType::Rune);
  ASSERT_EQ(dots(), 1) << "the walk through the page put the dot out";
  Press(InputCmd::Confirm);
  ASSERT_TRUE(account.IsRuneEquippedBy(RuneData::selectingCharacterId, rune->id))
      << "the rune was not put in";
  EXPECT_EQ(dots(), 0) << "the dot stays on a rune put in";
  EXPECT_FALSE(account.newRuneIds.contains(rune->id));
  Press(InputCmd::Cancel);
}

}  // namespace
}  // namespace game
