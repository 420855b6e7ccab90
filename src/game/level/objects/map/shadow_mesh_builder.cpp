/*
 * Builds the upright meshes that stand on the outlines of walls, by two routes. For a tile map,
 * the collider's flat area goes into a mesh filter and ExtrudeOutline then replaces its faces by
 * standing ones. For a sprite, the standing faces are made directly from its physics shape, then
 * welded and rid of duplicates. Both routes work in shared scratch vectors at namespace scope, so
 * builds must not overlap or run on several threads at once.
 */
#include "game/level/objects/map/shadow_mesh_builder.h"

#include "engine/physics/tile_map_collider.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tile_map.h"

namespace game {
namespace {

constexpr float kWeldTolerance = 0.01f;
constexpr size_t kIndicesOfOneQuad = 6;

Ref<PrefabManager> prefabManager;

// With two materials by layer, layers 0 and 1 get their own, while -1 and 2 fall back to the plain
// one. Without a PrefabManager the reference is empty.
AssetRef<Material> WallMaterial(int wallShadowLayer) {
  if (!prefabManager) return {};
  const auto& byLayer = prefabManager->wallLevelMeshMaterial;
  return wallShadowLayer >= 0 && wallShadowLayer < std::ssize(byLayer) ? byLayer[wallShadowLayer]
                                                                       : prefabManager->wallMeshMaterial;
}

MeshFilter& GiveWallMeshLook(SceneObject& object, std::string_view layerName, int wallShadowLayer) {
  object.SetLayer(Layers::IndexOf(layerName));
  object.AddComponent<SortingGroup>().sortingLayer = "Shadow";
  object.AddComponent<MeshRenderer>().material = WallMaterial(wallShadowLayer);
  return object.AddComponent<MeshFilter>();
}

float HeightOrDefault(float height) { return height == 0 ? ShadowMeshBuilder::FakeShadowMeshHeight : height; }

}  // namespace

ENGINE_DESCRIBE(PrefabManager) {
  type.Base<Component>();
  ENGINE_FIELDS(wallMeshMaterial, wallLevelMeshMaterial);
}

PrefabManager* PrefabManager::Instance() { return prefabManager; }

// The new manager is in place before the old one is passed to Destroy, so Instance() does not
// answer with the one going away.
void PrefabManager::OnCreate() { Destroy(std::exchange(prefabManager, this).Get()); }

namespace ShadowMeshBuilder {
namespace {

// Scratch of every build, emptied where it is used.
std::vector<IntPairTag> edges;
std::vector<IntPairTag> tmp;
std::vector<Vec3> verts;
std::vector<int> indices;
std::vector<Vec3> tmpVertexList;
std::vector<int> tmpIndexList;
std::vector<int> tmpSortIndex;
std::vector<Vec3> tmpNewVertices;
std::vector<int> vertexRemap;
std::array<int, 3> faceIndices;
std::vector<int> RemoveDuplicateFacesSortIndex;
std::vector<int> RemoveDuplicateFacesIndices;
std::vector<int> sortedFaceIndices;

}  // namespace

MeshFilter* BuildFlat(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                      int wallShadowLayer) {
  const auto* collider = tilemap.GetComponent<TileMapCollider>();
  if (collider == nullptr) return nullptr;
  Mesh area;
  // BuildMesh has to stand first in this condition: it fills `area`, which is needed even when a
  // filter was given and no object is to be created.
  if (collider->BuildMesh(area) && meshFilter == nullptr) {
    SceneObject& object = SceneObject::Create(fmt::format("MapMesh_{}_{}", tilemap.Name(), layerName));
    object.GetTransform().SetPosition(tilemap.GetTransform().Position());
    meshFilter = &GiveWallMeshLook(object, layerName, wallShadowLayer);
  }
  area.RecalculateBounds();
  // A given filter has its mesh replaced whole, even when no tile collides, so nothing of an
  // earlier build stays behind.
  if (meshFilter) meshFilter->EnsureMesh() = std::move(area);
  return meshFilter;
}

MeshFilter* Build(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                  int wallShadowLayer, float height) {
  // BuildFlat puts a fresh flat mesh into the filter each time, so building again into the same
  // filter does not extrude faces that already stand.
  meshFilter = BuildFlat(tilemap, layerName, meshFilter, wallShadowLayer);
  if (meshFilter) ExtrudeOutline(meshFilter->EnsureMesh(), HeightOrDefault(height));
  return meshFilter;
}

// An edge that two faces share comes twice each way and drops out; the outline's come once each way, and
// only their own winding is valid.
void ExtrudeOutline(Mesh& mesh, float height) {
  // Edges are matched by vertex index, not by position, so neighbouring faces must share their
  // vertices. In a square split into (0, 1, 2) and (0, 2, 3), the diagonal comes twice as 0 to 2
  // and twice as 2 to 0 and drops out; the four sides remain.
  indices = mesh.triangles;
  edges.clear();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    for (size_t side = 0; side < 3; ++side) {
      const int from = indices[i + side];
      const int to = indices[i + (side + 1) % 3];
      edges.emplace_back(from, to, true);
      edges.emplace_back(to, from, false);
    }
  }
  // Sorting by both ends puts equal edges side by side, which is why looking at the direct
  // neighbours below is enough to find a repeat.
  std::ranges::stable_sort(edges, {}, [](const IntPairTag& edge) { return std::pair(edge.a, edge.b); });
  tmp.clear();
  for (size_t i = 0; i < edges.size(); ++i) {
    const bool likeBefore = i > 0 && edges[i] == edges[i - 1];
    const bool likeAfter = i + 1 < edges.size() && edges[i] == edges[i + 1];
    if (!likeBefore && !likeAfter && edges[i].valid) tmp.push_back(edges[i]);
  }

