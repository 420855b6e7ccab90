/*
 * Turns sprites, quads and meshes into one list of vertices and indices, cut into calls where the
 * texture, shader or other drawing state changes. Corners are transformed and tinted in AddVertex;
 * AddIndices then extends the last call if its state is equal, or opens a new one. Vertices go in
 * before their indices, which are counted back from the end of the list. Material, transform, clip
 * and mask persist and affect only what is added later. Textures, shaders and uniform names are
 * kept as bare pointers, so their owners must outlive the batch's contents.
 */
#include "engine/render/batch.h"

#include <cstring>

#include "engine/render/mesh.h"

namespace engine {
namespace {

// Corners run around the quad, so both triangles share the diagonal from 0 to 2.
constexpr int kQuadIndices[] = {0, 1, 2, 0, 2, 3};

Vec4 ToVector(Color color) { return {color.r, color.g, color.b, color.a}; }

// Masks are cut where their picture is more than half opaque.
const Shader& MaskShader() {
  // Made on first use and then shared, so mask shapes have equal shader pointers and can join into
  // one call.
  static const std::shared_ptr<Shader> shader =
      Shader::FromSource("vec4 Surface() { if (texture(_MainTex, uv).a < 0.5) discard; return vec4(1.0); }");
  return *shader;
}

// The four edges along one axis of a sliced sprite. Borders shrink together when they do not fit.
std::array<float, 4> SliceEdges(float from, float to, float before, float after) {
  const float borders = before + after;
  // With borders 8 and 12 on a length of 10, fit is 0.5 and the edges are 0, 4, 4, 10. Without
  // borders it is 0, which avoids dividing by zero.
  const float fit = borders > 0 ? std::min(1.0f, std::abs(to - from) / borders) : 0;
  // A mirrored sprite runs backwards: from 10 to 0 with borders 2 and 3 gives 10, 8, 3, 0.
  const float direction = to >= from ? fit : -fit;
  return {from, from + before * direction, to - after * direction, to};
}

}  // namespace

Batch::Batch() { Clear(); }

void Batch::Clear() {
  vertices.clear();
  indices.clear();
  uniforms.clear();
  calls.clear();
  pieces.clear();
  state = {};
  masking = Stencil::Off;
  exposure = 1;
  tilePixelsPerUnit = 0;
  ResetTransform();
  // Comes last, since it writes into `state` and looks at the calls and uniforms emptied above. It
  // also makes sure that `material` is not null.
  SetMaterial(nullptr);
}

void Batch::SetMaterial(const Material* newMaterial, const PropertyBlock* overrides) {
  material = newMaterial ? newMaterial : &Material::Default();
  // Starts from defaults, so nothing of the previous material's look carries over.
  look = {.additive = material->blend == BlendMode::Additive};
  textureOverride = nullptr;
  state.shader = material->ownShader ? material->ownShader.get() : material->shader.Get();
  // Additive is drawn as Alpha with a negative vertex alpha, so additive and ordinary sprites can
  // share a call.
  state.blend = look.additive ? BlendMode::Alpha : material->blend;
  state.lit = material->lit;

  const size_t first = uniforms.size();
  // Sorts each property into one of three places: a main texture replaces what the Add functions
  // pass, look values go into the vertices, and the rest become uniforms if there is a shader.
  // Overrides are read last, so they win.
  const auto read = [&](const std::string& name, Vec4 value, const Texture* texture) {
    if (texture && name == "_MainTex") {
      textureOverride = texture;
    } else if (!ReadLook(name, value) && state.shader) {
      AddUniform({name.c_str(), value, texture}, first);
    }
  };
  for (const auto& [name, color] : material->colors) read(name, ToVector(color), nullptr);
  for (const auto& [name, number] : material->floats) read(name, Vec4(number, 0, 0, 0), nullptr);
  if (overrides) {
    for (const PropertyBlock::Entry& entry : overrides->Entries()) {
      read(entry.name, entry.value, entry.texture.get());
    }
  }
  // Waits until everything is read, because the three factors may come in any order: 0.5 * 0.8 *
  // 0.5 gives 0.2.
  look.tint.a *= look.alpha * look.opacity;
  state.uniformCount = static_cast<int>(uniforms.size() - first);
  // Zero when there are no uniforms, so that materials without them compare as equal wherever they
  // come in the list.
  state.firstUniform = state.uniformCount > 0 ? static_cast<int>(first) : 0;
  ShareUniformsWithLastCall();
}

void Batch::SetSolid(bool solid) {
  // Taken from the material instead of the current state, so SetSolid(false) brings its own blend
  // back. Only the tint's alpha is checked below; the vertex colours are up to the caller.
  const BlendMode own = look.additive ? BlendMode::Alpha : material->blend;
  state.blend =
      solid && !look.additive && own == BlendMode::Alpha && look.tint.a >= 1 ? BlendMode::Opaque : own;
}

bool Batch::DrawsTheSameAs(const Batch& other) const {
  const auto sameBytes = [](const auto& a, const auto& b) {
    // Comparing bytes is strict: 0.0 and -0.0 count as different. Empty lists are settled first,
    // as their data may be null.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  const auto sameUniform = [](const Uniform& a, const Uniform& b) {
    return a.name == b.name && a.value == b.value && a.texture == b.texture;
  };
  const auto sameCall = [](const Call& a, const Call& b) {
    return a.state == b.state && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
  };
  return std::ranges::equal(calls, other.calls, sameCall) &&
         std::ranges::equal(uniforms, other.uniforms, sameUniform) && sameBytes(indices, other.indices) &&
         sameBytes(vertices, other.vertices);
}

// True means that the value travels with the vertices. It then needs no uniform, so objects that
// differ only in tint or fill can still share a call.
bool Batch::ReadLook(std::string_view name, Vec4 value) {
  if (name == "_Color") {
    look.tint = value;
  } else if (name == "_Alpha") {
    look.alpha = value.x;
  } else if (name == "_Opacity") {
    look.opacity = value.x;
  } else if (name == "_AddColor") {
    // Weighted by its alpha once, here: (1, 0.5, 0, 0.5) adds (0.5, 0.25, 0).
    look.add = Vec3(value) * value.a;
  } else if (name == "_FillColor") {
    look.fill = Vec3(value);
  } else if (name == "_FillPhase") {
    look.fillPhase = value.x;
  } else if (name == "_SelfLightAdd") {
    look.selfLight = value.x;
  } else {
    return false;
  }
  return true;
}

void Batch::AddUniform(const Uniform& uniform, size_t first) {
  // Looks only from `first` on, because earlier entries belong to calls already made and must not
  // change. Within the range a later value replaces an earlier one of the same name.
  for (Uniform& earlier : std::span(uniforms).subspan(first)) {
    if (std::string_view(earlier.name) != uniform.name) continue;
    earlier = uniform;
    return;
  }
  uniforms.push_back(uniform);
}

// Equal uniforms must not keep two neighbours from joining.
void Batch::ShareUniformsWithLastCall() {
  if (state.uniformCount == 0 || calls.empty()) return;
  const State& last = calls.back().state;
  const std::span<const Uniform> all = uniforms;
  const auto same = [](const Uniform& a, const Uniform& b) {
    return std::string_view(a.name) == b.name && a.value == b.value && a.texture == b.texture;
  };
  if (!std::ranges::equal(all.subspan(last.firstUniform, last.uniformCount), all.subspan(state.firstUniform),
                          same)) {
    return;
  }
  // The new uniforms are the tail of the list, so they can be cut off and the last call's range
  // used in their place.
  uniforms.resize(state.firstUniform);
  state.firstUniform = last.firstUniform;
}

void Batch::AddVertex(Vec3 position, Vec2 uv, Color color, Vec3 fill, float fillPhase) {
  const Vec4 tint = ToVector(color) * look.tint;
  const float alpha = Clamp01(tint.a);
  const float phase = Clamp01(fillPhase);
  // The picture's colour fades out as the fill comes in: alpha 0.5 and phase 0.25 leave 0.375 of
  // it at exposure 1. Only alpha and phase are clamped, so colours above 1 keep their brightness.
  vertices.push_back({
      .position = Vec3(transform * Vec4(position, 1)),
      .uv = uv,
      .multiply = Vec4(Vec3(tint) * (alpha * (1 - phase) * exposure), look.additive ? -alpha : alpha),
      .add = Vec4((fill * phase + look.add) * exposure, look.selfLight),
  });
  // That blend ignores alpha, so transparency has to fade towards white.
  if (state.blend == BlendMode::Darken) vertices.back().multiply += 1 - alpha;
}

void Batch::AddVertex(const Vertex& vertex) {
  AddVertex(vertex.position, vertex.uv, vertex.color, look.fill, look.fillPhase);
}

// `local` counts from the first of the `vertexCount` vertices added last.
void Batch::AddIndices(const Texture* texture, std::span<const int> local, size_t vertexCount) {
  // A copy, so that this shape's texture and the mask shader do not stick to the shapes after it.
  State wanted = state;
  wanted.texture = textureOverride ? textureOverride : texture ? texture : &Texture::White();
  wanted.stencil = masking;
  if (masking == Stencil::Write) wanted.shader = &MaskShader();
  // Only the last call may be extended; joining an earlier one would change the painting order.
  if (calls.empty() || calls.back().state != wanted) {
    calls.push_back({.state = wanted, .firstIndex = static_cast<int>(indices.size())});
  }
  // With 10 vertices of which the last 4 are new, base is 6 and local index 2 becomes 8.
  const size_t base = vertices.size() - vertexCount;
  // A negative index turns into a huge number in the cast, so one comparison rejects it too.
  const auto valid = [&](int index) { return static_cast<size_t>(index) < vertexCount; };
  // Leaves out an incomplete triangle at the end. One with a bad index is dropped whole, while the
  // others remain.
  for (size_t i = 0; i + 2 < local.size(); i += 3) {
    if (!valid(local[i]) || !valid(local[i + 1]) || !valid(local[i + 2])) continue;
    for (size_t corner = i; corner < i + 3; ++corner) indices.push_back(base + local[corner]);
    calls.back().indexCount += 3;
  }
}

void Batch::AddQuad(const Texture* texture, std::span<const Vertex, 4> corners) {
  AddTriangles(texture, corners, kQuadIndices);
}

void Batch::AddQuad(const Texture* texture, std::span<const Vertex, 4> corners, const Mesh& fills,
                    size_t firstVertex) {
  for (size_t i = 0; i < corners.size(); ++i) {
    const size_t at = firstVertex + i;
    // A corner has its own fill when both channels reach it and the phase in uv2.y is above zero.
    // Red and green then come from uv1, blue from uv2.x.
    const bool ownFill = at < fills.uv1.size() && at < fills.uv2.size() && fills.uv2[at].y > 0;
    AddVertex(corners[i].position, corners[i].uv, corners[i].color,
              ownFill ? Vec3(fills.uv1[at], fills.uv2[at].x) : look.fill,
              ownFill ? fills.uv2[at].y : look.fillPhase);
  }
  AddIndices(texture, kQuadIndices, corners.size());
}

void Batch::AddTriangles(const Texture* texture, std::span<const Vertex> added, std::span<const int> local) {
  // Returns before adding vertices that nothing would use.
  if (local.empty()) return;
  for (const Vertex& vertex : added) AddVertex(vertex);
  AddIndices(texture, local, added.size());
}

void Batch::AddRectangle(const Texture& texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  // Skips the empty strips that SliceEdges yields for missing or squeezed borders.
  if (min.x == max.x || min.y == max.y) return;
  const Vertex corners[] = {
      {{min.x, min.y, 0}, uvMin, color},
      {{max.x, min.y, 0}, {uvMax.x, uvMin.y}, color},
      {{max.x, max.y, 0}, uvMax, color},
      {{min.x, max.y, 0}, {uvMin.x, uvMax.y}, color},
  };
  AddQuad(&texture, corners);
}

void Batch::AddSprite(const Sprite& sprite, Color color, bool flipX, bool flipY) {
  const Vec2 flip(flipX ? -1 : 1, flipY ? -1 : 1);
  // Mirrors about the pivot: x from -1 to 3 becomes 1 to -3. The corners keep their uv, which
  // turns the picture around.
  AddSprite(sprite, sprite.Min() * flip, sprite.Max() * flip, color);
}

void Batch::AddSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color color, float borderScale) {
  if (color.a <= 0) return;
  const Texture& texture = sprite.GetTexture();
  if (borderScale <= 0 || sprite.border == Vec4(0)) {
    return AddRectangle(texture, min, max, sprite.uvMin, sprite.uvMax, color);
  }
  const Vec4 border = sprite.border * borderScale;
  // The border in pixels as a share of the picture: 8 of 64 pixels is 0.125, so the cuts lie at 0,
  // 0.125, 0.875 and 1.
  const Vec4 share = sprite.border / Vec4(sprite.pixelSize, sprite.pixelSize);
  const auto xs = SliceEdges(min.x, max.x, border.x, border.z);
  const auto ys = SliceEdges(min.y, max.y, border.y, border.w);
  const auto us = SliceEdges(0, 1, share.x, share.z);
  const auto vs = SliceEdges(0, 1, share.y, share.w);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      if (sprite.hollow && x == 1 && y == 1) continue;
      AddRectangle(texture, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, sprite.Uv({us[x], vs[y]}),
                   sprite.Uv({us[x + 1], vs[y + 1]}), color);
    }
  }
}

