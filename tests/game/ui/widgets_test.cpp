#include "engine/platform/window.h"
#include "engine/scene/scenes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/graphics/image.h"
#include "game/ui/navigation/scroll_view_navigator.h"
#include "game/ui/navigation/ui_statuses.h"
#include "game/ui/widgets/layout_widgets.h"
#include "game/ui/widgets/scene_object_cache_pool.h"
#include "game/ui/widgets/screen_adapters.h"
#include "game/ui/widgets/ui_show_image.h"
#include "support/engine_test.h"

namespace game {
namespace {

using Widgets = EngineTest;

bool IsFinite(Vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Before its first layout, or in a window folded to nothing, a widget that divides by a size changes nothing;
// once there is room it lays out as usual.
TEST_F(Widgets, ASizeOfNothingLeavesTheAdaptersAndContainersAsTheyWere) {
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
      {"name": "Row", "components": [{"type": "UIRect", "size": [0, 40]}, {"type": "HorizontalContainer"}],
       "children": [{"components": [{"type": "UIRect", "size": [50, 40]}]},
                    {"components": [{"type": "UIRect", "size": [50, 40]}]}]},
      {"name": "Folded", "components": [{"type": "UIRect", "size": [0, 0]}], "children": [
        {"name": "Long", "components": [{"type": "UIRect", "inset": [0, 0, 0, 0]},
                                        {"type": "LongScreenAdapter", "CheckRatio": true}]}]}]})");
  Step(2);
  UIRect& row = Deref(Deref(canvas.GetTransform().FindDescendant("Row")).GetComponent<UIRect>());
  const UIRect& adapted = Deref(Deref(canvas.GetTransform().FindDescendant("Long")).GetComponent<UIRect>());
  EXPECT_EQ(adapted.AnchorMin(), Vec2(0));
  EXPECT_EQ(adapted.AnchorMax(), Vec2(1));
  for (const UIRect* child : row.ActiveChildren()) EXPECT_TRUE(IsFinite(child->AnchorMin()));

  row.SetSize(kAxisX, 300);
  row.RebuildLayout();
  const auto& children = row.ActiveChildren();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_FLOAT_EQ(children[0]->AnchorMin().x, 25.f / 300);
  EXPECT_FLOAT_EQ(children[1]->AnchorMin().x, 275.f / 300);
}

// A notch takes 60 pixels off the left of a 1280 x 720 window and a bar 40 off its bottom.
// A look's fade takes a tenth of a second when it names no time, and a group's changes are made with it; a
// plain colour is taken at once.
TEST_F(Widgets, ALooksFadeHasItsOwnTimeAndAGroupAppliesItsChanges) {
  SceneObject& widget = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"},
      {"type": "UIStatuses", "settings": [{"type": "On", "items": [
        {"kind": "FadeColor", "graphic": "Faded", "color": "#ff0000"},
        {"kind": "Group", "items": [{"graphic": "Grouped", "color": "#0000ff"}, {"graphic": "Plain"}]}]}]}],
      "children": [{"name": "Faded", "components": [{"type": "UIRect"}, {"type": "Image"}]},
                   {"name": "Grouped", "components": [{"type": "UIRect"}, {"type": "Image"}]},
                   {"name": "Plain", "components": [{"type": "UIRect"}, {"type": "Image", "color": "#00ff00"}]}]})");
  const auto image = [&](std::string_view name) -> const Image& {
    return Deref(Deref(widget.GetTransform().FindDescendant(name)).GetComponent<Image>());
  };
  Step();
  ASSERT_TRUE(Deref(widget.GetComponent<UIStatuses>()).SetStatus(UIStatusType::On));
  EXPECT_EQ(image("Grouped").color, Color(0, 0, 1, 1));
  EXPECT_EQ(image("Plain").color, Color::White()) << "a change of colour without one is to white";
  EXPECT_NE(image("Faded").color, Color(1, 0, 0, 1));
  StepSeconds(0.05f);
  EXPECT_NE(image("Faded").color, Color(1, 0, 0, 1));
  StepSeconds(0.1f);
  EXPECT_EQ(image("Faded").color, Color(1, 0, 0, 1));
  UIStatusElementSetting slowFade;
  slowFade.kind = UIStatusElementKind::FadeColor;
  slowFade.duration = 0.5f;
  EXPECT_FLOAT_EQ(slowFade.Duration(), 0.5f);
  EXPECT_FLOAT_EQ(UIStatusElementSetting{}.Duration(), 0);
}

