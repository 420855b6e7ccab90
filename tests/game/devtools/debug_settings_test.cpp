/*
 * Exercises the debug settings object inside a started engine: its defaults and reload, edits made
 * through the inspector, the option lists offered for its members, the tag switches of the project
 * log and the timed log values. Most tests take the shared object from DebugSettings::Instance()
 * and change it in place, so the order of statements within a test matters. The log tests
 * subscribe a counting listener to QuarnLog, and a tag that is switched off shows up as a count
 * that does not rise.
 */
#include "game/foundation/diagnostics/debug_settings.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/reflect/type_info.h"
#include "engine/render/material.h"
#include "engine/scene/scenes.h"
#include "game/data/data_manager.h"
#include "game/devtools/inspector/editable_object_handler.h"
#include "game/devtools/inspector/editable_target.h"
#include "game/devtools/inspector/my_gui_layout.h"
#include "game/flow/game.h"
#include "game/flow/game_session.h"
#include "game/foundation/quarn_log.h"
#include "game/storage/game_file.h"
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

  // Both members are moved off their defaults first; otherwise the checks after Reload would pass
  // even if it did nothing.
  settings.enableGod = true;
  settings.SetEditorLineHeight(64);
  DebugSettings::Reload();
  // The instance is fetched again after Reload, so these checks hold whether the object is
  // refilled or replaced.
  EXPECT_FALSE(DebugSettings::Instance().enableGod);
  EXPECT_EQ(DebugSettings::Instance().EditorLineHeight(), -1);

  // The line height follows the mode that the inspector draws in.
  DebugSettings& reloaded = DebugSettings::Instance();
  // With the in-game mode on, the setter writes 64 to GameEditorLineHeight and leaves the standard
  // height at -1. Once the mode is off, the getter reads that untouched -1.
  MyGUILayout::Current()._inGame_ = true;
  reloaded.SetEditorLineHeight(64);
  EXPECT_EQ(reloaded.GameEditorLineHeight, 64);
  EXPECT_EQ(reloaded.StandardEditorLineHeight, -1);
  MyGUILayout::Current()._inGame_ = false;
  EXPECT_EQ(reloaded.EditorLineHeight(), -1);

  std::vector<std::string_view> names;
  for (const FieldInfo& field : DebugSettings::StaticType().fields) names.push_back(field.name);
  // EditorLineHeight is reached through a getter and a setter in code, yet it has to be listed
  // among the reflected fields like a plain member.
  for (std::string_view name : {"jumpLevelButtons", "powerUpTools", "playerEffects", "ProcessActionMaxDepth",
                                "EditorLabelWidth", "EditorLineHeight", "windowScrollPos"}) {
    EXPECT_NE(std::ranges::find(names, name), names.end()) << name;
  }
}

// What the inspector changes runs its hooks and is stored nowhere, whatever `autoSave` holds.
TEST_F(DebugSettingsTest, InspectorEditsRunTheirHooksAndLeaveNoTraceOnDisk) {
  DebugSettings& settings = DebugSettings::Instance();
  EditableObjectHandler handler(settings, "Game");
  // Finds an edit target by a linear search over the handler's members. The target is owned by the
  // handler through a unique_ptr, so the returned reference must not outlive it.
  const auto member = [&](std::string_view name) -> EditableTarget& {
    for (const auto& info : handler.MemberInfos()) {
      if (info.name == name) return *std::get<std::unique_ptr<EditableTarget>>(info.drawObj);
    }
    // A reference cannot express "not found", so an unknown name ends the test with an exception.
    throw std::runtime_error("no such member");
  };
  const int dirty = handler.DirtyCount();
  member("EditorLabelWidth").SetValue(200);
  EXPECT_EQ(settings.EditorLabelWidth, 200);
  EXPECT_GT(handler.DirtyCount(), dirty) << "laid out again at the new width";

  // The scene keywords follow in the menu too, where there is no run.
  ShaderGlobals::SetKeyword("LIGHT2D_ON", true);
  // The keyword was switched on just before, so finding it off afterwards shows that the edit's
  // hook ran.
  member("disableShadowAndLight").SetValue(true);
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("LIGHT2D_ON"));
  member("autoSave").SetValue(false);
  member("enableGod").SetValue(true);
  EXPECT_TRUE(settings.enableGod);
  EXPECT_FALSE(std::filesystem::exists(DebugSettings::FilePath.GetPath()));
}

