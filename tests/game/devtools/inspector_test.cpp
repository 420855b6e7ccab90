// The developer settings in the inspector, worked with the mouse as a developer works them.
#include <nlohmann/json.hpp>

#include "engine/imgui/immediate_gui.h"
#include "engine/platform/devices.h"
#include "engine/render/batch.h"
#include "game/devtools/debug_settings.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/devtools/inspector/reflection_helper.h"
#include "game/devtools/test_editable_object.h"
#include "support/engine_test.h"

namespace game {
namespace {

class Inspector : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    DebugInspector::Toggle();
    Step(3);
  }
  void TearDown() override {
    if (DebugInspector::IsOpen()) DebugInspector::Toggle();
    EngineTest::TearDown();
  }
  // At a point of the window, given from its top left as the GUI counts.
  static void ClickAt(Vec2 gui) {
    InjectInput::MouseMove(ImmediateGui::GuiToScreen(gui));
    Step(2);
    InjectInput::Key(KeyCode::Mouse0, true);
    Step();
    clickSeen = Mouse::WentDown(0);
    InjectInput::Key(KeyCode::Mouse0, false);
    Step(2);
  }
  static inline bool clickSeen = false;
};

TEST_F(Inspector, AClickOnAToggleChangesTheSettingAndTheGameNeverSeesIt) {
  DebugSettings& settings = DebugSettings::Instance();
  settings.developerTools = true;
  ClickAt({36, 145});  // The first switch of the window, under the three layout sizes.
  EXPECT_FALSE(settings.developerTools);
  EXPECT_FALSE(clickSeen) << "the inspector had the pointer";
  EXPECT_TRUE(ImmediateGui::HasPointer());

  DebugInspector::Toggle();
  Step();
  EXPECT_FALSE(ImmediateGui::HasPointer()) << "a closed inspector takes nothing";
}

TEST_F(Inspector, EveryMemberIsDrawnInAFrameWithoutAnError) {
  Batch batch;
  ImmediateGui::DrawInto(batch);
  EXPECT_GT(batch.Indices().size(), 300u);
}

TEST_F(Inspector, CachedChoicesAreFetchedOnceAndTheFoldoutsAreKept) {
  DebugSettings settings;
  EditableObjectHandler handler(settings, "Game");
  EXPECT_EQ(handler.IdentityFullName(), "Game/DebugSettings");
  EXPECT_EQ(settings.Handler, &handler);

  settings.getWeapon = WeaponType::SwordAndShield;
  const auto first = handler.GetCustomOptions("GetOptions_WeaponSkills", true);
  settings.getWeapon = WeaponType::Bow;
  EXPECT_EQ(handler.GetCustomOptions("GetOptions_WeaponSkills", true)->texts, first->texts) << "cached";
  settings.CallChangeHook("getWeapon");  // Clears the cache, so the skills follow the weapon.
  EXPECT_EQ(handler.GetCustomOptions("GetOptions_WeaponSkills", true)->texts.front(), "随机");
  EXPECT_FALSE(handler.GetCustomOptions("GetOptions_NoSuchThing", true));

  const int dirty = handler.DirtyCount();
  EXPECT_FALSE(handler.GetBoolStatus("x/foldout", false));
  EXPECT_TRUE(handler.CheckBoolStatus("x/foldout", true));
  EXPECT_FALSE(handler.CheckBoolStatus("x/foldout", true)) << "no change the second time";
  EXPECT_TRUE(handler.GetBoolStatus("x/foldout", false)) << "kept for the handler's life";
  EXPECT_EQ(handler.DirtyCount(), dirty + 1);
  settings.SetDirty();
  EXPECT_EQ(handler.DirtyCount(), dirty + 2);
}

TEST_F(Inspector, TheSettingsAnswerTheirConditionsAndLayoutPairs) {
  DebugSettings settings;
  settings.playSpecialLevel = SpecialLevelType::RestLevel;
  EXPECT_EQ(settings.GetCondition("Condition_ShowPlayButton"), true);
  settings.playSpecialLevel = SpecialLevelType::TestDrops;
  EXPECT_EQ(settings.GetCondition("Condition_ShowPlayButton"), false);
  EXPECT_EQ(settings.GetCondition("Condition_ShowNormalDungeon"), true);
  EXPECT_FALSE(settings.GetCondition("fakePlatform")) << "a member is no condition";

  EditableObject::Layout pair{};
  EXPECT_FALSE(EditableObject::TryGetLayoutPair(EditableObject::Layout::Label, pair));
  EXPECT_EQ(pair, EditableObject::Layout::Label);
  EXPECT_TRUE(EditableObject::TryGetLayoutPair(EditableObject::Layout::BeginDynamicContent, pair));
  EXPECT_EQ(pair, EditableObject::Layout::EndDynamicContent);

  EditableObject::FunctionAttribute button;
  EXPECT_FALSE(button.IsLargeButton());
  button.SetLargeButton(true);
  EXPECT_EQ(button.ButtonHeight, 2);
}

