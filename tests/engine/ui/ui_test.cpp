/*
 * Builds small interface trees from JSON, steps frames so that layout and input take effect, and
 * checks sizes, events and pixels. A test usually calls Build, looks its controls up by name with
 * Find, plays the mouse through Drag and compares what the callbacks noted. Input is injected as
 * state that a following frame picks up, so the order of injecting and stepping matters. The last
 * two tests draw for real and read colours from a screenshot.
 */
#include <gmock/gmock.h>

#include <set>

#include "engine/platform/devices.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/text_field.h"
#include "engine/ui/graphics/label.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// The canvas has no scaler, so its units are the pixels of the 1280 x 720 window.
class UITest : public EngineTest {
 protected:
  // Takes the children as JSON objects joined by commas, without the brackets around them; an
  // empty string gives a bare canvas. The member then refers to the new canvas, so Find no longer
  // looks in an earlier one.
  void Build(const std::string& children) {
    canvas =
        &Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [)" + children + "]}");
    // One frame passes before the test looks at anything, so that sizes are laid out and controls
    // can be hit.
    Step();
  }

  // Searches by name below the canvas at any depth, so names should be unique within a test. It
  // looks anew at every call, which lets a test ask again after objects have come or gone.
  template <class T = UIRect>
  T& Find(std::string_view name) {
    return Deref(Deref(canvas->GetTransform().FindDescendant(name)).GetComponent<T>());
  }

  // Press, move and release get a frame apiece, because events sent within one frame could not be
  // told apart as steps of a gesture. With the same point twice it is a plain click. The pointer
  // stays at the end point afterwards.
  static void Drag(Vec2 from, Vec2 to) {
    InjectInput::MouseMove(from);
    InjectInput::Key(KeyCode::Mouse0, true);
    Step();
    InjectInput::MouseMove(to);
    Step();
    InjectInput::Key(KeyCode::Mouse0, false);
    Step();
  }

  // The corner is the lower left one, measured from the canvas's lower left, and the button is 100
  // units square. Doubled braces are how fmt writes a literal brace.
  static std::string ButtonAt(std::string_view name, Vec2 corner) {
    return fmt::format(R"({{"name": "{}", "components": [{{"type": "Image"}}, {{"type": "Button"}},
        {{"type": "UIRect", "dock": "BottomLeft", "position": [{}, {}], "size": [100, 100]}}]}})",
                       name, corner.x, corner.y);
  }

  Ref<SceneObject> canvas;
};

TEST_F(UITest, ARowSharesItsRoomAndAColumnGrowsWithWrappedText) {
  Build(
      R"({"name": "Column", "components": [{"type": "UIRect", "size": [420, 0]}, {"type": "ContentFitter", "height": true},
              {"type": "ColumnLayout", "padding": [10, 10, 10, 10], "spacing": 5, "stretch": true}], "children": [
    {"components": [{"type": "UIRect"}, {"type": "RowLayout", "spacing": 20}], "children": [
      {"name": "Fixed", "components": [{"type": "UIRect", "size": [80, 40]}]},
      {"name": "Rest", "components": [{"type": "UIRect"}, {"type": "LayoutElement", "flexible": [1, -1]}]}]},
    {"name": "Text", "components": [{"type": "UIRect"}, {"type": "Label", "fontSize": 20, "text": "short"}]}]})");
  // The padding leaves 400 of the column's 420 units, and 80 for Fixed and 20 for the gap leave
  // Rest 300. The height is 10 + 40 + 5 + 25 + 10 = 90, with 25 for one line of text.
  EXPECT_EQ(Find("Fixed").Size(), Vec2(80, 40));
  EXPECT_FLOAT_EQ(Find("Rest").Size().x, 300);
  EXPECT_FLOAT_EQ(Find("Column").Size().y, 90);

  // The text now wraps to three lines of 25. With Fixed switched off, its width and the gap both
  // go to Rest. RebuildLayout makes the new sizes readable without stepping a frame.
  Find<Label>("Text").SetText(std::string(50, 'm'));
  Find("Fixed").Object().SetActive(false);
  Find("Column").RebuildLayout();
  EXPECT_FLOAT_EQ(Find("Rest").Size().x, 400);
  EXPECT_FLOAT_EQ(Find("Text").Size().y, 75);
}

