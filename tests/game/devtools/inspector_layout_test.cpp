// The inspector's layout: measuring and arranging its element tree, and the two passes over it.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/imgui/immediate_gui.h"
#include "engine/platform/devices.h"
#include "game/devtools/inspector/my_gui_layout.h"
#include "support/engine_test.h"

namespace game {
namespace {

namespace L = MyGUILayout;
using L::Axis;
using L::LayoutElement;
using L::LayoutGroup;

// Every call makes a measure of its own, held as shared and const, so two elements built here
// never have one in common. "Label" is the name they all carry.
std::unique_ptr<LayoutElement> Element(LayoutMeasure measure) {
  return std::make_unique<LayoutElement>(std::make_shared<const LayoutMeasure>(measure), "Label");
}

// The column's height adds up, 22 + 2 + 22 = 46, while across its axis nothing is added: 64 comes
// from the flexible field and 100 from the fixed element.
TEST(LayoutMeasureTest, GroupsMeasureTheirChildrenAlongAndAcrossTheirAxis) {
  LayoutGroup column(Axis::Vertical, std::nullopt, 2);
  LayoutMeasure field = LayoutMeasure::FixedHeight(22);
  column.Add(Element(LayoutMeasureExtension::FlexibleWidth(field, 64, LayoutMeasure::kUnbounded)));
  column.Add(Element(LayoutMeasure::FixedSize(100, 22)));
  // The flag picks the dimension, true for widths and false for heights. The second argument is
  // the width to measure for. It can be 0 here because nothing in a plain group wraps.
  column.MeasureDimension(false, 0);
  column.MeasureDimension(true, 0);
  const LayoutMeasure& m = column.Measure();
  EXPECT_EQ(m.minHeight, 46);
  EXPECT_EQ(m.maxHeight, LayoutMeasure::kUnbounded);
  EXPECT_EQ(m.preferHeight, 46);
  EXPECT_EQ(m.minWidth, 64);
  EXPECT_EQ(m.maxWidth, LayoutMeasure::kUnbounded);
  EXPECT_EQ(m.preferWidth, 100);

  LayoutGroup empty(Axis::Horizontal, std::nullopt, 3);
  empty.paddingLeft = 4;
  empty.paddingRight = 6;
  empty.MeasureDimension(true, 0);
  empty.MeasureDimension(false, 0);
  // Padding alone, 4 + 6 = 10. With no children there is no gap to count, so the spacing of 3 does
  // not show.
  EXPECT_EQ(empty.Measure().minWidth, 10);
  EXPECT_EQ(empty.Measure().preferWidth, 10);
  EXPECT_EQ(empty.Measure().preferHeight, -1) << "flexible across";

  // Measuring never writes into the shared measure of a plain element.
  EXPECT_EQ(column.elements[1]->Measure().preferWidth, 100);
}

// A negative preferred size is a weight, not a length: -1 takes a whole share of the free space
// and -0.5 half a share.
TEST(LayoutMeasureTest, FlexibleChildrenShareTheFreeSpaceByWeightWithOneCorrectionForBounds) {
  struct Case {
    float firstMax;
    std::vector<float> widths, xs;
  };
  // Two gaps of 3 leave 300 - 6 = 294 for shares of 1, 1 and 0.5, so a whole share is 294 / 2.5 =
  // 117.6. With the first child held at 50, the other two split 244 by 1.5, which gives 162.667
  // and 81.333. Each x is the previous x plus the previous width plus 3.
  for (const Case& c : {Case{LayoutMeasure::kUnbounded, {117.6f, 117.6f, 58.8f}, {0, 120.6f, 241.2f}},
                        Case{50, {50, 162.667f, 81.333f}, {0, 53, 218.667f}}}) {
    LayoutGroup row(Axis::Horizontal, std::nullopt, 3);
    row.Add(Element(LayoutMeasure{.maxWidth = c.firstMax, .preferWidth = -1}));
    row.Add(Element(LayoutMeasure{.preferWidth = -1}));
    row.Add(Element(LayoutMeasure{.preferWidth = -0.5f}));
    // Arranging reads the children's own measures, so this row needs no measuring pass first.
    row.ArrangeSubElements({0, 0, 300, 22});
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(row.elements[i]->rect.width, c.widths[i], 0.01f) << i;
      EXPECT_NEAR(row.elements[i]->rect.x, c.xs[i], 0.01f) << i;
    }
  }
  LayoutGroup column(Axis::Vertical, std::nullopt, 2);
  column.paddingLeft = 5;
  column.Add(Element(LayoutMeasure::FixedSize(40, 22)));
  // The left padding moves the child to x = 5 and leaves it 200 - 5 = 195. Its fixed width of 40
  // does not count across the axis, while its height of 22 along the axis is kept and the rest of
  // the 100 stays empty.
  column.ArrangeSubElements({0, 0, 200, 100});
  EXPECT_EQ(column.elements[0]->rect, (Rect{5, 0, 195, 22})) << "a fixed child spans the whole width across";
}

TEST(LayoutMeasureTest, AWrappingGroupBreaksItsRowsForTheWidthItIsMeasuredFor) {
  // Four elements of 100 cannot fit into 330, so the rows hold three and two. 90 is narrower than
  // a single element, and a row must still take one or the breaking would never end.
  for (const auto& [width, rows] : {std::pair{330.f, std::vector<size_t>{3, 2}}, {90.f, {1, 1, 1, 1, 1}}}) {
    L::FlexLayoutGroup flex("tools");
    for (int i = 0; i < 5; ++i) flex.Add(Element(LayoutMeasure::FixedSize(100, 22)));
    // The rows are made while heights are measured, since only then is the width known. Reading
    // rowsGroup before this call would not show the rows for this width.
    flex.MeasureDimension(false, width);
    ASSERT_EQ(flex.rowsGroup->elements.size(), rows.size()) << width;
    for (size_t r = 0; r < rows.size(); ++r) {
      const auto& row = static_cast<const LayoutGroup&>(*flex.rowsGroup->elements[r]);
      EXPECT_EQ(row.elements.size(), rows[r]);
      EXPECT_EQ(row.name, "tools.rows." + std::to_string(r));
    }
    flex.ArrangeSubElements({0, 0, width, 200});
    // At 330 the second element shares the first row and stays at y = 0. At 90 it begins the
    // second row, at 22 + 2 = 24. The group's own flat list is read here, so arranging the rows
    // has to place the very elements that were added.
    EXPECT_EQ(flex.elements[1]->rect.y, rows[0] > 1 ? 0 : 24) << "rows are 22 high with a gap of 2";
  }
}

// The passes, drawn in a window of the engine's GUI.
class LayoutPasses : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The callback captures the fixture, so it must be unsubscribed before the fixture goes.
    // Levels other than Warning are ignored, which lets tests compare the whole list.
    listener = OnLog().Subscribe([this](LogLevel level, std::string_view message) {
      if (level == LogLevel::Warning) warnings.emplace_back(message);
    });
    // The mode lives behind L::Current() and not in the fixture, so it is set again before each
    // test.
    L::Current()._inGame_ = true;
  }
  void TearDown() override {
    OnLog().Unsubscribe(listener);
    EngineTest::TearDown();
  }

  // Records `layout`, arranges it in a 400 wide column and draws `draw` over it; whether the draw pass
  // went through to its end unspoilt.
  bool Passes(const std::function<void()>& layout, const std::function<void()>& draw) {
    // Stays false if the window does not open, so a pass that never ran cannot count as finished.
    bool finished = false;
    ImmediateGui::AddWindow("passes", [&] {
      if (ImmediateGui::Begin("passes", Rect{0, 0, 420, 600})) {
        // The tree is kept in the fixture because the draw pass walks it by reference and tests
        // may look at it later.
        root = L::RestartLayout(Axis::Vertical);
        layout();
        // Widths come before heights, since the height of a wrapping group depends on the width it
        // gets. The 400 must match the width arranged below, or rows would be broken for another
        // width.
        root->MeasureDimension(true, 0);
        root->MeasureDimension(false, 400);
        root->ArrangeSubElements({0, 20, 400, 500});
        L::RestartDraw(*root);
        // A mismatch leaves the draw callback by an exception. Catching it inside the window
        // callback lets End() still run and close what Begin() opened.
        try {
          draw();
          finished = L::FinishDraw();
        } catch (const L::QuitDrawException&) {
          finished = false;
        }
      }
      ImmediateGui::End();
    });
    // The window callback runs inside this step. It captures locals by reference, so the window
    // has to be removed before they go out of scope.
    Step();
    ImmediateGui::RemoveWindow("passes");
    return finished;
  }

  // The GUI measures texts only while it draws a frame.
  static void InFrame(const std::function<void()>& work) {
    ImmediateGui::AddWindow("frame", [&] {
      if (ImmediateGui::Begin("frame", Rect{0, 0, 100, 100})) work();
      ImmediateGui::End();
    });
    Step();
    ImmediateGui::RemoveWindow("frame");
  }

  std::unique_ptr<LayoutGroup> root;
  std::vector<std::string> warnings;
  ListenerId listener{};
};