TEST_F(Inspector, TheSampleObjectGoesThroughItsFileAndIsDrawnWhole) {
  TestEditableObject& sample = TestEditableObject::Instance();
  EXPECT_EQ(sample.EditorLabelWidth, 180);
  EXPECT_FALSE(std::filesystem::exists(TestEditableObject::FilePath.GetPath()))
      << "written only when changed";
  sample.int1 = 15;
  sample.pairs = {{2, EditableObject::Layout::Label}};
  sample.dictValue1.insert_or_assign(KeyCode::F3, 7);
  sample.dictValue2.insert_or_assign("a", "b");
  sample.list1 = {{KeyCode::A, EditableObject::Layout::Space}};
  sample.testClass.value2 = 2.5f;
  sample.OnValueChanged("int1");
  const std::string saved = ToJson(sample);
  TestEditableObject::Reload();
  EXPECT_EQ(ToJson(TestEditableObject::Instance()), saved);

  EditableObjectGUILayoutDrawer drawer(TestEditableObject::Instance(), true);
  ImmediateGui::AddWindow("sample", [&drawer] {
    if (ImmediateGui::Begin("sample", Rect{600, 16, 560, 680})) {
      drawer.Collect();
      drawer.Layout(ImmediateGui::ContentRect());
      drawer.Draw();
    }
    ImmediateGui::End();
  });
  Step(2);
  ImmediateGui::RemoveWindow("sample");
  EXPECT_EQ(TestEditableObject::Instance().Condition_TestHide(), EditableObject::DynamicContentState::Normal);
  TestEditableObject::Instance().TestInactive = true;
  EXPECT_EQ(TestEditableObject::Instance().Condition_TestHide(),
            EditableObject::DynamicContentState::NotEditable);
}

TEST_F(Inspector, TheCheatDrawersOfferTheirAmountsAndDrawWithoutAnError) {
  int gold = 5;
  DebugSettings::CheatPropertyDrawer add(
      "gold", [&] { return gold; }, [&](int amount) { gold += amount; }, [&] { gold = 0; },
      EditableObject::FunctionValidCase::All);
  EXPECT_EQ(add.optionStrings, (std::vector<std::string>{"+10", "+100", "+1000", "+10000", "0"}));
  DebugSettings::CheatSetPropertyDrawer set(
      "keys", [&] { return gold; }, [&](int value) { gold = value; }, EditableObject::FunctionValidCase::All);
  EXPECT_EQ(set.optionsAdd, (std::vector{10, 100, 1000, 10000}));
  EXPECT_EQ(set.optionsSet, std::vector{0});
  // Laid out and drawn as the inspector does it.
  const auto cheats = [&] {
    add.OnDraw(DebugSettings::Instance());
    set.OnDraw(DebugSettings::Instance());
  };
  ImmediateGui::AddWindow("cheats", [&] {
    if (ImmediateGui::Begin("cheats", Rect{600, 16, 500, 200})) {
      MyGUILayout::Current()._inGame_ = true;
      std::unique_ptr<MyGUILayout::LayoutGroup> root =
          MyGUILayout::RestartLayout(MyGUILayout::Axis::Vertical);
      cheats();
      root->MeasureDimension(true, 0);
      root->MeasureDimension(false, 480);
      root->ArrangeSubElements({0, 20, 480, 160});
      MyGUILayout::RestartDraw(*root);
      cheats();
      EXPECT_TRUE(MyGUILayout::FinishDraw());
    }
    ImmediateGui::End();
  });
  Step(2);
  ImmediateGui::RemoveWindow("cheats");
  EXPECT_EQ(gold, 5) << "nothing pressed";
}

TEST(ReflectionHelper, NamesBecomeTitlesAndNewElementsTakeTheirTypesDefaults) {
  using ReflectionHelper::StandardizeVarName;
  EXPECT_EQ(StandardizeVarName("sendCmd"), "Send Cmd");
  EXPECT_EQ(StandardizeVarName("OpenPanel"), "Open Panel");
  EXPECT_EQ(StandardizeVarName("iPhone"), "iPhone");
  EXPECT_EQ(StandardizeVarName("x"), "x");

  using ReflectionHelper::GetDefaultValue;
  EXPECT_EQ(GetDefaultValue(kValueOf<std::string>).dump(), R"("")");
  EXPECT_EQ(GetDefaultValue(kValueOf<EditableObject::Layout>).dump(), R"("BeginHorizontal")");
  EXPECT_EQ(GetDefaultValue(kValueOf<std::pair<int, bool>>).dump(), "[0,false]");
  TestEditableObject::TestClass made;
  ReadJson(GetDefaultValue(kValueOf<TestEditableObject::TestClass>), made);
  EXPECT_EQ(made.value2, 0);
}

}  // namespace
}  // namespace game
