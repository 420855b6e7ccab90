/*
 * Stores the named values that shaders read and decides which value a material ends up with. A
 * property block is a list searched by name, where numbers, colours and vectors share one Vec4 for
 * each entry. A material looks in its own colours or floats first and then in a shared block of
 * neutral values, so the common properties have an answer even when it sets nothing. The global
 * block is one static object, built on first use and changed in place by its callers.
 */
#include "engine/render/material.h"

#include "engine/assets/assets.h"
#include "engine/reflect/type.h"

namespace engine {
namespace {

// The properties that every material understands, with the values that change nothing.
const PropertyBlock& NeutralValues() {
  // Built once, on the first lookup that needs it. The alpha of 1 in `_AddColor` does no harm,
  // because the black that it weights adds nothing.
  static const PropertyBlock neutral = [] {
    PropertyBlock block;
    block.SetColor("_Color", {1, 1, 1, 1});
    block.SetColor("_AddColor", {0, 0, 0, 1});
    block.SetColor("_FillColor", {0, 0, 0, 1});
    block.SetFloat("_Alpha", 1);
    block.SetFloat("_Opacity", 1);
    block.SetFloat("_FillPhase", 0);
    block.SetFloat("_SelfLightAdd", 0);
    return block;
  }();
  return neutral;
}

}  // namespace

const PropertyBlock::Entry* PropertyBlock::Find(std::string_view name) const {
  const auto found = std::ranges::find(entries, name, &Entry::name);
  return found == entries.end() ? nullptr : &*found;
}

PropertyBlock::Entry& PropertyBlock::FindOrAdd(std::string_view name) {
  const auto found = std::ranges::find(entries, name, &Entry::name);
  // A new entry starts with a zero vector and no texture. The reference points into the vector of
  // entries, so it holds only until the next entry is added or removed.
  return found == entries.end() ? entries.emplace_back(Entry{std::string(name), Vec4(0), nullptr}) : *found;
}

void PropertyBlock::SetColor(std::string_view name, Color value) {
  SetVector(name, {value.r, value.g, value.b, value.a});
}

void PropertyBlock::SetVector(std::string_view name, Vec4 value) { FindOrAdd(name).value = value; }

void PropertyBlock::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
  // Only the texture changes. An entry made here keeps its zero vector, so GetFloat then returns 0
  // for that name and not the caller's fallback.
  FindOrAdd(name).texture = std::move(texture);
}

float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
  const Entry* entry = Find(name);
  return entry ? entry->value.x : fallback;
}

int PropertyBlock::GetInt(std::string_view name, int fallback) const {
  const Entry* entry = Find(name);
  // Integers are stored as floats, so the value is rounded on the way back.
  return entry ? RoundToInt(entry->value.x) : fallback;
}

Color PropertyBlock::GetColor(std::string_view name, Color fallback) const {
  const Entry* entry = Find(name);
  return entry ? Color{entry->value.x, entry->value.y, entry->value.z, entry->value.w} : fallback;
}

Vec4 PropertyBlock::GetVector(std::string_view name) const {
  const Entry* entry = Find(name);
  return entry ? entry->value : Vec4(0);
}

void PropertyBlock::Remove(std::string_view name) {
  std::erase_if(entries, [&](const Entry& entry) { return entry.name == name; });
}

ENGINE_DESCRIBE(Shader) {
  type.Base<Asset>();
  type.Field("source", &Shader::source);
}

static const AssetLoader kShaderLoader("shader", [](const AssetEntry& entry) -> std::unique_ptr<Asset> {
  auto shader = std::make_unique<Shader>();
  // `whole` stays false, so a packaged file supplies only the Surface() function and not a `main`
  // of its own.
  shader->source = Assets::ReadPackagedFile(entry.file);
  return shader;
});

std::shared_ptr<Shader> Shader::FromSource(std::string source) {
  auto shader = std::make_shared<Shader>();
  shader->source = std::move(source);
  return shader;
}

std::shared_ptr<Shader> Shader::WholeFromSource(std::string source) {
  std::shared_ptr<Shader> shader = FromSource(std::move(source));
  shader->whole = true;
  return shader;
}

ENGINE_DESCRIBE(Material) {
  type.Base<Asset>();
  type.Field("shader", &Material::shader);
  type.Field("blend", &Material::blend);
  type.Field("lit", &Material::lit);
  type.Field("mainTexture", &Material::mainTexture);
  type.Field("mainTextureScale", &Material::mainTextureScale);
  type.Field("mainTextureOffset", &Material::mainTextureOffset);
  type.Field("colors", &Material::colors);
  type.Field("floats", &Material::floats);
}

const Material& Material::Default() {
  static const Material material;
  return material;
}

const Material& Material::Additive() {
  static const std::shared_ptr<Material> material = [] {
    std::shared_ptr<Material> additive = Default().Copy();
    additive->blend = BlendMode::Additive;
    return additive;
  }();
  return *material;
}

// Copies member by member: the copy points to the same `ownShader` object, but its blend mode and
// other plain settings can change without touching the source.
std::shared_ptr<Material> Material::Copy() const { return std::make_shared<Material>(*this); }

bool Material::HasProperty(std::string_view name) const {
  const std::string key(name);
  return colors.contains(key) || floats.contains(key) || NeutralValues().Has(name);
}

Color Material::GetColor(std::string_view name) const {
  // Only `colors` is searched, so a value stored under the same name by SetFloat is not seen here.
  // A name that has no neutral value either gives the block's fallback, transparent black.
  const Color* color = colors.Find(std::string(name));
  return color ? *color : NeutralValues().GetColor(name);
}

float Material::GetFloat(std::string_view name) const {
  const float* number = floats.Find(std::string(name));
  return number ? *number : NeutralValues().GetFloat(name);
}

int Material::GetInt(std::string_view name) const { return RoundToInt(GetFloat(name)); }

void Material::SetColor(std::string_view name, Color value) { colors[std::string(name)] = value; }

void Material::SetFloat(std::string_view name, float value) { floats[std::string(name)] = value; }

PropertyBlock& ShaderGlobals::Values() {
  // LIGHT2D_ON is set here because a missing keyword reads as 0, which means disabled. Clearing
  // this block would therefore switch it off as well as drop the light scale.
  static PropertyBlock values = [] {
    PropertyBlock block;
    block.SetFloat("LIGHT2D_ON", 1);
    block.SetFloat("_GlobalLightScale", 1);
    return block;
  }();
  return values;
}

void ShaderGlobals::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
  Values().SetTexture(name, std::move(texture));
}

}  // namespace engine