TEST_F(LayoutPasses, ADrawPassThatDiffersFromItsTreeIsAbandonedWithTheWarningThatSaysWhere) {
  const auto twoLabels = [] {
    L::BeginHorizontal();
    L::Label("a");
    L::Label("b");
    L::EndHorizontal();
  };
  struct Case {
    std::function<void()> draw;
    std::string warning;
  };
  // The draw pass departs from the recorded row in three ways: it opens a group of the other axis,
  // it closes the row with one of two labels unused, and it draws one element more than the root
  // holds. In the last case the row was element 0, so the extra label asks for index 1.
  const std::vector<Case> cases{
      {[] {
         L::BeginVertical();
         L::EndVertical();
       },
       "Layout Mismatch: /BeginVertical != /BeginHorizontal"},
      {[] {
         L::BeginHorizontal();
         L::Label("a");
         L::EndHorizontal();
       },
       "Layout Mismatch: LayoutGroup pop too early: /EndHorizontal"},
      {[&] {
         twoLabels();
         L::Label("c");
       },
       "Layout element [1] of 'Root' out of range"},
  };
  for (const Case& c : cases) {
    // The cases share one fixture, so an earlier warning would spoil the comparison, which allows
    // exactly one warning per abandoned pass.
    warnings.clear();
    EXPECT_FALSE(Passes(twoLabels, c.draw));
    EXPECT_EQ(warnings, std::vector{c.warning});
  }
  EXPECT_TRUE(Passes(twoLabels, twoLabels)) << "the same calls draw through";
}

