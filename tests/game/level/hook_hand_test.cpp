// The hook hand's chain and the shadow that lies under it.
#include "engine/render/line_renderer.h"
#include "game/level/objects/devil_hand.h"
#include "game/world/sprite/object_sprite.h"
#include "support/engine_test.h"

namespace game {
namespace {

class HookHand : public engine::EngineTest {};

// The shadow is laid again only when the root has turned since it was last laid: a throw from a root that
// keeps still leaves it where the throw began.
TEST_F(HookHand, TheShadowFollowsTheChainOnlyWhenTheRootTurns) {
  SceneObject& root = Spawn(R"({"components": [{"type": "DevilHand"}, {"type": "LineRenderer"}],
      "children": [{"name": "shadow", "components": [{"type": "LineRenderer"}]},
                   {"name": "hand", "components": [{"type": "StaticSprite"}, {"type": "SpriteRenderer"}]}]})");
  DevilHand& hook = Deref(root.GetComponent<DevilHand>());
  const std::vector<LineRenderer*> lines = root.GetComponentsInChildren<LineRenderer>(true);
  ASSERT_EQ(lines.size(), 2u);
  hook.line = lines[0];
  hook.lineShadow = lines[1];
  hook.hand = root.GetComponentInChildren<ObjectSprite>(true);
  hook.lineOffset = 0.5f;
  Step(1);

  hook.GoAndGet(nullptr, {4, 0, 0});
  Step(5);
  const LineRenderer& chain = *lines[0];
  const LineRenderer& shadow = *lines[1];
  ASSERT_EQ(chain.positions.size(), 3u);
  EXPECT_NEAR(chain.positions[0].x, 4, 1e-4f) << "the hand did not reach the point";
  ASSERT_EQ(shadow.positions.size(), 3u);
  EXPECT_NEAR(shadow.positions[0].x, 0, 1e-4f) << "the shadow followed a chain whose root did not turn";
  EXPECT_NEAR(shadow.positions[0].y, -0.5f, 1e-4f);

  root.GetTransform().SetAngle(30);
  Step(1);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(shadow.positions[i].x, chain.positions[i].x, 1e-4f) << i;
    EXPECT_NEAR(shadow.positions[i].y, chain.positions[i].y - 0.5f, 1e-4f) << i;
  }
}

}  // namespace
}  // namespace game
