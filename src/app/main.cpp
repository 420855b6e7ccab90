#include <algorithm>

#include "app/command_line.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/exit_status.h"
#include "engine/core/file_lock.h"
#include "engine/core/large_pages.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/net/http.h"
#include "engine/scene/scenes.h"
#include "game/devtools/tests/game_test_launcher.h"
#include "game/flow/game.h"

namespace {

using engine::Application;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kLongestWaitForUploads = std::chrono::seconds(5);
constexpr auto kUploadPoll = std::chrono::milliseconds(10);

// Headless, the clocks advance a frame's time each frame, as fast as the machine goes. While a reply is
// awaited from the services they keep to the real clock instead, so that the game waits as long for another
// machine as a player's does, and its time-outs mean what they say.
// The reply is read and taken up as soon as it arrives, within that wait.
void KeepToRealTimeWhileAwaitingReplies(SteadyClock::time_point& lastFrame) {
  if (Application::Config().headless && engine::HttpClient::TransfersInFlight() > 0)
    engine::RunMainThreadPostsUntil(lastFrame +
                                    std::chrono::duration_cast<SteadyClock::duration>(
                                        std::chrono::duration<double>(engine::Clock::UnscaledDeltaTime())));
  lastFrame = SteadyClock::now();
}

// Quitting sends the saves that changed since their last upload; they get a few seconds to arrive before the
// program ends, since a transfer still running then is dropped. The answers are taken up as they come, so
// that an upload which first looks at the cloud's copy goes on to send within those seconds.
void LetUploadsFinish() {
  const SteadyClock::time_point end = SteadyClock::now() + kLongestWaitForUploads;
  while (engine::HttpClient::TransfersInFlight() > 0 && SteadyClock::now() < end)
    engine::WaitForMainThreadPosts(std::min(
        kUploadPoll, std::chrono::duration_cast<std::chrono::milliseconds>(end - SteadyClock::now())));
}

int Play(engine::ApplicationConfig config) {
  if (std::getenv("DUSKMERE_VERBOSE")) engine::SetLogThreshold(engine::LogLevel::Info);
  // Two games on one folder would each write over the other's saves.
  const engine::FileLock lock(config.dataDir / "game.lock");
  if (lock.Result() == engine::FileLock::Outcome::HeldElsewhere) {
    fmt::print(stderr,
               "duskmere: another game is using the data folder {}: close it, or give this one another "
               "with --data-dir\n",
               config.dataDir.string());
    return engine::kExitDataDirInUse;
  }
  if (lock.Result() == engine::FileLock::Outcome::Failed)
    engine::LogWarning("The data folder {} cannot be locked: {}", config.dataDir.string(),
                       lock.Error().message());
  Application::Start(std::move(config));
  game::Game::InitializeMessagePackResolvers();
  game::GameTestLauncher::LaunchIfRequested();
  engine::Scenes::Load("menu");
  Application::RunFrame();
  if (engine::Scenes::Current().empty()) Application::FailStart("the first scene could not be loaded");
  SteadyClock::time_point lastFrame = SteadyClock::now();
  while (!Application::HasQuit()) {
    KeepToRealTimeWhileAwaitingReplies(lastFrame);
    Application::RunFrame();
  }
  LetUploadsFinish();
  Application::Stop();
  return Application::ExitStatus();
}

}  // namespace

int main(int argc, char** argv) {
  engine::UseLargeHeapPages(argv);
  try {
    std::optional<engine::ApplicationConfig> config = ReadCommandLine(argc, argv);
    return config ? Play(std::move(*config)) : 0;
  } catch (const std::exception& error) {
    fmt::print(stderr, "duskmere: {}\n", error.what());
    Application::Stop();
    return Application::kExitStartFailed;
  }
}
