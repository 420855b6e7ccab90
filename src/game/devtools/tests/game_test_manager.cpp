/*
 * Drives the game through unattended runs and ends with a written result. OnTestStart opens the
 * writers, subscribes to both logs and the frame callback, and runs any title errands before
 * StartSession begins a run. From there OnSessionStart, OnLevelStart and OnLevelEnd follow the
 * run, while Update lets the character controller play and reloads the level when its timer is
 * due. OnSessionEnd either loops back into StartSession or goes through OnTestEnd to FinishTest,
 * which writes the result, gives up the shared block and quits. Methods that may run late check
 * whether that block or the writers still exist.
 */
#include "game/devtools/tests/game_test_manager.h"

#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/net/http.h"
#include "engine/platform/window.h"
#include "engine/reflect/json.h"
#include "engine/reflect/record.h"
#include "engine/reflect/type.h"
#include "engine/ui/controls/text_field.h"
#include "game/data/data_manager.h"
#include "game/data/records/inventory.h"
#include "game/data/records/session_player_info.h"
#include "game/data/rows/account_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/tests/game_test_character_controller.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_host_component.h"
#include "game/flow/game_session.h"
#include "game/foundation/common_functions.h"
#include "game/foundation/diagnostics/bug_tracing.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/input/options/options.h"
#include "game/level/generation/pipeline/boss_map.h"
#include "game/level/objects/items/shop_item_entity.h"
#include "game/player/player_entity.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_exchange_code.h"
#include "game/services/screens/panel_iap.h"
#include "game/services/screens/panel_iap_detail.h"
#include "game/services/screens/panel_mails.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/tab_and_page.h"
#include "game/ui/panels/ui_controller.h"
#include "game/world/manager/objects_manager.h"

namespace game {
namespace {

constexpr int kAny = GameTestArguments::kAny;
// The attack value that OnLevelStart sets for enable_boss_spec. It is switched on for boss levels
// and off again on the others.
constexpr float kQuickBossDamage = 1000;
// Counted in a row, by both settling routines: one busy frame starts the count again. At 60 frames
// a second this is half a second of quiet.
constexpr int kQuietFramesToEnd = 30;
// Caps one wait, in real time, not a whole errand: opening a page and settling after the press may
// each take this long, so about 120 seconds for the two.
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
  // Adding the seconds to an empty date lets the clock format do the work, with whole days taken
  // out separately because HH wraps at 24. For 90061 seconds that is one day and 3661 seconds,
  // giving "1.01:01:01"; zero days or a zero fraction leave their part out.
  const DateTime span = DateTime().AddSeconds(seconds);
  const int64_t days = span.ticks / DateTime::kTicksPerDay;
  const int64_t fraction = span.ticks % DateTime::kTicksPerSecond;
  return (days ? fmt::format("{}.", days) : "") + span.Format("HH:mm:ss") +
         (fraction ? fmt::format(".{:07}", fraction) : "");
}

// Any playable hero but `other`.
int RandomCharacterId(int other = 0) {
  // A copy of the list of pointers, so the heroes erased below stay in the game's data.
  std::vector<const CharacterData*> playable = Game::Data().characterDataList;
  std::erase_if(playable, [&](const CharacterData* hero) {
    return hero->disable != DisableType::None || hero->id == other;
  });
  return Deref(CommonFunctions::RandomElement(playable)).id;
}

// The screen in front, if any.
UIPanel* Front() {
  const UIController* ui = UIController::Instance();
  return ui ? ui->CurrentPanel() : nullptr;
}

}  // namespace

// Any argument at all counts, even one that later proves malformed.
bool GameTestManager::IsRequested() { return !Application::Config().arguments.empty(); }

