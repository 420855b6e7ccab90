// The screens of victory and defeat lay the run's powers, its awards and the way on side by side, however
// many of each there are.
#include "engine/ui/controls/button.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/ui_rect.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/game_property_item.h"
#include "game/data/records/player_role_data.h"
#include "game/data/settings/progression_settings.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/localisation/multi_language.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/level_entry.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/level/objects/items/item_entity.h"
#include "game/player/player_entity.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/panels/card_contents.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/game_progression_popup.h"
#include "game/ui/run/panels/panel_run_end.h"
#include "generated/ml_key.h"

namespace game {
namespace {

class RunEndLayout : public MenuTest {
 protected:
  void TearDown() override {
    MultiLanguage::Instance()->SetPreferLanguage(LanguageCode::English);
    MenuTest::TearDown();
  }
};

struct Placed {
  std::string name;
  Bounds box;
};

bool Overlap(const Bounds& a, const Bounds& b) {
  constexpr float kTouch = 0.5f;  // pixels: edges that meet do not overlap
  return a.Min().x + kTouch < b.Max().x && b.Min().x + kTouch < a.Max().x && a.Min().y + kTouch < b.Max().y &&
         b.Min().y + kTouch < a.Max().y;
}

std::vector<Placed> WhatTheScreenShows(PanelRunEnd& panel) {
  std::vector<Placed> shown;
  const CardList& powers = Deref(panel.belongings.Get());
  if (powers.Count() > 0) {
    // The powers scroll inside their list, which the list's frame holds.
    UIRect& frame = Deref(Deref(UIRect::Of(powers).ParentRect()).ParentRect());
    shown.push_back({"powers", frame.WorldBounds()});
  }
  const CardList& awards = Deref(panel.awards.Get());
  if (awards.Count() > 0) {
    // So do the awards, once there are more than their rows hold.
    UIRect& frame = Deref(Deref(UIRect::Of(awards).ParentRect()).ParentRect());
    shown.push_back({"awards", frame.WorldBounds()});
  }
  shown.push_back({"button", UIRect::Of(*panel.confirmButton).WorldBounds()});
  return shown;
}

TEST_F(RunEndLayout, PowersAwardsAndTheButtonNeverOverlapAndStayOnScreen) {
  struct Case {
    bool won;
    int powers, awards;
    LanguageCode language = LanguageCode::English;
  };
  // A won run that pays the most: the last chest's sea glass and runes, the service's five awards, and every
  // rune the run's levels and shops can give.
  constexpr int kMostAwards = 24;
  const Case cases[] = {{false, 1, 1},
                        {false, 2, 2},
                        {false, 14, 7},
                        {false, 14, 9, LanguageCode::ChineseSimplified},
                        {false, 14, kMostAwards},
                        {true, 1, 1},
                        {true, 14, 9},
                        {true, 14, kMostAwards, LanguageCode::ChineseSimplified}};

  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("won {} powers {} awards {}", c.won, c.powers, c.awards));
    if (!first) RestartGame();
    first = false;
    MultiLanguage::Instance()->SetPreferLanguage(c.language);
    StartARun();
    StepSeconds(0.5f);
    PlayerEntity& lead = Deref(GameController::MyPlayer());
    const auto& powers = DataManager::Instance().powerUpList;
    int added = 0;
    for (const PowerUpData* power : powers) {
      if (added >= c.powers) break;
      if (!power) continue;
      Deref(lead.data).AddPowerUp(power, 1, PowerUpSource::Scroll);
      added = static_cast<int>(lead.GetPassivePowerUpsToShowInUI().size());
    }
    GameSession& session = GameSession::Instance();
    session.passFinalLevelAwards.clear();
    for (int i = 0; i < c.awards; ++i)
      session.passFinalLevelAwards.push_back({.type = GamePropertyType::Diamond, .intValue = 10 + i});
    if (c.won) {
      GameController::Instance()->Win(&lead);
    } else {
      lead.Die(nullptr);
    }
    const PanelType end = c.won ? PanelType::Win : PanelType::Lose;
    ASSERT_TRUE(StepUntil([end] { return Top() == end; }, 10));
    auto& panel = Deref(UI().GetOpeningPanel<PanelRunEnd>(end));
    ASSERT_TRUE(StepUntil([&] { return Deref(panel.awards.Get()).Count() == c.awards; }, 15));
    StepSeconds(3);  // still as they lie, once every tween has ended
    const std::vector<Placed> shown = WhatTheScreenShows(panel);
    EXPECT_GE(Deref(panel.belongings.Get()).Count(), c.powers);
    const Bounds screen = UIRect::Of(panel).WorldBounds();
    // The newest award lies in the view, however long the list.
    const CardList& awards = Deref(panel.awards.Get());
    const Bounds view = Deref(UIRect::Of(awards).ParentRect()).WorldBounds();
    const Bounds newest = UIRect::Of(awards.Card(awards.Count() - 1)).WorldBounds();
    EXPECT_TRUE(view.Min().y <= newest.Min().y + 0.5f && newest.Max().y <= view.Max().y + 0.5f)
        << "the newest award is scrolled away";
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(screen.Min().x <= shown[i].box.Min().x && shown[i].box.Max().x <= screen.Max().x &&
                  screen.Min().y <= shown[i].box.Min().y && shown[i].box.Max().y <= screen.Max().y)
          << shown[i].name << " lies off the screen";
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i].box, shown[j].box)) << shown[i].name << " and " << shown[j].name;
    }
  }
}