TEST_F(LayoutPasses, EnsuredAxesIndentsAndNameColumnsAreRecordedAsTheyShow) {
  std::unique_ptr<LayoutGroup> tree = L::RestartLayout(Axis::Vertical);
  L::BeginHorizontal();
  // The row already runs horizontally, so no group is opened. The matching End call is still
  // needed, and must then close nothing, or the row itself would be closed too early.
  L::EnsureHorizontalLayout();
  L::Label("in the row");
  L::EndEnsureHorizontalLayout();
  L::EndHorizontal();
  L::BeginIndentBlock(1);
  L::EndIndentBlock(1);
  // The indent level changes what PrefixLabel records: two levels of 20 and another 20 come off
  // 180 for the first label. The second label of the same row is recorded 90 wide.
  L::Current()._indentLevel = 2;
  L::BeginHorizontalBox(false, 20, 0, 0, 0, 3);
  L::PrefixLabel("first");
  L::PrefixLabel("second");
  L::EndHorizontalBox();
  bool toggled = false;
  L::Toggle(false, toggled, true, true);

  ASSERT_EQ(tree->elements.size(), 4u);
  const auto& row = static_cast<const LayoutGroup&>(*tree->elements[0]);
  EXPECT_EQ(row.elements.size(), 1u) << "an ensured axis that is there opens nothing";
  const auto& indent = static_cast<const LayoutGroup&>(*tree->elements[1]);
  // An indent block is a row of two parts: a spacer, 17 wide for one level, and a vertical group
  // that takes the content.
  EXPECT_EQ(indent.elements[0]->Measure().preferWidth, 17);
  EXPECT_EQ(static_cast<const LayoutGroup&>(*indent.elements[1]).axis, Axis::Vertical);
  const auto& box = static_cast<const LayoutGroup&>(*tree->elements[2]);
  EXPECT_EQ(box.elements[0]->Measure().preferWidth, 120) << "180 - (20 x 2 + 20)";
  EXPECT_EQ(box.elements[1]->Measure().preferWidth, 90);
  EXPECT_EQ(tree->elements[3]->Measure().maxWidth, 48);
  EXPECT_EQ(tree->elements[3]->Measure().maxHeight, 48);
  // Put back by hand, as the level would otherwise stay in the shared state for whatever is
  // recorded next.
  L::Current()._indentLevel = 0;

  L::EnsureHorizontalLayout();  // Left open, as by a pass that was abandoned.
  tree = L::RestartLayout(Axis::Vertical);
  EXPECT_TRUE(L::Current().ensureLayoutAxisStack.empty()) << "a new pass starts with no ensured axis";
}

