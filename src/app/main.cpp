#include <CLI/CLI.hpp>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "game/devtools/tests/game_test_launcher.h"

namespace {

using engine::Application;
using engine::Path;

Path DefaultDataDir() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && Path(dataHome).is_absolute()) return Path(dataHome) / "duskmere";
  const char* home = std::getenv("HOME");
  return Path(home ? home : ".") / ".local/share/duskmere";
}

Path DefaultContentDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content"; }

// None when the command line only asked for help or the version. Throws when it is malformed.
std::optional<engine::ApplicationConfig> ReadCommandLine(int argc, char** argv) {
  engine::ApplicationConfig config{
      .version = DUSKMERE_VERSION, .dataDir = DefaultDataDir(), .contentDir = DefaultContentDir()};
  CLI::App app("Duskmere, an action roguelike for a pair of heroes.", "duskmere");
  app.set_version_flag("--version", "Duskmere " DUSKMERE_VERSION);
  app.add_option("--data-dir", config.dataDir, "Where saves and preferences are kept")->type_name("DIR");
  app.add_option("--content", config.contentDir, "The packaged content")->type_name("DIR");
  app.add_flag("--touch", config.touch, "The phone interface, with the mouse as a finger");
  auto* headless =
      app.add_flag("--headless", config.headless, "No window or sound, and as fast as the machine goes");
  app.add_option("--seed", config.seed, "Fixes all that would differ between two starts")->needs(headless);
  app.add_option("test", config.arguments,
                 "testArgs:JSON or testArgsPath:FILE starts the automated game test")
      ->check([](const std::string& argument) {
        const bool known = argument.starts_with("testArgs:") || argument.starts_with("testArgsPath:");
        return known ? "" : "unknown argument " + argument;
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& request) {
    app.exit(request);
    return std::nullopt;
  }
  return config;
}

int Play(engine::ApplicationConfig config) {
  if (std::getenv("DUSKMERE_VERBOSE")) engine::SetLogThreshold(engine::LogLevel::Info);
  Application::Start(std::move(config));
  game::GameTestLauncher::LaunchIfRequested();
  engine::Scenes::Load("menu");
  Application::RunFrame();
  if (engine::Scenes::Current().empty()) Application::FailStart("the first scene could not be loaded");
  while (!Application::HasQuit()) Application::RunFrame();
  Application::Stop();
  return Application::ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::optional<engine::ApplicationConfig> config = ReadCommandLine(argc, argv);
    return config ? Play(std::move(*config)) : 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "duskmere: {}\n", error.what());
    Application::Stop();
    return Application::kExitStartFailed;
  }
}
