#include "engine/animation/skeleton_animation.h"
#include "engine/assets/assets.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/layers.h"
#include "support/allocations.h"
#include "support/engine_test.h"

namespace engine {
namespace {

// A busy scene that has settled: drawn sprites, a walking skeleton, looping particles, bodies in contact,
// a trigger, and a canvas with a laid-out label.
class SteadyFrameTest : public EngineTest {
 protected:
  void Configure(ApplicationConfig& config) override { config.offscreen = true; }

  static void BuildScene() {
    Spawn(R"({"position": [0, 0, -10], "components": [{"type": "Camera"}]})");
    for (int i = 0; i < 300; ++i) {
      auto& square = SceneObject::Create("Square").AddComponent<SpriteRenderer>();
      square.sprite = Assets::Load<Sprite>("Sprites/Soft/Square.png");
      square.sortingOrder = i % 5;
      square.GetTransform().SetLocalPose(Vec3(i % 20 - 10, i / 20 - 7, 0), RotationZ(0), Vec3(0.5f));
    }
    Spawn(R"({"components": [{"type": "SkeletonAnimation", "skeletonAsset": "Monsters/SluiceWarden.asset",
        "initialAnimation": "Walk"}]})");
    Spawn(R"({"components": [{"type": "ParticleSystem", "loop": true, "rate": 40, "lifetime": [1, 1]}]})");
    for (int i = 0; i < 10; ++i) {
      SceneObject& body = SceneObject::Create("Body");
      body.SetLayer(Layers::IndexOf("Object"));
      body.GetTransform().SetPosition(Vec2(i * 0.8f, 3));
      body.AddComponent<RigidBody>().neverSleep = true;
      body.AddComponent<CircleCollider>();
    }
    SceneObject& trigger = SceneObject::Create("Trigger");
    trigger.SetLayer(Layers::IndexOf("Object"));
    trigger.AddComponent<BoxCollider>().isTrigger = true;
    trigger.GetTransform().SetPosition(Vec2(3, 3));
    Spawn(R"({"components": [{"type": "UIRect"}, {"type": "Canvas"}], "children": [
      {"components": [{"type": "UIRect", "size": [400, 0]}, {"type": "ContentFitter", "height": true},
                      {"type": "ColumnLayout", "stretch": true}], "children": [
        {"components": [{"type": "UIRect"}, {"type": "Label", "text": "A <b>steady</b> frame, and 城堡 too"}]}]}]})");
  }
};

TEST_F(SteadyFrameTest, AllocatesNothing) {
  BuildScene();
  Step(120);
  ASSERT_GT(Graphics::LastFrame().triangles, 600);
  ASSERT_TRUE(Physics::OverlapPoint({3, 3}, QueryFilter(kAllLayers, /*triggers=*/false)));
  EXPECT_EQ(CountAllocations([] { Step(60); }), 0);
}

class SteadyHeadlessFrameTest : public SteadyFrameTest {
 protected:
  void Configure(ApplicationConfig&) override {}
};

TEST_F(SteadyHeadlessFrameTest, AllocatesNothing) {
  BuildScene();
  Step(120);
  EXPECT_EQ(CountAllocations([] { Step(60); }), 0);
}

}  // namespace
}  // namespace engine
