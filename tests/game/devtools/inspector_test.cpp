// The developer settings in the inspector, worked with the mouse as a developer works them.
#include <nlohmann/json.hpp>

#include "engine/imgui/immediate_gui.h"
#include "engine/platform/devices.h"
#include "engine/render/batch.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "game/devtools/inspector/reflection_helper.h"
#include "game/devtools/test_editable_object.h"
#include "game/foundation/diagnostics/debug_settings.h"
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
  ClickAt({60, 189});  // The first switch of the window, the first row of the group "系统".
  EXPECT_FALSE(settings.developerTools);
  EXPECT_FALSE(clickSeen) << "the inspector had the pointer";
  EXPECT_TRUE(ImmediateGui::HasPointer());

  DebugInspector::Toggle();
  Step();
  EXPECT_FALSE(ImmediateGui::HasPointer()) << "a closed inspector takes nothing";
}

// The settings have no default filter of their own: at filter id 0 the name field is empty and deleting
// deletes nothing; a filter made and deleted again leaves the selection at 0.
TEST_F(Inspector, TheFilterHeaderDeletesNothingAtTheDefaultFilter) {
  DebugSettings& settings = DebugSettings::Instance();
  // Folded, the groups leave the header its width: a filter being edited gives every member a switch,
  // which widens the rows of buttons past the window.
  for (int group = 0; group < 7; ++group) ClickAt({49, 139.f + 58.f * group});
  ClickAt({566, 75});   // "编辑"
  ClickAt({499, 125});  // "删除组", at id 0
  ASSERT_TRUE(settings.groupSettings);
  EXPECT_EQ(settings.groupSettings->currenGroupId, 0);
  EXPECT_TRUE(settings.groupSettings->groupInfos->empty());
  ClickAt({566, 125});  // "新建组"
  ASSERT_EQ(settings.groupSettings->groupInfos->size(), 1u);
  EXPECT_EQ(settings.groupSettings->currenGroupId, 1);
  EXPECT_EQ(settings.groupSettings->groupInfos->front().name, "CustomGroup");
  ClickAt({499, 125});  // "删除组", now of the new filter
  EXPECT_TRUE(settings.groupSettings->groupInfos->empty());
  EXPECT_EQ(settings.groupSettings->currenGroupId, 0);
}

