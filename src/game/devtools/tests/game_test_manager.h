#pragma once

#include <memory>
#include <optional>

#include "game/devtools/tests/game_test_arguments.h"
#include "game/devtools/tests/game_test_status.h"
#include "game/prelude.h"

namespace game {

class GameController;
class GameTestCharacterController;
class GameTestRecorder;
class UIPanel;

// Plays the game unattended for a test runner: it starts runs for the bot, saves and reloads them at random,
// records what goes wrong, and at the end writes a result and quits. Game::Tester holds it.
class GameTestManager final : public Referable {
 public:
  static constexpr float SaveLoadInternalMin = 30;
  static constexpr float SaveLoadInternalMax = 120;
  static constexpr float kStuckSeconds = 600;

  // Whether the command line asks for a test. Known from the program's start on.
  static bool IsRequested();

  // Throws when the working folder or the shared block cannot be made.
  explicit GameTestManager(GameTestArguments arguments);
  ~GameTestManager() override;

  const GameTestArguments& Arguments() const { return arguments; }

  void OnTestStart();
  // A run begins or is resumed.
  void OnSessionStart();
  void OnLevelStart(GameController& level);
  // Answers true when leaving this level ended the run, and the exit must do no more.
  bool OnLevelEnd();
  void ReportGoldAndShop() const;
  // A run was won, or lost for good.
  void OnSessionEnd();
  // Whether the bot has a level in play; else the level's clock stands still, paused, loading or between
  // levels.
  bool IsPlaying() const;
  // While the bot runs its errands at the title, the screens they open are theirs to press; the launcher
  // answers only the awards, messages and questions that their presses bring up.
  bool IsOnErrand() const { return onErrand; }
  void EndAsStuck();
  // Shows what the bot is up to.
  void DrawDebugInfo() const;

 private:
  void ApplySettings() const;
  void StartSession();
  bool HasErrands() const;
  // The errands of the arguments, in their order, then the run.
  Routine RunErrands();
  Routine ClaimMails();
  Routine RedeemCode(std::string code);
  Routine BuyShopRow(int id);
  // Until the press on the screen that the errand opened has had its answer, then closes that screen.
  Routine SettleErrand(Ref<UIPanel> opened);
  void Update(float deltaTime);
  void UpdateSaveLoadTimer() { saveLoadTimer = Random::Range(SaveLoadInternalMin, SaveLoadInternalMax); }
  void UpdateStatus();
  void WriteResult() const;
  void OnTestEnd();
  // The replies that the test's end still awaits from the services come in first: the report of a won run,
  // the upload of its saves.
  Routine EndOnceSettled();
  void FinishTest();

  GameTestArguments arguments;
  GameTestStatus status;
  std::optional<SharedTestStatus> sharedStatus;  // None once the test has ended.
  std::shared_ptr<GameTestRecorder> recorder;
  Ref<GameController> gameController;
  std::unique_ptr<GameTestCharacterController> characterController;
  float saveLoadTimer = 0;        // Not armed at 0 or less.
  bool saveLoadDue = false;       // the timer ran out, and the save and load waits for the fight to end
  bool reloadedInBattle = false;  // on this level
  bool ending = false;            // waiting for the services to settle
  bool onErrand = false;
};

}  // namespace game
