#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/function_ref.h"
#include "engine/scene/scene_object.h"

namespace engine {

// Boots the engine headless on the packaged content, with a data folder of its own. The test fails when an
// error is logged that it did not expect. Every test runs in its own process, so statics start fresh.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Override it to draw offscreen, use the phone interface or pick another seed.
  virtual void Configure(ApplicationConfig&) {}

 public:
  // Run once the engine has started, before the test: a test program whose scenes need more than the engine
  // sets it up there.
  static inline void (*onStarted)() = nullptr;

 protected:
  static void Step(int frames = 1);
  static void StepSeconds(float seconds);
  // Answers false when the condition still fails after that many seconds of frames.
  [[nodiscard]] static bool StepUntil(FunctionRef<bool()> condition, float seconds = 10);
  // Runs frames `step` apart, a millisecond as the game waits for a server, until the condition holds, that
  // many seconds of the wall clock have passed, or the program has quit; answers whether it holds. A whole
  // game waiting for a peer on a loaded machine takes its time, so the bound is generous.
  static bool WaitFor(const std::function<bool()>& condition, double realSeconds = 30,
                      std::chrono::milliseconds step = std::chrono::milliseconds(1));
  // The step for waiting on a browser, which runs in processes of its own on the wall clock, whatever the
  // frames' simulated one says, and is left the cores between frames.
  static constexpr std::chrono::milliseconds kBrowserStep{5};
  // How long a page may take to answer: a browser's first page on a machine whose every core is busy has
  // taken more than half a minute. A page that answers ends the wait at once.
  static constexpr double kBrowserWait = 120;

  // Instantiates a template written in the test.
  static SceneObject& Spawn(std::string_view json);

  // At least one error that holds this text must be logged, and any number may be.
  void ExpectError(std::string text);
  // Any number of errors that hold this text may be logged, none included.
  void AllowError(std::string text) { expectedErrors.push_back({std::move(text), false, false}); }
  // A warning that holds this text fails the test as an error would: for faults that the game survives but
  // that show, such as a description's placeholder that names nothing.
  void FailOnWarning(std::string text) { failingWarnings.push_back(std::move(text)); }

  static const Path& DataDir() { return Application::Config().dataDir; }
  static Path BuildDir();

 private:
  struct ExpectedError {
    std::string text;
    bool seen = false;
    bool required = true;
  };

  void OnError(std::string_view message);

  std::vector<ExpectedError> expectedErrors;
  std::vector<std::string> failingWarnings;
  std::set<std::string> unexpectedErrors;
  ListenerId logListener{};
  Path dataDir;
};

// A fixture that draws its frames, by the software renderer into a window that nobody sees: for the tests
// that read or keep pictures.
template <class Fixture>
class Drawn : public Fixture {
 protected:
  using Fixture::Fixture;
  void Configure(ApplicationConfig& config) override {
    config.headless = false;
    config.offscreen = true;
  }
};

}  // namespace engine
