// A large decoration measures the box its pictures fill, and whether anything in it blocks the way.
#include "engine/physics/collider.h"
#include "game/level/objects/scenery/decorate_big_entity.h"
#include "support/engine_test.h"

namespace game {
namespace {

class LargeDecoration : public engine::EngineTest {};

// The box always reaches back to the object's own origin, however far off its picture lies; a collider on a
// part that is switched off blocks nothing.
TEST_F(LargeDecoration, ItsBoxReachesItsOriginAndOnlyWhatIsOnBlocks) {
  SceneObject& decoration = Spawn(R"({"components": [{"type": "DecorateBigObject"}], "children": [
      {"name": "Picture", "position": [3, 2], "components": [
        {"type": "SpriteRenderer", "sprite": "Props/Decor/Grate.png"}]},
      {"name": "Block", "active": false, "components": [{"type": "BoxCollider"}]}]})");
  Step(1);
  DecorateBigObject& view = Deref(decoration.GetComponent<DecorateBigObject>());
  view.AutoSet();
  EXPECT_EQ(view.bottomLeftPosition, Vec2(0)) << "the box does not reach back to the origin";
  EXPECT_GT(view.pixelSize.x, 3);
  EXPECT_GT(view.pixelSize.y, 2);
  EXPECT_FALSE(view.isBlock) << "a switched-off collider blocks";

  Deref(decoration.GetTransform().FindDescendant("Block")).Object().SetActive(true);
  view.AutoSet();
  EXPECT_TRUE(view.isBlock);
}

}  // namespace
}  // namespace game