TEST_F(Widgets, TheSafeAreaComponentsFitTheWindowsSafeArea) {
  ASSERT_EQ(Window::Size(), Vec2i(1280, 720));
  Window::SetSafeArea({60, 40, 1220, 680});
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
      {"name": "Safe", "components": [{"type": "UIRect", "dock": "Fill"}, {"type": "CanvasScaler"},
                                      {"type": "CanvasScalerExtendSafeArea", "targetRes": [1920, 0]}],
       "children": [{"name": "Back", "components": [{"type": "UIRect", "dock": "Fill"},
                                                    {"type": "ExtendSafeArea", "extendTo": 12}]}]},
      {"name": "Hud", "components": [{"type": "UIRect", "dock": "Fill"},
                                     {"type": "LongScreenAdapter", "CheckSafeArea": true}]},
      {"name": "Framed", "components": [{"type": "UIRect", "dock": "Fill"},
                                        {"type": "LongScreenAdapter", "CheckSafeArea": true, "CheckRatio": true,
                                         "RatioMinX": 1, "RatioMinY": 1}]}]})");
  Step(2);
  const auto rect = [&](const char* name) -> UIRect& {
    return Deref(Deref(canvas.GetTransform().FindDescendant(name)).GetComponent<UIRect>());
  };
  for (const char* name : {"Safe", "Hud"}) {
    EXPECT_FLOAT_EQ(rect(name).AnchorMin().x, 60.f / 1280) << name;
    EXPECT_FLOAT_EQ(rect(name).AnchorMin().y, 40.f / 720) << name;
    EXPECT_FLOAT_EQ(rect(name).AnchorMax().x, 1.f) << name;
    EXPECT_FLOAT_EQ(rect(name).AnchorMax().y, 1.f) << name;
  }
  // 1220 x 680 is a little wider than 16:9: the framed one keeps the safe area's height, centred in its
  // width.
  const float cut = (1220 - 680 * 16.f / 9) / 2 / 1280;
  EXPECT_FLOAT_EQ(rect("Framed").AnchorMin().x, 60.f / 1280 + cut);
  EXPECT_FLOAT_EQ(rect("Framed").AnchorMax().x, 1 - cut);
  EXPECT_FLOAT_EQ(rect("Framed").AnchorMin().y, 40.f / 720);
  EXPECT_FLOAT_EQ(rect("Framed").AnchorMax().y, 1.f);

  const CanvasScaler& scaler = Deref(rect("Safe").GetComponent<CanvasScaler>());
  EXPECT_EQ(scaler.referenceResolution.x, std::ceil(1280.f * 1920 / 1220));
  EXPECT_EQ(scaler.referenceResolution.y, 1080) << "an axis of 0 is left alone";

  // The background reaches back out over the notch and the bar, at the scale it is drawn.
  const float scale = rect("Back").GetTransform().WorldScale().x;
  EXPECT_NEAR(rect("Back").OffsetMin().x, -60 / scale, 1e-3f);
  EXPECT_NEAR(rect("Back").OffsetMin().y, -40 / scale, 1e-3f);
  EXPECT_EQ(rect("Back").OffsetMax(), Vec2(0));
}