TEST_F(UITest, MovingTheTransformMovesTheRectangleForGood) {
  Build(ButtonAt("A", {10, 20}));
  Find("A").GetTransform().SetPosition(Vec2(300, 400));
  // Layout gets two frames in which it could put the rectangle back at its old place; the move has
  // to be taken over into the anchored position to survive them.
  Step(2);
  EXPECT_EQ(Find("A").AnchoredPosition(), Vec2(300, 400));
  EXPECT_EQ(Find("A").WorldBounds().Max(), Vec2(400, 500));
}

TEST_F(UITest, OnlyTheTopmostButtonIsClickedAndItMayDestroyItself) {
  Build(ButtonAt("Lower", {0, 0}) + "," + ButtonAt("Upper", {50, 0}));
  std::string clicks;
  Find<Button>("Lower").onClick.Subscribe([&] { clicks += 'L'; });
  // The button is destroyed inside its own click event, so the code that raised the event must
  // cope with the button being gone when the callback returns.
  Find<Button>("Upper").onClick.Subscribe([&] {
    clicks += 'U';
    DestroyImmediately(&Find("Upper").Object());
  });
  // The buttons overlap from x = 50 to 100, so 75 lies on both. Released elsewhere, the press
  // selects Upper but clicks nothing. The next click goes to Upper, the one after it reaches
  // Lower, and the last is stopped by the group, which gives "UL".
  Drag({75, 50}, {500, 500});
  EXPECT_TRUE(Find<Button>("Upper").IsSelected());
  Drag({75, 50}, {75, 50});
  Drag({75, 50}, {75, 50});
  canvas->AddComponent<CanvasGroup>().interactable = false;
  Drag({75, 50}, {75, 50});
  EXPECT_EQ(clicks, "UL");
}

// A click on a button switched off itself is told as refused, so its screen can say why; one on a button
// whose screen takes no presses, as while it fades in, is neither clicked nor refused.
TEST_F(UITest, AClickOnASwitchedOffButtonIsRefusedOnlyWhereItsScreenTakesPresses) {
  Build(ButtonAt("Off", {0, 0}));
  Button& button = Find<Button>("Off");
  std::string heard;
  button.onClick.Subscribe([&] { heard += 'C'; });
  button.onRefused.Subscribe([&] { heard += 'R'; });
  Drag({50, 50}, {50, 50});
  button.interactable = false;
  Drag({50, 50}, {50, 50});
  EXPECT_FALSE(button.interactable) << "it stays switched off";
  CanvasGroup& group = canvas->AddComponent<CanvasGroup>();
  group.interactable = false;
  // With the group switched off, the button's own state no longer matters: neither this click nor
  // the next, on a button switched on again, adds a letter.
  Drag({50, 50}, {50, 50});
  button.interactable = true;
  Drag({50, 50}, {50, 50});
  EXPECT_EQ(heard, "CR");
}

// Headless, nobody points: a pointer that keeps still is not searched for again, unless what it was over has
// gone. It finds a control put under it once it moves.
TEST_F(UITest, AStillPointerKeepsWhatItIsOverUntilThatGoesOrThePointerMoves) {
  Build(ButtonAt("First", {0, 0}));
  InjectInput::MouseMove({50, 50});
  Step();
  EXPECT_TRUE(UIEvents::IsPointerOverUI(kMousePointer));
  DestroyImmediately(&Find("First").Object());
  Step();
  EXPECT_FALSE(UIEvents::IsPointerOverUI(kMousePointer));
  Spawn(ButtonAt("Second", {0, 0})).GetTransform().SetParent(&canvas->GetTransform(), false);
  Step();
  EXPECT_FALSE(UIEvents::IsPointerOverUI(kMousePointer));
  // Still inside the same 100 unit square, so it is the movement and not the new place that makes
  // the difference.
  InjectInput::MouseMove({60, 50});
  Step();
  EXPECT_TRUE(UIEvents::IsPointerOverUI(kMousePointer));
}

TEST_F(UITest, TheNeighbourIsTheNearestThatFacesTheControl) {
  Build(ButtonAt("Here", {0, 0}) + "," + ButtonAt("Diagonal", {110, 150}) + "," +
        ButtonAt("Ahead", {220, 0}));
  // From centre to centre Diagonal is nearer, about 186 units against 220, yet Ahead wins because
  // it lies straight to the right. Distance alone would pick the wrong one. A control that is
  // switched off is passed over.
  const Button& here = Find<Button>("Here");
  EXPECT_EQ(here.FindNeighbour(MoveDirection::Right), &Find<Button>("Ahead"));
  EXPECT_EQ(here.FindNeighbour(MoveDirection::Left), nullptr);
  Find<Button>("Ahead").interactable = false;
  EXPECT_EQ(here.FindNeighbour(MoveDirection::Right), &Find<Button>("Diagonal"));
}

