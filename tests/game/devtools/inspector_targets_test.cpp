// The inspector's targets, collections and member scan, over a small editable object of the test's own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/imgui/immediate_gui.h"
#include "engine/reflect/type.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "game/devtools/inspector/editable_object_drawer.h"
#include "support/engine_test.h"

namespace game {

// An object with one member for each kind of value the targets must handle. The hooks and the
// override below write into changed, counted and hooked, and the tests read there which
// announcements arrived.
struct Bench final : EditableObject {
  ENGINE_CLASS(Bench)

  struct Nested {
    ENGINE_RECORD(Nested)
    int count = 3;
    float weight = 0;
  };

  // Gets the name of the member and not the path of the element, so an edit deep inside a list
  // still shows up under the list's name.
  void OnValueChanged(std::string_view member) override { changed.emplace_back(member); }

  std::vector<int> numbers{1, 2, 3};
  // Unlike the vectors, an array cannot grow or shrink, which makes the refusal of inserts and
  // removals testable.
  std::array<int, 3> slots{1, 2, 3};
  OrderedMap<int, std::string> names;
  std::vector<std::pair<int, float>> pairs;
  std::pair<int, float> pair{};
  Nested nested;
  double bad = 0;
  // Read through the Condition_Shown property, which decides whether the dynamic block around
  // names and pairs is shown.
  bool shown = true;
  std::vector<int> counts{1, 2};
  std::vector<int> counted;
  AssetRef<Sprite> icon;
  AssetRef<Template> prefab;
  int hooked = 0;
  std::vector<std::string> changed;
};

ENGINE_DESCRIBE(Bench::Nested) { ENGINE_FIELDS(count, weight); }
// The order of these entries is the order in which the scan lists members and tokens, so moving a
// line changes the list expected in the scan test.
ENGINE_DESCRIBE(Bench) {
  type.Base<EditableObject>();
  // Without an argument the hook is looked up under the member's own name, OnValueChanged_numbers.
  // The names and pair members pass "numbers" and so share that hook, which is why hooked counts
  // their edits too.
  ENGINE_FIELD(numbers).Annotate(PropertyAttribute{"Numbers"}).Annotate(OnValueChangedAttribute{});
  // A companion is not listed as a member, but the layout tokens on it are. The block opened here
  // is closed by the token on pairs.
  type.Property("Condition_Shown", [](Bench& self) { return self.shown; })
      .Annotate(Companion{})
      .Annotate(LayoutAttribute(Layout::BeginDynamicContent))
      .Annotate(LayoutAttribute(Layout::Section, "names"));
  ENGINE_FIELD(names).Annotate(PropertyAttribute{"Names"}).Annotate(OnValueChangedAttribute{"numbers"});
  // The path is relative to the member and its star stands for any element, so the range holds for
  // the first item of every pair: pairs/3/0 matches, pairs/3/1 and pairs/3 do not.
  ENGINE_FIELD(pairs)
      .Annotate(PropertyAttribute{"Pairs"})
      .Annotate(IntRangeAttribute(1, 3, "/*/0"))
      .Annotate(LayoutAttribute(Layout::EndDynamicContent));
  ENGINE_FIELD(pair)
      .Annotate(PropertyAttribute{"Pair"})
      .Annotate(ElementNameAttribute("/0", "first"))
      .Annotate(OnValueChangedAttribute{"numbers"});
  ENGINE_FIELD(nested).Annotate(PropertyAttribute{"Nested"});
  ENGINE_FIELD(slots).Annotate(PropertyAttribute{"Slots"});
  ENGINE_FIELD(bad).Annotate(PropertyAttribute{"Bad"}).Annotate(SpecialAttribute(Special::Default));
  // Has a getter and no setter, so the target can be shown but not edited.
  type.Property("total", [](Bench& self) { return static_cast<int>(self.numbers.size()); })
      .Annotate(PropertyAttribute{"Total"});
  ENGINE_FIELD(counts).Annotate(PropertyAttribute{"Counts"}).Annotate(OnValueChangedAttribute{});
  // The hook takes the whole list, so it suits a change announced for the list and not one
  // announced for a single number.
  type.Annotate(ValueChangedHook::Make<Bench, std::vector<int>>(
      "OnValueChanged_counts", [](Bench& self, const std::vector<int>& counts) { self.counted = counts; }));
  ENGINE_FIELD(icon).Annotate(PropertyAttribute{"Icon"});
  ENGINE_FIELD(prefab).Annotate(PropertyAttribute{"Prefab"});
  type.Function("OnValueChanged_numbers", [](Bench& self) { ++self.hooked; });
  type.Function("Refresh", [](Bench&) {});
  // Answers with an int on purpose: it is found by name as the test for Refresh but gives no truth
  // value.
  type.Property("IsValid_Refresh", [](Bench&) { return 1; }).Annotate(Companion{});
  // Carries no property annotation, so the scan leaves it out. It serves as a property whose int
  // cannot be a block's state.
  type.Property("level", [](Bench&) { return 1; });
}

// Three blocks under a filter that shows only `shown`: one of hidden members, one with the shown member, and
// a Begin token that nothing closes.
struct Filtered final : EditableObject, EditableObject::ICustomGroup {
  ENGINE_CLASS(Filtered)

