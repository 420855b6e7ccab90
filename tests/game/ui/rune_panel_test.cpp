// The rune page: what it marks on the runes it lists.
#include "engine/render/sprite.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/foundation/game_functions.h"
#include "game/foundation/resources/resource_manager.h"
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

// A hero's empty sockets show the shape of the runes each takes; a rune put in shows itself in the socket of
// its shape, and the crucible's sockets, which take any rune, show none.
TEST_F(RunePanel, AHerosEmptySocketsShowTheShapesTheyTake) {
  SaveData& account = UserDataManager::UserData();
  const auto rune = std::make_shared<RuneData>(*DataManager::Instance().metaRuneList.front(), 0);
  account.AddRune(rune);
  UI().OpenPanel(PanelType::Rune);
  Settle();
  for (int i = 0; i < 10 && UI().CurrentPanel()->panelType == PanelType::GuidanceHighlight; ++i)
    Tap(KeyCode::Return);
  const PanelRune& page = Deref(UI().GetPanel<PanelRune>(PanelType::Rune));
  const auto shownInSockets = [&page] {
    std::vector<const Sprite*> stones;
    for (const Transform* socket : page.socketSlot->GetTransform().Parent()->Children()) {
      if (!socket->Object().ActiveSelf()) continue;
      const Image& stone = *socket->Object().GetComponent<RuneSlot>()->stone;
      stones.push_back(stone.IsEnabled() ? stone.sprite.Get() : nullptr);
    }
    return stones;
  };
  const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
  std::vector<const Sprite*> shapes;
  for (const RuneType shape : {RuneType::Triangle, RuneType::Square, RuneType::Circle}) {
    shapes.push_back(icon(GameFunctions::GetRuneSocketSpriteName(shape)));
    ASSERT_TRUE(shapes.back()) << "no picture of an empty socket";
  }
  EXPECT_EQ(shownInSockets(), shapes);
  Press(InputCmd::Confirm);
  ASSERT_TRUE(account.IsRuneEquippedBy(RuneData::selectingCharacterId, rune->id));
  shapes[static_cast<size_t>(rune->type) - 1] = icon(rune->GetIconBgSpriteName());
  EXPECT_EQ(shownInSockets(), shapes) << "the rune put in is not shown in the socket of its shape";
  Press(InputCmd::Cancel);
}

// A long kit draws the slots in view at once, and the others as the list scrolls to them.
TEST_F(RunePanel, SlotsScrolledIntoViewShowTheirRunes) {
  SaveData& account = UserDataManager::UserData();
  const auto common = std::make_shared<RuneData>(RuneType::Triangle, 3, 0);
  for (int i = 0; i < 89; ++i) account.AddRune(std::make_shared<RuneData>(RuneType::Triangle, 3, 0));
  const auto last = std::make_shared<RuneData>(RuneType::Circle, 1, 0);  // the rarest sort last
  account.AddRune(last);
  UI().OpenPanel(PanelType::Rune);
  Settle();
  for (int i = 0; i < 10 && UI().CurrentPanel()->panelType == PanelType::GuidanceHighlight; ++i)
    Tap(KeyCode::Return);
  const PanelRune& page = Deref(UI().GetPanel<PanelRune>(PanelType::Rune));
  std::vector<const RuneSlot*> listed;
  for (const Transform* slot : page.runeSlot->GetTransform().Parent()->Children()) {
    if (slot->Object().ActiveSelf()) listed.push_back(slot->Object().GetComponent<RuneSlot>());
  }
  ASSERT_EQ(listed.size(), account.runes.size());
  const auto icon = [](const std::string& name) { return ResourceManager::GetSprite(ResType::Icon, name); };
  const Sprite* lastIcon = icon(last->GetIconBgSpriteName());
  ASSERT_NE(lastIcon, icon(common->GetIconBgSpriteName()));
  const auto shown = [](const RuneSlot& slot) { return slot.stone->sprite.Get(); };
  EXPECT_EQ(shown(*listed.front()), icon(common->GetIconBgSpriteName()));
  EXPECT_NE(shown(*listed.back()), lastIcon) << "a slot out of view was drawn at once";
  Deref(page.runeSlot->GetComponentInParent<ScrollView>(/*includeInactive=*/true))
      .SetNormalizedPosition(1, 0);
  Settle();
  EXPECT_EQ(shown(*listed.back()), lastIcon) << "the last slot, scrolled into view, shows no rune of its own";
  Press(InputCmd::Cancel);
}

}  // namespace
}  // namespace game
