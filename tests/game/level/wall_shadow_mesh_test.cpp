// The wall shadows stand faces on the outline of a wall's footprint: shared edges, repeated faces and
// vertices a hair apart must not leave faces inside it.
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "game/level/objects/map/shadow_mesh_builder.h"

namespace game {
namespace {

// Each vertex gets a copy 5 lower in z, four places on, so 6 lies under 2. Edge 0-1 gives the
// triangles 0 1 4 and 1 5 4. Edge 0-2 belongs to both faces and gets no side, and the flat faces
// themselves are gone from the list.
TEST(WallShadowMesh, AQuadStandsFourSidesOnItsOutlineAndNoneOnItsDiagonal) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  mesh.triangles = {0, 1, 2, 0, 2, 3};
  ShadowMeshBuilder::ExtrudeOutline(mesh, 5);
  ASSERT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.vertices[6], (Vec3{1, 1, -5}));
  const std::vector<int> sides = {0, 1, 4, 1, 5, 4, 1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6, 3, 0, 7, 0, 4, 7};
  EXPECT_EQ(mesh.triangles, sides) << "one quad per outline edge, in the order of the edges' ends";
}

TEST(WallShadowMesh, AFaceGivenTwiceLeavesNoSideOfItsOwn) {
  Mesh mesh;
  mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  mesh.triangles = {0, 1, 2, 0, 1, 2};
  ShadowMeshBuilder::ExtrudeOutline(mesh, 5);
  EXPECT_TRUE(mesh.triangles.empty());
}

TEST(WallShadowMesh, FacesWithTheSameCornersCancelInPairsAndTheRestKeepTheirWinding) {
  // 0 1 2 and 2 0 1 share their corners and cancel; 5 4 3 stays as written, not sorted.
  EXPECT_EQ(ShadowMeshBuilder::RemoveDuplicateFaces({0, 1, 2, 5, 4, 3, 2, 0, 1, 3, 4, 6}),
            (std::vector<int>{5, 4, 3, 3, 4, 6}));
  EXPECT_EQ(ShadowMeshBuilder::RemoveDuplicateFaces({0, 1, 2, 1, 2, 0, 2, 0, 1}), (std::vector<int>{2, 0, 1}))
      << "of three, the last stays";
}

// The third vertex is 0.005 and 0.01 off the first, so the limit itself still welds; the fourth,
// 0.02 off in x, stays apart. The indices are rewritten in place to point into the shorter list.
TEST(WallShadowMesh, VerticesAHundredthApartOnEveryAxisBecomeOne) {
  std::vector<int> indices = {0, 1, 2, 3};
  const std::vector<Vec3> welded =
      ShadowMeshBuilder::WeldVertices({{0, 0, 0}, {2, 0, 0}, {0.005f, 0.01f, 0}, {0.02f, 0, 0}}, indices);
  EXPECT_EQ(welded.size(), 3u);
  EXPECT_EQ(indices[0], indices[2]);
  EXPECT_NE(indices[0], indices[3]);
}

}  // namespace
}  // namespace game