  std::optional<CustomGroupSettings>& GroupSettings() override { return settings; }
  // With no default group, the filter comes from settings alone.
  const CustomGroupInfo* DefaultGroupInfo() const override { return nullptr; }

  std::optional<CustomGroupSettings> settings;
  int hidden = 0;
  int shown = 0;
  int after = 0;
};

ENGINE_DESCRIBE(Filtered) {
  type.Base<EditableObject>();
  ENGINE_FIELD(hidden)
      .Annotate(LayoutAttribute(Layout::BeginGroup, "of hidden members"))
      .Annotate(PropertyAttribute{"Hidden"})
      .Annotate(LayoutAttribute(Layout::EndGroup));
  ENGINE_FIELD(shown)
      .Annotate(LayoutAttribute(Layout::BeginGroup, "with the shown member"))
      .Annotate(PropertyAttribute{"Shown"})
      .Annotate(LayoutAttribute(Layout::EndGroup));
  // The last token of the type, so no EndGroup can follow it.
  ENGINE_FIELD(after)
      .Annotate(PropertyAttribute{"After"})
      .Annotate(LayoutAttribute(Layout::BeginGroup, "open"));
}

// Only a nested record, which always holds a value.
struct Holder final : EditableObject {
  ENGINE_CLASS(Holder)
  Bench::Nested nested;
};

ENGINE_DESCRIBE(Holder) {
  type.Base<EditableObject>();
  ENGINE_FIELD(nested).Annotate(PropertyAttribute{"Nested"});
}

namespace {

// Counts the elements of that name in a tree.
int Count(const MyGUILayout::LayoutElement& element, std::string_view name) {
  // The element itself counts as well as its descendants, so a group of that name is found too.
  // Elements that are not groups end the recursion.
  int found = element.name == name ? 1 : 0;
  if (const auto* group = dynamic_cast<const MyGUILayout::LayoutGroup*>(&element)) {
    for (const MyGUILayout::LayoutElement* child : group->elements) found += Count(*child, name);
  }
  return found;
}

class InspectorTargets : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Subscribed before the handler is built, so that warnings and errors from its scan are caught
    // as well.
    listener = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warnings.emplace_back(message);
      if (level == LogLevel::Error) errors.emplace_back(message);
    });
    handler = std::make_unique<EditableObjectHandler>(bench, "Game");
  }
  void TearDown() override {
    // The handler goes while the object it was built on and the log listener are both still there.
    handler.reset();
    OnLog().Unsubscribe(listener);
    EngineTest::TearDown();
  }

  // Looks through the scanned entries by name. The target belongs to the handler, so the reference
  // is good only as long as the handler lives. An unknown name throws, which fails the test at
  // once.
  EditableTarget& Member(std::string_view name) {
    for (const auto& info : handler->MemberInfos()) {
      if (info.name == name) return *std::get<std::unique_ptr<EditableTarget>>(info.drawObj);
    }
    throw std::runtime_error("no such member");
  }
  template <class C>
  C& CollectionOf(std::string_view name) {
    // The cast is to a reference, so a collection of another kind throws std::bad_cast instead of
    // giving a null pointer.
    return dynamic_cast<C&>(*Member(name).Collection());
  }

  Bench bench;
  std::unique_ptr<EditableObjectHandler> handler;
  std::vector<std::string> warnings, errors;
  ListenerId listener{};
};

