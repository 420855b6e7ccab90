// Weapon trails drawn as a player sees them, through a camera set up as in a level, each with the outline of
// the polygon that hits drawn over it. The pictures are left in the build folder for a person to look at.
#include <filesystem>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "game/combat/trails/sword_trail_auto.h"
#include "game/combat/trails/sword_trail_auto_entity.h"
#include "game/world/manager/objects_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

// Both the camera and the pixel count use this colour, so a change here keeps them in step.
constexpr Color kBackground{0.05f, 0.05f, 0.08f, 1};
constexpr Color kOutline{0, 1, 0, 1};

// Each picture takes the same path: Make builds a weapon and its trail, Swing moves the blade part
// of the way, Outline copies the hit polygon into a green line, and TrailPixels counts what the
// trail painted in the screenshot.
class TrailPictures : public engine::Drawn<EngineTest> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Camera& camera = Deref(Spawn(R"({"position": [0, 0.6, -8], "components": [
        {"type": "Camera", "fieldOfView": 40, "hiddenLayers": ["MiniMap", "UI"]},
        {"type": "Lighting", "ambient": [0.42, 0.46, 0.6, 1], "lightLayers": ["Light"]}, {"type": "Bloom"}]})")
                               .GetComponent<Camera>());
    camera.backgroundColor = kBackground;
    // Make creates the trail through this manager, so it has to exist before any rig is made.
    ObjectsManager::TryCreateInstance();
  }

  // A pivot with a blade on it whose bones the trail follows; a thrust has three points, its tip first.
  struct Rig {
    // A rig may be empty, and its objects may be destroyed while it is held, so these references
    // are tested before use.
    Ref<Transform> pivot;
    Ref<Transform> blade;
    Ref<SwordTrailAutoEntity> trail;
  };

  static Rig Make(std::string_view prefab, SwordTrailShape shape) {
    const bool thrust = shape == SwordTrailShape::Stab;
    SceneObject& pivot = Spawn(thrust ? R"({"children": [{"name": "blade", "children": [
        {"name": "tip", "position": [0, 1.2]}, {"name": "base", "position": [0, 0.2]},
        {"name": "side", "position": [0.15, 0.2]}]}]})"
                                      : R"({"children": [{"name": "blade", "children": [
        {"name": "base", "position": [0, 0.3]}, {"name": "tip", "position": [0, 1.6]}]}]})");
    Transform& blade = Deref(pivot.GetTransform().Find("blade"));
    std::vector<Ref<Transform>> points;
    // The trail gets the points in the order of the children above, so reordering them changes
    // which point it takes for the tip.
    for (Transform* point : blade.Children()) points.emplace_back(point);
    auto* trail = GetEntity<SwordTrailAutoEntity>(ObjectsManager::Instance()->CreateObject(
        PrefabInfo(ResType::PrefabSkillEffect, std::string(prefab)), {}));
    // An empty rig tells the caller that the prefab gave no trail entity; the test stops on it.
    if (!trail) return {};
    trail->SetRoot(&pivot.GetTransform());
    trail->SetPoints(points, &pivot.GetTransform());
    // The callbacks give fixed answers, because only the shape of the hit polygon matters here and
    // not any damage.
    trail->SetCollideWithlayers(
        "PlayerAttack", {}, [](AttackArea&, Collider&) { return DamageResult::Pass; },
        [](AttackArea&) { return DamageType::Melee; },
        /*laterHit=*/false, /*duration=*/0.045f);
    return {&pivot.GetTransform(), &blade, trail};
  }

  // Moves the blade along its swing, a frame at a time, for `frames` of its `total` frames.
  static void Swing(const Rig& rig, SwordTrailShape shape, int frames, int total) {
    // Both ends count: 12 frames make 13 poses, from 0 to 12, with a step after each.
    for (int frame = 0; frame <= frames && rig.blade; ++frame) {
      const float along = static_cast<float>(frame) / static_cast<float>(total);
      switch (shape) {
        // Stopped at 12 of 16 frames, the blade has turned from 100 to -50 degrees.
        case SwordTrailShape::Clockwise: rig.blade->SetLocalAngle(100 - 200 * along); break;
        case SwordTrailShape::StraightC:
          rig.blade->SetLocalAngle(60 - 120 * along);
          // The blade's root rises from -0.4 to 0 at mid-swing and sinks back as the blade turns.
          rig.blade->SetLocalPosition(Vec2(0, -0.4f + 0.4f * std::sin(along * 3.1416f)));
          break;
        case SwordTrailShape::Bezier:
          rig.blade->SetLocalAngle(80 - 160 * along);
          rig.blade->SetLocalPosition(Vec2(0.6f * along - 0.3f, 0.5f * std::sin(along * 3.1416f) - 0.4f));
          break;
        // A thrust keeps its angle and only slides along the blade, from -0.6 to 0.15 after 12 of
        // 16 frames.
        default: rig.blade->SetLocalPosition(Vec2(0, -0.6f + 1.0f * along));
      }
      Step();
    }
  }

  // Draws the polygon's outline in world space.
  static Ref<SceneObject> Outline(const SwordTrailAutoEntity& trail) {
    // The collider's points are local to it, so they go through its transform before the line can
    // use them.
    const PolygonCollider& polygon = Deref(trail.View().polygonCol.Get());
    SceneObject& object = Spawn(R"({"components": [{"type": "LineRenderer", "loop": true,
        "startWidth": 0.03, "endWidth": 0.03, "material": "Materials/Unlit.asset", "sortingLayer": "Effect",
        "sortingOrder": 100}]})");
    auto& line = Deref(object.GetComponent<LineRenderer>());
    line.startColor = line.endColor = kOutline;
    for (const auto& path : polygon.Paths()) {
      for (const Vec2& point : path)
        line.positions.push_back(ToVec3(polygon.GetTransform().TransformPoint(point)));
    }
    // The points were copied before this step, so the outline shows the polygon as the swing left
    // it, while the trail runs one frame on.
    Step();
    return &object;
  }

  // Counts the points over all paths; a collider without paths gives 0.
  static size_t PolygonPoints(const SwordTrailAutoEntity& trail) {
    size_t count = 0;
    for (const auto& path : trail.View().polygonCol->Paths()) count += path.size();
    return count;
  }

  // How many pixels the trail itself painted: neither background nor outline.
  static int TrailPixels(const Bitmap& picture) {
    int painted = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const Color at = picture.At(x, y);
        // The differences of the three channels are added up, so (0.07, 0.06, 0.09) is 0.04 away
        // and still counts as background.
        const bool background =
            std::abs(at.r - kBackground.r) + std::abs(at.g - kBackground.g) + std::abs(at.b - kBackground.b) <
            0.06f;
        // The bounds leave room around the pure green of kOutline for slight changes in drawing.
        const bool outline = at.g > 0.8f && at.r < 0.3f && at.b < 0.3f;
        painted += !background && !outline;
      }
    }
    return painted;
  }
};

