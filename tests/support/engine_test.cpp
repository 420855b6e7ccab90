/*
 * SetUp makes a fresh data folder, listens to the log, lets Configure change the settings and
 * starts the engine; TearDown stops it and then checks the expected errors. In between, the test
 * itself moves the game on by running frames, bounded by the engine's clock in StepUntil and by
 * the wall clock in WaitFor. Errors reach OnError through the log listener, which marks expected
 * ones as seen and fails the test on the rest.
 */
#include "support/engine_test.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/template.h"

namespace engine {

void EngineTest::SetUp() {
  std::string folder = std::filesystem::temp_directory_path() / "duskmere-test-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder.data()));
  dataDir = folder;
  // Subscribed before the start, so that errors logged while the engine boots count too.
  logListener = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error ||
        (level == LogLevel::Warning && std::ranges::any_of(failingWarnings, [&](const std::string& text) {
           return message.find(text) != message.npos;
         })))
      OnError(message);
  });
  ApplicationConfig config{.version = "1.0.0",
                           .dataDir = dataDir,
                           .contentDir = BuildDir() / "content",
                           .headless = true,
                           .seed = 1};
  setenv("ALSOFT_DRIVERS", "null", 1);
  Configure(config);
  // The config begins headless, so a Configure that sets only offscreen still gets its frames
  // drawn.
  if (config.offscreen) config.headless = false;
  Application::Start(std::move(config));
  if (onStarted) onStarted();
}

void EngineTest::TearDown() {
  // The listener outlives the engine's shutdown, so an error logged while stopping can still meet
  // an expectation or fail the test.
  Application::Stop();
  OnLog().Unsubscribe(logListener);
  std::filesystem::remove_all(dataDir);
  for (const ExpectedError& expected : expectedErrors) {
    EXPECT_TRUE(expected.seen || !expected.required) << "no error was logged that holds: " << expected.text;
  }
}

Path EngineTest::BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

void EngineTest::Step(int frames) {
  for (int i = 0; i < frames; ++i) Application::RunFrame();
}

void EngineTest::StepSeconds(float seconds) {
  (void)StepUntil([] { return false; }, seconds);
}

bool EngineTest::StepUntil(FunctionRef<bool()> condition, float seconds) {
  constexpr double kRounding = 1e-5;
  // Ends a hair early, so that rounding in the clock does not cost an extra frame: one second from
  // 5.0 ends at 5.99999, and a clock at 5.999995 is done.
  const double end = Clock::RealTime() + seconds - kRounding;
  while (!condition()) {
    if (Clock::RealTime() >= end) return false;
    Step();
  }
  return true;
}

bool EngineTest::WaitFor(const std::function<bool()>& condition, double realSeconds,
                         std::chrono::milliseconds step) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!condition() && std::chrono::steady_clock::now() < end && !Application::HasQuit()) {
    Step();
    std::this_thread::sleep_for(step);
  }
  return condition();
}

SceneObject& EngineTest::Spawn(std::string_view json) { return Instantiate(*Template::FromJson(json)); }

void EngineTest::ExpectError(std::string text) { expectedErrors.push_back({std::move(text)}); }

void EngineTest::OnError(std::string_view message) {
  bool isExpected = false;
  for (ExpectedError& expected : expectedErrors) {
    if (message.find(expected.text) != message.npos) isExpected = expected.seen = true;
  }
  // The set keeps the texts already reported, so an error repeated every frame fails the test
  // once.
  if (!isExpected && unexpectedErrors.emplace(message).second)
    ADD_FAILURE() << "an error was logged: " << message;
}

}  // namespace engine