TEST_F(InspectorTargets, TheScanOrdersMembersAndTokensAndKnowsWhatEachMayDo) {
  std::vector<std::string> entries;
  for (const auto& info : handler->MemberInfos()) {
    // An entry holds either a layout token or a member's target. Tokens are listed by path, since
    // the path says both which member carries them and what they do.
    const auto* token = std::get_if<std::unique_ptr<EditableLayout>>(&info.drawObj);
    entries.push_back(token ? (*token)->Path() : *info.name);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"numbers", "Condition_Shown/BeginDynamicContent",
                                               "Condition_Shown/Section", "names", "pairs",
                                               "pairs/EndDynamicContent", "pair", "nested", "slots", "bad",
                                               "total", "counts", "icon", "prefab"}));
  // The prefix given to the handler, then the class name.
  EXPECT_EQ(handler->IdentityFullName(), "Game/Bench");
  EXPECT_TRUE(Member("numbers").Editable()) << "a field";
  EXPECT_FALSE(Member("total").Editable()) << "a property without a setter";
}

// A dynamic block needs a member that can answer: a field cannot, and stops the scan with the block's path;
// a function or a property of another kind leaves the block without a state.
TEST_F(InspectorTargets, ADynamicBlockTakesItsStateFromAPropertyAndAFieldCannotGiveOne) {
  using Kind = EditableLayout::MemberKind;
  const EditableObject::LayoutAttribute block(EditableObject::Layout::BeginDynamicContent);
  const TypeInfo& type = Bench::StaticType();
  try {
    EditableLayout(bench, block, *type.FindField("bad"), Kind::Field);
    // Reached only if the constructor accepts the field, since otherwise the exception skips this
    // line.
    ADD_FAILURE() << "a field gives no state";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(
        error.what(),
        "bad/BeginDynamicContent未定义符合要求的函数或属性: Boolean Invoke( )或者DynamicContentState "
        "Invoke( )");
  }
  // An int property and a function without a result do not throw. They leave Content() empty,
  // which callers must test before calling it.
  EXPECT_FALSE(EditableLayout(bench, block, *type.FindField("level"), Kind::Property).Content());
  EXPECT_FALSE(EditableLayout(bench, block, *type.FindFunction("Refresh"), Kind::Function).Content());
  const EditableLayout truths(bench, block, *type.FindField("Condition_Shown"), Kind::Property);
  EXPECT_EQ(truths.Content()(), EditableObject::DynamicContentState::Normal);
  // The same layout object is asked again after the change. Its callable reads the property on
  // each call, so a block can hide or show without a new scan.
  bench.shown = false;
  EXPECT_EQ(truths.Content()(), EditableObject::DynamicContentState::Hide);
}

// The custom test of a button is looked up once: a missing one warns and leaves the button off, one that
// answers no truth value is a mistake that stops the scan.
TEST_F(InspectorTargets, AButtonsCustomTestAndHeightComeFromItsAnnotation) {
  using Case = EditableObject::FunctionValidCase;
  const TypeInfo& type = Bench::StaticType();
  // IsValid_Refresh exists but returns an int, so building the button throws. A wrong answer type
  // is treated more strictly than a missing test, which only warns.
  EXPECT_THROW(
      EditableFunction(bench, *handler, *type.FindFunction("Refresh"), {.ValidCase = Case::CustomMethod}),
      std::runtime_error);
  const EditableFunction untested(bench, *handler, *type.FindFunction("OnValueChanged_numbers"),
                                  {.ValidCase = Case::CustomMethod});
  EXPECT_EQ(warnings, std::vector<std::string>{"未定义'bool IsValid_OnValueChanged_numbers()'函数"});
  // With no test to ask, the button counts as not valid, rather than as always allowed.
  EXPECT_FALSE(untested.IsValid());

  namespace L = MyGUILayout;
  ImmediateGui::AddWindow("buttons", [&] {
    if (!ImmediateGui::Begin("buttons", Rect{0, 0, 420, 600})) return ImmediateGui::End();
    L::Current()._inGame_ = true;
    const std::unique_ptr<L::LayoutGroup> root = L::RestartLayout(L::Axis::Vertical);
    for (const float height : {2.f, 1.f, 0.f}) {
      // The valid case is left at its default here, so the int answer of IsValid_Refresh does not
      // matter and the button can be built.
      EditableFunction button(bench, *handler, *type.FindFunction("Refresh"), {.ButtonHeight = height});
      EditableObjectGUILayoutDrawer::DrawFunctionObject(button);
    }
    ASSERT_EQ(root->elements.size(), 3u);
    // The height is given in lines: 1 is 48, and the second line adds a whole line of 50, which
    // makes 98. At 0 no line is added and the element is recorded with 0.
    EXPECT_EQ(root->elements[0]->Measure().preferHeight, 48 + 50) << "a line and a whole line";
    EXPECT_EQ(root->elements[1]->Measure().preferHeight, 48);
    EXPECT_EQ(root->elements[2]->Measure().preferHeight, 0) << "passed on as it is";
    EXPECT_EQ(root->elements[1]->Measure().preferWidth, -0.5f) << "half the share of a flexible element";
    EXPECT_EQ(root->elements[1]->name, "Button");
    ImmediateGui::End();
  });
  Step();
  ImmediateGui::RemoveWindow("buttons");
}

