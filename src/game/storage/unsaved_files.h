#pragma once

namespace game {

// Each frame: writes again, every few seconds, what the disk refused, and tells the player the first time
// that something could not be saved.
void KeepUnsavedFiles();

}  // namespace game
