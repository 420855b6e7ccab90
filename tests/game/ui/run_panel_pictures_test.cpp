// The weapon swap screen as it is drawn, saved under the build folder's pictures for a person to look at.
#include <gmock/gmock.h>

#include "engine/render/graphics.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/item_data.h"
#include "game/data/records/player_role_data.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_pick_power_up.h"
#include "game/ui/run/panels/panel_pick_weapon_new.h"

namespace game {
namespace {

class RunPanelPictures : public MenuTest {
 protected:
  void Configure(ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
  }
};

float HeightOf(const InfoCard& card) { return Deref(card.GetComponent<UIRect>()).Size().y; }

// The find and the slots say which is which, the find compares itself with the slot under the cursor, which
// the mouse moves as it does on every other screen, and the cards stand equally tall.
TEST_F(RunPanelPictures, TheWeaponSwapScreenTellsTheFindFromTheSlots) {
  StartARun();
  PlayerEntity& player = Deref(GameController::MyPlayer());
  const std::shared_ptr<ItemData> held = player.data->Equipping()->CurrentWeapon();
  ASSERT_TRUE(held && held->equipData);
  const WeaponType type = held->equipData->weaponType;
  const std::shared_ptr<ItemData> found = DataManager::Instance().GetSpecificWeapon(type, 3);
  const std::shared_ptr<ItemData> second = DataManager::Instance().GetSpecificWeapon(type, 2);
  ASSERT_TRUE(found && second);

  auto& panel = Deref(UI().GetPanel<PanelPickWeaponNew>(PanelType::PickWeaponNew));
  panel.Init(found, held, second, [](int, bool, bool) {}, {});
  panel.PushAndPause();
  Settle();

  const InfoCard& find = Deref(panel.found.Get());
  const CardList& slots = Deref(panel.slots.Get());
  ASSERT_EQ(slots.Count(), 2);
  EXPECT_THAT(find.note->Text(), testing::StartsWith("Found"));
  EXPECT_THAT(slots.Card(0).note->Text(), testing::StartsWith("Your slot 1"));
  EXPECT_THAT(slots.Card(1).note->Text(), testing::StartsWith("Your slot 2"));
  EXPECT_EQ(slots.Card(0).footer->Text(), "Swap it for the find");
  EXPECT_FLOAT_EQ(HeightOf(slots.Card(0)), HeightOf(find));
  EXPECT_FLOAT_EQ(HeightOf(slots.Card(1)), HeightOf(find));

  const std::string againstFirst(find.body->Text());
  InjectInput::MouseMove(Deref(slots.Card(1).GetComponent<UIRect>()).WorldBounds().center);
  Settle();
  EXPECT_EQ(slots.SelectedIndex(panel.BaseLayer()), 1) << "the cursor follows the mouse";
  InjectInput::MouseMove(Deref(find.GetComponent<UIRect>()).WorldBounds().center);
  Settle();
  EXPECT_EQ(slots.SelectedIndex(panel.BaseLayer()), 1)
      << "the find is only looked at; the cursor stays on a slot";
  EXPECT_NE(std::string(find.body->Text()), againstFirst) << "the find now compares itself with slot 2";

  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / "weapon_swap.png").string()));
}

// Three offers, one a further level of something owned, drawn for a person to look at.
TEST_F(RunPanelPictures, OffersOfPowerUps) {
  StartARun();
  const auto& all = DataManager::Instance().powerUpList;
  std::vector<WeightPowerUp> offers;
  for (const PowerUpData* one : all) {
    if (!one->IsPassive() || offers.size() == 3) continue;
    WeightPowerUp& offer = offers.emplace_back(one, 100);
    offer.level = 1;
    if (offers.size() == 1 && one->GetDesc(0, 1, 0) != one->GetDesc(0, 2, 0))
      offer.fromLevel = 1, offer.level = 2;
  }
  auto& panel = Deref(UI().GetPanel<PanelPickPowerUp>(PanelType::PickPowerUp));
  panel.Init(offers, [](const WeightPowerUp&, bool) {}, {});
  panel.PushAndPause();
  Settle();
  const Path folder = BuildDir() / "pictures" / "run panels";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(Graphics::Screenshot().SavePng((folder / "power_up_offers.png").string()));
}

}  // namespace
}  // namespace game
