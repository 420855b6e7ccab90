#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Holds the mesh that the MeshRenderer of the same object draws.
class MeshFilter final : public Component {
  ENGINE_CLASS(MeshFilter)

  // Makes an empty mesh when there is none.
  Mesh& EnsureMesh();

  std::shared_ptr<Mesh> mesh;
};

// Draws its object's mesh. Both sides of every triangle show.
class MeshRenderer : public Renderer {
  ENGINE_CLASS(MeshRenderer)

  void Draw(Batch& batch) override;

  AssetRef<Sprite> picture;  // in place of the material's main texture
};

}  // namespace engine