TEST_F(UITest, DraggingAListScrollsItWithoutClickingAndStopsAtItsEnd) {
  Build(
      R"({"name": "View", "components": [{"type": "UIRect", "dock": "BottomLeft", "size": [100, 200]}, {"type": "ClipMask"},
              {"type": "ScrollView", "content": "Content"}], "children": [
    {"name": "Content", "components": [{"type": "UIRect", "dock": "TopBand", "size": [0, 600]}, {"type": "Image"}, {"type": "Button"}]}]})");
  int clicks = 0;
  Find<Button>("Content").onClick.Subscribe([&] { ++clicks; });
  const ScrollView& view = Find<ScrollView>("View");
  // 1 is the top of the content and 0 its end. The content is 400 units taller than the view, so
  // dragging up by 170 moves it by 170 / 400 = 0.425, to about 0.575.
  EXPECT_FLOAT_EQ(view.NormalizedPosition(kAxisY), 1);
  Drag({50, 20}, {50, 190});
  EXPECT_LT(view.NormalizedPosition(kAxisY), 0.6f);
  // No pointer is down any more: the list glides on by itself and has to come to rest at the end,
  // not beyond it.
  StepSeconds(3);
  EXPECT_NEAR(view.NormalizedPosition(kAxisY), 0, 1e-4);
  EXPECT_EQ(clicks, 0);
  // Scrolled to its end, the content reaches from 0 up to 600, so this point lies on the button
  // but above the view's upper edge at 200.
  EXPECT_TRUE(UIEvents::HitTest({50, 300}).empty()) << "what the mask hides takes no pointer";
}

// Where the five cells of a grid with room for four a line land, as column and row from the top left.
TEST_F(UITest, AGridFillsFromItsCornerAlongItsAxis) {
  struct Case {
    const char* settings;
    std::vector<Vec2i> places;
  };
  // With a fixed number of rows or columns, the starting corner is that of the block the cells
  // make up, not of the whole grid: five cells in two columns need three rows, so LowerRight
  // starts at column 1, row 2.
  const Case cases[] = {
      {R"("startCorner": "UpperLeft")", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}}},
      {R"("startCorner": "UpperRight")", {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {3, 1}}},
      {R"("startCorner": "LowerLeft", "startAxis": "Vertical")", {{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 3}}},
      {R"("rows": 2)", {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
      {R"("columns": 2, "startCorner": "LowerRight")", {{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}}},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.settings);
    std::string cells;
    for (int i = 0; i < 5; ++i)
      cells += fmt::format(R"({}{{"name": "C{}", "components": [{{"type": "UIRect"}}]}})", i ? "," : "", i);
    Build(fmt::format(R"({{"name": "Grid", "components": [{{"type": "UIRect", "size": [40, 40]}},
        {{"type": "GridLayout", "cellSize": [10, 10], {}}}], "children": [{}]}})",
                      each.settings, cells));
    const Bounds grid = Find("Grid").WorldBounds();
    for (int i = 0; i < 5; ++i) {
      // Turns a cell's centre into whole places: less half a cell and divided by the cell size, a
      // centre 35 from the left edge is column 3. Rows are counted down from the top edge, as y
      // grows upwards.
      const Vec2 at = Find(fmt::format("C{}", i)).WorldBounds().center;
      const Vec2i place(RoundToInt((at.x - grid.Min().x - 5) / 10),
                        RoundToInt((grid.Max().y - at.y - 5) / 10));
      EXPECT_EQ(place, each.places[static_cast<size_t>(i)]) << "cell " << i;
    }
    // The next round uses the same names again, so this canvas goes first and a frame passes
    // before Build makes another.
    Destroy(canvas);
    Step();
  }
}

