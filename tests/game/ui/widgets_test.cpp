#include "engine/ui/canvas.h"
#include "game/ui/widgets/layout_widgets.h"
#include "game/ui/widgets/screen_adapters.h"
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

}  // namespace
}  // namespace game
