#pragma once

#include "engine/physics/collider.h"

namespace engine {

struct Mesh;

// The colliding tiles of its object's tile map, merged into one area without seams for bodies to catch on.
class TileMapCollider final : public Collider {
  ENGINE_CLASS(TileMapCollider)

 public:
  // Fills `mesh` with the area in local space, as counter-clockwise triangles that share their vertices: an
  // edge used by one triangle only lies on the outline. Answers false when no tile collides.
  bool BuildMesh(Mesh& mesh) const;

 private:
  void AddShapes(ShapeSet& shapes) const override;
  int ShapeRevision() const override;
};

}  // namespace engine
