/*
 * Builds a small lobby by hand and checks how it lines up its heroes, moves its selection cursor
 * and prices its goods. The fixture makes an objects manager and five spawns under one root, and
 * hands that root to a controller that is a plain member. Nothing fills the lobby by itself: a
 * test sets up what it needs and then calls InitChars or InitShop before it looks at the results.
 */
#include <gtest/gtest.h>

#include "game/coop/select_char_spawn.h"
#include "game/flow/ready_game_controller.h"
#include "game/foundation/types/price_info.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

class Lobby : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneObject& root = SceneObject::Create("Lobby");
    root.AddComponent<ObjectsManager>().Init(20, 10);
    spawnRoot = &SceneObject::Create("Spawns").GetTransform();
    // The ids are out of order on purpose, with a negative and a zero among them, so that the
    // sorting, the skipping and the place of the empty spawn all show.
    for (const int id : {2, 0, -1, 1, 3}) {
      SceneObject& place = SceneObject::Create("Spawn");
      place.GetTransform().SetParent(spawnRoot);
      place.GetTransform().SetPosition(Vec3(static_cast<float>(id), 0, 0));
      place.AddComponent<SelectCharSpawn>().id = id;
    }
    lobby.charSpawnRoot = spawnRoot;
  }

  std::vector<int> SpawnIds() const {
    std::vector<int> ids;
    for (const auto& spawn : lobby.CharSpawns()) ids.push_back(spawn->id);
    return ids;
  }

  Transform* spawnRoot = nullptr;
  ReadyGameController lobby;
};

TEST_F(Lobby, TheHeroesStandInTheOrderOfTheirIdsAndTheCursorWrapsAround) {
  lobby.InitChars();
  EXPECT_EQ(SpawnIds(), (std::vector<int>{1, 2, 3, 0})) << "a negative id is no spawn; empty ones come last";
  for (const auto& spawn : lobby.CharSpawns()) {
    // The spawn with id 0 stays in the list, but switched off and without a player, so it still
    // takes up a place that the cursor counts.
    EXPECT_EQ(spawn->Object().ActiveSelf(), spawn->id > 0) << spawn->id;
    EXPECT_EQ(static_cast<bool>(spawn->player), spawn->id > 0) << spawn->id;
  }

  EXPECT_EQ(lobby.SelectingCharacterId(), 0) << "nothing pre-selected yet";
  lobby.PreSelect(0);
  EXPECT_EQ(lobby.SelectingCharacterId(), 1);
  // Indexes wrap at both ends of the four spawns: -1 becomes 3, the step after 3 gives 0, and 4
  // becomes 0 again. The last step then reaches index 1, which holds hero 2.
  lobby.PreSelect(-1);
  EXPECT_EQ(lobby.CurrentPreSelect(), 3);
  lobby.PreSelectNext();
  EXPECT_EQ(lobby.CurrentPreSelect(), 0);
  lobby.PreSelect(4);
  EXPECT_EQ(lobby.CurrentPreSelect(), 0);
  lobby.PreSelectNext();
  EXPECT_EQ(lobby.SelectingCharacterId(), 2);
}

// A lobby whose scene holds no spawn has nobody to point at: a move of the cursor changes nothing.
TEST_F(Lobby, WithNoSpawnTheCursorStays) {
  lobby.charSpawnRoot = &SceneObject::Create("NoSpawns").GetTransform();
  lobby.InitChars();
  ASSERT_TRUE(lobby.CharSpawns().empty());
  lobby.PreSelectNext();
  lobby.PreSelect(3);
  EXPECT_EQ(lobby.CurrentPreSelect(), -1);
  EXPECT_EQ(lobby.SelectingCharacterId(), 0);
}

TEST_F(Lobby, TheFirstOfTheGoodsCostsAnAdvertisementAndTheOthersDiamonds) {
  for (const float x : {-4.f, -2.f, 0.f}) {
    SceneObject& place = SceneObject::Create("Goods");
    place.GetTransform().SetPosition(Vec3(x, 3, 0));
    lobby.shopPoses.emplace_back(&place.GetTransform());
  }
  // The lobby's drop names weapons of kinds that have no equipment rows yet.
  ExpectError("No equipment row for Weapon");
  lobby.InitShop();
  ASSERT_EQ(lobby.ShopItems().size(), 3u);
  EXPECT_EQ(lobby.ShopItems()[0]->PriceType(), ShopPriceType::Ads);
  EXPECT_EQ(lobby.ShopItems()[1]->PriceType(), ShopPriceType::Diamond);
  EXPECT_EQ(lobby.ShopItems()[2]->PriceType(), ShopPriceType::Diamond);
  // The scene objects that marked the places are switched off once the goods stand there.
  for (const auto& place : lobby.shopPoses) EXPECT_FALSE(place->Object().ActiveSelf());
}

}  // namespace
}  // namespace game