void Batch::AddMeshVertices(const Mesh& mesh, Vec2 uvOffset, Vec2 uvScale, Color color) {
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    // Channels may be shorter than the vertex list: a missing uv falls on the middle of the
    // picture, and a missing colour counts as white.
    const Vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vec2(0.5f);
    const Color tint = i < mesh.colors.size() ? mesh.colors[i] * color : color;
    const bool ownFill = i < mesh.uv1.size() && i < mesh.uv2.size() && mesh.uv2[i].y > 0;
    AddVertex(mesh.vertices[i], uvOffset + uv * uvScale, tint,
              ownFill ? Vec3(mesh.uv1[i], mesh.uv2[i].x) : look.fill,
              ownFill ? mesh.uv2[i].y : look.fillPhase);
  }
}

void Batch::AddMesh(const Mesh& mesh, const Sprite* picture, Color color) {
  if (mesh.triangles.empty()) return;
  if (picture == nullptr) picture = material->mainTexture.Get();
  // An overriding texture replaces the picture in AddIndices, so the uv must not be squeezed into
  // the picture's part of its own texture.
  if (picture == nullptr || textureOverride) picture = &Sprite::White();
  AddMeshVertices(mesh, picture->Uv(material->mainTextureOffset),
                  (picture->uvMax - picture->uvMin) * material->mainTextureScale, color);
  AddIndices(&picture->GetTexture(), mesh.triangles, mesh.vertices.size());
}

