// How a run ends: the defeat panel comes whatever else slows time.
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/player/player_entity.h"
#include "game/ui/menu_test.h"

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

}  // namespace
}  // namespace game
