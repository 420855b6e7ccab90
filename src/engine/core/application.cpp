/*
 * Runs the program from start to end: Start brings up the clock, random numbers, assets,
 * preferences and systems, RunFrame carries out one frame in a fixed order, and Stop takes
 * everything down. Systems register in a shared list, and each stage is offered to all of them in
 * sorted order. Quit only records a wish, which is settled near the end of the frame; whoever
 * calls RunFrame learns of it through HasQuit.
 */
#include "engine/core/application.h"

#include <random>

#include "engine/assets/assets.h"
#include "engine/core/clock.h"
#include "engine/core/exit_status.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/task.h"
#include "engine/scene/component_hooks.h"
#include "engine/scene/scenes.h"

namespace engine {
namespace {

constexpr double kSimulatedFrame = 1.0 / 60;

struct SystemEntry {
  int order;
  std::string_view name;
  std::unique_ptr<System> (*create)();
  std::unique_ptr<System> running;
};

// Built at first use, so a system can register while statics are still being set up, in whatever
// order that happens.
std::vector<SystemEntry>& Systems() {
  static std::vector<SystemEntry> systems;
  return systems;
}

struct Life {
  ApplicationConfig config;
  // A wish to quit that the listeners have not been asked about yet; once it is settled the status
  // moves to exit.
  std::optional<int> requestedExit;
  std::optional<int> exit;
  bool paused = false;
  bool focused = true;
  Event<bool&> onWantsToQuit;
  Event<> onQuitting;
  Event<bool> onPause;
  Event<bool> onFocus;
  Event<> onStopped;
};

// Statics subscribe to its events before main.
Life& TheLife() {
  static Life life;
  return life;
}

void RunStage(Stage stage) {
  for (const SystemEntry& system : Systems()) {
    Guarded(system.name, [&] { system.running->Run(stage); });
  }
}

void StartSystems() {
  // The name settles ties, so that equal orders do not depend on which system registered first.
  std::ranges::sort(Systems(), {},
                    [](const SystemEntry& system) { return std::pair(system.order, system.name); });
  for (SystemEntry& system : Systems()) {
    std::unique_ptr<System> created = system.create();
    created->Start();
    // Set only after Start has returned. If it throws, this system and the later ones have nothing
    // running, and StopSystems passes over them.
    system.running = std::move(created);
  }
}

void StopSystems() {
  // In reverse, so that a system stops before those that started ahead of it.
  for (auto system = Systems().rbegin(); system != Systems().rend(); ++system) {
    if (system->running) Guarded(system->name, [&] { system->running->Stop(); });
    system->running.reset();
  }
}

// With a seed the date follows from it too, since the game takes seeds from the clock.
DateTime SeededDate(int seed) {
  // Seeds 1 and 2 give dates 1.001 and 2.002 seconds into 2030, which differ in their milliseconds
  // too. The cast turns a negative seed into a large positive number, so the date never falls
  // before 2030.
  return DateTime::From({.year = 2030}).AddSeconds(static_cast<uint32_t>(seed) * 1.001);
}

RandomGenerator::State Entropy(std::optional<int> seed) {
  if (seed) return RandomGenerator(*seed).GetState();
  std::random_device device;
  return {device(), device(), device(), device()};
}

void ConsiderQuitting() {
  Life& life = TheLife();
  // Takes the wish away whatever comes of it: after a refusal, quitting needs a new call to Quit.
  const std::optional<int> requested = std::exchange(life.requestedExit, std::nullopt);
  if (!requested || life.exit) return;
  bool allowed = true;
  Guarded("asking to quit", [&] { life.onWantsToQuit(allowed); });
  if (!allowed) return;
  // Set before the event, so HasQuit is already true for its listeners.
  life.exit = requested;
  Guarded("quitting", [&] { life.onQuitting(); });
}

}  // namespace

SystemRegistration::SystemRegistration(int order, const char* name, std::unique_ptr<System> (*create)()) {
  Systems().push_back({order, name, create});
}

void Application::Start(ApplicationConfig startConfig) {
  Life& life = TheLife();
  life.config = std::move(startConfig);
  life.requestedExit = life.exit = std::nullopt;
  const ApplicationConfig& config = life.config;

  Clock::Reset(config.seed ? SeededDate(*config.seed) : Clock::SystemUtcNow());
  if (config.headless || config.offscreen) Clock::Simulate(kSimulatedFrame);
  Random::SeedAll(Entropy(config.seed));
  Assets::Open(config.contentDir);
  Preferences::Load();
  StartSystems();
  Assets::FinishOpening();
}

void Application::RunFrame() {
  Clock::BeginFrame();
  RunMainThreadPosts();
  RunStage(Stage::Input);
  Scenes::CarryOutLoad();
  ComponentHooks::RunStarts();

  // Runs as often as the clock has steps due, which may be not at all. Within a step the
  // components act before the physics, and routines waiting for it see its result.
  while (Clock::NextFixedStep()) {
    ComponentHooks::RunFixedSteps();
    RunStage(Stage::PhysicsStep);
    RoutineScheduler::Run(Routine::Phase::PhysicsStep);
  }

  RunStage(Stage::UiEvents);
  ComponentHooks::RunFrames();
  RoutineScheduler::Run(Routine::Phase::Frame);
  RunStage(Stage::Animation);
  RunStage(Stage::Followers);
  // FollowCamera places its shakes here, so the camera has moved before Sound pans by its position
  // and Draw shows the frame.
  ComponentHooks::RunLateFrames();

  for (const Stage stage :
       {Stage::Particles, Stage::Meshes, Stage::Layout, Stage::Sound, Stage::Draw, Stage::Present}) {
    RunStage(stage);
  }
  // What other threads posted while this frame ran is taken up in this frame, not one frame later; the
  // network's replies are read at the next frame's start, before its start hooks.
  RunOtherThreadsPosts();
  RoutineScheduler::Run(Routine::Phase::EndOfFrame);

  ConsiderQuitting();
  Scenes::CarryOutDestruction();
  Continuation::DropOrphans();
  FreeEndedObjects();
}

// Objects go before the systems do, so that what they call while being destroyed is still running.
// Preferences are saved after the event, which lets its listeners still store something.
void Application::Stop() {
  Scenes::Reset();
  RoutineScheduler::Clear();
  DropMainThreadPosts();
  Continuation::DropAll();
  Guarded("stopping", [] { TheLife().onStopped(); });
  FreeEndedObjects();
  Preferences::Save();
  Assets::Close();
  FreeEndedObjects();
  StopSystems();
}

const ApplicationConfig& Application::Config() { return TheLife().config; }

void Application::Quit(int exitStatus) {
  std::optional<int>& requested = TheLife().requestedExit;
  // The highest status wins: Quit(0) after Quit(3) in the same frame still asks for 3.
  requested = std::max(exitStatus, requested.value_or(0));
}

void Application::FailStart(std::string_view reason) {
  // Overrides a status already set, asks no listener, and logs only the first reason while that
  // status stands.
  if (std::exchange(TheLife().exit, kExitStartFailed) != kExitStartFailed) LogError("{}", reason);
}

bool Application::HasQuit() { return TheLife().exit.has_value(); }
int Application::ExitStatus() { return TheLife().exit.value_or(0); }

// Sets the final status directly, without the questions and events of Quit, and never lowers it.
void RaiseExitStatus(int exitStatus) {
  std::optional<int>& exit = TheLife().exit;
  exit = std::max(exitStatus, exit.value_or(0));
}

void Application::SetPaused(bool paused) {
  // Listeners hear of changes only, and the new state is stored before they run.
  if (std::exchange(TheLife().paused, paused) != paused) Guarded("pausing", [&] { OnPause()(paused); });
}

void Application::SetFocused(bool focused) {
  if (std::exchange(TheLife().focused, focused) != focused) Guarded("focusing", [&] { OnFocus()(focused); });
}

bool Application::IsFocused() { return TheLife().focused; }
Event<bool&>& Application::OnWantsToQuit() { return TheLife().onWantsToQuit; }
Event<>& Application::OnQuitting() { return TheLife().onQuitting; }
Event<bool>& Application::OnPause() { return TheLife().onPause; }
Event<bool>& Application::OnFocus() { return TheLife().onFocus; }
Event<>& Application::OnStopped() { return TheLife().onStopped; }

}  // namespace engine