GameTestManager::GameTestManager(GameTestArguments testArguments) : arguments(std::move(testArguments)) {
  LogInfo("CommandLineArgs: {}", Join(Application::Config().commandLine, " "));
  std::filesystem::create_directories(arguments.WorkingDirectory());
  // No living process shares this id, so a block under it was left by a killed one that had it before:
  // ids come round again, and such a leftover would keep every later test under that id from starting.
  shm_unlink(("/" + GetMemoryFileName(getpid())).c_str());
  // The name holds this process's id, so a runner that knows the id can find the block and several
  // tests can run side by side.
  sharedMemoryFile.emplace(SharedMemoryBlock::Create(GetMemoryFileName(getpid()), MemoryFileCapacity));
  sharedMemoryStream = sharedMemoryFile->View();
  // Puts a whole record into the block at once, so that a reader finds a status even before the
  // test has started.
  UpdateStatus();
}

GameTestManager::~GameTestManager() { StopListening(); }

std::optional<GameTestStatus> GameTestManager::ReadStatus(std::span<const uint8_t> accessor,
                                                          std::string_view /*mutex*/,
                                                          std::optional<Bytes>& buffer) {
  // The caller keeps the buffer between calls, so it is allocated once and polling does not
  // allocate it anew.
  if (!buffer) buffer.emplace(MemoryFileCapacity);
  const size_t length = std::min(buffer->size(), accessor.size());
  // Decoding works on a private copy, because the game may rewrite the block at any moment. The
  // shorter of the two sizes bounds the copy.
  std::copy_n(accessor.begin(), length, buffer->begin());
  try {
    return DecodeRecord<std::optional<GameTestStatus>>(std::span<const uint8_t>(buffer->data(), length));
  } catch (const std::exception&) {
    // Bytes that do not decode, such as a half-written record, are an ordinary outcome here; the
    // caller simply polls again.
    return std::nullopt;
  }
}

// From the start of the block; what lies beyond the record is left as it was.
void GameTestManager::UpdateStatus() {
  // Errors can still be counted after FinishTest has given up the block; they then change the
  // count but are not published.
  if (!sharedMemoryFile) return;
  const Bytes bytes = EncodeRecord(status);
  // Checked before copying, so an oversized record leaves the last published status in place. It
  // is logged as a warning because an error would go through CountError, which calls this method
  // again.
  if (bytes.size() > sharedMemoryStream.size()) return LogWarning("the test's status does not fit its block");
  std::ranges::copy(bytes, sharedMemoryStream.begin());
  sharedMemoryFile->Flush();
}

void GameTestManager::OnTestStart() {
  // The writers come before the subscriptions, so that a message arriving during the rest of the
  // start-up is already written down.
  statEasyWriter.emplace(arguments.StatFilePath());
  logEasyWriter.emplace(arguments.LogFilePath());
  BugTracing::EnableScreenshot = true;
  // Needs a shared_ptr that already owns this object, which is why the registration happens here
  // and not in the constructor, where shared_from_this would throw.
  Game::Statistics().AddReportHandle(shared_from_this());
  // The callbacks capture a bare this, so the subscriptions have to end before the object does.
  // StopListening sees to that, and the destructor calls it.
  OnLog().Subscribe(this,
                    [this](LogLevel level, std::string_view message) { OnReceiveEngineLog(level, message); });
  QuarnLog::callback.Subscribe(this, [this](const QuarnLog::Entry& entry) { OnLogCallback(entry); });
  Game::Host().OnBeforeUpdateCallback.Subscribe(this, [this](float deltaTime) { Update(deltaTime); });
  ApplySettings();
  if (HasErrands()) {
    Game::Host().StartRoutine(RunErrands());
  } else {
    StartSession();
  }
}

// May run more than once: from the host, from FinishTest and from the destructor. The
// subscriptions go first, so no log callback is left to feed the writers when they close.
void GameTestManager::StopListening() {
  ExpireRefs();  // Ends every subscription.
  statEasyWriter.reset();
  logEasyWriter.reset();
}

void GameTestManager::CountError() {
  ++status.errorCount;
  UpdateStatus();
}

