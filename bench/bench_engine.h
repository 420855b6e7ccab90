#pragma once

namespace game {

// The engine runs headless on the packaged content, once for the whole program.
void StartEngineOnce();
// Stops it, if it was started, and removes its data folder: the game's state goes before the program's
// statics do.
void StopEngine();

// Enters that level of a new run with a fixed seed, up to where the heroes could move. Answers false when it
// did not get there within a minute of frames.
bool EnterLevel(int levelId, int seed);

}  // namespace game
