#pragma once

namespace game {

// The engine runs headless on the packaged content, once for the whole program.
void StartEngineOnce();
// Stops it, if it was started, and removes its data folder: the game's state goes before the program's
// statics do.
void StopEngine();

// Loads the menu scene once, then enters the level as the tests do.
bool EnterLevelFromMenu(int levelId, int seed);

}  // namespace game