void GameTestManager::RecordEvent(const std::string& eventName, const ReportProperties& properties) {
  // The statistics may still hold this object as a report handle after StopListening, so events
  // can arrive when there is no writer; they are dropped.
  if (!statEasyWriter) return;
  statEasyWriter->WritePropertyRaw("event", eventName);
  statEasyWriter->WritePropertyRaw("record_time", StatisticsManager::GetDateTimeString(Clock::UtcNow()));
  statEasyWriter->WriteProperty("properties", properties);
  statEasyWriter->WriteElementEnd();
}

void GameTestManager::OnReceiveEngineLog(LogLevel level, std::string_view message) {
  // Indexed by the level's numeric value, so the names must keep the order of LogLevel.
  static constexpr std::array kNames{"Log", "Warning", "Error"};
  if (level == LogLevel::Error) CountError();
  if (!logEasyWriter) return;
  logEasyWriter->WriteData({{"type", std::string(kNames[static_cast<int>(level)])},
                            {"message", std::string(message)},
                            {"stackTrace", std::string()}});
}

void GameTestManager::OnLogCallback(const QuarnLog::Entry& entry) {
  using enum QuarnLog::LogType;
  // Indexed by the entry's type, so the order must match LogType. A type added beyond these seven
  // needs its name here, or the lookup runs past the end.
  static constexpr std::array kNames{"Log",       "Warning",       "Error",    "Assert",
                                     "Exception", "HighlightInfo", "DebugInfo"};
  // Asserts and exceptions count as errors too. The count is raised before the writer is checked,
  // so it does not depend on the log file being open.
  if (entry.type == Error || entry.type == Assert || entry.type == Exception) CountError();
  if (!logEasyWriter) return;
  ReportProperties properties{{"type", std::string(kNames[static_cast<int>(entry.type)])},
                              {"tag", std::string(entry.tag)},
                              {"message", std::string(entry.message)},
                              {"file", std::string(entry.place.file_name())}};
  // A place that the compiler could not name has neither.
  if (*entry.place.function_name() || entry.place.line() != 0) {
    properties["member"] = std::string(entry.place.function_name());
    properties["line"] = static_cast<int>(entry.place.line());
  }
  logEasyWriter->WriteData(properties);
}

void GameTestManager::ApplySettings() const {
  for (const CharacterData* hero : Game::Data().characterDataList) {
    // Marks each hero's movie as already played, including heroes that this test does not use.
    UserDataManager::UserData().playedCharacterMovies.insert(hero->id);
  }
  Options::SetValue(Options::Item::Resolution, Vec2i(arguments.screen_width, arguments.screen_height));
  Options::SetValue(Options::Item::WindowMode, Options::ValueStruct::FromEnum(ScreenMode::Windowed));

  DebugSettings& debug = DebugSettings::Instance();
  debug.DontPauseBeforeGameResume = true;
  // Inverted: the argument allows the hero to be hurt, while the setting prevents it.
  debug.enableFakeGod = !arguments.enable_hurt;
  debug.disableEnemy = arguments.disable_enemy;
  debug.disableTriggerRoom = arguments.disable_trigger_room;
  // Through the developer's choice, so that a run started at a later level keeps the mode too.
  debug.selectGameMode = arguments.game_mode;
}