// With the groups open, a filter being edited widens the member rows past the window; the window scrolls
// sideways, so the header's buttons at the end of their row can still be reached.
TEST_F(Inspector, TheWindowScrollsSidewaysToTheHeaderButtonsOfAWideFilter) {
  DebugSettings& settings = DebugSettings::Instance();
  ClickAt({566, 75});   // "编辑"
  ClickAt({566, 125});  // "新建组", which gives every member its switch
  ASSERT_TRUE(settings.groupSettings);
  ASSERT_EQ(settings.groupSettings->groupInfos->size(), 1u);
  // The horizontal scroll bar runs along the window's foot: its thumb dragged to the right end.
  InjectInput::MouseMove(ImmediateGui::GuiToScreen({260, 688}));
  Step(2);
  InjectInput::Key(KeyCode::Mouse0, true);
  Step(2);
  for (const float x : {350.f, 500.f, 630.f}) {
    InjectInput::MouseMove(ImmediateGui::GuiToScreen({x, 688}));
    Step(2);
  }
  InjectInput::Key(KeyCode::Mouse0, false);
  Step(2);
  ClickAt({532, 125});  // "删除组", where the scrolled row shows it
  EXPECT_TRUE(settings.groupSettings->groupInfos->empty());
  EXPECT_EQ(settings.groupSettings->currenGroupId, 0);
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
  const std::vector<std::string> bowSkills =
      handler.GetCustomOptions("GetOptions_WeaponSkills", false)->texts;
  ASSERT_NE(bowSkills, first->texts);
  settings.CallChangeHook("getWeapon");  // Clears the cache, so the skills follow the weapon.
  EXPECT_EQ(handler.GetCustomOptions("GetOptions_WeaponSkills", true)->texts, bowSkills);
  EXPECT_EQ(bowSkills.front(), "随机");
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

// Edits made through the inspector's targets write the file, and reading it back gives the same values.
TEST_F(Inspector, TheSampleObjectGoesThroughItsFileWithEveryEdit) {
  TestEditableObject& sample = TestEditableObject::Instance();
  EXPECT_EQ(sample.EditorLabelWidth, 180);
  const Path file = TestEditableObject::FilePath.GetPath();
  EXPECT_FALSE(std::filesystem::exists(file)) << "written only when changed";
  std::string saved;
  {
    EditableObjectHandler handler(sample, "Game");
    const auto member = [&](std::string_view name) -> EditableTarget& {
      for (const auto& info : handler.MemberInfos()) {
        if (info.name == name) return *std::get<std::unique_ptr<EditableTarget>>(info.drawObj);
      }
      throw std::runtime_error("no such member");
    };
    // The first button needs a run, the second only the game, the last nothing.
    std::map<std::string, bool, std::less<>> valid;
    for (const auto& info : handler.MemberInfos()) {
      if (const auto* button = std::get_if<std::unique_ptr<EditableFunction>>(&info.drawObj))
        valid.emplace((*button)->Name(), (*button)->IsValid());
    }
    EXPECT_EQ(valid, (std::map<std::string, bool, std::less<>>{{"Test Function 1", false},
                                                               {"Test Function 2", true},
                                                               {"打开TestEditableObject文件", true}}));
    EXPECT_FALSE(std::filesystem::exists(file)) << "building the handler writes nothing";

    member("int1").SetValue(15);
    EXPECT_TRUE(std::filesystem::exists(file));
    dynamic_cast<EditableDictionaryCollection&>(*member("dictValue1").Collection())
        .AddDictionaryElement("F3", 7);
    dynamic_cast<EditableListCollection&>(*member("pairs").Collection())
        .InsertSubElement(0, Json::array({2, "Label"}));
    auto& nested = dynamic_cast<EditableClassCollection&>(*member("testClass").Collection());
    EXPECT_TRUE(nested.IsNullValue()) << "none until made";
    nested.NewValue();
    ASSERT_EQ(nested.Elements().size(), 3u) << "its own first value is not shown";
    EXPECT_EQ(nested.Elements()[0]->GetPath(), "testClass/value2");
    nested.Elements()[0]->SetValue(2.5);
    member("EditorLabelWidth").SetValue(200);
    saved = ToJson(sample);
  }
  EXPECT_EQ(sample.dictValue1.at(KeyCode::F3), 7);
  ASSERT_TRUE(sample.testClass);
  EXPECT_EQ(sample.testClass->value2, 2.5f);
  TestEditableObject::Reload();
  EXPECT_EQ(ToJson(TestEditableObject::Instance()), saved);
  EXPECT_EQ(TestEditableObject::Instance().EditorLabelWidth, 200);
}

// Counts the elements of that name in a tree.
int Count(const MyGUILayout::LayoutElement& element, std::string_view name) {
  int found = element.name == name ? 1 : 0;
  if (const auto* group = dynamic_cast<const MyGUILayout::LayoutGroup*>(&element)) {
    for (const MyGUILayout::LayoutElement* child : group->elements) found += Count(*child, name);
  }
  return found;
}

TEST_F(Inspector, TheSampleHidesItsDynamicBlockButNotWhatFollowsIt) {
  TestEditableObject sample;
  EditableObjectGUILayoutDrawer drawer(sample, true);
  std::vector<std::string> tokens;
  for (const auto& info : drawer.Handler().MemberInfos()) {
    if (const auto* token = std::get_if<std::unique_ptr<EditableLayout>>(&info.drawObj))
      tokens.push_back((*token)->Path());
  }
  EXPECT_EQ(tokens.front(), "Condition_TestHide/BeginDynamicContent");
  const auto laidOut = [&] {
    ImmediateGui::AddWindow("sample", [&drawer] {
      if (ImmediateGui::Begin("sample", Rect{600, 16, 560, 680})) {
        drawer.Collect();
        drawer.Layout(ImmediateGui::ContentRect());
        drawer.Draw();
      }
      ImmediateGui::End();
    });
    Step(3);
    ImmediateGui::RemoveWindow("sample");
    return drawer.Root();
  };
  const MyGUILayout::LayoutGroup* shown = laidOut();
  ASSERT_TRUE(shown);
  EXPECT_GE(Count(*shown, "Foldout"), 2) << "the two groups";
  EXPECT_EQ(Count(*shown, "HelpBox"), 1 + 3 + 1)
      << "the double, the three empty dictionaries and the nested object, which is none";
  sample.TestHide = true;
  drawer.SetLayoutDirty();
  const MyGUILayout::LayoutGroup* hidden = laidOut();
  EXPECT_EQ(Count(*hidden, "Foldout"), 0);
  EXPECT_EQ(Count(*hidden, "Float"), 1) << "the label width's slider stays";
  EXPECT_EQ(Count(*hidden, "Button"), 1) << "and so does the last button";
}

// Closing the window forgets nothing of what was folded: it opens again as it was left.
TEST_F(Inspector, AFoldedGroupStaysFoldedWhenTheWindowOpensAgain) {
  const auto laidOut = [] { return Count(*Deref(DebugInspector::Drawer()).Root(), "LargeToggle"); };
  const int open = laidOut();
  ClickAt({49, 139});  // The arrow of the group "系统", full of switches.
  const int folded = laidOut();
  EXPECT_LT(folded, open);
  DebugInspector::Toggle();
  Step();
  DebugInspector::Toggle();
  Step(3);
  EXPECT_EQ(laidOut(), folded);
}

TEST_F(Inspector, TheSampleOpensInAWindowOfItsOwnAndCloses) {
  DebugInspector::ToggleSample();
  Step(2);
  EXPECT_TRUE(DebugInspector::IsSampleOpen());
  ASSERT_NE(DebugInspector::SampleDrawer(), nullptr) << "drawn";
  EXPECT_EQ(&DebugInspector::SampleDrawer()->Handler().Object(), &TestEditableObject::Instance());
  DebugInspector::ToggleSample();
  EXPECT_FALSE(DebugInspector::IsSampleOpen());
}

// Each monster of the test stands in a row under the names of its two columns.
TEST_F(Inspector, TheTestMonstersComeUnderTheirColumnNames) {
  DebugSettings settings;
  settings.testEnemyIds = {{1, 2}, {3, 4}};
  EditableObjectHandler handler(settings, "Game");
  for (const auto& info : handler.MemberInfos()) {
    if (info.name != "testEnemyIds") continue;
    EditableTarget& list = *std::get<std::unique_ptr<EditableTarget>>(info.drawObj);
    EXPECT_FALSE(list.GetConstraintAttribute<EditableObject::ElementLabelsAttribute>()) << "not the list's";
    auto& elements = static_cast<EditableListCollection&>(*list.Collection());
    ASSERT_EQ(elements.ElementCount(), 2);
    for (int i = 0; i < 2; ++i) {
      const auto* columns =
          elements.GetSubElement(i).GetConstraintAttribute<EditableObject::ElementLabelsAttribute>();
      ASSERT_TRUE(columns);
      EXPECT_EQ(columns->names, (std::vector<std::string_view>{"类型", "数量"}));
    }
  }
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

// The settings come in the groups of their arrangement; every member shown has its place there, and a member
// shown only while a condition holds sits in that condition's block, beside the switch that raises it.
TEST(InspectorArrangement, TheSettingsComeInTheirGroupsWithEveryMemberPlaced) {
  DebugSettings settings;
  EditableObjectHandler handler(settings, "Game");
  std::vector<std::string> groups, names;
  std::vector<std::string> seedRow;  // Tokens and members from the fixed-seed switch to the button after it.
  for (const auto& info : handler.MemberInfos()) {
    if (info.name) {
      names.push_back(*info.name);
    } else if (const auto* layout = std::get_if<std::unique_ptr<EditableLayout>>(&info.drawObj)) {
      const EditableObject::LayoutAttribute& attribute = (*layout)->Attribute();
      if (attribute.Token == EditableObject::Layout::BeginGroup) groups.emplace_back(attribute.Content);
    }
    const bool inRow = !seedRow.empty() && seedRow.back() != "ReuseLevelRandomSeed";
    if (inRow || info.name == "useStationaryRandom") {
      const auto* layout = std::get_if<std::unique_ptr<EditableLayout>>(&info.drawObj);
      seedRow.push_back(info.name ? *info.name : (*layout)->Path());
    }
  }
  EXPECT_EQ(groups, (std::vector<std::string>{"系统", "设定", "场景", "引导场景相关", "功能", "角色信息",
                                              "美术工具", "临时调试", "窗口参数"}));
  EXPECT_EQ(seedRow,
            (std::vector<std::string>{"useStationaryRandom", "Condition_ShowSeed/BeginDynamicContent",
                                      "staionaryRandomSeed", "ReuseLevelRandomSeed/EndDynamicContent",
                                      "ReuseLevelRandomSeed/EndHorizontal", "ReuseLevelRandomSeed"}));

  const auto& entries = DebugSettings::StaticType().Annotation<EditableObject::Arrangement>()->entries;
  const auto placed = std::ranges::count_if(entries, [](const auto& entry) { return !entry.token; });
  EXPECT_EQ(static_cast<std::ptrdiff_t>(names.size()), placed) << "a shown member outside the arrangement";
  EXPECT_EQ(names.front(), "developerTools");
  EXPECT_EQ(names.back(), "EditorLineHeight");
  for (const std::string_view hidden : {"windowScrollPos", "useDefaultLightSetting", "getMetaSkill"})
    EXPECT_EQ(std::ranges::count(names, hidden), 0) << hidden;

  // The second value of a row stands without a label; the others keep theirs.
  std::map<std::string, std::optional<std::string>> labels;
  for (const auto& info : handler.MemberInfos()) {
    if (const auto* target = std::get_if<std::unique_ptr<EditableTarget>>(&info.drawObj))
      labels[*info.name] = (*target)->Name();
  }
  EXPECT_EQ(labels.at("bloodColor"), std::nullopt);
  EXPECT_EQ(labels.at("testBgmFadePointStart"), std::nullopt);
  EXPECT_EQ(labels.at("setBloodColor"), "修改血迹颜色");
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

// A dictionary's new key differs from the last one; the members of an enumeration go round.
TEST(ReflectionHelper, TheNextKeyFollowsTheLastAndEnumerationsGoRound) {
  using ReflectionHelper::GetNextValue;
  const std::pair<Json, Json> platforms[] = {
      {"None", "Mobile"}, {"Mobile", "PC"}, {"PC", "None"}, {"Tablet", "Tablet"}};
  for (const auto& [from, to] : platforms) EXPECT_EQ(GetNextValue(from, kValueOf<FakePlatform>), to) << from;
  EXPECT_EQ(GetNextValue(41, kValueOf<int>), 42);
  EXPECT_EQ(GetNextValue("key", kValueOf<std::string>), "keya");
}

}  // namespace
}  // namespace game