TEST_F(InspectorTargets, SubTargetsAreKnownByPathAndFindTheirConstraintsAndNames) {
  // The handler scanned an empty list, so the four pairs have no sub-targets until ReSync() builds
  // them. It returns true only when it had to change something.
  bench.pairs = {{1, 1.f}, {2, 2.f}, {3, 3.f}, {4, 4.f}};
  auto& pairs = CollectionOf<EditableListCollection>("pairs");
  EXPECT_TRUE(pairs.ReSync());
  EXPECT_FALSE(pairs.ReSync()) << "in line already";
  EditableSubTarget& fourth = pairs.GetSubElement(3);
  EXPECT_EQ(fourth.GetPath(), "pairs/3");
  EXPECT_EQ(fourth.Name(), "4") << "list elements are named from 1";
  auto& items = dynamic_cast<EditableTupleCollection&>(*fourth.Collection());
  EXPECT_EQ(items.GetSubElement(0).GetPath(), "pairs/3/0");
  // The constraint is declared once on pairs and found from the nested item by its path. The
  // second item and the pair itself ask for the same attribute and get null.
  EXPECT_NE(items.GetSubElement(0).GetConstraintAttribute<EditableObject::IntRangeAttribute>(), nullptr);
  EXPECT_EQ(items.GetSubElement(1).GetConstraintAttribute<EditableObject::IntRangeAttribute>(), nullptr);
  EXPECT_EQ(fourth.GetConstraintAttribute<EditableObject::IntRangeAttribute>(), nullptr);

  auto& pair = CollectionOf<EditableTupleCollection>("pair");
  EXPECT_EQ(pair.GetSubElement(0).Name(), "first");
  // Without a name of its own a tuple item is called by its index from 0, while list elements
  // count from 1.
  EXPECT_EQ(pair.GetSubElement(1).Name(), "1");
}

TEST_F(InspectorTargets, AChangeIsAnnouncedFromTheInnermostLevelOutwards) {
  auto& numbers = CollectionOf<EditableListCollection>("numbers");
  // Setting an element writes through to the object's list, then announces the change at the
  // element and again at the list. The hook runs at both levels, while OnValueChanged is called
  // once, with the member's name.
  numbers.GetSubElement(1).SetValue(20);
  EXPECT_EQ(bench.numbers, (std::vector{1, 20, 3}));
  EXPECT_EQ(bench.hooked, 2) << "the element, then the list";
  EXPECT_EQ(bench.changed, std::vector<std::string>{"numbers"});

  bench.hooked = 0;
  CollectionOf<EditableTupleCollection>("pair").GetSubElement(1).SetValue(2.5);
  EXPECT_EQ(bench.pair, (std::pair{0, 2.5f}));
  EXPECT_EQ(bench.hooked, 1) << "an item announces nothing itself";

  bench.names = {{7, "seven"}};
  auto& names = CollectionOf<EditableDictionaryCollection>("names");
  // The map was filled behind the target's back, so its entries must be built before index 0 can
  // be asked for.
  ASSERT_TRUE(names.ReSync());
  bench.hooked = 0;
  auto& entry =
      dynamic_cast<EditableDictionaryKVPairCollection&>(*names.GetSubElementByIndex(0).Collection());
  // Entries are known by key and not by position: the only entry is at index 0, yet its path says
  // 7.
  EXPECT_EQ(entry.keyPropertyObject().GetPath(), "names/7/key");
  entry.valuePropertyObject().SetValue("sieben");
  EXPECT_EQ(bench.names.at(7), "sieben");
  EXPECT_EQ(bench.hooked, 3) << "the value, the entry, the dictionary";

  // A hook that takes the list is found at the list's level, and missed at the element's.
  ExpectError("OnValueChanged_counts(Int32)");
  // At the element's level a hook without arguments or with an Int32 is looked for. Neither
  // exists, so an error is logged, but the announcement goes on to the list's level, where the
  // hook gets the changed list {5, 2}.
  CollectionOf<EditableListCollection>("counts").GetSubElement(0).SetValue(5);
  EXPECT_EQ(bench.counted, (std::vector{5, 2}));
  EXPECT_EQ(
      errors,
      std::vector<std::string>{
          "未找到'public void OnValueChanged_counts()'或'public void OnValueChanged_counts(Int32)'的函数"});
  EXPECT_EQ(bench.changed.back(), "counts");
}

