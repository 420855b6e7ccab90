// The game's scenes open in these tests without the menu before them. The menu's start-up makes the host
// that brings the frame to the hub before anything else; every test starts as it would.
#include "game/flow/game.h"
#include "support/engine_test.h"

namespace game {
namespace {

const bool kHostAtStart = (engine::EngineTest::onStarted = &Game::PreInit, true);

}  // namespace
}  // namespace game