// A fade out cut into a fade in goes down from where the fade in had got to, and only the fade out's
// callback runs; each fade keeps the callback it was given.
TEST_F(Widgets, AFadeOutCutsAFadeInShortFromItsCurrentAlpha) {
  SceneObject& logo =
      Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}, {"type": "CanvasGroup"},
      {"type": "UIShowImage", "fadeInTime": 1, "fadeOutTime": 1}]})");
  UIShowImage& image = Deref(logo.GetComponent<UIShowImage>());
  const CanvasGroup& group = Deref(logo.GetComponent<CanvasGroup>());
  Step();
  EXPECT_EQ(image.Step, UIShowImage::StepType::Off);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  std::vector<std::string> done;
  image.FadeIn([&](UIShowImage*) { done.push_back("in"); });
  EXPECT_TRUE(image.OnFadeInComplete);
  StepSeconds(0.5f);
  const float reached = group.alpha;
  EXPECT_GT(reached, 0.2f);
  EXPECT_LT(reached, 0.8f);
  image.FadeOut([&](UIShowImage* faded) {
    EXPECT_EQ(faded->Step, UIShowImage::StepType::Off) << "the step is set before the callback";
    done.push_back("out");
  });
  EXPECT_EQ(image.Step, UIShowImage::StepType::FadeOut);
  Step();
  EXPECT_LE(group.alpha, reached);
  StepSeconds(1.2f);
  EXPECT_FLOAT_EQ(group.alpha, 0);
  EXPECT_EQ(done, std::vector<std::string>{"out"});
  EXPECT_TRUE(image.OnFadeOutComplete);
}

// A scene fade whose callback loads no scene still goes, a second after its fade would have ended.
TEST_F(Widgets, ASceneFadeThatLoadsNothingStillRemovesItsOverlay) {
  int called = 0;
  SceneTransitionOverlay::DoFade(
      0, 1, SceneTransitionOverlay::DefaultFadeTime, [&called] { ++called; }, false);
  const auto overlays = [] {
    return std::ranges::count_if(Scenes::Roots(), [](const Transform* root) {
      return root && root->Object().name == "SceneTransitionOverlayCanvas";
    });
  };
  EXPECT_EQ(overlays(), 1);
  StepSeconds(1.0f);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(overlays(), 1) << "kept after its fade, as asked";
  StepSeconds(0.9f);
  EXPECT_EQ(overlays(), 0);
}

// A row pool makes copies only through the function it is given, and keeps each copy at its place; a renting
// pool hands back, after a reset, the copy rented first, and a lazy pass hides only what it did not rent
// again.
TEST_F(Widgets, CachePoolsMakeCopiesOnlyWhenShortAndKeepTheirOrder) {
  SceneObject& root = Spawn(R"({"children": [{"name": "Model"}]})");
  SceneObject& model = Deref(root.GetTransform().Find("Model")).Object();
  int made = 0;
  const MakeClone counting = [&made](SceneObject& from, Transform* parent) -> SceneObject& {
    ++made;
    return InstantiateClone(from, parent);
  };

  SceneObjectCachePool row(model);
  EXPECT_FALSE(model.ActiveSelf()) << "the model in the scene shows";
  row.SetAmount(0, counting);
  EXPECT_EQ(made, 0);
  row.SetAmount(3, counting);
  SceneObject& second = row.Get(1);
  row.SetAmount(1, counting);
  EXPECT_FALSE(second.ActiveSelf());
  row.SetAmount(2, counting);
  EXPECT_EQ(made, 3) << "a copy was made that the row already had";
  EXPECT_EQ(&row.Get(1), &second);
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_EQ(row.UsedCount(), 2);

  SceneObjectCachePoolSingle single(model);
  SceneObject& first = single.GetOne(counting);
  SceneObject& next = single.GetOne(counting);
  EXPECT_EQ(made, 5);
  single.Reset();
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_EQ(&single.GetOne(counting), &first);
  single.LazyReset();
  EXPECT_EQ(&single.GetOne(counting, /*setState=*/false), &first);
  single.LazyResetUnused();
  EXPECT_FALSE(next.ActiveSelf());
  EXPECT_EQ(made, 5);
}

