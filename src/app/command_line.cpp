// The command line. It is read once at start, and the library that reads it is large, so this file keeps it
// apart from the rest of the program.

#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include "game/foundation/diagnostics/debug_settings.h"

namespace {

using engine::Path;

Path DefaultDataDir() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && Path(dataHome).is_absolute()) return Path(dataHome) / "duskmere";
  const char* home = std::getenv("HOME");
  return Path(home ? home : ".") / ".local/share/duskmere";
}

Path DefaultContentDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "content"; }

}  // namespace

std::optional<engine::ApplicationConfig> ReadCommandLine(int argc, char** argv) {
  engine::ApplicationConfig config{.version = DUSKMERE_VERSION,
                                   .dataDir = DefaultDataDir(),
                                   .contentDir = DefaultContentDir(),
                                   .commandLine = {argv, argv + argc}};
  CLI::App app("Duskmere, an action roguelike for a pair of heroes.", "duskmere");
  app.set_version_flag("--version", "Duskmere " DUSKMERE_VERSION);
  // An empty folder would be the current one, which the game would then narrow to the player alone.
  app.add_option("--data-dir", config.dataDir, "Where saves and preferences are kept")
      ->type_name("DIR")
      ->check(
          [](const std::string& folder) { return folder.empty() ? "the data folder must be named" : ""; });
  app.add_option("--content", config.contentDir, "The packaged content")->type_name("DIR");
  app.add_option("--streaming-assets", config.streamingAssetsDir,
                 "The distribution's files; without them the game plays offline")
      ->type_name("DIR");
  app.add_flag("--touch", config.touch, "The phone interface, with the mouse as a finger");
  app.add_flag("--check-services", config.checkServices,
               "Runs the online start-up against the distribution, then quits: 0 when it passed, 2 when not");
  auto* headless =
      app.add_flag("--headless", config.headless, "No window or sound, and as fast as the machine goes");
  app.add_option("--seed", config.seed, "Fixes all that would differ between two starts")->needs(headless);
  app.add_flag("--developer", game::DebugSettings::Instance().developerTools,
               "The developer's tools: the cheat page of the pause screen and the inspector");
  app.add_option("test", config.arguments,
                 "testArgs:JSON or testArgsPath:FILE starts the automated game test")
      ->check([](const std::string& argument) {
        const bool known = argument.starts_with("testArgs:") || argument.starts_with("testArgsPath:");
        return known ? "" : "unknown argument " + argument;
      });
  try {
    app.parse(argc, argv);
    // The folder named may be reached through links of the player's own; below it, a link is refused.
    std::error_code unresolved;
    if (Path resolved = std::filesystem::weakly_canonical(config.dataDir, unresolved); !unresolved)
      config.dataDir = std::move(resolved);
    // The content's own folder, which holds no distribution.
    if (config.streamingAssetsDir.empty()) config.streamingAssetsDir = config.contentDir / "streaming_assets";
  } catch (const CLI::Success& request) {
    app.exit(request);
    return std::nullopt;
  }
  return config;
}