TEST_F(DebugSettingsTest, AnEngineObjectIsWrittenAsNullAndReadBackAsNone) {
  // A local object is used here, which keeps the map reference out of the shared instance.
  DebugSettings settings;
  settings.customTestMap = AssetRef<Template>("L_Test/Maps/Hall.prefab.json");
  const ValueInfo& map = kValueOf<AssetRef<Template>>;
  ASSERT_TRUE(EngineObjectJsonConverter::CanConvert(map));
  EXPECT_FALSE(EngineObjectJsonConverter::CanConvert(kValueOf<int>));
  EXPECT_TRUE(EngineObjectJsonConverter::WriteJson(&settings.customTestMap, map).is_null());
  // The JSON holds the very path the member was given, and the member is still set when the call
  // starts. Ending up empty therefore means that ReadJson clears the target rather than leaving it
  // alone.
  EngineObjectJsonConverter::ReadJson(Json("L_Test/Maps/Hall.prefab.json"), &settings.customTestMap, map);
  EXPECT_FALSE(settings.customTestMap);
}

TEST_F(DebugSettingsTest, ResettingTheFileDeletesItAndAsksForAReload) {
  const Path file = DebugSettings::FilePath.GetPath();
  std::filesystem::create_directories(file.parent_path());
  // A false result means the write succeeded. The test stops here on failure, because the later
  // check that the file is gone would prove nothing if it had never existed.
  ASSERT_FALSE(WriteFileAtomically(file, std::string_view("{}")));
  DebugSettings::ResetDebugSettingsFile();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(DebugSettings::wantRelaod);
}

// The monsters come in the order of their table, which is not that of their ids.
TEST_F(DebugSettingsTest, TheMonsterChoicesFollowTheTable) {
  const std::optional<EditableObject::OptionList> monsters =
      DebugSettings::Instance().GetOptions("GetOptions_Monsters");
  ASSERT_TRUE(monsters);
  std::vector<int> ids;
  // Option values are JSON text, so each is decoded before it is compared as a number.
  for (const std::string& value : monsters->values) ids.push_back(FromJson<int>(value));
  // The range below covers indices 11 to 14, so fewer than 15 entries would run past the end.
  ASSERT_GE(ids.size(), 15u);
  // Sorted ids would read 301, 302, 401, 402; finding 401 before 302 shows that the table's order
  // is kept.
  EXPECT_THAT(std::vector(ids.begin() + 11, ids.begin() + 15), testing::ElementsAre(301, 401, 302, 402));
  EXPECT_EQ(monsters->texts.front(),
            fmt::format("{}.{}", ids.front(), Game::Data().monsters.at(ids[0])->name));
}

// The choices as the inspector fetches them outside a run, each list at the place where it is told apart.
TEST_F(DebugSettingsTest, TheChoicesOfTheMembersOutsideARun) {
  DebugSettings& settings = DebugSettings::Instance();
  const auto options = [&](std::string_view name) { return Deref(settings.GetOptions(name)); };
  const auto texts = [&](std::string_view name) { return options(name).texts; };
  const auto values = [&](std::string_view name) {
    std::vector<int> numbers;
    // The loop binds to a member of the returned temporary, which keeps the whole list alive until
    // the loop ends.
    for (const std::string& value : options(name).values) numbers.push_back(FromJson<int>(value));
    return numbers;
  };

  EXPECT_EQ(texts("GetOptions_currentLanguage").front(), "游戏内设置");
  EXPECT_EQ(values("GetOptions_currentLanguage").front(), 42);
  // The value 2 is skipped, so an entry's position is not its value: the third entry holds 3.
  EXPECT_THAT(values("GetOptions_fullScreenMode"), testing::ElementsAre(0, 1, 3));
  EXPECT_THAT(texts("GetOptions_BackCharacters"), testing::IsSupersetOf({"无", "随机"}));
  const std::vector<int> backs = values("GetOptions_BackCharacters");
  ASSERT_GE(backs.size(), 2u);
  EXPECT_EQ(backs[0], -1);
  EXPECT_EQ(backs[1], 0);

  // A level followed by its rest level gives a second entry, with the rest level's id.
  const std::vector<std::string> levels = texts("GetOptions_jumpLevelId");
  const std::vector<int> levelIds = values("GetOptions_jumpLevelId");
  const auto rest = std::ranges::find(levels, "1-4(休息房)");
  ASSERT_NE(rest, levels.end());
  EXPECT_EQ(*std::prev(rest), "1-4(Boss)");
  // Texts and values are parallel lists, so the position found in one indexes the other.
  const size_t at = static_cast<size_t>(rest - levels.begin());
  EXPECT_EQ(levelIds[at], GameSession::EncodeRestLevelId(levelIds[at - 1]));

  const std::vector<std::string> chapters = texts("GetOptions_ChapterIDs");
  ASSERT_GE(chapters.size(), 2u);
  EXPECT_EQ(chapters[0], "第1章");
  EXPECT_EQ(chapters[1], "第2章");
  // A set drops duplicates, so equal sizes mean that no chapter is repeated.
  EXPECT_EQ(std::set(chapters.begin(), chapters.end()).size(), chapters.size()) << "each chapter once";

  // The skill and passive lists depend on getWeapon, so it has to be set before they are fetched.
  settings.getWeapon = WeaponType::Zombie;  // No hero's weapon.
  EXPECT_THAT(texts("GetOptions_WeaponSkills"), testing::ElementsAre("随机", "重击"));
  EXPECT_THAT(values("GetOptions_WeaponSkills"), testing::ElementsAre(0, -1));
  EXPECT_THAT(texts("GetOptions_WeaponPassives"), testing::ElementsAre("无"));
  settings.getWeapon = WeaponType::SwordAndShield;

  // Without a run there are no skills to offer, only effects, coded from 2000000.
  const std::vector<std::string> specific = texts("GetOptions_AllEffectAndSkillIds");
  // all_of is true for an empty range, so the list must be shown to have entries first.
  ASSERT_FALSE(specific.empty());
  EXPECT_TRUE(
      std::ranges::all_of(specific, [](const std::string& text) { return text.starts_with("被动: "); }));
  EXPECT_TRUE(std::ranges::all_of(values("GetOptions_AllEffectAndSkillIds"),
                                  [](int code) { return code >= 2000000; }));

  EXPECT_THAT(texts("GetOptions_AllDebugFunctions"), testing::Contains("NextLevel( )\t 下一关"));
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
    // Subscribing after the base set-up means that entries logged during it are not counted.
    listener = QuarnLog::callback.Subscribe(
        [this](const QuarnLog::Entry& entry) { ++shown[std::string(entry.tag)]; });
  }
  void TearDown() override {
    // The callback captures this fixture, so it must be removed before the fixture goes away.
    QuarnLog::callback.Unsubscribe(listener);
    EngineTest::TearDown();
  }

  // Indexing a tag that never arrived inserts it with 0, so a muted tag can be compared directly.
  std::map<std::string, int> shown;
  ListenerId listener{};
};

