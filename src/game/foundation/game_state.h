#pragma once

#include "game/prelude.h"

namespace game {

class GameHostComponent;
class GameTestManager;
class IPlatformAPI;
class QVSDKPlatform;
struct VersionSettings;

// What the game is doing around the runs, where the floors below it read it: whether the pair plays online
// and which seat is ours, whether the application is suspended, how far the start-up has come, the test that
// drives it. `Game` derives from it, so `Game::IsMultiplayer` and the others name these same variables; the
// few of the game's services that the floors below reach are declared here and made by the game
// (flow/game.cpp), as `Game::Host` and the others.
struct GameState {
  static inline int MyPlayerIndex = 0;
  static inline bool IsMultiplayer = false;
  static inline bool IsServer = false;
  static inline bool IsSuspending = false;

  static inline bool HaveInit1 = false;
  static inline bool HaveInit2 = false;  // Cleared by a sign-out.
  static bool HaveInited() { return HaveInit2; }

  // Null in normal play.
  static inline GameTestManager* Tester = nullptr;
  static inline Event<> OnResolutionChanged;

  static GameHostComponent& Host();
  // The online bridge; null when the game plays offline.
  static QVSDKPlatform* QVPlatform();
  // Null until Platform has made one: what runs at a stop must not make a platform for the next start.
  static IPlatformAPI* PlatformIfMade();
  static const VersionSettings* VersionConfigure();
};

}  // namespace game