// Heights are compared after clamping: 10 becomes 32 and 300 becomes 200, so the same call a
// second time finds nothing to change and returns false. Negative heights change nothing either.
TEST_F(LayoutPasses, LineHeightsAreClampedAndReportOnlyRealChanges) {
  EXPECT_FALSE(L::TrySetLineHeight(-1, -1));
  EXPECT_TRUE(L::TrySetLineHeight(10, 300));
  EXPECT_EQ(L::Current()._editorLineHeight, 32);
  EXPECT_EQ(L::Current()._gameLineHeight, 200);
  EXPECT_FALSE(L::TrySetLineHeight(10, 300));
  EXPECT_EQ(L::Current()._inGameStandardFieldMeasure->minWidth, 64);
  EXPECT_TRUE(L::TrySetLineHeight(0, 0));
}

TEST_F(LayoutPasses, AClickedFoldoutSpoilsTheRestOfThePass) {
  EXPECT_TRUE(Passes([] { L::Foldout(true, "group"); }, [] { EXPECT_TRUE(L::Foldout(true, "group")); }));
  const auto clickedFoldout = [] {
    L::Foldout(true, "group");
    L::SetLayoutDirty();  // As a click on its arrow does.
    EXPECT_EQ(L::GetNextRect(), (Rect{0, 0, 8, 8}));
  };
  EXPECT_FALSE(Passes(
      [] {
        L::Foldout(true, "group");
        L::Label("after");
      },
      clickedFoldout));
}

// The field takes a text that parses whole as a number, blanks around it and a plus sign allowed; any other
// text leaves the value as it was.
TEST_F(LayoutPasses, ANumberFieldTakesOnlyWhatParsesAsANumber) {
  int value = 3;
  ImmediateGui::AddWindow("number", [&] {
    if (ImmediateGui::Begin("number", Rect{0, 0, 420, 200})) {
      // The same Int call is made twice a frame, first to record the field and then, after
      // RestartDraw, to draw it and take input. Only the second result is used, and value carries
      // it over to the next frame.
      root = L::RestartLayout(Axis::Vertical);
      int edited = value;
      L::Int(0, 0, value, edited);
      root->MeasureDimension(true, 0);
      root->MeasureDimension(false, 400);
      root->ArrangeSubElements({0, 20, 400, 100});
      L::RestartDraw(*root);
      if (L::Int(0, 0, value, edited)) value = edited;
    }
    ImmediateGui::End();
  });
  const auto type = [](std::string_view text) {
    // Control and A select the old text, so that the typed text replaces it instead of being added
    // to it. The step before the release lets the GUI see both keys together.
    InjectInput::Key(KeyCode::LeftControl, true);
    InjectInput::Tap(KeyCode::A);
    Step();
    InjectInput::Key(KeyCode::LeftControl, false);
    InjectInput::Text(text);
    Step(2);
  };
  Step(2);  // The GUI knows the screen once it has drawn.
  InjectInput::MouseMove(ImmediateGui::GuiToScreen({100, 40}));
  Step(2);
  InjectInput::Tap(KeyCode::Mouse0);
  Step(2);
  type("12x");
  EXPECT_EQ(value, 3) << "no number";
  type(" +7 ");
  EXPECT_EQ(value, 7);
  type("-40");
  EXPECT_EQ(value, -40);
  // The largest 32-bit integer is 2147483647, so the text is refused whole and neither clamped nor
  // wrapped.
  type("99999999999");
  EXPECT_EQ(value, -40) << "past a 32-bit integer";
  ImmediateGui::RemoveWindow("number");
}

