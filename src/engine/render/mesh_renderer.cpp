/*
 * Looks after a mesh's lists and hands the mesh to the batch, finding it anew through the object's
 * MeshFilter at each draw.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  uv.clear();
  colors.clear();
  uv1.clear();
  uv2.clear();
  triangles.clear();
  bounds = {};
}

void Mesh::RecalculateBounds() {
  // Starts at the first vertex, not at the origin: vertices at x 5 and 7 give a box from 5 to 7,
  // not from 0.
  bounds = vertices.empty() ? Bounds{} : Bounds{vertices.front(), {}};
  for (const Vec3& vertex : vertices) bounds.Encapsulate(Vec2(vertex));
}

ENGINE_DESCRIBE(MeshFilter) { type.Base<Component>(); }

Mesh& MeshFilter::EnsureMesh() {
  if (!mesh) mesh = std::make_shared<Mesh>();
  return *mesh;
}

ENGINE_DESCRIBE(MeshRenderer) {
  type.Base<Renderer>();
  type.Field("picture", &MeshRenderer::picture);
}

void MeshRenderer::Draw(Batch& batch) {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter && filter->mesh) batch.AddMesh(*filter->mesh, picture.Get());
}

}  // namespace engine
