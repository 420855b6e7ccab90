/*
 * Starts the engine once on a temporary data folder, brings up the menu when it is needed and
 * enters levels from there. The folder's path links start and stop: it is empty until the engine
 * is started, and StopEngine then does nothing.
 */
#include "bench_engine.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/application.h"
#include "engine/scene/scenes.h"
#include "game/level/level_entry.h"
#include "game/ui/panels/ui_controller.h"

namespace game {
namespace {

// A condition that never holds ends the wait after 3600 frames, not never.
constexpr int kMostFrames = 60 * 60;

Path& DataFolder() {
  static Path folder;
  return folder;
}

template <class Condition>
bool RunFramesUntil(Condition condition) {
  for (int frame = 0; frame < kMostFrames; ++frame) {
    if (condition()) return true;
    Application::RunFrame();
  }
  // The last frame may have met the condition, so it is tested once more.
  return condition();
}

}  // namespace

void StartEngineOnce() {
  static const bool started = [] {
    std::string folder = std::filesystem::temp_directory_path() / "duskmere-bench-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so folder is the real path afterwards.
    if (!mkdtemp(folder.data())) std::abort();
    DataFolder() = folder;
    setenv("ALSOFT_DRIVERS", "null", 1);
    const Path exe = std::filesystem::read_symlink("/proc/self/exe");
    Application::Start({.version = "1.0.0",
                        .dataDir = Path(folder),
                        .contentDir = exe.parent_path() / "content",
                        .headless = true,
                        .seed = 1});
    return true;
  }();
  (void)started;
}

void StopEngine() {
  if (DataFolder().empty()) return;
  Application::Stop();
  std::filesystem::remove_all(DataFolder());
}

bool EnterLevelFromMenu(int levelId, int seed) {
  StartEngineOnce();
  if (!UIController::Instance()) {
    Scenes::Load("menu");
    if (!RunFramesUntil([] { return UIController::Instance() && UIController::Instance()->CurrentPanel(); }))
      return false;
  }
  return game::EnterLevel(levelId, seed);
}

}  // namespace game