// The switches that are there when the game starts are applied before anything else logs.
class LogTagsAtStart : public LogTags {
 protected:
  void Configure(ApplicationConfig&) override {
    // Each pair holds the switch first and then the tag; false hides the tag's entries.
    DebugSettings::Instance().quarnLogTags = {{false, "Muted"}, {true, "Kept"}};
  }
};

TEST_F(LogTagsAtStart, TheSwitchesApplyAsTheGameStarts) {
  Scenes::Load("menu");
  // ApplyQuarnLogTags is not called in this test, so the start of the game has to have applied the
  // switches by the time this wait ends.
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
  // The second refresh adds Second and must not add First again, which the count below checks.
  settings.RefreshQuarnLogTags();
  const auto first = std::ranges::find(settings.quarnLogTags, std::pair(false, std::string("First")));
  const auto second = std::ranges::find(settings.quarnLogTags, std::pair(false, std::string("Second")));
  ASSERT_NE(first, settings.quarnLogTags.end());
  ASSERT_NE(second, settings.quarnLogTags.end());
  EXPECT_LT(first, second) << "a tag seen later is appended once";
  EXPECT_EQ(std::ranges::count(settings.quarnLogTags, std::pair(false, std::string("First"))), 1);

  settings.ApplyQuarnLogTags();
  QuarnLog::Info("First", "hidden");
  // The 1 comes from the entry logged before the first refresh; the one just sent did not arrive.
  EXPECT_EQ(shown["First"], 1) << "fetched and applied without a switch: hidden";
  // The flip turns First's switch from false to true, and applying the list lets the next entry
  // raise the count from 1 to 2.
  settings.ReverseQuarnLogTags();
  settings.ApplyQuarnLogTags();
  QuarnLog::Info("First", "shown again");
  EXPECT_EQ(shown["First"], 2);
}

TEST_F(DebugSettingsTest, ALoggedValueStaysItsTimeAndGoesOnTheStepAfter) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.Log("hero", "Walk", 1);
  // A second Log under the same key replaces both text and time: hero now has 4, not 1 or 5.
  settings.Log("hero", "Attack", 4);
  settings.Log("boss", "Idle", 2.5f);
  EXPECT_EQ(settings.logValues.at("hero"), "Attack");
  EXPECT_EQ(settings.logValueTimers.at("hero"), 4);
  for (int step = 1; step <= 4; ++step) {
    settings.CheckLog(1);
    EXPECT_TRUE(settings.logValues.contains("hero")) << step;
    // The boss timer runs 2.5, 1.5, 0.5, -0.5, so its value survives two steps and is gone on the
    // third.
    EXPECT_EQ(settings.logValues.contains("boss"), step < 3) << step;
  }
  // A timer at exactly 0 still keeps its value; removal needs it to fall below zero.
  EXPECT_EQ(settings.logValueTimers.at("hero"), 0);
  settings.CheckLog(1);
  EXPECT_FALSE(settings.logValues.contains("hero")) << "its time fell below zero on the fifth step";
  // Values and timers are separate maps under the same keys, so an expired entry has to leave
  // both.
  EXPECT_TRUE(settings.logValueTimers.empty());
}

}  // namespace
}  // namespace game
