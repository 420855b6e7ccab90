// How a run ends: the defeat panel comes whatever else slows time.
#include "engine/ui/graphics/label.h"
#include "game/data/data_manager.h"
#include "game/data/definitions/power_up_data.h"
#include "game/data/records/player_role_data.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/ui_index.h"
#include "game/player/player_entity.h"
#include "game/player/player_shift_controller.h"
#include "game/ui/menu_test.h"
#include "game/ui/run/hud/char_statuses.h"
#include "game/ui/run/panels/cards.h"
#include "game/ui/run/panels/panel_run_end.h"

namespace game {
namespace {

using RunEnd = MenuTest;

// A boss's death or an animation event can take over the slow motion of the hero's death, or end it.
TEST_F(RunEnd, TheDefeatPanelComesEvenWhenTheSlowMotionOfTheDeathIsTakenOver) {
  const std::function<void(GameController&)> takeovers[] = {
      [](GameController& game) {
        game.TimeSlow(TimeSlowType::GameProcess, 0.3f, 10, TimeSlowMode::OverrideAll);
      },
      [](GameController& game) { game.EndTimeSlow(TimeSlowType::GameProcess); },
  };
  for (size_t i = 0; i < std::size(takeovers); ++i) {
    SCOPED_TRACE(i);
    if (i > 0) RestartGame();
    StartARun();
    StepSeconds(0.5f);
    GameController& game = *GameController::Instance();
    Deref(GameController::MyPlayer()).Die(nullptr);
    StepSeconds(0.2f);
    ASSERT_NE(Top(), PanelType::Lose) << "the panel waits for the slow motion";
    takeovers[i](game);
    EXPECT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 3));
    StepSeconds(1.5f);
    EXPECT_EQ(std::ranges::count_if(
                  UI().OpenPanels(),
                  [](const Ref<UIPanel>& panel) { return panel && panel->panelType == PanelType::Lose; }),
              1)
        << "it opens once";
  }
}

// The run ends when the hero in the lead falls, whoever else still stands: the HUD warns of it as the lead's
// health runs low, and the defeat panel says who fell and why that was the end.
TEST_F(RunEnd, TheLeadFallingEndsTheRunAndIsToldBeforeAndAfter) {
  StartARun();
  StepSeconds(0.5f);
  PlayerEntity& lead = Deref(GameController::MyPlayer());
  const PlayerEntity& partner = Deref(Deref(lead.shifter).GetOtherPlayer(&lead));
  const Label& hint =
      Deref(Deref(UIIndex::Instance()->GetComponentInChildren<CharStatuses>()).leadFallingHint.Get());
  const auto names = [&](const std::string& text) {
    return text.find(HeroName(lead)) != std::string::npos &&
           text.find(HeroName(partner)) != std::string::npos;
  };
  ASSERT_FALSE(HeroName(lead).empty());
  StepSeconds(0.1f);
  EXPECT_FALSE(hint.Object().IsActive()) << "at full health";
  lead.SetHp(lead.HpMax() / 5);
  StepSeconds(0.1f);
  EXPECT_TRUE(hint.Object().IsActive()) << "close to falling";
  EXPECT_TRUE(names(hint.Text())) << hint.Text();

  lead.Die(nullptr);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 5));
  const PanelLose& panel = Deref(UI().GetPanel<PanelLose>(PanelType::Lose));
  const Label& cause = Deref(panel.cause.Get());
  EXPECT_TRUE(cause.Object().IsActive());
  EXPECT_TRUE(names(cause.Text())) << cause.Text();
}

// The run's summary shows the powers of both heroes, each card naming whose power it is.
TEST_F(RunEnd, TheSummaryListsThePowersOfBothHeroes) {
  StartARun();
  StepSeconds(0.5f);
  PlayerEntity& lead = Deref(GameController::MyPlayer());
  PlayerEntity& partner = Deref(Deref(lead.shifter).GetOtherPlayer(&lead));
  ASSERT_NE(&lead, &partner);
  const PowerUpData* vigour = DataManager::Instance().GetHpPowerUp();
  for (PlayerEntity* hero : {&lead, &partner}) Deref(hero->data).AddPowerUp(vigour, 1, PowerUpSource::Scroll);
  lead.Die(nullptr);
  ASSERT_TRUE(StepUntil([] { return Top() == PanelType::Lose; }, 5));
  const CardList& powers = Deref(Deref(UI().GetPanel<PanelLose>(PanelType::Lose)).belongings.Get());
  std::vector<std::string> notes;
  for (int i = 0; i < powers.Count(); ++i) notes.emplace_back(Deref(powers.Card(i).note.Get()).Text());
  for (const PlayerEntity* hero : {&lead, &partner}) {
    EXPECT_EQ(
        std::ranges::count_if(
            notes, [&](const std::string& note) { return note.find(HeroName(*hero)) != std::string::npos; }),
        std::ssize(hero->GetPassivePowerUpsToShowInUI()))
        << HeroName(*hero) << "'s powers, among: " << fmt::format("{}", fmt::join(notes, " | "));
  }
}

}  // namespace
}  // namespace game
