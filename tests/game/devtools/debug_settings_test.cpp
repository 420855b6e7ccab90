#include "game/devtools/debug_settings.h"

#include "engine/core/files.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scenes.h"
#include "game/devtools/inspector/my_gui_layout.h"
#include "game/flow/game.h"
#include "game/foundation/quarn_log.h"
#include "support/engine_test.h"

namespace game {
namespace {

using DebugSettingsTest = EngineTest;

TEST_F(DebugSettingsTest, ReloadGivesTheDefaultsBackAndTheInspectorSeesEveryMember) {
  DebugSettings& settings = DebugSettings::Instance();
  EXPECT_FALSE(DebugSettings::wantRelaod);
  EXPECT_EQ(DebugSettings::FilePath.GetPath().filename(), "DebugSettings.json");
  EXPECT_EQ(settings.EditorLabelWidth, -1);
  EXPECT_EQ(settings.EditorLineHeight(), -1);
  EXPECT_FALSE(settings.lastAddedEffectIds);

  settings.enableGod = true;
  settings.SetEditorLineHeight(64);
  DebugSettings::Reload();
  EXPECT_FALSE(DebugSettings::Instance().enableGod);
  EXPECT_EQ(DebugSettings::Instance().EditorLineHeight(), -1);

  // The line height follows the mode that the inspector draws in.
  DebugSettings& reloaded = DebugSettings::Instance();
  MyGUILayout::Current()._inGame_ = true;
  reloaded.SetEditorLineHeight(64);
  EXPECT_EQ(reloaded.GameEditorLineHeight, 64);
  EXPECT_EQ(reloaded.StandardEditorLineHeight, -1);
  MyGUILayout::Current()._inGame_ = false;
  EXPECT_EQ(reloaded.EditorLineHeight(), -1);

  std::vector<std::string_view> names;
  for (const FieldInfo& field : DebugSettings::StaticType().fields) names.push_back(field.name);
  for (std::string_view name : {"jumpLevelButtons", "powerUpTools", "playerEffects", "ProcessActionMaxDepth",
                                "EditorLabelWidth", "EditorLineHeight", "windowScrollPos"}) {
    EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
  }
}

TEST_F(DebugSettingsTest, ResettingTheFileDeletesItAndAsksForAReload) {
  const Path file = DebugSettings::FilePath.GetPath();
  std::filesystem::create_directories(file.parent_path());
  ASSERT_FALSE(WriteFileAtomically(file, std::string_view("{}")));
  DebugSettings::ResetDebugSettingsFile();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(DebugSettings::wantRelaod);
}

TEST_F(DebugSettingsTest, ThePlayersEffectsAreNoneOutsideARun) {
  EXPECT_FALSE(DebugSettings::PlayerEffects());
  EXPECT_GE(DebugSettings::ProcessActionMaxDepth(), 0);
}

// Counts what the project log lets through, by tag.
class LogTags : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    listener = QuarnLog::callback.Subscribe(
        [this](const QuarnLog::Entry& entry) { ++shown[std::string(entry.tag)]; });
  }
  void TearDown() override {
    QuarnLog::callback.Unsubscribe(listener);
    EngineTest::TearDown();
  }

  std::map<std::string, int> shown;
  ListenerId listener{};
};

// The switches that are there when the game starts are applied before anything else logs.
class LogTagsAtStart : public LogTags {
 protected:
  void Configure(ApplicationConfig&) override {
    DebugSettings::Instance().quarnLogTags = {{false, "Muted"}, {true, "Kept"}};
  }
};

TEST_F(LogTagsAtStart, TheSwitchesApplyAsTheGameStarts) {
  Scenes::Load("menu");
  ASSERT_TRUE(StepUntil([] { return Game::HaveInit1; }, 20));
  QuarnLog::Info("Muted", "hidden");
  QuarnLog::Info("Kept", "shown");
  EXPECT_EQ(shown["Muted"], 0);
  EXPECT_EQ(shown["Kept"], 1);
}

TEST_F(LogTags, FetchedTagsArriveSwitchedOffAndTheFlipAndApplyFollowTheList) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.ReverseQuarnLogTags();  // An empty list stays empty.
  EXPECT_TRUE(settings.quarnLogTags.empty());
  QuarnLog::Info("First", "seen");
  settings.RefreshQuarnLogTags();
  QuarnLog::Info("Second", "seen later");
  settings.RefreshQuarnLogTags();
  const auto first = std::ranges::find(settings.quarnLogTags, std::pair(false, std::string("First")));
  const auto second = std::ranges::find(settings.quarnLogTags, std::pair(false, std::string("Second")));
  ASSERT_NE(first, settings.quarnLogTags.end());
  ASSERT_NE(second, settings.quarnLogTags.end());
  EXPECT_LT(first, second) << "a tag seen later is appended once";
  EXPECT_EQ(std::ranges::count(settings.quarnLogTags, std::pair(false, std::string("First"))), 1);

  settings.ApplyQuarnLogTags();
  QuarnLog::Info("First", "hidden");
  EXPECT_EQ(shown["First"], 1) << "fetched and applied without a switch: hidden";
  settings.ReverseQuarnLogTags();
  settings.ApplyQuarnLogTags();
  QuarnLog::Info("First", "shown again");
  EXPECT_EQ(shown["First"], 2);
}

TEST_F(DebugSettingsTest, ALoggedValueStaysItsTimeAndGoesOnTheStepAfter) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.Log("hero", "Walk", 1);
  settings.Log("hero", "Attack", 4);
  EXPECT_EQ(settings.LogValues.at("hero").value, "Attack");
  for (int step = 1; step <= 4; ++step) {
    settings.CheckLog(1);
    EXPECT_TRUE(settings.LogValues.contains("hero")) << step;
  }
  settings.CheckLog(1);
  EXPECT_FALSE(settings.LogValues.contains("hero")) << "its time fell below zero on the fifth step";
}

}  // namespace
}  // namespace game
