// The end of a run: victory, death with its one offer of a revive, the final defeat, and the report of the
// run's end to the game service.
#include "game/data/data_manager.h"
#include "game/data/records/player_role_data.h"
#include "game/data/settings/difficulty_settings.h"
#include "game/devtools/tests/game_test_manager.h"
#include "game/flow/controller/game_time_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/flow/progression/game_progression_system.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/foundation/panel_host.h"
#include "game/fx/audio/audio_manager.h"
#include "game/level/generation/pipeline/level_generator_new.h"
#include "game/level/objects/interactables/treasure_box_entity.h"
#include "game/player/player_entity.h"
#include "game/services/ad_helper.h"
#include "game/services/platform_api.h"
#include "game/services/screens/panel_movie.h"
#include "game/storage/achievement_manager.h"
#include "game/storage/statistics_manager.h"
#include "game/ui/menus/guidance/guidance_controller.h"
#include "game/ui/run/panels/panel_run_end.h"
#include "generated/ml_key.h"

namespace game {
namespace {

// Ends a run by victory or defeat, both closed by GameEnd, which moves the level to Phase::End;
// Win and Lose do nothing once that phase is reached. Win settles the awards, reports and records
// the run, then shows an ending movie or the victory screen. Lose either settles the defeat at
// once through OnRealLose or, when a revive can be offered, saves and leaves the run open until
// the panel's callbacks decide. NoticeServerGameEnd leaves the service's answer in the session,
// where IE_WaitServerGameEndResult polls for it and offers a retry.
constexpr float kDeathSlowScale = 0.2f;
constexpr float kDeathSlowSeconds = 1;
// The second stretch eases from 0.2 up to this scale before the pause.
constexpr float kDeathFadeToScale = 0.5f;
constexpr float kRespawnFadeSeconds = 0.8f;
constexpr float kWinMusicFadeSeconds = 4;
constexpr float kLoseMusicFadeSeconds = 1;
// Victories are recorded under this key in place of a level id; defeats use the real one.
constexpr int kFinalLevelStatisticsKey = 999;
// A final victory on this level or the next one named plays a movie first; other levels go
// straight to the victory screen.
constexpr int kFirstEndingLevel = 304;
constexpr int kSecondEndingLevel = 407;

// Stays true after a revive, since the run is then still AboutToLose. A caller that must tell a
// revived run apart has to ask whether the hero is dead as well.
bool IsRunAboutToEnd() {
  const GameEndSettleType settled = Game::Session().gameEndSettleType;
  return settled == GameEndSettleType::AboutToLose || settled == GameEndSettleType::Lose;
}

}  // namespace

void GameController::GameEnd(PlayerEntity* player) {
  // Set before the player is checked, so the run ends even without one.
  CurrentPhase = Phase::End;
  if (!player) return;
  player->EndListenToInteractCmd();
  // A dead hero is left as is; only a living one has to be brought to rest.
  if (!player->IsDead()) {
    player->GotoIdle();
    player->StopMove(false);
    player->SetAsSystemControl();
  }
}

// ---- Victory

void GameController::Win(PlayerEntity* player) {
  // The phase turns to End in GameEnd below, so a second call cannot pay the awards or record the
  // victory again.
  if (CurrentPhase == Phase::End) return;
  GameSession& session = Game::Session();
  // The report takes isWin from this, so it has to be set before NoticeServerGameEnd is called.
  session.gameEndSettleType = GameEndSettleType::Win;
  if (isBossLevel() && levelGen) {
    if (TreasureBoxEntity* chest = levelGen->GetBossMapTreasure()) {
      std::vector<GamePropertyItem> awards = chest->GetPersistentAwards();
      // What was taken from an opened chest is the account's already, and its diamonds still on their way
      // to the hero reach her now.
      if (!chest->IsOpen) {
        // An unopened chest is paid out here, so that winning without opening it loses nothing.
        for (const GamePropertyItem& award : awards) award.AddToPlayer(CurrencyChangeSource::GameDrop);
      } else if (PlayerEntity* hero = player ? player : MyPlayer()) {
        chest->GatherDiamonds(*hero);
      }
      // Assigned, not appended, in both cases for the victory screen to show. It must come before
      // the report, whose answer adds its own awards to the same list.
      session.passFinalLevelAwards = std::move(awards);
    }
  }
  // Not awaited: the victory goes on while the report is under way.
  NoticeServerGameEnd();
  Game::Progression().CountSessionExperience();

  StatisticsManager& statistics = Game::Statistics();
  // Without a player the records go under character 0.
  const int character = player ? player->GetCharacterId() : 0;
  statistics.CommonRecord(RecordItem::CharacterLevelPassed, character, kFinalLevelStatisticsKey, 0);
  const bool isFinal = !Game::Session().HasNextLevelReal();
  if (isFinal) statistics.CommonRecord(RecordItem::CharacterWin, character, Game::Session().difficultyId, 0);
  Game::Achievement().CheckCharacterWinningAchievements();
  statistics.RecordGameEnd(GameEndType::GameFinished, nullptr, GameQuitType::Unknown);
  GameEnd(player);
  AudioManager::EndAllSfx();
  AudioManager::AllBgmFadeOut();
  TryDeleteSaveData();
  if (Game::Tester) Game::Tester->OnSessionEnd();
  // When the movie plays, its callback opens the victory screen; returning here keeps the screen
  // from opening twice.
  if (isFinal && PlayEnding(Game::Session().LevelId)) return;
  OnShowVictoryScreen();
}

bool GameController::PlayEnding(int levelId) {
  // Any other level gives null, and the function then returns false without trying a movie.
  const char* ending = levelId == kFirstEndingLevel    ? "Ending1"
                       : levelId == kSecondEndingLevel ? "Ending2"
                                                       : nullptr;
  // A movie that cannot play leads straight to the victory screen.
  return ending && PanelMovie::PlayEndingMovie(ending, [](PanelMovie*) {
           // Looked up when the movie ends and not captured, since the level's controller may be
           // gone by then.
           if (GameController* controller = GameController::Instance()) controller->OnShowVictoryScreen();
         });
}

void GameController::OnShowVictoryScreen() {
  const PanelType type = Game::Session().IsVariantLevel() ? PanelType::WinTrue : PanelType::Win;
  // Its confirm button leads to OnWinConfirm.
  if (UIPanel* panel = PanelHost::Current()->GetPanel(type, UILayer::Normal)) panel->Push();
  // The music changes even when no panel could be had.
  AudioManager::MainBgmFadeTo(AudioUseType::BgmWin, kWinMusicFadeSeconds);
}

// ---- Death and defeat

void GameController::Lose(PlayerEntity* player) {
  (void)player;  // The main player is the one whose death ends the run.
  if (CurrentPhase == Phase::End) return;
  GameSession& session = Game::Session();
  // Set before the early returns below, so a death in the guidance or under the respawn switch
  // leaves this mark too, while the phase stays short of End.
  session.gameEndSettleType = GameEndSettleType::AboutToLose;
  // The guidance handles its own deaths: nothing is saved or recorded, and no panel opens.
  if (isGuidance()) {
    if (GuidanceController* guidance = GuidanceController::Instance()) guidance->OnPlayerDied();
    return;
  }
  if (DebugSettings::Instance().enableRespawn) {
    if (PlayerEntity* main = MyPlayer()) PlayerRespawn(main->Position2D());
    return;
  }
  // May be null, in which case the difficulty does not bar the revive.
  const DifficultySettings* difficulty = session.CurrentDifficultySettings;
  const bool offerRevive =
      Game::Platform().EnableAd() && AdHelper::GetAdRemainCount(AdScene::PlayerDied) >= 1 &&
      session.revivedByAdCount < MaxAdRevivePerGameSession && !(difficulty && difficulty->disalbeAdsRevive);
  if (offerRevive) {
    // With a revive still possible nothing is recorded as lost yet; OnRealLose runs only if the
    // panel's callback calls it.
    SaveGame(false);
  } else {
    OnRealLose();
  }

  // The panel opens once the first second of slow motion is over. When something overrides or ends that
  // slow motion first, the panel still opens when the second is up.
  auto shown = std::make_shared<bool>(false);
  // The callback outlives this call, so it holds a Ref that tests false once the controller is
  // gone.
  const Ref<GameController> self(this);
  const std::shared_ptr<TimeSlowTask> slow = TimeSlow(
      TimeSlowType::GameProcess, kDeathSlowScale, kDeathSlowSeconds, TimeSlowMode::OverrideAll,
      [self, shown, offerRevive] {
        // The flag is shared with SlowDownToDefeat. exchange returns the old value, so whichever
        // comes first gets false and opens the panel, and the other leaves.
        if (!self || std::exchange(*shown, true)) return;
        self->ShowLosePanel(offerRevive);
      },
      false);
  if (!slow) return;
  // Follows the first second: the time scale fades to 0.5, then time pauses.
  slow->AppendFadeTo(kDeathFadeToScale, LoseTimeSlowDuration, TimeSlowMode::Default).AppendPause();
  // Ends the wait of an earlier death, so that only one is ever pending.
  defeatDelay.Stop();
  defeatDelay = StartRoutine(SlowDownToDefeat(slow, shown, offerRevive));
}

Routine GameController::SlowDownToDefeat(std::shared_ptr<TimeSlowTask> slow, std::shared_ptr<bool> shown,
                                         bool offerRevive) {
  // A pause only suspends the task, and then it waits as the slow motion does.
  co_await Until([this, slow, shown] { return *shown || !gameTime->timeSlows.Holds(*slow); });
  if (*shown) co_return;
  // What is left of the first stretch: cut off 0.3 seconds into a duration of 1, it leaves 0.7 to
  // wait.
  const float rest = slow->duration - slow->goneTime;
  if (rest > 0) co_await RealSeconds(rest);
  // Asked again after the wait, during which the panel may have opened or the session may have
  // moved on to another run.
  if (*shown || !IsRunAboutToEnd()) co_return;
  const PlayerEntity* main = MyPlayer();
  // A revive leaves the run marked as about to be lost, so only a living hero shows that no panel
  // is due.
  if (main && !main->IsDead()) co_return;
  *shown = true;
  ShowLosePanel(offerRevive);
}

void GameController::OnRealLose() {
  GameSession& session = Game::Session();
  // Set before the report, which then carries isWin as false.
  session.gameEndSettleType = GameEndSettleType::Lose;
  PlayerEntity* main = MyPlayer();
  GameEnd(main);
  AudioManager::EndAllSfx();
  NoticeServerGameEnd();
  Game::Progression().CountSessionExperience();

  StatisticsManager& statistics = Game::Statistics();
  const int level = Game::Session().LevelId;
  if (main) {
    statistics.CommonRecord(RecordItem::CharacterLevelFailed, main->GetCharacterId(), level, 0);
    if (main->data) {
      for (const std::shared_ptr<PowerUpStatus>& status : main->data->powerUps) {
        // Entries can be empty or lack their data; those are not counted.
        if (!status || !status->data) continue;
        // Skills are counted by id alone, passives by id and level; a power-up that is neither is
        // not counted.
        if (status->data->IsSkill())
          statistics.CommonRecord(RecordItem::SkillLoseCount, status->data->dataId, {}, 0);
        else if (status->data->IsPassive())
          statistics.CommonRecord(RecordItem::PowerUpPassiveLevelFailed, status->data->dataId, level, 0);
      }
    }
  }
  // The killer may be missing, and a null is then recorded.
  statistics.RecordGameEnd(GameEndType::GameFailed, main ? main->killerObj.Get() : nullptr,
                           GameQuitType::Unknown);
  TryDeleteSaveData();
  if (Game::Tester) Game::Tester->OnSessionEnd();
}

void GameController::ShowLoseUI() {
  LogInfo("ShowLoseUI");
  if (auto* panel = PanelHost::Current()->GetPanel<PanelLose>(PanelType::Lose, UILayer::Normal)) {
    // The panel keeps this callback, so it holds a Ref and does nothing once the controller is
    // gone.
    panel->Init([self = Ref<GameController>(this)] {
      if (self) self->StartNewGameFromCharSelect();
    });
    panel->Push();
  }
  AudioManager::MainBgmFadeTo(AudioUseType::BgmLose, kLoseMusicFadeSeconds);
}

void GameController::ShowLoseUIWithAd() {
  auto* panel = PanelHost::Current()->GetPanel<PanelLose>(PanelType::Lose, UILayer::Normal);
  if (!panel) return;
  const Ref<GameController> self(this);
  // Three callbacks in order: revive the hero, settle the defeat, start a new game. Until the
  // second runs the run is not recorded as lost.
  panel->InitWithAd(
      [self] {
        if (self) self->OnWatchedAdRevive();
      },
      [self] {
        if (self) self->OnRealLose();
      },
      [self] {
        if (self) self->StartNewGameFromCharSelect();
      });
  panel->Push();
}

void GameController::OnWatchedAdRevive() {
  // The level goes on: the run stays about to be lost until it ends.
  Game::Session().revivedByAdCount += 1;
  // The count was raised first; Lose compares it with the limit at the next death before offering
  // another revive. The hero comes back on the spot.
  if (PlayerEntity* main = MyPlayer()) PlayerRespawn(main->Position2D());
}

void GameController::PlayerRespawn(Vec2 position) {
  // Stopped first, or a defeat panel still waiting could open over the revived hero.
  defeatDelay.Stop();
  EndTimeSlowAll();
  // The hero is revived and moved in the first fade's callback, which then starts the fade back.
  // Hero and panel host are looked up again there, as either may have gone meanwhile.
  PanelHost::Current()->PlayFadeBlack(true, FadeBlackUsage::Respawn, kRespawnFadeSeconds, [position] {
    if (PlayerEntity* main = MyPlayer()) {
      main->Revive();
      // A ratio of 1 fills the health completely.
      main->RecoverHpRatio(1, false);
      main->RecoverMp(static_cast<float>(main->MpMax()), false, false);
      main->SetPosition(position);
    }
    if (PanelHost* ui = PanelHost::Current())
      ui->PlayFadeBlack(false, FadeBlackUsage::Respawn, kRespawnFadeSeconds);
  });
}

// ---- The report of the run's end

Task<> GameController::NoticeServerGameEnd() {
  GameSession& session = Game::Session();
  const std::string runId = session.sessionUniqueId;
  GameEndReport report;
  report.isWin = session.gameEndSettleType == GameEndSettleType::Win;
  report.levelId = session.LevelId;
  report.exp = session.Experience;
  report.totalSeconds = static_cast<float>(session.time);
  report.runId = runId;
  const auto& difficulties = Game::Data().difficultySettingsList;
  for (size_t i = 0; i < difficulties.size(); ++i) {
    if (difficulties[i] && difficulties[i]->difficultyId == session.difficultyId) {
      // The place in the list counted from one: the third entry reports 3. Empty entries still
      // take up a place, and an unknown difficulty leaves the report's default.
      report.difficultyLevel = static_cast<int>(i) + 1;
      break;
    }
  }
  // Set before the wait below, so that a waiter finds Waiting and does not send a second report.
  session.gameEndServerResult = RequestServerResult::Waiting;
  const auto result = co_await Game::Platform().OnGameEndAsync(report);
  // The platform's journal has granted the awards to the account, once: here they are only shown.
  GameSession& answered = Game::Session();
  if (const GameEndResult* reply = result.Data()) {
    // Added after the boss chest's awards, which Win has already put in this list.
    for (const GamePropertyItem& award : reply->awards) answered.passFinalLevelAwards.push_back(award);
    answered.gameEndServerResult = RequestServerResult::Received;
    LogInfo("GameVerify GameEnd OK");
  } else {
    // Leaves the decision to the waiting routine, which asks the player about a retry.
    answered.gameEndServerResult = RequestServerResult::Failed;
    LogInfo("GameVerify GameEnd Failed");
  }
}

Routine GameController::IE_WaitServerGameEndResult() {
  // The wait belongs to the run that was shown: once the session has been reset for the next one, it ends.
  const std::string runId = Game::Session().sessionUniqueId;
  while (true) {
    GameSession& session = Game::Session();
    // A session without an id has nothing to wait for.
    if (runId.empty() || session.sessionUniqueId != runId) co_return;
    switch (session.gameEndServerResult) {
      // Loops again without letting a frame pass, so it relies on the call having moved the state
      // on from NotStarted by the time it returns.
      case RequestServerResult::NotStarted: NoticeServerGameEnd(); continue;
      case RequestServerResult::Waiting: co_await NextFrame(); continue;
      case RequestServerResult::Received: co_return;
      case RequestServerResult::Failed: {
        Task<bool> asked = PanelHost::Current()->ShowConfirmDialogAsync(
            MLString(MLKey::ui_win_message_fetchWinAwardsFailed), false, false,
            MLString(MLKey::ui_confirm_retry), MLString(MLKey::ctrl_cancel));
        co_await Until([asked] { return !asked.IsPending(); });
        // A dialog that was cancelled, failed or answered with no ends the wait and leaves the
        // result as Failed.
        if (!asked.IsCompleted() || asked.IsFaulted() || !asked.Result()) co_return;
        // The session may have been reset while the dialog was open; writing the state then would
        // touch the next run's report.
        if (Game::Session().sessionUniqueId != runId) co_return;
        // The next pass of the loop sees NotStarted and sends the report again.
        Game::Session().gameEndServerResult = RequestServerResult::NotStarted;
        continue;
      }
    }
  }
}

}  // namespace game