TEST_F(UITest, ASliderFollowsThePointerInWholeSteps) {
  Build(
      R"({"name": "Slider", "components": [{"type": "UIRect", "dock": "BottomLeft", "size": [200, 40]}, {"type": "Image"},
              {"type": "Slider", "fill": "Fill", "maxValue": 10, "wholeNumbers": true}],
            "children": [{"name": "Fill", "components": [{"type": "UIRect", "dock": "Fill"}]}]})");
  std::vector<float> values;
  Find<Slider>("Slider").onValueChanged.Subscribe([&](float value) { values.push_back(value); });
  // Ten values over 200 units make 20 units a step: 62 gives 3.1, rounded to 3. The second point
  // lies far outside the slider, which still follows the drag and stops at its maximum of 10.
  Drag({62, 20}, {900, 300});
  // The 5 must be missing from the noted values but still move the fill, to half of 200.
  Find<Slider>("Slider").SetValueWithoutNotify(5);
  Step();
  EXPECT_EQ(values, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(Find("Fill").Size().x, 100);
}

// A field being typed into shows where the text goes: a caret that blinks at the end of the text, and its
// focus frame. Before the typing and after it, the field shows its text alone and no frame.
TEST_F(UITest, AFieldBeingTypedIntoBlinksItsCaretAndShowsItsFocus) {
  Build(
      R"({"name": "Field", "components": [{"type": "UIRect", "dock": "BottomLeft", "size": [400, 60]}, {"type": "Image"},
              {"type": "TextField", "label": "Text", "placeholder": "Placeholder", "focusMark": "Focus"}],
            "children": [{"name": "Text", "components": [{"type": "UIRect", "dock": "Fill"}, {"type": "Label"}]},
                         {"name": "Placeholder", "components": [{"type": "UIRect", "dock": "Fill"}]},
                         {"name": "Focus", "active": false, "components": [{"type": "UIRect", "dock": "Fill"}]}]})");
  TextField& field = Find<TextField>("Field");
  // Collects the distinct texts the label shows over 40 frames of a thirtieth of a second, about
  // 1.3 seconds. That is meant to span both halves of a blink, so a blinking caret leaves two
  // entries and a still text one.
  const auto shownOverASecond = [&] {
    std::set<std::string> shown;
    for (int frame = 0; frame < 40; ++frame) {
      StepSeconds(1.0f / 30);
      shown.insert(Find<Label>("Text").Text());
    }
    return shown;
  };
  const auto focusShown = [&] { return Find("Focus").Object().ActiveSelf(); };
  EXPECT_THAT(shownOverASecond(), testing::ElementsAre(""));
  EXPECT_TRUE(Find("Placeholder").Object().ActiveSelf());
  EXPECT_FALSE(focusShown());

  field.BeginTyping();
  EXPECT_THAT(shownOverASecond(), testing::UnorderedElementsAre("", "|"))
      << "a caret even with nothing typed";
  // The placeholder makes way as soon as typing begins, not at the first letter.
  EXPECT_FALSE(Find("Placeholder").Object().ActiveSelf());
  EXPECT_TRUE(focusShown());
  InjectInput::Text("LAMP");
  EXPECT_THAT(shownOverASecond(), testing::UnorderedElementsAre("LAMP", "LAMP|"));
  EXPECT_TRUE(focusShown());

  UIEvents::Select(nullptr);  // the selection went elsewhere, which ends the typing
  EXPECT_FALSE(field.IsTyping());
  EXPECT_THAT(shownOverASecond(), testing::ElementsAre("LAMP"));
  EXPECT_FALSE(focusShown());
}

