// The rune talent's extra roll of a drop: every roll that wins tells the log what it added, and a roll that
// added nothing to an empty result still tells of itself.
#include "game/data/data_manager.h"
#include "game/data/definitions/effect_data.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/item_data.h"
#include "game/data/records/session_player_info.h"
#include "game/data/registry/tables.h"
#include "game/data/rows/item_rows.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

using ExtraDrops = MenuTest;

TEST_F(ExtraDrops, EveryWinningRollIsLoggedWhateverItAdded) {
  StartARun();
  SessionPlayerInfo& player = Deref(GameController::MyPlayerInfo());
  const auto& talents = DataManager::Instance().metaTalentList;
  const auto seeker = std::ranges::find_if(talents, [](const MetaTalentData* talent) {
    return talent->Effect() && talent->Effect()->subType == EffectSubType::MetaRuneDropRate;
  });
  ASSERT_NE(seeker, talents.end());
  player.AddPowerUp(*seeker, (*seeker)->level, PowerUpSource::Unknown, 0);

  // A drop that could yield a rune, at a rate that always wins, whose basic rune drop makes nothing: its one
  // row is a potion that no generation row fits.
  DataManager registry;
  struct Swap {
    DataManager* live = &DataManager::Instance();
    ~Swap() { DataManager::SetInstance(live); }
  } swap;
  DataManager::SetInstance(&registry);
  DropRow nothing;
  nothing.id = 41;
  nothing.type = DropType::Item;
  nothing.itemType = ItemType::Potion;
  nothing.itemUsage = Usage::RecoverHp;
  registry.drops[41] = Drops{.id = 41, .rows = {nothing}};
  DropRow main;
  main.id = 40;
  main.type = DropType::Item;
  registry.drops[40] = Drops{.id = 40, .rows = {main}};
  registry.tables->dropUsages[40] = {Usage::Rune};
  registry.tables->dropUsageRate[40][Usage::Rune] = 100;
  registry.tables->basicDropOfUsage[Usage::Rune] = &registry.drops.at(41);

  std::vector<std::string> logged;
  const auto listener = engine::OnLog().Subscribe([&](engine::LogLevel, std::string_view line) {
    if (line.starts_with("adding extra drop ")) logged.emplace_back(line);
  });
  auto pouch = std::make_shared<ItemData>();
  pouch->type = ItemType::Currency;
  pouch->usage = Usage::Gold;
  pouch->name = "Pouch";
  ItemList held{pouch};
  registry.TryMetaEnhanceDrop(registry.drops.at(40), held, EffectSubType::MetaRuneDropRate, {Usage::Rune});
  EXPECT_EQ(held.size(), 1u);
  ASSERT_EQ(logged.size(), 1u) << "the roll added nothing, but it was rolled";
  EXPECT_TRUE(logged[0].starts_with("adding extra drop Rune ")) << logged[0];
  EXPECT_TRUE(logged[0].ends_with(" " + pouch->GetShortDesc())) << "the last item of the result";

  // Nothing held and nothing added: the line has no item to name, and the roll goes on.
  ItemList none;
  registry.TryMetaEnhanceDrop(registry.drops.at(40), none, EffectSubType::MetaRuneDropRate, {Usage::Rune});
  EXPECT_TRUE(none.empty());
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_TRUE(logged[1].starts_with("adding extra drop Rune ")) << logged[1];

  engine::OnLog().Unsubscribe(listener);
}

}  // namespace
}  // namespace game
