#pragma once

#include <vector>

namespace game {

// Starts a new run of two heroes at that level, with a fixed seed, from the menu scene, and runs frames until
// the heroes could move. The heroes' first-run movies count as seen. Answers false when that took more than a
// minute of frames.
bool EnterLevel(int levelId, int seed, std::vector<int> heroes = {1, 2});

}  // namespace game