TEST_F(InspectorTargets, ListEditsKeepOneSubTargetPerElement) {
  auto& numbers = CollectionOf<EditableListCollection>("numbers");
  numbers.InsertSubElement(1, 9);
  EXPECT_EQ(bench.numbers, (std::vector{1, 9, 2, 3}));
  EXPECT_EQ(numbers.ElementCount(), 4);
  EXPECT_EQ(numbers.GetSubElement(3).Name(), "4");
  numbers.RemoveSubElement(0);
  // Removing the first of {1, 9, 2, 3} leaves {9, 2, 3}. The target at position 0 now reads 9, so
  // a reference kept across an edit may show another element's value.
  EXPECT_EQ(numbers.GetSubElement(0).GetValue(), 9) << "sub-targets are bound to positions";
  numbers.SwapSubElement(0, 2);
  EXPECT_EQ(bench.numbers, (std::vector{3, 2, 9}));
  numbers.Clear();
  EXPECT_TRUE(bench.numbers.empty());
  // Emptied so that only an announcement from the second Clear() could appear.
  bench.changed.clear();
  numbers.Clear();
  EXPECT_TRUE(bench.changed.empty()) << "clearing an empty list announces nothing";
}

// An array here has its number of elements in its type: a fourth would not fit, nor could one go.
TEST_F(InspectorTargets, AnArrayKeepsItsElementsWhole) {
  auto& slots = CollectionOf<EditableListCollection>("slots");
  ASSERT_TRUE(slots.IsArray());
  slots.InsertSubElement(1, 9);
  slots.RemoveSubElement(0);
  EXPECT_EQ(bench.slots, (std::array{1, 2, 3}));
  EXPECT_EQ(slots.ElementCount(), 3);
  // One warning for the insert and one for the removal. Swapping needs no room and stays allowed.
  EXPECT_EQ(warnings, std::vector<std::string>(2, "slots has a fixed number of elements"));
  slots.SwapSubElement(0, 2);
  EXPECT_EQ(bench.slots, (std::array{3, 2, 1}));
}

