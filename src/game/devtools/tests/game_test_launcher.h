#pragma once

#include "game/devtools/tests/game_test_manager.h"

namespace game {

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
  void SignIn();
  void WatchForStall();

  GameTestArguments arguments;
  std::unique_ptr<GameTestManager> manager;
  Ref<Component> waitingPanel;
  float panelWaited = 0;
  int answersGiven = 0;
  float stalled = 0;
  std::chrono::steady_clock::time_point lastPlayed = std::chrono::steady_clock::now();
};

}  // namespace game