void Batch::AddMesh(const Mesh& mesh, const Texture& texture, int firstIndex, int indexCount, Color color) {
  if (firstIndex < 0 || firstIndex >= std::ssize(mesh.triangles)) return;
  std::span<const int> part = std::span(mesh.triangles).subspan(firstIndex);
  // A negative count, or one beyond the end, leaves everything from `firstIndex` on.
  if (indexCount >= 0 && indexCount < std::ssize(part)) part = part.first(indexCount);
  // All vertices are added even for a part, because the indices count from the mesh's first
  // vertex.
  AddMeshVertices(mesh, Vec2(0), Vec2(1), color);
  AddIndices(&texture, part, mesh.vertices.size());
}

void Batch::SetClip(std::optional<Rect> pixels) {
  if (!pixels) {
    state.clip = State().clip;
    return;
  }
  const Vec2i min(RoundToInt(pixels->x), RoundToInt(pixels->y));
  // Rounds the far edge and not the size, so neighbours meet without a gap: x 0.4 and width 10.2
  // end at 11, where a rectangle starting at 10.6 begins.
  const Vec2i max(RoundToInt(pixels->x + pixels->width), RoundToInt(pixels->y + pixels->height));
  // Never below zero, since a negative width would mean no clip at all.
  state.clip = {min, glm::max(max - min, Vec2i(0))};
}

void Batch::BeginPiece(const void* owner) {
  const int first = static_cast<int>(indices.size());
  // A piece that drew nothing is replaced, so at most the last one is empty.
  if (!pieces.empty() && pieces.back().firstIndex == first) pieces.pop_back();
  pieces.push_back({owner, first});
}

void Batch::BeginMask() {
  masking = Stencil::Write;
  // A new number for each mask keeps its calls from joining those of the mask before.
  ++state.mask;
}

void Batch::UseMask(bool showInside) { masking = showInside ? Stencil::Inside : Stencil::Outside; }

void Batch::EndMask() { masking = Stencil::Off; }

}  // namespace engine
