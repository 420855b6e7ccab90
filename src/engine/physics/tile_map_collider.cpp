/*
 * Takes the outlines of the object's TileMap as terrain for physics and as triangles for a mesh,
 * both by way of Region.
 */
#include "engine/physics/tile_map_collider.h"

#include "engine/physics/detail/region.h"
#include "engine/physics/detail/shape_set.h"
#include "engine/reflect/type.h"
#include "engine/render/mesh.h"
#include "engine/render/tile_map.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

std::vector<std::vector<Vec2>> OutlinesOf(const TileMap* map) {
  std::vector<std::vector<Vec2>> outlines;
  if (map) map->ForEachOutline([&](const std::vector<Vec2>& outline) { outlines.push_back(outline); });
  return outlines;
}

}  // namespace

ENGINE_DESCRIBE(TileMapCollider) { type.Base<Collider>(); }

bool TileMapCollider::BuildMesh(Mesh& mesh) const {
  std::vector<Vec2> corners;
  mesh.Clear();
  Region(OutlinesOf(GetComponent<TileMap>())).Triangulate(corners, mesh.triangles);
  // Region works on the map's outlines as they are, so the offset is added to the finished
  // corners.
  for (Vec2 corner : corners) mesh.vertices.push_back(ToVec3(corner + Offset()));
  mesh.RecalculateBounds();
  return !mesh.triangles.empty();
}

void TileMapCollider::AddShapes(ShapeSet& shapes) const {
  shapes.AddTerrain(OutlinesOf(GetComponent<TileMap>()));
}

int TileMapCollider::ShapeRevision() const {
  const auto* map = GetComponent<TileMap>();
  // A missing map counts as -1, so its sum differs from that of a map at revision 0.
  return Collider::ShapeRevision() + (map ? map->Revision() : -1);
}

}  // namespace engine
