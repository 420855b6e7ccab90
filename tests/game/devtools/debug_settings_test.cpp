#include "game/devtools/debug_settings.h"

#include "engine/core/files.h"
#include "engine/reflect/type_info.h"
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

}  // namespace
}  // namespace game