  // The copy of vertex i, moved by `height` along negative z, gets index i + count. With four
  // vertices, the edge from 0 to 1 becomes the triangles (0, 1, 4) and (1, 5, 4).
  const int count = mesh.VertexCount();
  verts = mesh.vertices;
  for (int i = 0; i < count; ++i) verts.push_back(mesh.vertices[i] - Vec3(0, 0, height));
  mesh.vertices = verts;
  mesh.triangles.clear();
  for (const IntPairTag& edge : tmp) {
    mesh.triangles.insert(mesh.triangles.end(),
                          {edge.a, edge.b, edge.a + count, edge.b, edge.b + count, edge.a + count});
  }
}

void BuildLocalMeshForSprite(const SpriteRenderer& sprite, float height, std::vector<Vec3>& vertices,
                             std::vector<int>& indices) {
  tmpVertexList.clear();
  tmpIndexList.clear();
  if (sprite.sprite.Get() != nullptr) {
    const Vec2 flip(sprite.flipX ? -1 : 1, sprite.flipY ? -1 : 1);
    for (const Vec2& point : sprite.sprite->PhysicsShape()) {
      // Each outline point adds two vertices, the foot at an even index and its raised partner
      // right after it. The loop below relies on this pairing.
      tmpVertexList.emplace_back(point * flip, 0);
      tmpVertexList.emplace_back(point * flip, -height);
    }
    const int count = static_cast<int>(tmpVertexList.size());
    for (int foot = 0; foot < count; foot += 2) {
      // The modulo closes the outline: with three points there are six vertices, and the last
      // foot, 4, joins up with foot 0.
      const int nextFoot = (foot + 2) % count;
      tmpIndexList.insert(tmpIndexList.end(), {foot, foot + 1, nextFoot, foot + 1, nextFoot + 1, nextFoot});
    }
  }
  vertices = tmpVertexList;
  indices = tmpIndexList;
}

SceneObject* BuildForSprite(const SpriteRenderer& sprite, std::string_view meshLayer, int wallShadowLayer,
                            float height) {
  Mesh mesh;
  BuildLocalMeshForSprite(sprite, HeightOrDefault(height), mesh.vertices, mesh.triangles);
  if (mesh.triangles.size() > kIndicesOfOneQuad) {
    // Welding has to come first, because duplicate faces are recognised by equal indices, and
    // corners that merely lie close together have different ones until then.
    mesh.vertices = WeldVertices(mesh.vertices, mesh.triangles);
    mesh.triangles = RemoveDuplicateFaces(mesh.triangles);
  }
  if (mesh.vertices.empty()) return nullptr;
  mesh.RecalculateBounds();
  SceneObject& object = SceneObject::Create("SpriteMesh_" + sprite.Name(), &sprite.GetTransform());
  GiveWallMeshLook(object, meshLayer, wallShadowLayer).EnsureMesh() = std::move(mesh);
  return &object;
}

// Orders by x, then y, then z, passing over an axis on which the two are within the tolerance.
// (0.005, 3, 0) comes before (0, 5, 0), since x counts as equal and y decides.
int CompareWeldVertices(Vec3 a, Vec3 b) {
  for (int axis = 0; axis < 3; ++axis) {
    const float difference = a[axis] - b[axis];
    if (std::abs(difference) > kWeldTolerance) return difference >= 0 ? 1 : -1;
  }
  return 0;
}

std::vector<Vec3> WeldVertices(const std::vector<Vec3>& vertices, std::vector<int>& indices) {
  // Nearness is not transitive, which the standard sorts forbid; an insertion sort stays in bounds
  // regardless.
  tmpSortIndex.resize(vertices.size());
  std::iota(tmpSortIndex.begin(), tmpSortIndex.end(), 0);
  for (size_t sorted = 1; sorted < tmpSortIndex.size(); ++sorted) {
    for (size_t i = sorted;
         i > 0 && CompareWeldVertices(vertices[tmpSortIndex[i]], vertices[tmpSortIndex[i - 1]]) < 0; --i) {
      std::swap(tmpSortIndex[i], tmpSortIndex[i - 1]);
    }
  }

  tmpNewVertices.clear();
  vertexRemap.assign(vertices.size(), 0);
  for (const int index : tmpSortIndex) {
    // Each vertex is compared with the first of its group, not with the one before it, so a chain
    // of near neighbours cannot drift into one point. For x values of 0, 0.008 and 0.016, the
    // second joins the first and the third starts a new group.
    if (tmpNewVertices.empty() || CompareWeldVertices(tmpNewVertices.back(), vertices[index]) != 0)
      tmpNewVertices.push_back(vertices[index]);
    vertexRemap[index] = static_cast<int>(tmpNewVertices.size()) - 1;
  }
  for (int& index : indices) index = vertexRemap.at(index);
  return tmpNewVertices;
}

// Corners are compared position by position, so two windings of one face match only if each face's
// corners were sorted beforehand.
int CompareDuplicateFaces(const std::vector<int>& indices, int face0index, int face1index) {
  for (int corner = 0; corner < 3; ++corner) {
    const int difference = indices[face0index + corner] - indices[face1index + corner];
    if (difference != 0) return difference;
  }
  return 0;
}

int CompareDuplicateFaces(const std::array<int, 3>& indices, int face0index, int face1index) {
  return CompareDuplicateFaces(std::vector<int>(indices.begin(), indices.end()), face0index, face1index);
}

std::vector<int> RemoveDuplicateFaces(const std::vector<int>& indices) {
  sortedFaceIndices.clear();
  RemoveDuplicateFacesSortIndex.clear();
  for (size_t start = 0; start + 2 < indices.size(); start += 3) {
    faceIndices = {indices[start], indices[start + 1], indices[start + 2]};
    std::ranges::sort(faceIndices);
    // The sorted copy keeps every face at its old start index, so one index serves both for
    // comparing here and for fetching the original below.
    sortedFaceIndices.insert(sortedFaceIndices.end(), faceIndices.begin(), faceIndices.end());
    RemoveDuplicateFacesSortIndex.push_back(static_cast<int>(start));
  }
  std::ranges::stable_sort(RemoveDuplicateFacesSortIndex, [](int face0index, int face1index) {
    return CompareDuplicateFaces(sortedFaceIndices, face0index, face1index) < 0;
  });

  RemoveDuplicateFacesIndices.clear();
  const std::vector<int>& order = RemoveDuplicateFacesSortIndex;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size() && CompareDuplicateFaces(sortedFaceIndices, order[i], order[i + 1]) == 0) {
      // Skips both faces of a pair; of three alike, the third stays. Thus (0, 1, 2), (2, 1, 0) and
      // (3, 4, 5) leave only (3, 4, 5).
      ++i;
    } else {
      // Copied from the unsorted input, which keeps the face's winding.
      RemoveDuplicateFacesIndices.insert(RemoveDuplicateFacesIndices.end(), indices.begin() + order[i],
                                         indices.begin() + order[i] + 3);
    }
  }
  return RemoveDuplicateFacesIndices;
}

}  // namespace ShadowMeshBuilder

}  // namespace game
