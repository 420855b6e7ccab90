#pragma once

#include "game/prelude.h"

namespace engine {
class Material;
class MeshFilter;
class SpriteRenderer;
class TileMap;
struct Mesh;
}  // namespace engine

namespace game {

// Holds the materials of the wall meshes. A second one replaces the first.
class PrefabManager final : public Component {
  ENGINE_CLASS(PrefabManager)

  static PrefabManager* Instance();

  AssetRef<Material> wallMeshMaterial;
  std::vector<AssetRef<Material>> wallLevelMeshMaterial;  // by shadow layer

 private:
  void OnCreate() override;
};

// Stands upright faces on the outline of a wall. Seen in perspective from above a light, they cover exactly
// the ground that the wall hides from it.
//
// `wallShadowLayer` picks the material, -1 the plain one; a height of 0 means FakeShadowMeshHeight.
namespace ShadowMeshBuilder {

inline constexpr float FakeShadowMeshHeight = 100;

// A directed edge of a face; `valid` in the face's own winding. Equal by its ends alone.
struct IntPairTag {
  IntPairTag(int a, int b, bool valid) : a(a), b(b), valid(valid) {}
  bool operator==(const IntPairTag& other) const { return a == other.a && b == other.b; }

  int a;
  int b;
  bool valid;
};

// From the tile map's collider, into `meshFilter` or else a new object. Null without a collider, and when
// there is neither a colliding tile nor a `meshFilter`.
MeshFilter* Build(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                  int wallShadowLayer, float height = 0);
// The collider's own area, lying flat.
MeshFilter* BuildFlat(const TileMap& tilemap, std::string_view layerName, MeshFilter* meshFilter,
                      int wallShadowLayer);
// From the sprite's outline, as a child of its object; null without a sprite.
SceneObject* BuildForSprite(const SpriteRenderer& sprite, std::string_view meshLayer,
                            int wallShadowLayer = -1, float height = 0);

// Replaces a flat mesh by the faces that stand on its outline.
void ExtrudeOutline(Mesh& mesh, float height);
void BuildLocalMeshForSprite(const SpriteRenderer& sprite, float height, std::vector<Vec3>& vertices,
                             std::vector<int>& indices);
// Merges vertices that lie within a hundredth on every axis, and rewrites the indices.
std::vector<Vec3> WeldVertices(const std::vector<Vec3>& vertices, std::vector<int>& indices);
int CompareWeldVertices(Vec3 a, Vec3 b);
// Faces with the same corners cancel in pairs.
std::vector<int> RemoveDuplicateFaces(const std::vector<int>& indices);
// Compares two faces by their corners, each face's given from its first index.
int CompareDuplicateFaces(const std::vector<int>& indices, int face0index, int face1index);
int CompareDuplicateFaces(const std::array<int, 3>& indices, int face0index, int face1index);

}  // namespace ShadowMeshBuilder

}  // namespace game
