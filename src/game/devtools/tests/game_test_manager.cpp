#include "game/devtools/tests/game_test_manager.h"

#include "engine/core/application.h"
#include "engine/net/http.h"
#include "engine/platform/window.h"
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/tests/game_test_character_controller.h"
#include "game/devtools/tests/game_test_recorder.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_host_component.h"
#include "game/flow/game_session.h"
#include "game/flow/session_player_info.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/input/options/options.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {
namespace {

constexpr int kAny = GameTestArguments::kAny;
constexpr float kQuickBossDamage = 1000;
constexpr int kQuietFramesToEnd = 30;
constexpr double kLongestSettle = 60;  // seconds

struct GameTestResult {
  ENGINE_RECORD(GameTestResult)

  int errorCount = 0;
  int uniqueErrorCount = 0;  // Of the original messages: each occurrence counts.
  std::string runningTime;
  std::vector<BugTracing::BugTracingUniqueMessageStruct> uniqueMessages;
  std::vector<BugTracing::BugTracingMessageStruct> originalMessages;
};

ENGINE_DESCRIBE(GameTestResult) {
  ENGINE_FIELDS(errorCount, uniqueErrorCount, runningTime, uniqueMessages, originalMessages);
}

// "[d.]hh:mm:ss[.fffffff]"
std::string TimeSpanText(double seconds) {
  const DateTime span = DateTime().AddSeconds(seconds);
  const int64_t days = span.ticks / DateTime::kTicksPerDay;
  const int64_t fraction = span.ticks % DateTime::kTicksPerSecond;
  return (days ? fmt::format("{}.", days) : "") + span.Format("HH:mm:ss") +
         (fraction ? fmt::format(".{:07}", fraction) : "");
}

// Any playable hero but `other`.
int RandomCharacterId(int other = 0) {
  std::vector<const CharacterData*> playable = Game::Data().characterDataList;
  std::erase_if(playable, [&](const CharacterData* hero) {
    return hero->disable != DisableType::None || hero->id == other;
  });
  return Deref(CommonFunctions::RandomElement(playable)).id;
}

}  // namespace

bool GameTestManager::IsRequested() { return !Application::Config().arguments.empty(); }

GameTestManager::GameTestManager(GameTestArguments testArguments) : arguments(std::move(testArguments)) {
  LogInfo("CommandLineArgs: {}", Join(Application::Config().commandLine, " "));
  std::filesystem::create_directories(arguments.WorkingDirectory());
  sharedStatus.emplace();
  UpdateStatus();
}

GameTestManager::~GameTestManager() {
  if (recorder) recorder->Close();
}

void GameTestManager::UpdateStatus() {
  if (sharedStatus) sharedStatus->Publish(status);
}

void GameTestManager::OnTestStart() {
  recorder = std::make_shared<GameTestRecorder>(arguments, [this] {
    ++status.errorCount;
    UpdateStatus();
  });
  BugTracing::EnableScreenshot = true;
  Game::Statistics().AddReportHandle(recorder);
  recorder->Listen();
  Game::Host().OnBeforeUpdateCallback.Subscribe(this, [this](float deltaTime) { Update(deltaTime); });
  ApplySettings();
  StartSession();
}

void GameTestManager::ApplySettings() const {
  for (const CharacterData* hero : Game::Data().characterDataList) {
    UserDataManager::UserData().playedCharacterMovies.insert(hero->id);
  }
  Options::SetValue(Options::Item::Resolution, Vec2i(arguments.screen_width, arguments.screen_height));
  Options::SetValue(Options::Item::WindowMode, Options::ValueStruct::FromEnum(ScreenMode::Windowed));

  DebugSettings& debug = DebugSettings::Instance();
  debug.DontPauseBeforeGameResume = true;
  debug.enableFakeGod = !arguments.enable_hurt;
  debug.disableEnemy = arguments.disable_enemy;
  debug.disableTriggerRoom = arguments.disable_trigger_room;
  // Through the developer's choice, so that a run started at a later level keeps the mode too.
  debug.selectGameMode = arguments.game_mode;
}

void GameTestManager::StartSession() {
  if (arguments.enable_game_load) {
    if (UserDataManager::ExistGameSaveData(/*reload=*/true)) return Game::PlaySavedGame();
    QuarnLog::Error("Test", "未找到可以读取的存档");
    return OnTestEnd();
  }
  const int characterId = arguments.character_id == kAny ? RandomCharacterId() : arguments.character_id;
  // The bot plays a pair as a player does, so that calling the partner in and switching are played too.
  std::vector<int> heroes{characterId};
  if (arguments.partner_id == kAny) heroes.push_back(RandomCharacterId(characterId));
  if (arguments.partner_id > 0 && arguments.partner_id != characterId) heroes.push_back(arguments.partner_id);
  const int difficultyId =
      arguments.difficulty_id == kAny
          ? Deref(CommonFunctions::RandomElement(Game::Data().difficultySettingsList)).difficultyId
          : arguments.difficulty_id;
  if (arguments.start_level_id == kAny) return Game::PlayNewGame(heroes, difficultyId);

  // A run that starts at a chosen level takes its difficulty from the settings, as a new run takes it here.
  DebugSettings::Instance().selectDifficulty = difficultyId;
  DebugSettings::Instance().playSpecialLevel = SpecialLevelType::JumpLevel;
  DebugSettings::Instance().jumpLevelId = arguments.start_level_id;
  DebugSettings::TempJumpLevel = true;
  Game::Session().SetPlayer(0, heroes);
  Game::GoToMainGameScene();
}

