#pragma once

#include "game/devtools/tests/game_test_manager.h"
#include "game/player/player_types.h"

namespace game {

class PanelPickWeaponNew;

// The card of the weapon swap screen that a player who wants the stronger weapon takes: the slot that the
// find betters most, by its level and then its rarity, an empty slot counting as bettered; never one that
// costs the pair its partner. Else the last card, keeping what is held.
int WeaponCardToTake(const PanelPickWeaponNew& panel);

// Stands in for the person at the keyboard from the program's start on: it begins the test once start-up is
// complete, answers the panels that wait, and gives up when nothing has been played for too long.
class GameTestLauncher final : public Component {
  ENGINE_CLASS(GameTestLauncher)

  // Does nothing unless the command line asks for a test. Throws when its arguments are malformed.
  static void LaunchIfRequested();

 private:
  void OnFrame() override;
  void OnDestroy() override;

  void StartTest();
  void AnswerWaitingPanel();
  // Moves the cursor to the card it wants, then takes it; false once it has tried long enough.
  bool ChooseWeapon(PanelPickWeaponNew& panel);
  bool StepToYes(UIPanel& panel);
  void SignIn();
  // The answer's press ends with the panel it was given to.
  void LetGoOfAnswer();
  void WatchForStall();

  GameTestArguments arguments;
  std::shared_ptr<GameTestManager> manager;  // The statistics hold it too, as a report handle.
  Ref<Component> waitingPanel;
  float panelWaited = 0;
  int answersGiven = 0;
  std::optional<InputCmd> answerHeld;
  float stalled = 0;
  std::chrono::steady_clock::time_point lastPlayed = std::chrono::steady_clock::now();
};

}  // namespace game
