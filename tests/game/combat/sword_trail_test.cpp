// A slash built in one go from markers placed on a weapon.
#include "game/combat/trails/sword_trail.h"

#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "support/engine_test.h"

namespace game {
namespace {

using engine::EngineTest;

class HandBuiltSlash : public EngineTest {
 protected:
  static SwordTrail& Make(std::initializer_list<Vec3> markers) {
    SceneObject& object = SceneObject::Create("Slash");
    object.AddComponent<MeshFilter>();
    auto& trail = object.AddComponent<SwordTrail>();
    for (const Vec3& at : markers) {
      SceneObject& marker = SceneObject::Create("Marker");
      marker.GetTransform().SetPosition(at);
      trail.points.emplace_back(&marker.GetTransform());
    }
    return trail;
  }
  static size_t Vertices(const SwordTrail& trail) {
    return trail.meshFilter && trail.meshFilter->mesh ? trail.meshFilter->mesh->vertices.size() : 0;
  }
};

// Three markers make nothing. Six whose centre marker lies on the first make the round fan about the
// crossing of the two blades, whole whatever fill was left on it: 31 sectors, and rings as the blade
// (1) is to a quarter of the outer arc (radius 2), 30 / pi of them, so 10.
TEST_F(HandBuiltSlash, BuildsTheFanAboutTheBladesCrossingWhenTheCentreMarkerIsUnused) {
  SwordTrail& three = Make({{0, 1, 0}, {0, 2, 0}, {1, 0, 0}});
  three.Gen();
  EXPECT_EQ(Vertices(three), 0);

  SwordTrail& fan = Make({{0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}});
  fan.fill = 0.3f;
  fan.Gen();
  EXPECT_EQ(fan.fill, 1);
  EXPECT_NEAR(fan.center.x, 0, 1e-4);
  EXPECT_NEAR(fan.center.y, 0, 1e-4);
  EXPECT_EQ(Vertices(fan), 31 * 11);
}

// The rings across the blade grow as the sweep narrows, without end as it closes: a slash whose blades are
// half a degree apart would want 1,719 rings, 53,320 vertices, and one nearer still runs out of memory. It
// keeps to 64.
TEST_F(HandBuiltSlash, ANarrowSweepKeepsToSixtyFourRings) {
  const float turn = 0.5f * kDegToRad;
  const Vec3 endInner(std::sin(turn), std::cos(turn), 0);
  SwordTrail& narrow = Make({{0, 1, 0}, {0, 2, 0}, endInner, endInner * 2.f, {0, 1, 0}, {0, 1, 0}});
  narrow.Gen();
  EXPECT_EQ(Vertices(narrow), 31 * 65);
}

// About a centre marker, through a middle tip halfway between the blades: each half has 50 sectors of 21
// vertices along the blade and back. With less fill than the first half needs, only that half is drawn;
// with none, neither, and the slash is left empty, centred 70 % of the way out to the middle tip.
TEST_F(HandBuiltSlash, AboutItsCentreMarkerEachHalfTakesItsShareOfTheFill) {
  const float half = std::sqrt(2.0f);
  const struct {
    float fill;
    size_t vertices;
  } cases[] = {{1, 2 * 51 * 21}, {0.5f, 51 * 21}, {0, 0}};
  for (const auto& [fill, vertices] : cases) {
    SCOPED_TRACE(fill);
    SwordTrail& slash = Make({{0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {2, 0, 0}, {half, half, 0}, {0, 0, 0}});
    slash.fill = fill;
    slash.GenNew();
    ASSERT_TRUE(slash.meshFilter && slash.meshFilter->mesh);
    EXPECT_EQ(Vertices(slash), vertices);
    const Vec3 centre = slash.GetTrailCenterPos();
    EXPECT_NEAR(centre.x, 0.85f * half, 1e-3);
    EXPECT_NEAR(centre.y, 0.85f * half, 1e-3);
  }
}

}  // namespace
}  // namespace game