// Against a 1920 x 1080 reference: the whole of it fits, or the scale follows the width, the height or a
// blend of their logarithms, which meets a screen twice as wide and half as tall at 1.
TEST_F(UITest, AScalerFitsItsResolutionOrMatchesTheWidthOrTheHeight) {
  struct Case {
    ScreenMatchMode mode;
    float match;
    Vec2 screen;
    float scale;
  };
  // In the Expand rows the match value has no say: 1024 x 768 takes the smaller ratio, that of the
  // width. On 3840 x 540 the ratios are 2 and 1/2, whose base 2 logarithms are 1 and -1; a quarter
  // of the way between them is 0.5, and 2 to that power is the square root of 2.
  const Case cases[] = {
      {ScreenMatchMode::Expand, 1, {1280, 720}, 2.f / 3},
      {ScreenMatchMode::Expand, 1, {1024, 768}, 1024.f / 1920},
      {ScreenMatchMode::MatchWidthOrHeight, 0, {1024, 768}, 1024.f / 1920},
      {ScreenMatchMode::MatchWidthOrHeight, 1, {1024, 768}, 768.f / 1080},
      {ScreenMatchMode::MatchWidthOrHeight, 0.5f, {3840, 540}, 1},
      {ScreenMatchMode::MatchWidthOrHeight, 0.25f, {3840, 540}, std::sqrt(2.f)},
      {ScreenMatchMode::MatchWidthOrHeight, 3, {3840, 540}, 0.5f},  // held to 0..1
  };
  for (const Case& each : cases) {
    CanvasScaler& scaler = Spawn("{}").AddComponent<CanvasScaler>();
    scaler.screenMatchMode = each.mode;
    scaler.matchWidthOrHeight = each.match;
    EXPECT_NEAR(scaler.ScaleFor(each.screen), each.scale, 1e-5f)
        << EnumName(each.mode) << " " << each.match << " on " << each.screen.x << "x" << each.screen.y;
  }

  // The canvas takes the scale, and its units cover the screen.
  Build("");
  CanvasScaler& scaler = canvas->AddComponent<CanvasScaler>();
  scaler.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  scaler.matchWidthOrHeight = 1;
  // The window is 720 high against 1440, hence a scale of 0.5, and 1280 x 720 pixels divided by it
  // are 2560 x 1440 units.
  scaler.referenceResolution = {1920, 1440};
  Step();
  EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->ScaleFactor(), 0.5f);
  EXPECT_EQ(canvas->GetComponent<UIRect>()->Size(), Vec2(2560, 1440));
}

using UIPictureTest = Drawn<UITest>;

TEST_F(UIPictureTest, FillsAndGlyphsReachTheScreen) {
  Build(R"({"components": [{"type": "UIRect", "dock": "BottomLeft", "size": [100, 100]},
              {"type": "Image", "color": "#ff0000", "fillMethod": "Radial", "fillAmount": 0.75}]},
           {"components": [{"type": "UIRect", "dock": "BottomLeft", "position": [200, 0], "size": [200, 200]},
              {"type": "Label", "fontSize": 160, "text": "<color=#00ff00>田</color>"}]})");
  const Bitmap picture = Graphics::Screenshot();
  // One point in the middle of each quarter of the square: at 0.75 the radial fill covers three of
  // them and leaves the upper left one empty.
  for (const Vec2i& filled : {Vec2i(75, 75), Vec2i(75, 25), Vec2i(25, 25)})
    EXPECT_GT(picture.At(filled.x, filled.y).r, 0.9f);
  EXPECT_LT(picture.At(25, 75).r, 0.3f);

  int strokes = 0;
  // Counts the places where green rises past one half from one pixel to the next, so a stroke
  // counts once however wide it is. The row at 115 crosses the three upright strokes of the
  // character. Starting at 201 keeps x - 1 inside the label.
  for (int x = 201; x < 400; ++x) strokes += picture.At(x, 115).g > 0.5f && picture.At(x - 1, 115).g <= 0.5f;
  EXPECT_EQ(strokes, 3);
}

// A stroke thinner than a pixel keeps its share of ink wherever the text lands between pixel rows.
TEST_F(UIPictureTest, ThinStrokesOfSmallTextNeverVanish) {
  const float offsets[] = {0, 0.2f, 0.4f, 0.5f, 0.6f, 0.8f};
  std::string labels;
  for (size_t i = 0; i < std::size(offsets); ++i) {
    labels +=
        fmt::format(R"({}{{"components": [{{"type": "UIRect", "dock": "BottomLeft", "position": [{}, {}],
        "size": [40, 40]}}, {{"type": "Label", "fontSize": 11, "text": "<color=#00ff00>一</color>"}}]}})",
                    i ? "," : "", 50 * i, 100 + offsets[i]);
  }
  Build(labels);
  const Bitmap picture = Graphics::Screenshot();
  for (size_t i = 0; i < std::size(offsets); ++i) {
    float ink = 0;
    // Adds up the green of one pixel column through the middle of the label. A thin stroke may be
    // split between two rows, each of them faint, so the sum is what has to hold and not the
    // brightest pixel.
    for (int y = 90; y < 150; ++y) ink += picture.At(static_cast<int>(50 * i) + 20, y).g;
    EXPECT_GT(ink, 0.4f) << "the stroke " << offsets[i] << " of a pixel above a row";
  }
}

}  // namespace
}  // namespace engine
