#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/maths.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"

namespace engine {

// Named values for a shader. A renderer's block overrides its material's values without copying the material.
//
// Every material understands these, and changing them costs no draw call:
//   _Color, _Alpha, _Opacity   multiply the picture
//   _AddColor                  is added to the picture, weighted by its own alpha
//   _FillColor, _FillPhase     blend the picture's colours towards one flat colour
//   _SelfLightAdd              light that a lit material gives itself
// Any other name sets the shader's uniform of that name.
class PropertyBlock {
 public:
  struct Entry {
    std::string name;
    Vec4 value{0};
    std::shared_ptr<const Texture> texture;
  };

  void SetFloat(std::string_view name, float value) { SetVector(name, Vec4(value, 0, 0, 0)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  void SetColor(std::string_view name, Color value);
  void SetVector(std::string_view name, Vec4 value);
  void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);

  bool Has(std::string_view name) const { return Find(name) != nullptr; }
  float GetFloat(std::string_view name, float fallback = 0) const;
  int GetInt(std::string_view name, int fallback = 0) const;
  Color GetColor(std::string_view name, Color fallback = {0, 0, 0, 0}) const;
  Vec4 GetVector(std::string_view name) const;

  void Remove(std::string_view name);
  void Clear() { entries.clear(); }
  bool IsEmpty() const { return entries.empty(); }

  const Entry* Find(std::string_view name) const;
  const std::vector<Entry>& Entries() const { return entries; }

 private:
  Entry& FindOrAdd(std::string_view name);

  std::vector<Entry> entries;
};

// GLSL ES 3.00 text that defines `vec4 Surface()`: the picture at a pixel, with colour multiplied by alpha.
// It may read `uv`, `worldPosition`, `_MainTex`, `_Time` and uniforms of its own; tint, fill and light are
// applied afterwards. "X.glsl" is packaged as "X.shader".
class Shader final : public Asset {
  ENGINE_CLASS(Shader)

  static std::shared_ptr<Shader> FromSource(std::string source);
  // A `main` of its own in place of the material's colouring, blending and light, for passes that only copy
  // pictures: a software renderer pays for each of those steps at every pixel.
  static std::shared_ptr<Shader> WholeFromSource(std::string source);

  std::string source;
  bool whole = false;  // `source` is all of the fragment stage after its inputs

 private:
  friend class Device;
  mutable int programs[2] = {-1, -1};  // unlit and lit
  mutable uint32_t deviceId = 0;
};

// Darken keeps the darker of the two colours, so surfaces that overlap do not add up.
ENGINE_ENUM(BlendMode, Alpha, Additive, Multiply, Opaque, Darken);

// How something is drawn: a shader, a way of blending, and default property values.
class Material final : public Asset {
  ENGINE_CLASS(Material)

  // What a renderer without a material uses: unlit, blended by alpha.
  static const Material& Default();
  static const Material& Additive();

  std::shared_ptr<Material> Copy() const;

  // The names that every material understands count as present, with their neutral values.
  bool HasProperty(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInt(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  void SetFloat(std::string_view name, float value);

  AssetRef<Shader> shader;                  // none: the picture as it is
  std::shared_ptr<const Shader> ownShader;  // one made in code, in place of `shader`
  BlendMode blend = BlendMode::Alpha;
  bool lit = false;              // multiplied by the camera's light picture
  AssetRef<Sprite> mainTexture;  // what meshes and lines show over uv (0, 0) to (1, 1); none: white
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  OrderedMap<std::string, Color> colors;
  OrderedMap<std::string, float> floats;
};

// Values and switches that all shaders see. A keyword reads as a float uniform of its name, 0 or 1.
//
// Lit materials take light only while LIGHT2D_ON is enabled (it starts so), scaled by _GlobalLightScale.
class ShaderGlobals {
 public:
  static PropertyBlock& Values();
  static void SetFloat(std::string_view name, float value) { Values().SetFloat(name, value); }
  static void SetColor(std::string_view name, Color value) { Values().SetColor(name, value); }
  static void SetVector(std::string_view name, Vec4 value) { Values().SetVector(name, value); }
  static void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
  static float GetFloat(std::string_view name) { return Values().GetFloat(name); }

  static void SetKeyword(std::string_view keyword, bool enabled) { SetFloat(keyword, enabled ? 1 : 0); }
  static bool IsKeywordEnabled(std::string_view keyword) { return GetFloat(keyword) != 0; }
};

}  // namespace engine