// One key leaving while another comes keeps the count: the entries must still be rebuilt, or a sub-target
// reads a key that is gone.
TEST_F(InspectorTargets, DictionaryEntriesFollowTheirKeysAndRefuseDuplicates) {
  auto& names = CollectionOf<EditableDictionaryCollection>("names");
  names.AddDictionaryElement(1, "one");
  // The second add is refused and the first value kept, as the final comparison with {1, "one"}
  // shows.
  names.AddDictionaryElement(1, "again");
  EXPECT_EQ(warnings, std::vector<std::string>{"键'1'重复"});
  names.AddDictionaryElement(2, "two");
  auto& second =
      dynamic_cast<EditableDictionaryKVPairCollection&>(*names.GetSubElementByIndex(1).Collection());
  // Giving key 2 the value 1 would merge two entries, so it is refused and the entry keeps its old
  // key. The next edit, to the free key 5, takes the value "two" along.
  second.keyPropertyObject().SetValue(1);
  EXPECT_EQ(warnings.back(), "键'1'重复");
  second.keyPropertyObject().SetValue(5);
  EXPECT_EQ(bench.names, (OrderedMap<int, std::string>{{1, "one"}, {5, "two"}}));
  // A whole entry cannot be edited: the inspector says of what kind it is.
  EXPECT_EQ(ValueTypeName(names.GetSubElementByIndex(1).ValueType()), "DictionaryKVPair");
  EXPECT_TRUE(dynamic_cast<EditablePropertyDrawer_Warning*>(
      EditableObjectGUILayoutDrawer::GetEditablePropertyDrawer(names.GetSubElementByIndex(1)).get()));

  bench.names = {{1, "one"}, {8, "eight"}};
  EXPECT_TRUE(names.ReSync()) << "the same count with another key";
  // An entry reads as a pair of key and value. Entry 1 now shows key 8, which proves that ReSync()
  // compares keys and not only counts.
  EXPECT_EQ(names.GetSubElementByIndex(1).GetValue(), Json::array({8, "eight"}));
  EXPECT_FALSE(names.ReSync());

  // Removed while its entries are walked: the walk's copy keeps the removed entry alive.
  for (const std::shared_ptr<EditableSubTarget>& entry : names.SubElements()) {
    // The removal changes the collection in the middle of the loop. The path is read afterwards,
    // also for the entry just removed.
    if (entry->ElementKey() == 1) names.RemoveDictionaryElement(1);
    EXPECT_FALSE(entry->GetPath().empty());
  }
  EXPECT_EQ(bench.names, (OrderedMap<int, std::string>{{8, "eight"}}));
  EXPECT_EQ(names.ElementCount(), 1);
}

// The drawer is chosen by the type of the value. A member without a setter still gets the drawer
// of its type, as total does, and a double, for which there is none, gets the warning drawer.
TEST_F(InspectorTargets, EachValueGetsTheDrawerOfItsKind) {
  using Drawer = EditableObjectGUILayoutDrawer;
  EXPECT_TRUE(dynamic_cast<EditablePropertyDrawer_IList*>(
      Drawer::GetEditablePropertyDrawer(Member("numbers")).get()));
  EXPECT_TRUE(dynamic_cast<EditablePropertyDrawer_IDictionary*>(
      Drawer::GetEditablePropertyDrawer(Member("names")).get()));
  EXPECT_TRUE(
      dynamic_cast<EditablePropertyDrawer_ITuple*>(Drawer::GetEditablePropertyDrawer(Member("pair")).get()));
  EXPECT_TRUE(
      dynamic_cast<EditablePropertyDrawer_Class*>(Drawer::GetEditablePropertyDrawer(Member("nested")).get()));
  EXPECT_TRUE(
      dynamic_cast<EditablePropertyDrawer_Warning*>(Drawer::GetEditablePropertyDrawer(Member("bad")).get()));
  EXPECT_TRUE(
      dynamic_cast<EditablePropertyDrawer_Int*>(Drawer::GetEditablePropertyDrawer(Member("total")).get()));
  // A sprite reference has a drawer of its own, while a template reference falls to the one for
  // engine objects in general.
  EXPECT_TRUE(
      dynamic_cast<EditablePropertyDrawer_Sprite*>(Drawer::GetEditablePropertyDrawer(Member("icon")).get()));
  EXPECT_TRUE(dynamic_cast<EditablePropertyDrawer_EngineObject*>(
      Drawer::GetEditablePropertyDrawer(Member("prefab")).get()));
  EXPECT_EQ(ValueTypeName(Member("bad").ValueType()), "Double");
}

// A record member cannot be none: a "Delete" would leave its fields undrawn over a value still there.
TEST_F(InspectorTargets, ANestedRecordOffersNeitherNewNorDelete) {
  Holder holder;
  EditableObjectGUILayoutDrawer drawer(holder, true);
  ImmediateGui::AddWindow("holder", [&] {
    if (ImmediateGui::Begin("holder", Rect{0, 0, 420, 600})) {
      // Collect() records the tree that Root() returns, and Layout() then measures and arranges
      // it, so this order has to be kept.
      drawer.Collect();
      drawer.Layout({0, 0, 400, 5000});
      EXPECT_EQ(Count(*drawer.Root(), "ToolButton"), 0);
      // Without this check the count of 0 above would also pass for a tree in which nothing was
      // drawn.
      EXPECT_GT(Count(*drawer.Root(), "Foldout"), 0) << "the record is drawn";
    }
    ImmediateGui::End();
  });
  Step();
  ImmediateGui::RemoveWindow("holder");
}

