#include "app/command_line.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/scenes.h"
#include "game/devtools/tests/game_test_launcher.h"

namespace {

using engine::Application;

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
