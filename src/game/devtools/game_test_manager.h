#pragma once

namespace game {

class GameController;

// What the game tells an automated player about. Game::Tester is one while a test drives the game.
class GameTestManager {
 public:
  virtual ~GameTestManager() = default;

  // A run begins or is resumed.
  virtual void OnSessionStart() = 0;
  virtual void OnLevelStart(GameController& level) = 0;
  virtual void OnLevelEnd() = 0;
  // The run was won.
  virtual void OnSessionEnd() = 0;
};

}  // namespace game
