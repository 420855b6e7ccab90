#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/maths.h"
#include "engine/render/material.h"

namespace engine {

struct Mesh;

struct Vertex {
  Vec3 position{0};
  Vec2 uv{0};
  Color color{1, 1, 1, 1};  // straight alpha; may be above 1
};

// Collects the triangles of one picture, in the order in which they are to be painted, and joins neighbours
// that share a texture and a shader into one draw call. It needs no display.
//
//   batch.SetTransform(localToWorld);
//   batch.SetMaterial(material, &properties);
//   batch.AddSprite(sprite, color);
class Batch {
 public:
  Batch();

  // Applies to all that is added afterwards. None means Material::Default().
  void SetMaterial(const Material* material, const PropertyBlock* overrides = nullptr);
  void SetTransform(const Mat4& localToWorld) { transform = localToWorld; }
  void ResetTransform() { transform = Mat4(1); }
  // What is added next has no see-through pixel, so where the material blends by alpha it may as well
  // replace what lies under it, which costs a software renderer less. Until the next material.
  void SetSolid(bool solid);

  // With its pivot at the local origin.
  void AddSprite(const Sprite& sprite, Color color, bool flipX = false, bool flipY = false);
  // Stretched from corner to corner. Its border keeps `borderScale` local units for each pixel; 0 stretches
  // it too.
  void AddSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color color, float borderScale = 0);
  // Four corners in order around the quad. A null texture is white.
  void AddQuad(const Texture* texture, std::span<const Vertex, 4> corners);
  // The same, each corner with the fill of the mesh's extra channels from `firstVertex` on where they give
  // one of its own, else the material's.
  void AddQuad(const Texture* texture, std::span<const Vertex, 4> corners, const Mesh& fills,
               size_t firstVertex);
  void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
  // Its uv run over `picture`, or over the material's main texture when there is none.
  void AddMesh(const Mesh& mesh, const Sprite* picture = nullptr, Color color = {1, 1, 1, 1});
  // Its uv are the texture's own. Draws `indexCount` indices from `firstIndex`; -1 means all the rest.
  void AddMesh(const Mesh& mesh, const Texture& texture, int firstIndex = 0, int indexCount = -1,
               Color color = {1, 1, 1, 1});

  // Limits drawing to a rectangle of the target, in pixels from its bottom left.
  void SetClip(std::optional<Rect> pixels);

  // What is added next belongs to `owner` (a widget, say), until the next piece begins: two batches can then
  // be told apart owner by owner, to find where they would paint differently.
  void BeginPiece(const void* owner);

  // What is added between BeginMask and UseMask is a shape, not a picture; what follows shows only inside
  // (or outside) that shape, until EndMask. Masks do not nest.
  void BeginMask();
  void UseMask(bool showInside);
  void EndMask();

  // What the target shows of the plane z = 0, for skipping what cannot be seen.
  Vec2 viewMin{0};
  Vec2 viewMax{0};
  float exposure = 1;  // scales every colour that is added
  // Above zero, tile maps may draw their cells from pictures made once at this many pixels a unit, which
  // costs a software renderer far less than each tile.
  float tilePixelsPerUnit = 0;

  // The rest is what the device reads.
  struct CardVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 multiply;  // colour already multiplied by alpha; a negative alpha covers nothing
    Vec4 add;       // w: light of its own
  };
  enum class Stencil : uint8_t { Off, Write, Inside, Outside };
  struct State {
    const Texture* texture = nullptr;
    const Shader* shader = nullptr;
    BlendMode blend = BlendMode::Alpha;  // never Additive, which is Alpha that covers nothing
    bool lit = false;
    Stencil stencil = Stencil::Off;
    int mask = 0;
    glm::ivec4 clip{0, 0, -1, -1};  // x, y, width, height; a negative width is none
    int firstUniform = 0;
    int uniformCount = 0;

    bool operator==(const State&) const = default;
  };
  struct Uniform {
    const char* name;
    Vec4 value;
    const Texture* texture;
  };
  struct Call {
    State state;
    int firstIndex = 0;
    int indexCount = 0;
  };
  struct Piece {
    const void* owner;
    int firstIndex;  // its triangles run to the next piece's first index
  };

  void Clear();
  // Whether the device would paint the same from both. Names and textures are told apart by their address.
  bool DrawsTheSameAs(const Batch& other) const;
  const std::vector<CardVertex>& Vertices() const { return vertices; }
  const std::vector<uint32_t>& Indices() const { return indices; }
  const std::vector<Uniform>& Uniforms() const { return uniforms; }
  const std::vector<Call>& Calls() const { return calls; }
  const std::vector<Piece>& Pieces() const { return pieces; }

 private:
  // The property values that travel with the vertices.
  struct Look {
    Vec4 tint{1};
    Vec3 add{0};
    Vec3 fill{0};
    float alpha = 1;
    float opacity = 1;
    float fillPhase = 0;
    float selfLight = 0;
    bool additive = false;
  };

  bool ReadLook(std::string_view name, Vec4 value);
  void AddUniform(const Uniform& uniform, size_t first);
  void ShareUniformsWithLastCall();
  void AddVertex(Vec3 position, Vec2 uv, Color color, Vec3 fill, float fillPhase);
  void AddVertex(const Vertex& vertex);
  void AddIndices(const Texture* texture, std::span<const int> local, size_t vertexCount);
  void AddMeshVertices(const Mesh& mesh, Vec2 uvOffset, Vec2 uvScale, Color color);
  void AddRectangle(const Texture& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);

  std::vector<CardVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<Uniform> uniforms;
  std::vector<Call> calls;
  std::vector<Piece> pieces;
  Mat4 transform{1};
  const Material* material = nullptr;
  const Texture* textureOverride = nullptr;
  Look look;
  State state;
  Stencil masking = Stencil::Off;
};

}  // namespace engine