void GameTestManager::OnSessionStart() {
  if (characterController) return;  // A reload of the run it is playing.
  characterController = std::make_unique<GameTestCharacterController>();
  characterController->OnGameStart(arguments.take_special_road, arguments.keep_range);
  status.characterId = Game::Session().playerInfos.at(0)->characterIds.at(0);
  status.difficultyId = Game::Session().difficultyId;
  ++status.loopedTimes;
  UpdateStatus();
}

void GameTestManager::OnLevelStart(GameController& level) {
  gameController = &level;
  if (characterController) characterController->OnLevelStart(level);
  const bool isBossLevel = GameController::isBossLevel();
  if (arguments.test_game_save && (!isBossLevel || Random::Value() > 0.5f)) UpdateSaveLoadTimer();
  if (arguments.enable_boss_spec) {
    DebugSettings::Instance().setAttackValue = kQuickBossDamage;
    DebugSettings::Instance().setAttack = isBossLevel;
  }
  status.currentLevelId = Game::Session().LevelId;
  UpdateStatus();
}

bool GameTestManager::IsPlaying() const {
  return gameController && GameController::IsInGamePhase() && !gameController->IsPause;
}

void GameTestManager::Update(float deltaTime) {
  if (!IsPlaying()) return;
  if (saveLoadTimer > 0 && (saveLoadTimer -= deltaTime) <= 0) saveLoadDue = true;
  // A reload starts a fight again: a save in a battle room keeps the run as it was when the room began, and a
  // boss level is built anew until its boss is beaten, while the level's clock runs on. Once a level is
  // enough, or a fight longer than the longest interval would never end.
  const BossMap* boss = gameController->bossMap.Get();
  const bool inBattle =
      gameController->isLockingSaving || (GameController::isBossLevel() && boss && !boss->passed);
  if (saveLoadDue && !(inBattle && reloadedInBattle)) {
    saveLoadDue = false;
    reloadedInBattle = reloadedInBattle || inBattle;
    UpdateSaveLoadTimer();
    std::exchange(gameController, nullptr)->TestSaveAndLoadGame();
    return;
  }
  if (characterController) Guarded("the bot", [&] { characterController->Update(); });
  if (gameController && gameController->LevelTime > kStuckSeconds) EndAsStuck();
}

bool GameTestManager::OnLevelEnd() {
  gameController = nullptr;
  reloadedInBattle = false;
  const bool endsRun = arguments.end_level_id != kAny && Game::Session().LevelId >= arguments.end_level_id;
  if (endsRun) OnSessionEnd();
  return endsRun;
}

void GameTestManager::OnSessionEnd() {
  gameController = nullptr;
  characterController.reset();
  status.loopedTimes < arguments.loop_times ? StartSession() : OnTestEnd();
}

void GameTestManager::EndAsStuck() {
  if (!sharedStatus || ending) return;
  LogError("Player Stuck. Game Test Terminated Early!");
  OnTestEnd();
}

void GameTestManager::DrawDebugInfo() const {
  if (characterController) characterController->DrawDebugInfo();
}

void GameTestManager::WriteResult() const {
  if (characterController) {
    LogInfo("The pair changed hands {} times and called the partner in {} times",
            characterController->Switches(), characterController->Calls());
  }
  auto messages = BugTracing::GetAllMessages().value_or(std::vector<BugTracing::BugTracingMessageStruct>());
  const GameTestResult result{.errorCount = status.errorCount,
                              .uniqueErrorCount = static_cast<int>(messages.size()),
                              .runningTime = TimeSpanText(Clock::RealTime()),
                              .uniqueMessages = BugTracing::GetAllUniqueMessages().value_or(
                                  std::vector<BugTracing::BugTracingUniqueMessageStruct>()),
                              .originalMessages = std::move(messages)};
  if (const auto error = WriteFileAtomically(arguments.ResultFilePath(), ToJson(result, /*indent=*/true))) {
    LogError("cannot write {}: {}", arguments.ResultFilePath().string(), error.message());
  }
}

void GameTestManager::OnTestEnd() {
  if (!sharedStatus || std::exchange(ending, true)) return;
  Game::Host().StartRoutine(EndOnceSettled());
}

Routine GameTestManager::EndOnceSettled() {
  const double start = Clock::RealTime();
  int quietFrames = 0;
  // A request may go out a few frames after what asked for it, and a reply's handler may send the next.
  while (quietFrames < kQuietFramesToEnd) {
    const bool awaited = HttpClient::TransfersInFlight() > 0 ||
                         Game::Session().gameEndServerResult == RequestServerResult::Waiting;
    quietFrames = awaited ? 0 : quietFrames + 1;
    if (Clock::RealTime() - start > kLongestSettle) {
      LogWarning("The test ends with {} requests unanswered", HttpClient::TransfersInFlight());
      break;
    }
    co_await NextFrame();
  }
  FinishTest();
}

void GameTestManager::FinishTest() {
  if (!sharedStatus) return;
  WriteResult();
  Game::Host().OnBeforeUpdateCallback.Unsubscribe(this);
  if (recorder) recorder->Close();
  sharedStatus.reset();
  BugTracing::SaveStorage();
  Application::Quit(status.errorCount == 0 ? 0 : 1);
  Game::Quit(AppQuitType::Unknown);
}

}  // namespace game
