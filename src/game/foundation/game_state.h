#pragma once

namespace game {

// What the game is doing around the runs, where the floors below it read it: whether the pair plays online
// and which seat is ours, whether the application is suspended, whether the first start-up step is done.
// `Game` derives from it, so `Game::IsMultiplayer` and the others name these same variables.
struct GameState {
  static inline int MyPlayerIndex = 0;
  static inline bool IsMultiplayer = false;
  static inline bool IsServer = false;
  static inline bool IsSuspending = false;

  static inline bool HaveInit1 = false;
};

}  // namespace game