// Begins one run, and is called again by OnSessionEnd for each further loop. The choices left open
// are drawn here, so every new run may get other heroes and another difficulty. Loading a save
// comes first and ignores the hero, difficulty and start level arguments.
void GameTestManager::StartSession() {
  if (arguments.enable_game_load) {
    if (UserDataManager::ExistGameSaveData(/*reload=*/true)) return Game::PlaySavedGame();
    // Without a save there is nothing to play, so the test ends here instead of falling back to a
    // new game.
    QuarnLog::Error("Test", "未找到可以读取的存档");
    return OnTestEnd();
  }
  const int characterId = arguments.character_id == kAny ? RandomCharacterId() : arguments.character_id;
  // The bot plays a pair as a player does, so that calling the partner in and switching are played too.
  std::vector<int> heroes{characterId};
  if (arguments.partner_id == kAny) heroes.push_back(RandomCharacterId(characterId));
  // A partner equal to the hero is dropped: hero 3 with partner 3 plays as {3}, with partner 5 as
  // {3, 5}. The random draw above excludes the hero for the same reason.
  if (arguments.partner_id > 0 && arguments.partner_id != characterId) heroes.push_back(arguments.partner_id);
  const int difficultyId =
      arguments.difficulty_id == kAny
          ? Deref(CommonFunctions::RandomElement(Game::Data().difficultySettingsList)).difficultyId
          : arguments.difficulty_id;
  if (arguments.start_level_id == kAny) return Game::PlayNewGame(heroes, difficultyId);

  // The jump starts the run at the level's chapter and section on the first difficulty: the one drawn above
  // is not handed on.
  DebugSettings::Instance().playSpecialLevel = SpecialLevelType::JumpLevel;
  DebugSettings::Instance().jumpLevelId = arguments.start_level_id;
  DebugSettings::TempJumpLevel = true;
  // PlayNewGame is handed the heroes, but this path bypasses it, so they go into the session
  // before the scene changes.
  Game::Session().SetPlayer(0, heroes);
  Game::GoToMainGameScene();
}

bool GameTestManager::HasErrands() const {
  return arguments.claim_mails || arguments.redeem_code || arguments.buy_shop_row != kAny;
}

// Awaits the errands one after another, so that two of them do not compete for the front screen.
// An errand that fails logs an error and returns, and the next one still gets its turn; the run
// starts in either case, even without the online services.
Routine GameTestManager::RunErrands() {
  onErrand = true;
  if (!Game::QVPlatform()) {
    LogError("The bot's errands at the title need the online services");
  } else {
    if (arguments.claim_mails) co_await ClaimMails();
    if (arguments.redeem_code) co_await RedeemCode(*arguments.redeem_code);
    if (arguments.buy_shop_row != kAny) co_await BuyShopRow(arguments.buy_shop_row);
  }
  // Cleared before the run starts, since IsOnErrand tells the launcher which panels to leave
  // alone.
  onErrand = false;
  StartSession();
}

Routine GameTestManager::ClaimMails() {
  QVSDKPlatform& bridge = Deref(Game::QVPlatform());
  Ref<UIPanel> pages(bridge.OpenMails());
  const double start = Clock::RealTime();
  // The page claims from its list, which comes with the mail service's answer.
  std::shared_ptr<std::vector<MailInfo>> listed;
  // Looked up afresh on each call instead of being kept, because the tab panel may close or show
  // another page while the routine is suspended.
  const auto page = [&] {
    const auto* tabs = dynamic_cast<const PanelTabPages*>(pages.Get());
    return tabs ? dynamic_cast<PanelMails*>(tabs->GetOpeningPage()) : nullptr;
  };
  co_await Until([&] {
    return (page() && Front() == page() && bridge.TryGetMails(listed)) ||
           Clock::RealTime() - start > kLongestSettle;
  });
  // Also reached when the wait ran out. The list is asked for only while the page is in front, so
  // it stays null if the page never got there.
  if (!page() || !listed) {
    LogError("The mail page never listed the mails");
    co_return;
  }
  co_await NextFrame();
  page()->AcceptAllAttachment();
  co_await SettleErrand(pages);
}

// The code is taken by value: the coroutine suspends before using it, and its frame must own the
// text until then.
Routine GameTestManager::RedeemCode(std::string code) {
  UIController* ui = UIController::Instance();
  Deref(Game::QVPlatform()).OpenExchangeCode();
  // Looked up right after the call that opens it, with no wait in between, so a panel that opened
  // later would be reported as missing.
  Ref<PanelExchangeCode> panel(ui ? ui->GetOpeningPanel<PanelExchangeCode>(PanelType::ExchangeCode)
                                  : nullptr);
  if (!panel || !panel->inputField) {
    LogError("The gift code's panel did not open");
    co_return;
  }
  co_await NextFrame();
  panel->inputField->SetText(std::move(code));
  panel->OnConfirm();
  co_await SettleErrand(Ref<UIPanel>(panel.Get()));
}