TEST_F(InspectorTargets, TheDrawerFitsItsWindowAndMakesRoomForAScrollBar) {
  // Drops the fixture's handler, so that only the drawer works on bench. The reset in TearDown()
  // then finds nothing to do.
  handler.reset();
  EditableObjectGUILayoutDrawer drawer(bench, true);
  ImmediateGui::AddWindow("bench", [&] {
    if (ImmediateGui::Begin("bench", Rect{0, 0, 420, 600})) {
      drawer.Collect();
      // 5000 is tall enough for all the content, so no scroll bar is needed and the full 400 stays
      // usable. The second layout, 50 high, forces the bar.
      drawer.Layout({0, 0, 400, 5000});
      const float least = drawer.Root()->Measure().minWidth;
      EXPECT_EQ(drawer.MinWidth, least + 5);
      EXPECT_EQ(drawer.ContentRect.width, 400);
      drawer.Layout({0, 0, 400, 50});
      // The bar takes 13: the least width grows from 5 to 18 beyond the content's own, and the
      // content shrinks from 400 to 387.
      EXPECT_EQ(drawer.MinWidth, least + 18) << "with a scroll bar";
      EXPECT_EQ(drawer.ContentRect.width, 400 - 13);
      EXPECT_TRUE(drawer.Draw());
      drawer.SetLayoutDirty();
      EXPECT_TRUE(drawer.Draw()) << "nothing to draw until the next layout";
    }
    ImmediateGui::End();
  });
  Step();
  ImmediateGui::RemoveWindow("bench");
  EXPECT_EQ(MyGUILayout::Current().labelWidth, MyGUILayout::LabelMinWidth) << "the object asks for -1";
}

TEST_F(InspectorTargets, StatusesAreKeptAndOnlyRealChangesCount) {
  // A key that was never stored returns the default passed in.
  EXPECT_TRUE(handler->GetBoolStatus("x/foldout", true));
  // The first update stores the key and counts as a change even though the value equals the
  // default asked for above. Only the repeat returns false.
  EXPECT_TRUE(handler->TryUpdateBoolStatus("x/foldout", true));
  EXPECT_FALSE(handler->TryUpdateBoolStatus("x/foldout", true));
  const int dirty = handler->DirtyCount();
  EXPECT_FALSE(handler->CheckBoolStatus("x/foldout", true));
  // A differing value is stored, reported and counted once in DirtyCount(). The call before it
  // brings the stored value and leaves the count alone.
  EXPECT_TRUE(handler->CheckBoolStatus("x/foldout", false));
  EXPECT_EQ(handler->DirtyCount(), dirty + 1);
  EXPECT_FALSE(handler->GetBoolStatus("x/foldout", true)) << "kept";
  // The target puts its own path in front of the key, so the handler finds the value under
  // numbers/foldout.
  Member("numbers").SetPersistentBoolValue("foldout", false);
  EXPECT_FALSE(handler->GetBoolStatus("numbers/foldout", true));
}

// A filter leaves out a block that shows none of its members, keeps one that shows any, and leaves out alone
// a Begin token that nothing closes.
TEST_F(InspectorTargets, AFilterLeavesOutTheBlocksThatShowNoneOfItsMembers) {
  Filtered filtered;
  filtered.settings.emplace();
  EditableObject::CustomGroupInfo onlyShown;
  onlyShown.Add("shown");
  filtered.settings->groupInfos.emplace().push_back(onlyShown);
  // Id 1 selects the first and only group in the list, whose info names just the shown member.
  filtered.settings->currenGroupId = 1;
  EditableObjectGUILayoutDrawer drawer(filtered, true);
  ImmediateGui::AddWindow("filtered", [&] {
    // Collecting is enough here, since the counts need only the recorded tree and no sizes or
    // positions.
    if (ImmediateGui::Begin("filtered", Rect{0, 0, 420, 600})) drawer.Collect();
    ImmediateGui::End();
  });
  Step();
  ImmediateGui::RemoveWindow("filtered");
  ASSERT_TRUE(drawer.Root());
  EXPECT_EQ(Count(*drawer.Root(), "Foldout"), 1) << "only the block with the shown member";
  // The three members are all ints, so a single Int element means that both hidden and after were
  // left out.
  EXPECT_EQ(Count(*drawer.Root(), "Int"), 1);
}

}  // namespace
}  // namespace game
