// A shop's room has a place on its counter for each of its goods, and every place holds something for sale,
// whatever the seed: an empty stand reads as a shop that ran out before the hero arrived.
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/data/rows/level_rows.h"
#include "game/level/generation/pipeline/item_group.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_play.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

using ShopStock = LevelPlay;

constexpr int kSeeds = 20;

// The first level of a run that has a shop.
int FirstShopLevel() {
  const DataManager& data = DataManager::Instance();
  for (const int level : LevelPlay::NormalLevels())
    if (data.levelBasicSettings.at(level)->dict.at(LevelSettingID::MapShop).GetInt() > 0) return level;
  return 0;
}

// A rune that the level's share of runes leaves out is taken off the counter after the roll (seeds 11 and 12
// rolled one), so the shop's goods must come from what stays.
TEST_F(ShopStock, TheFirstShopFillsEveryPlaceOnEverySeed) {
  const int level = FirstShopLevel();
  ASSERT_NE(level, 0);
  for (int seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(fmt::format("level {} seed {}", level, seed));
    const LevelGeneratorNew* gen = Generate(level, seed);
    ASSERT_TRUE(gen);
    ASSERT_FALSE(gen->shopRooms.empty());
    size_t places = 0;
    for (const auto& room : gen->shopRooms) {
      const ItemGroup& shop = Deref(room->itemGroup);
      EXPECT_EQ(shop.SourceRoom(), room) << "a shop's goods belong to its room";
      places += shop.points.size();
      EXPECT_EQ(shop.datas.size(), shop.points.size());
      for (const auto& item : shop.datas) EXPECT_TRUE(item);
    }
    const auto objects = ObjectsManager::Instance()->GetRegisteredObjects();
    const auto goods = std::ranges::count_if(
        objects, [](RenderEntity* entity) { return dynamic_cast<ShopItemEntity*>(entity); });
    EXPECT_EQ(static_cast<size_t>(goods), places);
  }
}

}  // namespace
}  // namespace game
