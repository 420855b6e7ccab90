// The level's step of each frame.
#include "game/devtools/tests/game_test_manager.h"
#include "game/flow/controller/game_time_state.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/input/input_controller.h"

namespace game {

void GameController::OnFrame() {
  if (IsInGamePhase()) UpdateLevelInPlay();
  // The phase may have changed above.
  if (CurrentPhase == Phase::None || CurrentPhase == Phase::Load)
    loadTime += Clock::UnscaledDeltaTime();
  else
    gameTime->CheckViabrate();
  UpdateTimeSlow();
  if (DebugSettings::Instance().displayDebugLines) DrawDebugOverlay();
}

void GameController::DrawDebugOverlay() const {
  if (Game::Tester) Game::Tester->DrawDebugInfo();
}

void GameController::UpdateLevelInPlay() {
  const float seconds = Clock::DeltaTime();
  LevelTime += seconds;
  SetSessionTime(SessionTime() + seconds);
  if (!IsPause) {
    if (fpsTracer) fpsTracer->Update();
    // Captures nothing, so that asking every frame allocates nothing; the notice pauses the level in play.
    const bool noticeShown = Game::Input().TryShowUnknownGamepadMessage([] {
      if (GameController* controller = GameController::Instance()) controller->ResumeGame();
    });
    if (noticeShown) PauseGame(true, false);
  }
  if (CurrentPhase == Phase::GameBeforePlayerMove) CheckPlayerStart();
  ShowOtherPlayerPos();
  ShowPetPos();
  CheckPause();
  CheckInBattle();
  CheckTriggerRooms();
  CheckTrapRooms();
  CheckExitElite();
  SaveIfAccountValueMoved();
  CheckZooming();
  TryOptimizeFixedFrameRate();
}

}  // namespace game
