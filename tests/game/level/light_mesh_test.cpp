// The darkness round a light: a ring from what the light sees out to its shadow circle.
#include <set>

#include "engine/render/mesh_renderer.h"
#include "game/level/objects/lights/dynamic_shadow_simple.h"
#include "support/engine_test.h"

namespace game {
namespace {

class LightMesh : public engine::EngineTest {
 protected:
  // The mesh of a light with that many rays, in a level without doors.
  static const Mesh& LitWith(int rays) {
    SceneObject& light = Spawn(R"({"components": [{"type": "DynamicShadowSimple"}]})");
    light.GetComponent<DynamicShadowSimple>()->lightSegments = rays;
    Step(1);
    return light.GetComponent<MeshFilter>()->EnsureMesh();
  }
};

// Eight rays end on an octagon of radius 20, and each 45-degree side gains its midpoint and a copy of its
// far corner; every point reaches out to the circle of 30.
TEST_F(LightMesh, EightRaysMakeARingOfTwentyFourPoints) {
  const Mesh& mesh = LitWith(8);
  ASSERT_EQ(mesh.vertices.size(), 48u);
  EXPECT_EQ(mesh.triangles.size(), 3u * 48u);
  EXPECT_EQ(mesh.name, "Light Mesh");
  // Clockwise from the largest pseudo-angle. The ray straight down leans a hair to the left, where the
  // pseudo-angle is nearly 3, and so comes first.
  EXPECT_NEAR(mesh.vertices[0].x, 0, 1e-3f);
  EXPECT_NEAR(mesh.vertices[0].y, -20, 1e-3f);
  EXPECT_LT(mesh.vertices[6].x, 0) << "then down and to the left";
  EXPECT_NEAR(Length(mesh.vertices[2]), 20 * std::cos(22.5f * kDegToRad), 1e-3f) << "the side's midpoint";
  EXPECT_NEAR(Length(mesh.vertices[4]), 20, 1e-3f) << "the copy of the next corner";
  for (size_t i = 0; i < mesh.vertices.size(); i += 2) {
    EXPECT_NEAR(Length(mesh.vertices[i + 1]), 30, 1e-3f) << i;
    EXPECT_FLOAT_EQ(mesh.uv[i].x, 0.8f / 24 * (i / 2) + 0.1f);
    EXPECT_EQ(mesh.uv[i].y, 0.5f);
    EXPECT_EQ(mesh.uv[i + 1].y, 0);
  }
  const std::vector<int> last(mesh.triangles.end() - 6, mesh.triangles.end());
  EXPECT_EQ(last, (std::vector<int>{46, 1, 0, 46, 47, 1})) << "the last quad closes onto the first";
}

// Seven rays point at the whole degrees of each seventh of a turn, clockwise from straight up.
TEST_F(LightMesh, SevenRaysPointAtWholeDegrees) {
  const Mesh& mesh = LitWith(7);
  std::set<int> directions;
  for (size_t i = 0; i < mesh.vertices.size(); i += 2) {
    const Vec3 inner = mesh.vertices[i];
    if (std::abs(Length(inner) - 20) > 1e-3f) continue;
    const int clockwise = RoundToInt(std::atan2(inner.x, inner.y) / kDegToRad);
    directions.insert((clockwise + 360) % 360);
  }
  EXPECT_EQ(directions, (std::set<int>{0, 51, 102, 154, 205, 257, 308}));
}

TEST_F(LightMesh, WithoutRaysOrDoorsThereIsNoRing) {
  const Mesh& mesh = LitWith(0);
  EXPECT_TRUE(mesh.vertices.empty());
  EXPECT_TRUE(mesh.triangles.empty());
}

}  // namespace
}  // namespace game