Routine GameTestManager::BuyShopRow(int id) {
  const auto& rows = Game::Data().iaps;
  const auto found = std::ranges::find_if(rows, [id](const IapData* row) { return row && row->Id() == id; });
  // Characters are refused along with unknown ids, before any shop page is opened.
  if (found == rows.end() || (*found)->ItemType() == IapItemType::Character) {
    LogError("The bot buys no shop row {}", id);
    co_return;
  }
  const IapData* row = *found;
  Ref<PanelIAPNew> shop(PanelIAPNew::Open(row->ItemType()));
  const double start = Clock::RealTime();
  // The tile is pressed on its page, once that is the screen in front.
  const auto page = [&]() -> UIPanel* {
    UIPanel* opening = shop ? shop->GetOpeningPage() : nullptr;
    return opening && Front() == opening ? opening : nullptr;
  };
  co_await Until([&] { return page() || Clock::RealTime() - start > kLongestSettle; });
  co_await NextFrame();
  // The two kinds of page are pressed differently. A page of tiles opens the detail of the row,
  // while the diamond page sells a single item and is used only if that item is this very row.
  // Anything else, including a wait that ran out, ends as an error.
  if (auto* tiles = dynamic_cast<PanelIAPPage*>(page())) {
    tiles->ShowItemDetail(row);
  } else if (auto* diamonds = dynamic_cast<PanelIAPDiamondPage*>(page());
             diamonds && diamonds->item && diamonds->item->Data() == row && diamonds->countController &&
             diamonds->countController->amountField) {
    // One unit, typed as its amount of diamonds over the page's own amount.
    int unit = 0;
    row->IsDiamond(unit);
    diamonds->countController->amountField->SetText(std::to_string(unit));
    diamonds->OnClickItem();
  } else {
    LogError("The shop's page of row {} did not open", id);
    co_return;
  }
  co_await SettleErrand(Ref<UIPanel>(shop.Get()));
}

Routine GameTestManager::SettleErrand(Ref<UIPanel> opened) {
  const double start = Clock::RealTime();
  int quietFrames = 0;
  // Its screen in front again, with nothing on its way to or from the services for a while: a request may
  // go out a few frames after the press, and an answer's awards are shown and closed first.
  while (quietFrames < kQuietFramesToEnd && opened) {
    const UIPanel* front = Front();
    // The front screen may be the opened panel itself or one of its pages, which name it as their
    // parent. An award or question on top matches neither and so keeps the errand waiting.
    const bool settled = front && (front == opened.Get() || front->ParentPanel.Get() == opened.Get()) &&
                         HttpClient::TransfersInFlight() == 0;
    // Quiet frames must follow one another: a transfer after 29 of them sets the count to 0, and
    // another 30 are needed.
    quietFrames = settled ? quietFrames + 1 : 0;
    if (Clock::RealTime() - start > kLongestSettle) {
      LogWarning("An errand at the title ends unsettled");
      break;
    }
    co_await NextFrame();
  }
  // Reached after a timeout as well, so an unsettled errand does not leave its screen open. The
  // screen may also have closed by itself, which ends the loop early and leaves nothing to pop.
  if (opened && opened->IsVisible()) opened->Pop();
  // The next errand, or the run, starts only once the screen is really gone. This wait has no time
  // limit.
  co_await Until([opened] { return !opened || !opened->IsVisible(); });
}

