// The power-up offers of a run, made to the hero who is playing it: their draws come in a fixed order, and a
// seed repeats them exactly.
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/data/registry/run_draws.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/game_functions.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"

namespace game {
namespace {

// What an offer shows, entry by entry.
using Offered = std::vector<std::tuple<int, int, int>>;  // id, from level, to level

Offered ShownOf(const DataManager::Offer& offer) {
  Offered shown;
  for (const WeightPowerUp& entry : offer) shown.emplace_back(entry.data->id, entry.fromLevel, entry.level);
  return shown;
}

class Offers : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    StartARun();
    ASSERT_FALSE(GameController::MyPlayers().empty());
    hero = GameController::MyPlayers().front().Get();
    ASSERT_TRUE(hero && hero->data);
  }
  void TearDown() override {
    if (!wholePool.empty()) Registry().runDraws->powerUpsPool = wholePool;
    MenuTest::TearDown();
  }

  static DataManager& Registry() { return DataManager::Instance(); }

  // Narrows the run's pool to the first `count` passives that the hero can take at three levels or more, so
  // that every draw of an offer can be scripted. Answers them in pool order.
  DataManager::PowerUpList NarrowPool(size_t count) {
    wholePool = Registry().runDraws->powerUpsPool;
    DataManager::PowerUpList pool;
    for (const PowerUpData* row : wholePool) {
      if (pool.size() == count) break;
      const int weight =
          Registry().CalcWeightOfPowerUp(*row, EffectTheme::None, EffectTag::None, EffectTheme::None, false);
      if (row->type == PowerUpType::Passive && row->level >= 3 && weight >= 1 &&
          !hero->data->FindPowerUp(row->id))
        pool.push_back(row);
    }
    Registry().runDraws->powerUpsPool = pool;
    return pool;
  }

  PlayerEntity* hero = nullptr;
  DataManager::PowerUpList wholePool;
};

// The HP power-up comes only as the HP scroll: its preset weight keeps it out of every drawn offer, the
// specific scroll's draw included.
TEST_F(Offers, TheHpPowerUpIsNeverDrawnByWeight) {
  const PowerUpData* hp = Registry().GetHpPowerUp();
  ASSERT_TRUE(hp);
  for (const bool isForScrollSpecific : {false, true}) {
    EXPECT_EQ(Registry().CalcWeightOfPowerUp(*hp, EffectTheme::None, EffectTag::None, EffectTheme::None,
                                             isForScrollSpecific),
              0);
  }
}

// The merged pool is shuffled first, then the entries are drawn by weight, then their levels are shared out:
// a script for the draws in that order gives this offer and no other.
TEST_F(Offers, ShuffleThenPicksThenLevels) {
  const DataManager::PowerUpList pool = NarrowPool(4);
  ASSERT_EQ(pool.size(), 4u);
  const auto [a, b, c, d] = std::tuple(pool[0]->id, pool[1]->id, pool[2]->id, pool[3]->id);
  Random::Game().Script({
      3, 1, 3,    // the shuffle swaps the first with the last, keeps the second, swaps the third and the last
      0, 1e9, 0,  // the first left, the last left, the first left
      2, 0, 5,    // of three levels two go to the first, one to the second, none is left for the third
  });
  int poolCount = 0;
  const DataManager::Offer offer = Registry().GetRandomPowerUps(poolCount, {.count = 3, .levelUpSum = 3});
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(poolCount, 4);
  // Shuffled: d b a c. Drawn: d, then c, then b.
  EXPECT_EQ(ShownOf(offer), (Offered{{d, 0, 2}, {c, 0, 1}, {b, 0, 0}}));
  for (const WeightPowerUp& entry : offer) {
    EXPECT_EQ(entry.player.Get(), hero);
    EXPECT_EQ(entry.levelAdd, entry.level);
  }

  // Without levels to share out each entry gets one, without a draw; all four of four need no pick.
  Random::Game().Script({1, 2, 3});
  EXPECT_EQ(ShownOf(Registry().GetRandomPowerUps(poolCount, {.count = 4})),
            (Offered{{b, 0, 1}, {c, 0, 1}, {d, 0, 1}, {a, 0, 1}}));
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
}

