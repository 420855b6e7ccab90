#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/files.h"

namespace engine {

// Where in a frame a System is called. Between them the frame loop runs the components' hooks and routines.
enum class Stage {
  Input,        // Then: the scene load that was asked for, and start hooks.
  PhysicsStep,  // Once for each due step, after the step hooks.
  UiEvents,     // Then: frame hooks and routines.
  Animation,    // Skeletons, animators and tweens.
  Followers,    // Bone followers. Then: late hooks.
  Particles,
  Meshes,
  Layout,
  Sound,
  Draw,
  Present,  // Then: end-of-frame routines, deferred destruction, freeing.
};

// One module of the engine as the frame loop sees it. All are started in every mode, also headless.
class System {
 public:
  virtual ~System() = default;

  // Throws StartupError when the program cannot run.
  virtual void Start() {}
  virtual void Run(Stage stage) = 0;
  // Called after every scene object has gone, in the reverse of the starting order.
  virtual void Stop() {}
};

struct SystemRegistration {
  SystemRegistration(int order, const char* name, std::unique_ptr<System> (*create)());
};

// In a .cpp file. Systems start, and run within a stage, by rising order: 0 is the window, 10 drawing.
#define ENGINE_SYSTEM(Class, order)                             \
  static const ::engine::SystemRegistration kRegistered##Class( \
      order, #Class, []() -> std::unique_ptr<::engine::System> { return std::make_unique<Class>(); })

// Its text is the one line that the player sees.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ApplicationConfig {
  std::string name = "Duskmere";
  std::string version{};
  Path dataDir{};
  Path contentDir{};
  Path streamingAssetsDir{};  // The distribution's files; a folder that does not exist means none.
  bool headless = false;      // No window, drawing or sound; simulated clocks.
  bool offscreen = false;     // Draws without a display, on simulated clocks. For tests.
  bool touch = false;         // The phone interface, with the mouse as a finger.
  bool checkServices =
      false;  // Runs the online start-up against the distribution, then quits with its outcome.
  std::optional<int> seed{};
  std::vector<std::string> arguments{};    // What the command line held besides the switches.
  std::vector<std::string> commandLine{};  // The whole of it, the program first.
};

// The frame loop, and the life of the program around it.
class Application {
 public:
  static constexpr int kExitStartFailed = 2;

  static void Start(ApplicationConfig config);
  static void RunFrame();
  // Destroys every scene object and stops the systems.
  static void Stop();

  static const ApplicationConfig& Config();
  static bool IsHeadless() { return Config().headless; }

  // A request: the caller goes on, and at the end of the frame the listeners of OnWantsToQuit may refuse.
  static void Quit(int exitStatus = 0);
  // Ends the program after this frame with one line on standard error. Nobody can refuse.
  static void FailStart(std::string_view reason);
  static bool HasQuit();
  static int ExitStatus();

  // The window's system reports these.
  static void SetPaused(bool paused);
  static void SetFocused(bool focused);
  static bool IsFocused();

  // A listener refuses by clearing the flag.
  static Event<bool&>& OnWantsToQuit();
  static Event<>& OnQuitting();
  static Event<bool>& OnPause();
  static Event<bool>& OnFocus();
  // After the scenes have gone: the moment for process-wide state to let go of what it holds.
  static Event<>& OnStopped();
};

}  // namespace engine
