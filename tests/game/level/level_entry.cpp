/*
 * Sets the seed, heroes and level before it changes scene, then runs frames itself until a new
 * controller reports ready or the frame limit is reached.
 */
#include "game/level/level_entry.h"

#include "engine/core/application.h"
#include "game/flow/game.h"
#include "game/flow/game_controller.h"
#include "game/flow/game_session.h"
#include "game/foundation/diagnostics/debug_settings.h"
#include "game/storage/records/save_data.h"
#include "game/storage/user_data_manager.h"

namespace game {

bool EnterLevel(int levelId, int seed, std::vector<int> heroes) {
  constexpr int kMostFrames = 60 * 60;
  DebugSettings::Instance().useStationaryRandom = true;
  DebugSettings::Instance().staionaryRandomSeed = seed;
  // The heroes have seen their first-run movies, which would otherwise hold the level back.
  for (const int hero : heroes) UserDataManager::UserData().playedCharacterMovies.insert(hero);
  Game::Session().SetPlayer(0, heroes);
  Game::Session().InitSessionWithId(levelId);
  // When a level is already being played, its controller is still current and ready at first.
  // Comparing against it keeps the loop from answering true for the level being left.
  const GameController* previous = GameController::Instance();
  Game::GoToMainGameScene();
  for (int frame = 0; frame < kMostFrames; ++frame) {
    const GameController* controller = GameController::Instance();
    if (controller && controller != previous && controller->IsGameReady) return true;
    Application::RunFrame();
  }
  return false;
}

}  // namespace game