// A level-up offer picks among what the hero owns, without a shuffle, and then shares out the levels.
TEST_F(Offers, ALevelUpOfferPicksThenSharesOutLevels) {
  const DataManager::PowerUpList owned = NarrowPool(4);
  ASSERT_EQ(owned.size(), 4u);
  for (const PowerUpData* row : owned) hero->data->AddPowerUp(row, 1, PowerUpSource::Scroll, 0);
  const auto ultra = hero->data->FindPowerUp(PowerUpType::UltraSkill);
  ASSERT_TRUE(ultra && ultra->level < ultra->data->level) << "the hero starts with an ultra skill to raise";
  // Each of the five weighs the same: the ultra skill it started with first, then the four in order.
  Random::Game().Script({1e9, 100, 100, 2, 0, 5});
  int poolCount = 0;
  const DataManager::Offer offer = Registry().GetRandomPowerUps(
      poolCount, {.count = 3, .levelUpSum = 3, .forTheme = EffectTheme::Upgrade});
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
  EXPECT_EQ(poolCount, 5);
  // Drawn: the last, then the second left, then the second left; each raises the owned one from its level.
  EXPECT_EQ(ShownOf(offer), (Offered{{owned[3]->id, 1, 3}, {owned[0]->id, 1, 2}, {owned[1]->id, 1, 2}}));
  for (const WeightPowerUp& entry : offer) EXPECT_EQ(entry.replace, entry.data);
}

// A scroll that the hero picks up in the level draws its offer there and then, in the same order, and the
// choice it opens shows that offer.
TEST_F(Offers, AScrollPickedUpInTheLevelShowsWhatItDrew) {
  const DataManager::PowerUpList pool = NarrowPool(4);
  ASSERT_EQ(pool.size(), 4u);
  ItemEntity& book =
      Deref(GameFunctions::DropOneItem(hero->Position(), Registry().GetItemOfUsage(Usage::PowerUpScroll),
                                       {.spread = false, .showFlash = false}));
  Random::Game().Script({3, 1, 3, 0, 1e9, 0});
  book.Pick(hero, /*showPick=*/true);
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::PickPowerUp; }, 5));
  const auto& shown = GameController::Instance()->pickingSkillBookPowerUps;
  EXPECT_EQ(ShownOf(shown), (Offered{{pool[3]->id, 0, 1}, {pool[2]->id, 0, 1}, {pool[1]->id, 0, 1}}));
}

// A ban draws one replacement, which cannot be the banned entry nor one already shown.
TEST_F(Offers, ABanDrawsOneReplacementFromTheRest) {
  const DataManager::PowerUpList pool = NarrowPool(4);
  ASSERT_EQ(pool.size(), 4u);
  Random::Game().Script({0, 1, 2, 0, 0});  // Kept in pool order; the first two.
  int poolCount = 0;
  DataManager::Offer offer = Registry().GetRandomPowerUps(poolCount, {.count = 2});
  ASSERT_EQ(ShownOf(offer), (Offered{{pool[0]->id, 0, 1}, {pool[1]->id, 0, 1}}));
  EXPECT_EQ(Random::Game().ScriptedDrawsLeft(), 0u);

  Random::Game().Seed(5);
  Registry().BanPowerUpAndRefresh(poolCount, offer, 0, EffectTheme::None);
  ASSERT_EQ(offer.size(), 2u);
  EXPECT_TRUE(offer[0].data == pool[2] || offer[0].data == pool[3]) << offer[0].data->id;
  EXPECT_EQ(offer[1].data, pool[1]);
}

// The themes, the offer of the theme chosen and its refresh, drawn again from the same seed, come out the
// same; another seed, over enough offers, does not.
TEST_F(Offers, TheSameSeedRepeatsTheOffers) {
  const auto draw = [&](int seed) {
    Random::Seed(seed);
    std::vector<int> drawn;
    const auto note = [&](const DataManager::Offer& offer) {
      for (const auto& [id, from, to] : ShownOf(offer)) drawn.insert(drawn.end(), {id, from, to});
      drawn.push_back(-1);
    };
    for (int round = 0; round < 4; ++round) {
      const std::vector<WeightTheme> themes = Registry().GetRandomPowerUpThemesIncludingChaos(3);
      for (const WeightTheme& theme : themes)
        drawn.insert(drawn.end(), {static_cast<int>(theme.theme), theme.weight});
      const EffectTheme chosen = themes.back().theme;
      int poolCount = 0;
      note(Registry().GetRandomPowerUps(poolCount, {.count = 3, .levelUpSum = round, .forTheme = chosen}));
      note(Registry().GetRandomPowerUps(poolCount, {.count = 3, .forTheme = chosen, .isRefreshOrBan = true}));
    }
    return drawn;
  };
  const std::vector<int> first = draw(11);
  EXPECT_GT(std::ranges::count(first, -1), 0);
  EXPECT_GT(first.size(), 8u * 2) << "the hero is offered something";
  EXPECT_EQ(draw(11), first);
  EXPECT_NE(draw(12), first);
}

}  // namespace
}  // namespace game
