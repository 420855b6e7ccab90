// The pictures of a gamepad and of the keyboard on the controls pages: every bound gamepad control names
// its command, a free one is left blank, and no two leaders cross.
#include "engine/ui/graphics/label.h"
#include "engine/ui/graphics/polyline.h"
#include "game/foundation/resources/resource_manager.h"
#include "game/ui/menu_test.h"
#include "game/ui/menus/controls/gamepad_binding_map.h"
#include "game/ui/menus/controls/input_binding_map.h"

namespace game {
namespace {

using GamepadDiagram = MenuTest;

// Strictly: segments that only touch, as two leaders to one stick do at its centre, do not cross.
bool Cross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const auto side = [](Vec2 p, Vec2 q, Vec2 r) { return engine::Cross(q - p, r - p); };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

TEST_F(GamepadDiagram, EveryBoundControlNamesItsCommandAndNoLeadersCross) {
  for (const GamepadStyle style : {GamepadStyle::Xbox, GamepadStyle::Ps, GamepadStyle::Ns}) {
    SCOPED_TRACE(EnumName(style));
    Ref<GamepadBindingMap> map;
    ASSERT_TRUE(GamepadBindingMap::Provide(map, style, UIIndex::Instance()->GetTransform()));
    map->Present();
    int bound = 0;
    const std::vector<const GamepadBindingMap::ControlInfo*> controls = map->GetAllControlInfos();
    ASSERT_FALSE(controls.empty());
    // The whole sticks come first; the left one carries the way the hero moves.
    EXPECT_EQ(controls.front()->metaType, MetaControlType::LeftStick);
    EXPECT_TRUE(controls.front()->haveBinding);
    for (const GamepadBindingMap::ControlInfo* control : controls) {
      const std::string name =
          control->haveBinding ? InputController::GetCmdName(control->target.target) : "";
      EXPECT_EQ(control->text->Text(), name) << control->obj->name;
      EXPECT_EQ(control->map, map);
      bound += control->haveBinding;
    }
    EXPECT_GE(bound, 10);

    std::vector<std::pair<Vec2, Vec2>> segments;
    std::vector<size_t> owners;
    const std::vector<Polyline*> leaders = map->GetComponentsInChildren<Polyline>(/*includeInactive=*/true);
    for (size_t i = 0; i < leaders.size(); ++i) {
      const std::vector<Vec2>& points = leaders[i]->points;
      for (size_t p = 1; p < points.size(); ++p) {
        segments.emplace_back(points[p - 1], points[p]);
        owners.push_back(i);
      }
    }
    for (size_t i = 0; i < segments.size(); ++i) {
      for (size_t j = i + 1; j < segments.size(); ++j) {
        if (owners[i] == owners[j]) continue;
        EXPECT_FALSE(Cross(segments[i].first, segments[i].second, segments[j].first, segments[j].second))
            << leaders[owners[i]]->Object().name << " crosses " << leaders[owners[j]]->Object().name;
      }
    }
    Destroy(&map->Object());
    Step(1);
  }
}

// Once the labels have settled, each leader runs from its label to its key without crossing another, and
// no label touches its neighbour.
TEST_F(GamepadDiagram, TheKeyboardsLeadersDoNotCrossAndItsLabelsStandApart) {
  const Template& model =
      Deref(ResourceManager::GetResourceGO(ResType::PrefabUI, "Subs/InputBindingMap_Keyboard"));
  InputBindingMap& map = Deref(
      Instantiate(model, {.parent = &UIIndex::Instance()->GetTransform()}).GetComponent<InputBindingMap>());
  map.Init();
  map.Present();
  StepSeconds(2);
  struct Leader {
    std::string name;
    std::vector<Vec2> points;
    Bounds bounds;
    float scale = 1;
  };
  std::vector<Leader> leaders;
  for (Polyline* line : map.GetComponentsInChildren<Polyline>()) {
    UIRect& label = UIRect::Of(Deref(line->GetTransform().Parent()));
    const Vec2 center = label.WorldBounds().center;
    const float scale = label.GetTransform().WorldScale().x;
    Leader leader{std::string(Deref(label.GetComponent<Label>()).Text()), {}, label.WorldBounds(), scale};
    for (const Vec2& point : line->points) leader.points.push_back(center + point * scale);
    leaders.push_back(std::move(leader));
  }
  ASSERT_GT(leaders.size(), 20u);
  // Labels side by side in a row keep a space between them, so that each reads as a name of its own.
  constexpr float kLeastGap = 12;
  for (size_t i = 0; i < leaders.size(); ++i) {
    for (size_t j = i + 1; j < leaders.size(); ++j) {
      const Bounds& a = leaders[i].bounds;
      const Bounds& b = leaders[j].bounds;
      if (a.Max().y <= b.Min().y || b.Max().y <= a.Min().y) continue;
      const float gap = std::max(b.Min().x - a.Max().x, a.Min().x - b.Max().x);
      EXPECT_GE(gap, kLeastGap * leaders[i].scale) << leaders[i].name << " abuts " << leaders[j].name;
    }
  }
  for (size_t i = 0; i < leaders.size(); ++i) {
    for (size_t j = i + 1; j < leaders.size(); ++j) {
      const auto& a = leaders[i].points;
      const auto& b = leaders[j].points;
      for (size_t p = 1; p < a.size(); ++p) {
        for (size_t q = 1; q < b.size(); ++q) {
          EXPECT_FALSE(Cross(a[p - 1], a[p], b[q - 1], b[q]))
              << leaders[i].name << " crosses " << leaders[j].name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