void GameTestManager::OnSessionStart() {
  // The controller lives as long as the run does: OnSessionEnd destroys it, so finding one here
  // means the same run goes on. Without this check each reload would count as another loop.
  if (characterController) return;  // A reload of the run it is playing.
  characterController = std::make_unique<GameTestCharacterController>();
  characterController->OnGameStart(arguments);
  status.characterId = Game::Session().playerInfos.at(0)->characterIds.at(0);
  status.difficultyId = Game::Session().difficultyId;
  ++status.loopedTimes;
  UpdateStatus();
}

void GameTestManager::OnLevelStart(GameController& level) {
  gameController = &level;
  if (characterController) characterController->OnLevelStart(level);
  const bool isBossLevel = GameController::isBossLevel();
  // An ordinary level draws a new interval each time it starts, a boss level about half the time;
  // otherwise the timer keeps what it had left.
  if (arguments.test_game_save && (!isBossLevel || Random::Value() > 0.5f)) UpdateSaveLoadTimer();
  if (arguments.enable_boss_spec) {
    DebugSettings::Instance().setAttackValue = kQuickBossDamage;
    // Assigned on each level, not just set on boss levels, so the raised attack ends with the boss
    // level.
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
  // Counts played time only, since pauses and loading return above. With 0.01 left and a frame of
  // 0.016 the timer drops to -0.006 and the flag is set. At 0 or less it no longer runs, so the
  // flag stays until a reload takes it.
  if (saveLoadTimer > 0 && (saveLoadTimer -= deltaTime) <= 0) saveLoadDue = true;
  // A reload starts a fight again: a save in a battle room keeps the run as it was when the room began, and a
  // boss level is built anew until its boss is beaten, while the level's clock runs on. Once a level is
  // enough, or a fight longer than the longest interval would never end.
  const BossMap* boss = gameController->bossMap.Get();
  const bool inBattle =
      gameController->isLockingSaving || (GameController::isBossLevel() && boss && !boss->passed);
  // The first reload in battle on a level goes ahead at once. A later one that falls due in battle
  // waits, still flagged, until the fight is over; reloads outside battle are not limited.
  if (saveLoadDue && !(inBattle && reloadedInBattle)) {
    saveLoadDue = false;
    reloadedInBattle = reloadedInBattle || inBattle;
    UpdateSaveLoadTimer();
    // The level is let go of before the call, so IsPlaying answers false until OnLevelStart brings
    // the next controller.
    std::exchange(gameController, nullptr)->TestSaveAndLoadGame();
    return;
  }
  if (characterController) characterController->Update();
  // The level is checked again because the bot's own update may have ended it, and OnLevelEnd
  // clears the pointer.
  if (gameController && gameController->LevelTime > kStuckSeconds) EndAsStuck();
}

// The gold that the hero leaves each level with, and what a shop on it asked: the gold held at a shop lies
// between the last level's figure and this one's.
void GameTestManager::ReportGoldAndShop() const {
  const PlayerEntity* hero = GameController::MyPlayer();
  if (!hero || !hero->backpack) return;
  std::string goods;
  for (RenderEntity* entity : ObjectsManager::Instance()->GetRegisteredObjects()) {
    const auto* onSale = dynamic_cast<const ShopItemEntity*>(entity);
    // Things already marked as trash still sit among the registered objects and are passed over.
    if (!onSale || !onSale->data || onSale->IsTrash()) continue;
    goods += fmt::format(" {} ({}: {})", onSale->PurchasePrice(), EnumText(onSale->data->usage),
                         onSale->data->GetName());
  }
  // Without goods the last part falls away, as in "Level 3 ends with 120 gold".
  LogInfo("Level {} ends with {} gold{}{}", Game::Session().LevelId, hero->backpack->Gold(),
          goods.empty() ? "" : "; its shop asked", goods);
}

bool GameTestManager::OnLevelEnd() {
  // Must come before the level is cleared below, as its presence shows that there was a level in
  // play. A reload clears it too, so no report follows from that.
  if (gameController && arguments.report_gold) Guarded("the gold report", [this] { ReportGoldAndShop(); });
  gameController = nullptr;
  reloadedInBattle = false;
  // With an end level of 5, leaving level 4 goes on and leaving 5 or any later one ends the run.
  // The answer is kept in a variable because OnSessionEnd may start a new run, after which the
  // session's level could be another.
  const bool endsRun = arguments.end_level_id != kAny && Game::Session().LevelId >= arguments.end_level_id;
  if (endsRun) OnSessionEnd();
  return endsRun;
}

void GameTestManager::OnSessionEnd() {
  gameController = nullptr;
  characterController.reset();
  // loopedTimes was raised when the run began, so it includes the run that just ended. With
  // loop_times at 3 the third run gives 3 < 3, which is false, and the test ends. One run is
  // played even when loop_times is 0.
  status.loopedTimes < arguments.loop_times ? StartSession() : OnTestEnd();
}

void GameTestManager::EndAsStuck() {
  // Update calls this on every played frame past the limit, including those spent waiting for the
  // services. The check keeps the error from being logged and counted again.
  if (!sharedMemoryFile || ending) return;
  LogError("Player Stuck. Game Test Terminated Early!");
  OnTestEnd();
}

void GameTestManager::DrawDebugInfo() const {
  if (characterController) characterController->DrawDebugInfo();
}

void GameTestManager::WriteResult() const {
  if (characterController && arguments.play_the_pair) {
    LogInfo("The pair changed hands {} times and called the partner in {} times",
            characterController->Switches(), characterController->Calls());
  }
  auto messages = BugTracing::GetAllMessages().value_or(std::vector<BugTracing::BugTracingMessageStruct>());
  // Members are initialised in the order written, so the size is read before the messages are
  // moved out in the last one. Moving that member forward would break the count.
  const GameTestResult result{.errorCount = status.errorCount,
                              .uniqueErrorCount = static_cast<int>(messages.size()),
                              .runningTime = TimeSpanText(Clock::RealTime()),
                              .uniqueMessages = BugTracing::GetAllUniqueMessages().value_or(
                                  std::vector<BugTracing::BugTracingUniqueMessageStruct>()),
                              .originalMessages = std::move(messages)};
  // A failed write is logged while the test still listens, so it adds to the error count that
  // FinishTest turns into the exit code.
  if (const auto error = WriteFileAtomically(arguments.ResultFilePath(), ToJson(result, /*indent=*/true))) {
    LogError("cannot write {}: {}", arguments.ResultFilePath().string(), error.message());
  }
}

void GameTestManager::OnTestEnd() {
  // Several paths lead here, so the flag is set and tested in one step and only the first call
  // goes on. It stays set while EndOnceSettled waits over many frames.
  if (!sharedMemoryFile || std::exchange(ending, true)) return;
  if (!arguments.settle_before_quit) return FinishTest();
  Game::Host().StartRoutine(EndOnceSettled());
}

Routine GameTestManager::EndOnceSettled() {
  const double start = Clock::RealTime();
  int quietFrames = 0;
  // A request may go out a few frames after what asked for it, and a reply's handler may send the next.
  while (quietFrames < kQuietFramesToEnd) {
    // The game's end result is checked besides the transfers, so a report still marked as waiting
    // holds the test open even when nothing is in flight.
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
  if (!sharedMemoryFile) return;
  // Comes before StopListening, so that errors from writing the result still reach the log and the
  // count.
  WriteResult();
  Game::Host().OnBeforeUpdateCallback.Unsubscribe(this);
  StopListening();
  // The view points into the block's memory, so it is emptied before the block goes.
  sharedMemoryStream = {};
  sharedMemoryFile.reset();
  BugTracing::SaveStorage();
  // Here the exit code tells the runner the outcome: 0 without errors, 1 with at least one,
  // whatever the number.
  if (arguments.settle_before_quit) Application::Quit(status.errorCount == 0 ? 0 : 1);
  Game::Quit(AppQuitType::Unknown);
}

}  // namespace game