TEST_F(TrailPictures, FanStraightCurveAndStabDrawUnderTheirHitPolygons) {
  struct Case {
    std::string_view name;
    std::string_view prefab;
    SwordTrailShape shape;
  };
  const Case cases[] = {
      {"fan", "AttackTrail_Enemy", SwordTrailShape::Clockwise},
      {"straight", "AttackTrail", SwordTrailShape::StraightC},
      {"curve", "AttackTrail_Rapier", SwordTrailShape::Bezier},
      {"stab", "AttackStab", SwordTrailShape::Stab},
  };
  const Path folder = BuildDir() / "pictures" / "trails";
  std::filesystem::create_directories(folder);
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    const Rig rig = Make(each.prefab, each.shape);
    ASSERT_TRUE(rig.trail);
    constexpr int kTotal = 16;
    // The trail's time matches the swing's 16 frames at 60 a second, about 0.27 seconds.
    rig.trail->StartTrail({.totalTime = kTotal / 60.0f, .shape = each.shape});
    // Stopping at three quarters leaves the trail still alive for the picture; a finished swing
    // could have ended it.
    Swing(rig, each.shape, kTotal * 3 / 4, kTotal);
    ASSERT_TRUE(rig.trail && rig.trail->IsRendering()) << "it ended before the swing did";
    // Three points are the fewest that enclose an area.
    EXPECT_GE(PolygonPoints(*rig.trail), 3u) << "no hit polygon";
    const Ref<SceneObject> outline = Outline(*rig.trail);

    const Bitmap picture = Graphics::Screenshot();
    ASSERT_GT(picture.width, 0);
    // Saved before the pixels are counted, so a picture that fails the count can still be looked
    // at.
    EXPECT_TRUE(picture.SavePng((folder / (std::string(each.name) + ".png")).string()));
    EXPECT_GT(TrailPixels(picture), 500) << "the trail drew nothing";

    // The trail is ended while the pivot and blade it follows still exist; only then are they
    // destroyed.
    rig.trail->EndTrail(/*force=*/true);
    if (rig.pivot) engine::Destroy(&rig.pivot->Object());
    if (outline) engine::Destroy(outline.Get());
    // Gives the old trail time to go, so that it does not show in the next case's picture.
    Step(30);
  }
}

}  // namespace
}  // namespace game
