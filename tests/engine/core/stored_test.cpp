#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using Stored = EngineTest;

// Ends the program and starts it again on the same data folder.
void Restart() {
  ApplicationConfig config = Application::Config();
  Application::Stop();
  Application::Start(std::move(config));
}

TEST_F(Stored, PreferencesOutliveTheProgramAndReadEachKindApart) {
  Preferences::SetInt("volume", 7);
  Preferences::SetFloat("zoom", 1.5f);
  Preferences::SetString("layout", "pad");
  Preferences::SetInt("gone", 1);
  Preferences::Remove("gone");
  Restart();

  EXPECT_EQ(Preferences::GetInt("volume"), 7);
  EXPECT_EQ(Preferences::GetFloat("zoom"), 1.5f);
  EXPECT_EQ(Preferences::GetString("layout"), "pad");
  EXPECT_FALSE(Preferences::Has("gone"));
  // A key of another kind reads as its fallback.
  EXPECT_EQ(Preferences::GetInt("layout", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("volume", -1), -1);
  EXPECT_EQ(Preferences::GetString("zoom", "none"), "none");
  EXPECT_FALSE(std::filesystem::exists(DataDir() / "preferences.json.tmp"));

  Preferences::RemoveAll();
  Restart();
  EXPECT_FALSE(Preferences::Has("volume"));
}

TEST_F(Stored, DamagedPreferencesAreSetAside) {
  for (const char* text : {"{\"volume\": ", "[1, 2]", "\xff\xfe"}) {
    ASSERT_FALSE(WriteFileAtomically(DataDir() / "preferences.json", std::string_view(text)));
    Restart();
    EXPECT_FALSE(Preferences::Has("volume")) << text;
    Preferences::SetInt("volume", 3);
    EXPECT_TRUE(Preferences::Save());
    Restart();
    EXPECT_EQ(Preferences::GetInt("volume"), 3) << text;
  }
}

// The test harness itself stands on this hook: were it to go quiet, no test would see an error.
TEST_F(Stored, TheLogTellsItsListenersOfEveryLineButNotOfTheirOwn) {
  std::vector<std::string> heard;
  const ListenerId listener = OnLog().Subscribe([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Info) return;
    heard.emplace_back(message);
    LogWarning("heard {}", message);
  });
  SetLogThreshold(LogLevel::Error);
  LogInfo("quiet");
  LogWarning("below the threshold");
  LogWarning("twice");
  LogWarning("twice");
  OnLog().Unsubscribe(listener);
  LogWarning("after");
  EXPECT_EQ(heard, (std::vector<std::string>{"below the threshold", "twice", "twice"}));
}

}  // namespace
}  // namespace engine