// The last boss's chest holds sea glass and a rune. Won with the chest shut, both are given then; opened,
// the sea glass is gathered, also when the stairs are taken at once, before it has reached the hero or even
// been thrown, and the rune is the account's only if it was picked up. Either way the victory screen lists
// each award once, and lists what the account was given: no more, no less.
TEST_F(RunEndLayout, TheLastChestsAwardsAreListedOnceAsTheyWereGiven) {
  enum class Chest { Shut, OpenedAndRunePicked, OpenedAndRuneLeft, OpenedAndLeftAtOnce, LeftAsItThrows };
  struct Case {
    Chest chest;
    int runesGiven;
  };
  const Case cases[] = {{Chest::Shut, 1},
                        {Chest::OpenedAndRunePicked, 1},
                        {Chest::OpenedAndRuneLeft, 0},
                        {Chest::OpenedAndLeftAtOnce, 0},
                        {Chest::LeftAsItThrows, 0}};

  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("chest {}", static_cast<int>(c.chest)));
    if (!std::exchange(first, false)) RestartGame();
    ASSERT_TRUE(EnterLevel(104, 7));
    ASSERT_TRUE(GameController::isBossLevel());
    StepSeconds(0.5f);
    GameController& controller = Deref(GameController::Instance());
    TreasureBoxEntity& chest = Deref(Deref(controller.levelGen.Get()).GetBossMapTreasure());
    DataManager& data = DataManager::Instance();
    chest.items = {data.GetItemOfUsage(Usage::Diamond), data.GetItemOfUsage(Usage::Rune)};
    ASSERT_TRUE(chest.items[0] && chest.items[1]);
    const SaveData& account = UserDataManager::UserData();
    const size_t runesBefore = account.runes.size();
    const int diamondsBefore = account.m_diamond;
    PlayerEntity& hero = Deref(GameController::MyPlayer());

    const int chestDiamonds = chest.GetPersistentAwards().front().intValue;
    std::vector<Ref<ItemEntity>> dropped;
    if (c.chest == Chest::OpenedAndLeftAtOnce || c.chest == Chest::LeftAsItThrows) {
      // Opened on the way to the stairs, and the stairs taken at once: before it throws anything, or with
      // the sea glass thrown and still in the air.
      chest.OnDropPerItem = [&dropped](ItemEntity& item) { dropped.push_back(Ref(&item)); };
      chest.Appear(true);
      StepSeconds(1);
      chest.Open();
      ASSERT_TRUE(chest.IsOpen);
      if (c.chest == Chest::LeftAsItThrows) ASSERT_TRUE(StepUntil([&] { return !dropped.empty(); }, 5));
      Step(1);
      ASSERT_EQ(account.m_diamond, diamondsBefore) << "nothing gathered yet";
    } else if (c.chest != Chest::Shut) {
      chest.OnDropPerItem = [&dropped](ItemEntity& item) { dropped.push_back(Ref(&item)); };
      chest.Appear(true);
      StepSeconds(1);
      // Opened from out of the way of what it throws, which is then left where it lies or picked up by hand.
      hero.SetPosition(chest.Position() + Vec3(0, -8, 0));
      chest.Open();
      ASSERT_TRUE(chest.IsOpen);
      ASSERT_TRUE(StepUntil([&] { return dropped.size() == 2; }, 5));
      ASSERT_TRUE(StepUntil([&] { return account.m_diamond > diamondsBefore; }, 5)) << "the sea glass lies";
      if (c.chest == Chest::OpenedAndRunePicked) {
        for (const Ref<ItemEntity>& item : dropped)
          if (item && item->data->type == ItemType::Rune) item->Pick(&hero, false);
        ASSERT_TRUE(StepUntil([&] { return account.runes.size() > runesBefore; }, 5)) << "the rune lies";
      }
      StepSeconds(1);
    }
    controller.Win(&hero);
    ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Win; }, 10));
    auto& panel = Deref(UI().GetOpeningPanel<PanelRunEnd>(PanelType::Win));
    StepSeconds(4);  // the report's answer, then the awards one by one

    ASSERT_EQ(account.runes.size(), runesBefore + c.runesGiven);
    EXPECT_EQ(account.m_diamond - diamondsBefore, chestDiamonds) << "the chest's sea glass is gathered";
    std::vector<GamePropertyItem> given;
    given.push_back({.type = GamePropertyType::Diamond, .intValue = account.m_diamond - diamondsBefore});
    for (size_t i = runesBefore; i < account.runes.size(); ++i)
      given.push_back(GamePropertyItem::FromRune(account.runes[i]));
    std::vector<std::string> expected, shown;
    for (const GamePropertyItem& award : given) {
      const CardContent card = CardContents::OfAward(award);
      expected.push_back(card.title + " | " + card.body);
    }
    const CardList& awards = Deref(panel.awards.Get());
    for (int i = 0; i < awards.Count(); ++i) {
      const InfoCard& card = awards.Card(i);
      shown.push_back(card.title->Text() + " | " + (card.body ? card.body->Text() : ""));
    }
    EXPECT_EQ(shown, expected);
  }
}