// A stored index past the options, or a list that shrank while its window was open, shows the empty text,
// and a pick outside the list is dropped.
TEST_F(LayoutPasses, APopupOutsideItsOptionsShowsNothingAndDropsAPickOutsideThem) {
  std::vector<std::string> options{"Ice", "Fire", "Slice"};
  std::shared_ptr<L::PopupSearchStatus> popup;
  int picked = -1;
  // Builds the call for both passes and expects no change from either. The options are captured by
  // reference, so a list shortened later is what the field sees.
  const auto field = [&](int index) {
    return [&, index] { EXPECT_FALSE(L::SearchablePopup(index, options, popup, picked)); };
  };
  EXPECT_TRUE(Passes(field(7), field(7)));
  // The index that was passed in is handed back as it is, even though the list has only entries 0
  // to 2.
  EXPECT_EQ(picked, 7);

  popup = std::make_shared<L::PopupSearchStatus>(options, nullptr, Rect{0, 0, 100, 22}, 0);
  L::OpenPopupWindow(popup);
  // Setting the result by hand stands for a pick in the window. Index 2 was valid for three
  // options and is outside the list after pop_back().
  popup->hasResult = true;
  popup->result = 2;
  options.pop_back();
  EXPECT_TRUE(Passes(field(0), field(0)));
  EXPECT_EQ(picked, 0) << "the pick left the list";
  EXPECT_FALSE(popup) << "the caller's status is dropped";

  popup = std::make_shared<L::PopupSearchStatus>(options, nullptr, Rect{0, 0, 100, 22}, 0);
  L::OpenPopupWindow(popup);
  popup->hasResult = true;
  popup->result = 1;
  // The pick is reported once, by the draw pass. The layout pass returns false with the result
  // already waiting, so both passes still record the same elements.
  EXPECT_TRUE(Passes(field(0), [&] { EXPECT_TRUE(L::SearchablePopup(0, options, popup, picked)); }));
  EXPECT_EQ(picked, 1);
}

TEST_F(LayoutPasses, ASearchWindowIsSizedByItsOptionsAndFiltersThemAsTyped) {
  InFrame([] {
    const auto status = [](size_t count) {
      return L::PopupSearchStatus(std::vector<std::string>(count, "x"), nullptr, Rect{10, 100, 100, 48}, 0);
    };
    const float line = L::WholeLineHeight();
    // The height is a number of whole lines plus 4: 11 lines for an empty list, 13 for 40 options
    // and 15 from 100 on. The width of 300 does not follow the field, which is 100 wide.
    EXPECT_EQ(status(40).size, (Vec2{300, line * 13 + 4}));
    // At most four more lines.
    EXPECT_EQ(status(100).size.y, line * 15 + 4);
    EXPECT_EQ(status(1000).size.y, status(100).size.y);
    // Below a field at y = 700 the window would leave the screen, so it ends at the bottom edge:
    // the display height less its own 11 lines and 4.
    EXPECT_EQ(L::PopupSearchStatus({}, nullptr, Rect{10, 700, 100, 48}, 0).position.y,
              ImmediateGui::DisplaySize().y - line * 11 - 4)
        << "moved up to the bottom of the screen";

    auto search = std::make_shared<L::PopupSearchStatus>(std::vector<std::string>{"Ice", "Fire", "Slice"},
                                                         nullptr, Rect{0, 0, 100, 48}, 0);
    L::OpenPopupWindow(search);
    EXPECT_EQ(search->state, L::PopupSearchStatus::State::Opened);
    search->ApplySearch("ice");
    // Candidates are indices into the options, in their order. The search ignores case and matches
    // inside a word, so "ice" finds both "Ice" and "Slice".
    EXPECT_EQ(search->candidates, (std::vector{0, 2}));
    search->ApplySearch("");
    EXPECT_EQ(search->candidates, (std::vector{0, 1, 2}));
    // Closing takes a plain pointer, and the shared pointer held here keeps the status alive for
    // the checks that follow.
    L::ClosePopupWindow(search.get());
    EXPECT_EQ(search->state, L::PopupSearchStatus::State::Closed);
    EXPECT_FALSE(search->hasResult) << "closed without a pick";
  });
}

}  // namespace
}  // namespace game
