#pragma once

#include <memory>
#include <optional>

#include "game/devtools/tests/easy_log_writer.h"
#include "game/devtools/tests/game_test_arguments.h"
#include "game/devtools/tests/game_test_status.h"
#include "game/foundation/quarn_log.h"
#include "game/prelude.h"
#include "game/storage/statistics_manager.h"

namespace game {

class GameController;
class GameTestCharacterController;
class UIPanel;

// Plays the game unattended for a test runner: it starts runs for the bot, saves and reloads them at random,
// records what goes wrong, and at the end writes a result and quits. Game::Tester holds it. It copies both
// logs into the test's "log.txt" and the statistics events into its "event.txt", and publishes its status in
// a named block of shared memory, without a lock: a reader that catches it half written tries again.
class GameTestManager final : public Referable,
                              public IStatisticsReportHandle,
                              public std::enable_shared_from_this<GameTestManager> {
 public:
  static constexpr float SaveLoadInternalMin = 30;
  static constexpr float SaveLoadInternalMax = 120;
  static constexpr float kStuckSeconds = 600;
  static constexpr const char* MemoryFileNameFormat = "VKMR_tester_status_memory_{0}";
  static constexpr const char* MutexNameFormat = "Global\\VKMR_tester_mutex_{0}";
  static constexpr size_t MemoryFileCapacity = 4096;

  static std::string GetMemoryFileName(int processId) { return FormatText(MemoryFileNameFormat, processId); }
  // For runners that want to take turns. The game never touches it.
  static std::string GetMutexName(int processId) { return FormatText(MutexNameFormat, processId); }
  // For a reader in another process, over its view of the block; the mutex is not taken. An empty buffer is
  // given one of the block's capacity first. None while the block holds no whole status.
  static std::optional<GameTestStatus> ReadStatus(std::span<const uint8_t> accessor, std::string_view mutex,
                                                  std::optional<Bytes>& buffer);

  // Whether the command line asks for a test. Known from the program's start on.
  static bool IsRequested();

  // Throws when the working folder or the shared block cannot be made.
  explicit GameTestManager(GameTestArguments arguments);
  ~GameTestManager() override;

  const GameTestArguments& Arguments() const { return arguments; }

  void OnTestStart();
  // The host is going: nothing more is recorded.
  void StopListening();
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

  void RecordEvent(const std::string& eventName, const ReportProperties& properties) override;
  void SetUserProperty(const ReportProperties& properties) override { RecordEvent("user_set", properties); }
  void AddUserProperty(const ReportProperties& properties) override { RecordEvent("user_add", properties); }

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
  void OnReceiveEngineLog(LogLevel level, std::string_view message);
  void OnLogCallback(const QuarnLog::Entry& entry);
  void CountError();
  void WriteResult() const;
  void OnTestEnd();
  // The replies that the test's end still awaits from the services come in first: the report of a won run,
  // the upload of its saves.
  Routine EndOnceSettled();
  void FinishTest();

  GameTestArguments arguments;
  GameTestStatus status;
  std::optional<SharedMemoryBlock> sharedMemoryFile;  // None once the test has ended.
  std::span<uint8_t> sharedMemoryStream;              // a writable view over the whole block
  std::optional<EasyLogWriter> statEasyWriter;        // "event.txt", from the test's start
  std::optional<EasyLogWriter> logEasyWriter;         // "log.txt", from the test's start
  Ref<GameController> gameController;
  std::unique_ptr<GameTestCharacterController> characterController;
  float saveLoadTimer = 0;        // Not armed at 0 or less.
  bool saveLoadDue = false;       // the timer ran out, and the save and load waits for the fight to end
  bool reloadedInBattle = false;  // on this level
  bool ending = false;            // waiting for the services to settle
  bool onErrand = false;
};

}  // namespace game
