// Game time: the changes of time that the level asks for, the physics step that follows it, hit pauses with
// their rumble, and the counted pause.
#include "engine/core/application.h"
#include "game/data/settings/combat_settings.h"
#include "game/data/settings/game_const.h"
#include "game/flow/controller/game_time_state.h"
#include "game/flow/controller/pause_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/foundation/panel_host.h"
#include "game/fx/audio/audio_manager.h"
#include "game/input/input_controller.h"
#include "game/level/objects/interactables/bubble_entity.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/run/panels/panel_block_start.h"

namespace game {
namespace {

// The physics step at normal speed. It belongs to the process: an adapted step carries into later levels.
float targetFixedTimeStep = 1.f / 60;

// Ten frames a second below this line would not matter on their own, because
// CheckGraphicsPerformance compares it with an average over many frames.
constexpr float kSlowFrameTime = 1.f / 30;
constexpr int kGraphicsChecks = 10;
constexpr float kFrameStepDeadBand = 0.1f;
constexpr float kMinHitVibrateSeconds = 0.03f;
constexpr float kMaxHitVibrateSeconds = 0.06f;
// The list of kept tasks stops growing here. A ninth task held at the same time is still handed
// out, but it is freed with its last holder instead of being reused.
constexpr size_t kKeptTimeSlows = 8;

// A task that nobody holds any more, cleared, for the next change of time: every blow a hero takes slows
// time. Answers a new one when all the kept ones are still held.
std::shared_ptr<TimeSlowTask> FreeTimeSlowTask() {
  static std::vector<std::shared_ptr<TimeSlowTask>> kept;
  for (std::shared_ptr<TimeSlowTask>& task : kept) {
    // A count of one means that only this list still refers to the task. Assigning an empty task
    // then drops the old callback and whatever it captured.
    if (task.use_count() == 1) {
      *task = {};
      return task;
    }
  }
  auto task = std::make_shared<TimeSlowTask>();
  if (kept.size() < kKeptTimeSlows) kept.push_back(task);
  return task;
}

}  // namespace

// ---- Changes of game time

std::shared_ptr<GameController::TimeSlowTask> GameController::TimeSlow(TimeSlowType type, float scale,
                                                                       float time, TimeSlowMode mode,
                                                                       std::function<void()> callback,
                                                                       bool ignorePlayerTeam) {
  // Every blow a hero takes slows time: its line is written from the stack instead of a new string.
  fmt::memory_buffer line;
  fmt::format_to(std::back_inserter(line), "==0322== TimeSlow {} {} {}", EnumName(type), scale,
                 EnumName(mode));
  WriteLog(LogLevel::Info, {line.data(), line.size()});
  // The request is logged even when it lasts no time, but no task starts, so callers that keep the
  // result must accept null.
  if (time == 0) return nullptr;
  std::shared_ptr<TimeSlowTask> task = FreeTimeSlowTask();
  task->type = type;
  task->scale = scale;
  task->duration = time;
  task->mode = mode;
  task->OnEnd = std::move(callback);
  task->ignorePlayerTeam = ignorePlayerTeam;
  gameTime->timeSlows.Start(task);
  // Applies the new scale at once, so the change does not wait for the next UpdateTimeSlow.
  UpdateCurrentTimeSlow();
  return task;
}

void GameController::EndTimeSlow(TimeSlowType type) {
  LogInfo("==0322== EndTimeSlow {}", EnumName(type));
  gameTime->timeSlows.End(type);
  UpdateCurrentTimeSlow();
}

void GameController::EndTimeSlowAll() {
  LogInfo("==0322== EndTimeSlowAll");
  gameTime->timeSlows.Clear();
  gameTime->ResetTimeScaleKeepingTasks();
}

// The physics step goes back to the adapted step, not to a fixed 1/60. On a phone whose step has
// grown to 1/40, normal time means 1/40. Both comparisons only spare the clock a needless write.
void GameTimeState::ResetTimeScaleKeepingTasks() {
  if (Clock::TimeScale() != 1) Clock::SetTimeScale(1);
  if (Clock::FixedStep() != targetFixedTimeStep) Clock::SetFixedStep(targetFixedTimeStep);
  globalTimeScale = 1;
  playerTeamTimeScale = 1;
}

// Run once per frame. Durations count down in unscaled time, because a freeze at scale 0 would
// never run out in scaled time. The scales are then combined again, since a task that has just
// ended may leave a different mix behind.
void GameController::UpdateTimeSlow() {
  gameTime->timeSlows.Advance(Clock::UnscaledDeltaTime());
  if (!gameTime->timeSlows.AnyRunning())
    gameTime->ResetTimeScaleKeepingTasks();
  else
    UpdateCurrentTimeSlow();
}

void GameController::UpdateCurrentTimeSlow() { gameTime->ApplyTimeScales(gameTime->timeSlows.Combine()); }

float GameController::GlobalTimeScale() const { return gameTime->globalTimeScale; }

float GameController::PlayerTeamTimeScale() const { return gameTime->playerTeamTimeScale; }

void GameTimeState::ApplyTimeScales(TimeSlowStack::Scales scales) {
  if (Clock::TimeScale() == scales.world) return;
  Clock::SetTimeScale(scales.world);
  // The step shrinks with time, so physics takes about as many steps per real second as before: at
  // scale 0.5 a step of 1/60 becomes 1/120. A scale of 0 counts as 1 here, which keeps the step
  // above zero while the world stands still.
  Clock::SetFixedStep((scales.world == 0 ? 1 : scales.world) * targetFixedTimeStep);
  globalTimeScale = scales.world;
  // A negative team scale means that the player's team has none of its own and follows the world.
  playerTeamTimeScale = scales.playerTeam < 0 ? scales.world : scales.playerTeam;
}

float GameController::GetTargetFixedTimeStep() { return targetFixedTimeStep; }

// Needed whenever targetFixedTimeStep changes, because the engine's step has to be worked out
// again under the time scale in force at that moment.
void GameController::UpdateFixedTimeScale() {
  const float timeScale = Clock::TimeScale();
  Clock::SetFixedStep(targetFixedTimeStep * (timeScale == 0 ? 1 : timeScale));
}

// ---- The physics step on a slow phone

void GameController::TryOptimizeFixedFrameRate() {
  const float timeScale = Clock::TimeScale();
  // Frames at scale 0 are left out, as the division below would have no meaning for them. Devices
  // without touch keep their step.
  if (timeScale == 0 || !Application::Config().touch) return;
  // Undoes the slowing of time to get the real length of the frame: a delta of 1/120 at scale 0.5
  // is a frame of 1/60. Otherwise a hit pause would look like a fast phone.
  const float frameTime = Clock::DeltaTime() / timeScale;
  gameTime->frameRate.recentDeltaTimes[gameTime->frameRate.recentDeltaTimesIndex] = frameTime;
  // The samples form a ring of 180: after index 179 comes 0, which overwrites the oldest one.
  gameTime->frameRate.recentDeltaTimesIndex =
      (gameTime->frameRate.recentDeltaTimesIndex + 1) % gameTime->frameRate.recentDeltaTimes.size();
  gameTime->frameRate.timeFromLastOptimizeFixedFrameRate += frameTime;
  if (gameTime->frameRate.timeFromLastOptimizeFixedFrameRate < OptimizeFixedFrameRateInterval) return;
  gameTime->frameRate.timeFromLastOptimizeFixedFrameRate = 0;

  float sum = 0;
  int count = 0;
  for (const float each : gameTime->frameRate.recentDeltaTimes) {
    // Slots not filled yet hold zero. Counting them would pull the average down and hide slow
    // frames early on.
    if (each <= 0) continue;
    sum += each;
    ++count;
  }
  const float average = count > 0 ? sum / static_cast<float>(count) : frameTime;
  // The step follows the average frame but never falls below the configured one, so a fast phone
  // does not get extra physics work.
  const float target = std::max(Game::Const().FixedTimeStep, average);
  // Small drifts are ignored. With a target of 0.025 the band runs from 0.0225 to 0.0275, so a
  // step of 1/60 (about 0.0167) is replaced by 0.025, while one of 0.024 stays.
  if (targetFixedTimeStep < (1 - kFrameStepDeadBand) * target ||
      targetFixedTimeStep > (1 + kFrameStepDeadBand) * target) {
    targetFixedTimeStep = target;
    UpdateFixedTimeScale();
  }
  CheckGraphicsPerformance(average);
}

void GameController::CheckGraphicsPerformance(float averageFrameTime) {
  // Once per installation, over the first decisions of play: a phone that cannot keep up loses the costly
  // effects.
  if (gameTime->shouldCheckedGraphicsPerformance < 0) return;
  OptionsData& options = UserDataManager::Options();
  // One slow average is enough to decide. Good averages only add to the counter below, and the
  // tenth, counted from 0, closes the check with the effects left on.
  if (averageFrameTime > kSlowFrameTime) {
    for (const Options::Item item : {Options::Item::Bloom, Options::Item::DamageNumber,
                                     Options::Item::ScreenFlash, Options::Item::Fog}) {
      options.SetBool(item, false);
    }
    gameTime->shouldCheckedGraphicsPerformance = -1;
    options.SetBool(Options::Item::HaveCheckedGraphicsPerformance, true);
    OnGraphicsSettingsUpdated();
    UserDataManager::SaveOptions();
    return;
  }
  if (++gameTime->shouldCheckedGraphicsPerformance >= kGraphicsChecks) {
    gameTime->shouldCheckedGraphicsPerformance = -1;
    options.SetBool(Options::Item::HaveCheckedGraphicsPerformance, true);
    UserDataManager::SaveOptions();
  }
}

// ---- Hit pauses and rumble

GameController::HitPause GameController::GetHitPauseTime(const HitEffectSetting* hitSetting, bool isRange,
                                                         bool isLaterHit) {
  if (!hitSetting) return {};
  const GameConst& constants = Game::Const();
  float duration = hitSetting->pauseDuration;
  if (isRange) duration *= constants.HitPauseRangeScale;
  // Both factors apply to a later hit from range. The minimum comes last, so no scaling can bring
  // the duration below it.
  if (isLaterHit) duration *= constants.HitPauseLaterScale;
  return {.timeScale = hitSetting->pauseTimeScale,
          .duration = std::max(duration, constants.HitPauseMinDuration)};
}

void GameController::MakeHitPauseForRange(const HitEffectSetting*, bool, bool, BulletEntity*, AttackArea*,
                                          BattleEntity*) {}

void GameController::MakeHitPause(const HitEffectSetting* hitSetting, bool isShake, bool isRange,
                                  bool isLaterHit) {
  if (!hitSetting) return;
  auto [scale, time] = GetHitPauseTime(hitSetting, isRange, isLaterHit);
  // A duration of zero or less is not clamped, because the lower limit would turn it into a real
  // pause. A full freeze and a mere slowdown have separate limits.
  if (time > 0) {
    const GameConst& constants = Game::Const();
    time = scale == 0 ? std::clamp(time, constants.MinHitPauseDuration, constants.MaxHitPauseDuration)
                      : std::clamp(time, constants.MinHitSlowDuration, constants.MaxHitSlowDuration);
  }
  if (isShake) {
    if (hitSetting->shakePower > 0) ShakeScreenZ(time, hitSetting->shakePower);
    // Zero means no rumble strength of its own, so the shake's is used. A negative value is kept
    // and fails the test below, which gives a shake without rumble.
    const float power = hitSetting->vibratePower != 0 ? hitSetting->vibratePower : hitSetting->shakePower;
    if (power > 0)
      VibrateGamePadForTime(power, std::clamp(time, kMinHitVibrateSeconds, kMaxHitVibrateSeconds));
  }
  // Only the pause can be switched off: the shake and the rumble above have already started by
  // now.
  if (!disableHitPause) TimeSlow(TimeSlowType::Hit, scale, time, TimeSlowMode::Default, {}, false);
}

void GameController::VibrateGamePadForTime(float power, float time) {
  if (time <= 0) return;
  // A weaker rumble gives way to a longer, stronger one that is still going.
  if (power < gameTime->lastVibratePower && time < gameTime->timeViabrateGamePad) return;
  // The power stays stored after a rumble ends, but it blocks nothing then: the time left is no
  // longer positive, so no new rumble can be shorter than it.
  gameTime->lastVibratePower = power;
  gameTime->timeViabrateGamePad = time;
  Game::Input().TryVibrate(power);
}

void GameTimeState::CheckViabrate() {
  // Counts real time, so the rumble also ends during a freeze. Once the time has run out this
  // returns early, and the stop is sent once per rumble.
  if (timeViabrateGamePad <= 0) return;
  timeViabrateGamePad -= Clock::UnscaledDeltaTime();
  if (timeViabrateGamePad <= 0) Game::Input().TryStopVibration();
}

// ---- The pause

void GameController::TryPauseGame(bool dontResume, bool showPlayingUI) {
  // Pauses nest, and only the first one stops the game, so the arguments of later calls have no
  // effect. With two pauses open, the first resume takes the count from 2 to 1 and the game stays
  // paused. Every call needs its matching TryResumeGame.
  if (pausing->pauseCount++ == 0) PauseGame(dontResume, showPlayingUI);
}

void GameController::TryResumeGame() {
  if (pausing->pauseCount-- == 1) ResumeGame();
}

void GameController::PauseGame(bool dontResume, bool showPlayingUI) {
  // Remembered so that ResumeGame brings back this very bubble; null when none is showing.
  pausing->bubbleHideBeforePause = BubbleEntity::Current();
  if (pausing->bubbleHideBeforePause) pausing->bubbleHideBeforePause->TempTryHideBubble();
  dontResumeDirectly = dontResume;
  PanelHost::Current()->OnPausingGame(showPlayingUI);
  IsPause = true;
  // Has no running time of its own: it lasts until ResumeGame ends the System type.
  TimeSlow(TimeSlowType::System, 0, TimeSlowTask::kUntilEnded, TimeSlowMode::SuspendAll, {}, false);
  AudioManager::FadeToPause();
}

void GameController::ResumeGame() {
  PanelHost::Current()->OnResumingGame();
  IsPause = false;
  EndTimeSlow(TimeSlowType::System);
  if (pausing->bubbleHideBeforePause) pausing->bubbleHideBeforePause->TempResumeBubble();
  pausing->bubbleHideBeforePause = nullptr;
  AudioManager::FadeToResume();
  OnGraphicsSettingsUpdated();
}

void GameController::CheckPause() {
  InputController& input = Game::Input();
  if (!input.GetCmdDown(InputCmd::Pause)) return;
  input.ConsumeCmd(InputCmd::Pause, true);
  OnPause();
}

void GameController::OnPause() {
  AudioManager::Play2dSfx(AudioUseType::UIConfirm);
  if (UIPanel* panel = PanelHost::Current()->GetPanel(PanelType::Pause, UILayer::Normal))
    panel->PushAndPause(true, false);
}

void GameController::OnInputDeviceDetached(InputDeviceBase* device) {
  // Losing a device that the player is not using changes nothing, and a game already paused is not
  // paused again.
  if (IsPause || !device || device != Game::Input().CurrentInputDevice()) return;
  LogInfo("Game paused due to input device disconnection");
  OnPause();
}

void GameController::OnAppSuspend() {
  // Any open pause already holds the game, so the blocking panel is not stacked on top of it.
  if (!IsInGamePhase() || pausing->pauseCount != 0) return;
  auto* block = PanelHost::Current()->GetPanel<PanelBlockStart>(PanelType::BlockStart, UILayer::Top);
  if (!block) return;
  block->Init({}, -1);
  block->PushAndPause(true, false);
}

}  // namespace game