// Reaching a level names what reaching it gave: the award for leaving the level before, which the account has
// received, not the one that waits at the next level.
TEST_F(RunEndLayout, ReachingALevelNamesTheAwardThatItGave) {
  StartARun();
  StepSeconds(0.5f);
  const ExperienceInfo start = GameProgressionSystem::CurrentExp();
  const LevelInfo level = start.Level();
  ASSERT_TRUE(level.HasNextLevel());
  const GamePropertyItem given = level.GetAward();
  ASSERT_TRUE(given.IsValid());
  ASSERT_NE(given.GetDescription(), level.NextLevel().GetAward().GetDescription());
  // Past the next level, and not as far as the one after.
  Game::Session().AddExperienceDontMult(
      static_cast<float>(level.MaxExpValue() - start.Value() + level.NextLevel().SegmentExpValue() / 2));
  Deref(GameController::MyPlayer()).Die(nullptr);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 10));
  const GameProgressionPopup& popup =
      Deref(Deref(UI().GetOpeningPanel<PanelRunEnd>(PanelType::Lose)).progression.Get());
  std::string named;
  ASSERT_TRUE(StepUntil(
      [&] {
        named = Deref(popup.awardText.Get()).Text();
        return !named.empty();
      },
      10));
  EXPECT_EQ(named,
            RichTextConverter::ConvertRich(FormatText(MLString(MLKey::ui_progression_levelUp).Value(),
                                                      level.NextLevel().Name(), given.GetDescription())));
}

}  // namespace
}  // namespace game
