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

void PrefabManager::OnCreate() { Destroy(std::exchange(prefabManager, this).Get()); }

namespace ShadowMeshBuilder {

MeshFilter* BuildFlat(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                      int wallShadowLayer) {
  const auto* collider = tilemap.GetComponent<TileMapCollider>();
  if (collider == nullptr) return nullptr;
  Mesh area;
  if (collider->BuildMesh(area) && meshFilter == nullptr) {
    SceneObject& object = SceneObject::Create(fmt::format("MapMesh_{}_{}", tilemap.Name(), layerName));
    object.GetTransform().SetPosition(tilemap.GetTransform().Position());
    meshFilter = &GiveWallMeshLook(object, layerName, wallShadowLayer);
  }
  area.RecalculateBounds();
  if (meshFilter) meshFilter->EnsureMesh() = std::move(area);
  return meshFilter;
}

MeshFilter* Build(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                  int wallShadowLayer, float height) {
  meshFilter = BuildFlat(tilemap, layerName, meshFilter, wallShadowLayer);
  if (meshFilter) ExtrudeOutline(meshFilter->EnsureMesh(), HeightOrDefault(height));
  return meshFilter;
}

void ExtrudeOutline(Mesh& mesh, float height) {
  std::vector<std::pair<int, int>> edges;
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    for (size_t side = 0; side < 3; ++side) {
      edges.emplace_back(mesh.triangles[i + side], mesh.triangles[i + (side + 1) % 3]);
    }
  }
  std::ranges::sort(edges);

  const int count = mesh.VertexCount();
  for (int i = 0; i < count; ++i) mesh.vertices.push_back(mesh.vertices[i] - Vec3(0, 0, height));
  mesh.triangles.clear();
  for (const auto& [a, b] : edges) {
    // Two triangles run along the edge that they share in opposite directions.
    if (std::ranges::binary_search(edges, std::pair(b, a))) continue;
    mesh.triangles.insert(mesh.triangles.end(), {a, b, a + count, b, b + count, a + count});
  }
}

void BuildLocalMeshForSprite(const SpriteRenderer& sprite, float height, std::vector<Vec3>& vertices,
                             std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  if (sprite.sprite.Get() == nullptr) return;
  const Vec2 flip(sprite.flipX ? -1 : 1, sprite.flipY ? -1 : 1);
  for (const Vec2& point : sprite.sprite->PhysicsShape()) {
    vertices.emplace_back(point * flip, 0);
    vertices.emplace_back(point * flip, -height);
  }
  const int count = static_cast<int>(vertices.size());
  for (int foot = 0; foot < count; foot += 2) {
    const int nextFoot = (foot + 2) % count;
    indices.insert(indices.end(), {foot, foot + 1, nextFoot, foot + 1, nextFoot + 1, nextFoot});
  }
}

SceneObject* BuildForSprite(const SpriteRenderer& sprite, std::string_view meshLayer, int wallShadowLayer,
                            float height) {
  Mesh mesh;
  BuildLocalMeshForSprite(sprite, HeightOrDefault(height), mesh.vertices, mesh.triangles);
  if (mesh.triangles.size() > kIndicesOfOneQuad) {
    mesh.vertices = WeldVertices(mesh.vertices, mesh.triangles);
    mesh.triangles = RemoveDuplicateFaces(mesh.triangles);
  }
  if (mesh.vertices.empty()) return nullptr;
  mesh.RecalculateBounds();
  SceneObject& object = SceneObject::Create("SpriteMesh_" + sprite.Name(), &sprite.GetTransform());
  GiveWallMeshLook(object, meshLayer, wallShadowLayer).EnsureMesh() = std::move(mesh);
  return &object;
}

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
  std::vector<int> order(vertices.size());
  std::iota(order.begin(), order.end(), 0);
  for (size_t sorted = 1; sorted < order.size(); ++sorted) {
    for (size_t i = sorted; i > 0 && CompareWeldVertices(vertices[order[i]], vertices[order[i - 1]]) < 0;
         --i) {
      std::swap(order[i], order[i - 1]);
    }
  }

  std::vector<Vec3> kept;
  std::vector<int> remap(vertices.size());
  for (const int index : order) {
    if (kept.empty() || CompareWeldVertices(kept.back(), vertices[index]) != 0)
      kept.push_back(vertices[index]);
    remap[index] = static_cast<int>(kept.size()) - 1;
  }
  for (int& index : indices) index = remap.at(index);
  return kept;
}

std::vector<int> RemoveDuplicateFaces(const std::vector<int>& indices) {
  std::vector<std::pair<std::array<int, 3>, size_t>> faces;  // sorted corners, and where the face starts
  for (size_t start = 0; start + 2 < indices.size(); start += 3) {
    std::array corners{indices[start], indices[start + 1], indices[start + 2]};
    std::ranges::sort(corners);
    faces.emplace_back(corners, start);
  }
  std::ranges::sort(faces);

  std::vector<int> kept;
  for (size_t i = 0; i < faces.size(); ++i) {
    if (i + 1 < faces.size() && faces[i].first == faces[i + 1].first) {
      ++i;
    } else {
      kept.insert(kept.end(), indices.begin() + faces[i].second, indices.begin() + faces[i].second + 3);
    }
  }
  return kept;
}

}  // namespace ShadowMeshBuilder

}  // namespace game