// A list of 1000 in a view of 400 with margins of 30: an item from 100 to 200 above the list's lower end is
// in sight with the margins from position 0 up to 70 / 600. The navigator moves no further than it must; the
// key control does the same with its one margin, centres on asking, and shows an arrow at each end that
// more lies beyond, switching at 33 / 600 from either end.
TEST_F(Widgets, AScrollViewMovesByTheLeastThatShowsTheSelection) {
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
      {"name": "View", "components": [{"type": "UIRect", "dock": "BottomLeft", "size": [100, 400]},
                                      {"type": "ScrollView", "content": "Content"},
                                      {"type": "ScrollViewNavigator", "scrollRect": "."},
                                      {"type": "ScrollViewKeyControl", "scrollRect": "."}],
       "children": [
         {"name": "Content", "components": [{"type": "UIRect", "dock": "TopBand", "size": [0, 1000]}],
          "children": [{"name": "Item", "components": [
                         {"type": "UIRect", "dock": "BottomLeft", "position": [0, 100], "size": [100, 100]}]}]},
         {"name": "Up", "components": [{"type": "UIRect"}, {"type": "Image"}]},
         {"name": "Down", "components": [{"type": "UIRect"}, {"type": "Image"}]}]}]})");
  Step(1);
  const auto find = [&](std::string_view name) -> SceneObject& {
    return Deref(canvas.GetTransform().FindDescendant(name)).Object();
  };
  ScrollView& view = Deref(find("View").GetComponent<ScrollView>());
  UIRect& item = Deref(find("Item").GetComponent<UIRect>());
  const Bounds place = item.BoundsIn(*view.content);
  ASSERT_NEAR(place.Min().y - view.content->LocalBounds().Min().y, 100, 1e-3f) << "the fixture moved";

  ScrollViewNavigator& navigator = Deref(find("View").GetComponent<ScrollViewNavigator>());
  for (const auto& [from, to] : {std::pair{0.5f, 70.f / 600}, {0.05f, 0.05f}, {1.f, 70.f / 600}}) {
    view.SetNormalizedPosition(kAxisY, from);
    navigator.OnItemSelect(item);
    EXPECT_NEAR(view.NormalizedPosition(kAxisY), to, 1e-4f) << "from " << from;
  }

  ScrollViewKeyControl& keys = Deref(find("View").GetComponent<ScrollViewKeyControl>());
  keys.imageArrowUp = find("Up").GetComponent<Image>();
  keys.imageArrowDown = find("Down").GetComponent<Image>();
  view.SetNormalizedPosition(kAxisY, 0.5f);
  keys.OnItemSelect(find("Item"), /*setToMid=*/false);
  EXPECT_NEAR(view.NormalizedPosition(kAxisY), 70.f / 600, 1e-4f);
  keys.OnItemSelect(find("Item"), /*setToMid=*/true);
  EXPECT_NEAR(view.NormalizedPosition(kAxisY), 35.f / 600, 1e-4f) << "the middle of 0 and 70 / 600";
  EXPECT_TRUE(find("Up").ActiveSelf());
  EXPECT_TRUE(find("Down").ActiveSelf()) << "35 / 600 lies above 33 / 600";
  for (const auto& [at, up, down] :
       {std::tuple{0.05f, true, false}, {0.06f, true, true}, {0.95f, false, true}}) {
    view.SetNormalizedPosition(kAxisY, at);
    keys.UpdateArrowImages();
    EXPECT_EQ(find("Up").ActiveSelf(), up) << at;
    EXPECT_EQ(find("Down").ActiveSelf(), down) << at;
  }
}

// A background's top follows a mark inside its frame at the end of every frame: the frame's top less the
// mark's lower edge, here 400 - 300 and then 400 - 350.
TEST_F(Widgets, ABackgroundsTopFollowsItsMarkEveryFrame) {
  SceneObject& canvas = Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
      {"name": "Frame", "components": [{"type": "UIRect", "dock": "BottomLeft", "size": [200, 400]}], "children": [
        {"name": "Bg", "components": [{"type": "UIRect", "inset": [0, 0, 0, 0]}, {"type": "VerticalLayoutBgUpdater"}]},
        {"name": "Mark", "components": [
          {"type": "UIRect", "dock": "BottomLeft", "position": [0, 300], "size": [200, 20]}]}]}]})");
  const auto rect = [&](std::string_view name) -> UIRect& {
    return Deref(Deref(canvas.GetTransform().FindDescendant(name)).GetComponent<UIRect>());
  };
  VerticalLayoutBgUpdater& bg = Deref(rect("Bg").GetComponent<VerticalLayoutBgUpdater>());
  bg.topAnchor = &rect("Mark");
  Step(2);
  EXPECT_NEAR(rect("Bg").OffsetMax().y, 100, 1e-3f);
  rect("Mark").SetAnchoredPosition({0, 350});
  Step(1);
  EXPECT_NEAR(rect("Bg").OffsetMax().y, 50, 1e-3f) << "the top stayed where the mark was";
}

}  // namespace
}  // namespace game
