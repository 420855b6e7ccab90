#include "engine/text/text_painter.h"

#include "engine/render/batch.h"
#include "engine/text/font.h"

namespace engine {
namespace {

constexpr float kItalicSlant = 0.2f;
constexpr float kRuleThickness = 0.06f;
constexpr float kUnderlineHeight = -0.14f;
constexpr float kStrikeHeight = 0.27f;
constexpr float kSpriteBottom = -0.24f;
constexpr float kOutlineShade = 0.04f;

// The field's value at the edge to draw comes with each glyph, in the vertex's own light (`add.w`), which an
// unlit material has no other use for: so a label's outline and its face, and one label after another, join
// into one draw call. _Edge.y eats the glyph away in a grain; _Edge.z is how much the field changes over one
// texel of the atlas.
//
// The width of the edge's ramp comes from how many texels one screen pixel spans, not from the field's own
// slope: across the middle of a thin stroke the field is flat, and its slope would make the ramp a hard step
// that drops the stroke whenever no pixel centre falls inside it. Four samples spread over the pixel give a
// stroke thinner than a pixel its share of grey instead of all or nothing.
constexpr const char* kFieldShader = R"(
uniform vec4 _Edge;
float Cover(vec2 at, float ramp) {
  return clamp((textureLod(_MainTex, at, 0.0).r - add.w) / ramp + 0.5, 0.0, 1.0);
}
vec4 Surface() {
  vec2 texels = vec2(textureSize(_MainTex, 0));
  vec2 dx = dFdx(uv);
  vec2 dy = dFdy(uv);
  float perPixel = 0.5 * (length(dx * texels) + length(dy * texels));
  float ramp = max(0.5 * perPixel * _Edge.z, 0.0005);
  float cover = 0.25 * (Cover(uv - 0.375 * dx - 0.125 * dy, ramp) + Cover(uv + 0.125 * dx - 0.375 * dy, ramp) +
                        Cover(uv + 0.375 * dx + 0.125 * dy, ramp) + Cover(uv - 0.125 * dx + 0.375 * dy, ramp));
#ifdef DISSOLVES
  float grain = fract(sin(dot(floor(uv * 512.0), vec2(12.9898, 78.233))) * 43758.5453);
  cover *= step(_Edge.y, grain);
#endif
  return vec4(cover);
})";

// Text that is not dissolving, nearly all of it, is painted without working out its grain: on the processor
// every step of a pixel counts.
void UseFieldShader(Batch& batch, float outline, float dissolve) {
  static Material whole, dissolving;
  static PropertyBlock properties;
  if (!whole.ownShader) {
    whole.ownShader = Shader::FromSource(kFieldShader);
    dissolving.ownShader = Shader::FromSource(std::string("#define DISSOLVES\n") + kFieldShader);
  }
  const float edge = std::max(0.5f - 0.5f * outline / Font::kFieldReach, 0.08f);
  properties.SetFloat("_SelfLightAdd", edge);
  properties.SetVector("_Edge", {0, dissolve, Font::FieldPerTexel(), 0});
  batch.SetMaterial(dissolve > 0 ? &dissolving : &whole, &properties);
}

Color InkOf(const PlacedCharacter& character, Color base) {
  Color ink = character.source->color.value_or(Color{base.r, base.g, base.b, 1});
  ink.a *= base.a;
  return ink;
}

void AddGlyph(Batch& batch, const PlacedCharacter& character, Vec2 origin, Color color) {
  Glyph& glyph = *character.glyph;
  glyph.Bake();
  if (!glyph.page) return;
  const float slant = character.source->italic ? kItalicSlant : 0;
  const auto corner = [&](float x, float y, float u, float v) {
    return Vertex{Vec3(origin + character.pen + Vec2(x + y * slant, y) * character.size, 0), {u, v}, color};
  };
  const Vertex corners[] = {corner(glyph.min.x, glyph.min.y, glyph.uvMin.x, glyph.uvMin.y),
                            corner(glyph.max.x, glyph.min.y, glyph.uvMax.x, glyph.uvMin.y),
                            corner(glyph.max.x, glyph.max.y, glyph.uvMax.x, glyph.uvMax.y),
                            corner(glyph.min.x, glyph.max.y, glyph.uvMin.x, glyph.uvMax.y)};
  batch.AddQuad(glyph.page, corners);
}

// Covers the character's whole advance, from `bottom` ems above the baseline.
void AddBand(Batch& batch, const Sprite& sprite, const PlacedCharacter& character, Vec2 origin, float bottom,
             float height, Color color) {
  const Vec2 min = origin + character.pen + Vec2(0, bottom * character.size);
  batch.AddSprite(sprite, min, min + Vec2(character.advance, height * character.size), color);
}

void AddSpritesAndRules(Batch& batch, const TextLayout& layout, Vec2 origin, Color base) {
  for (const PlacedCharacter& character : layout.characters) {
    const StyledCharacter& source = *character.source;
    if (source.sprite) {
      AddBand(batch, *source.sprite, character, origin, kSpriteBottom, TextLayout::kSpriteHeight,
              {1, 1, 1, base.a});
    }
    if (source.underline) {
      AddBand(batch, Sprite::White(), character, origin, kUnderlineHeight, kRuleThickness,
              InkOf(character, base));
    }
    if (source.strike) {
      AddBand(batch, Sprite::White(), character, origin, kStrikeHeight, kRuleThickness,
              InkOf(character, base));
    }
  }
}

}  // namespace

void PaintText(Batch& batch, const TextLayout& layout, Vec2 origin, const TextLook& look) {
  std::vector<Glyph*> glyphs;
  for (const PlacedCharacter& character : layout.characters) {
    if (character.glyph && !character.glyph->isBaked) glyphs.push_back(character.glyph);
  }
  Glyph::BakeTogether(glyphs);
  if (look.outline > 0) {
    UseFieldShader(batch, look.outline, look.dissolve);
    const Color dark{kOutlineShade, kOutlineShade, kOutlineShade * 2, look.color.a * look.color.a};
    for (const PlacedCharacter& character : layout.characters) {
      if (character.glyph) AddGlyph(batch, character, origin, dark);
    }
  }
  UseFieldShader(batch, 0, look.dissolve);
  for (const PlacedCharacter& character : layout.characters) {
    if (character.glyph) AddGlyph(batch, character, origin, InkOf(character, look.color));
  }
  batch.SetMaterial(nullptr);
  AddSpritesAndRules(batch, layout, origin, look.color);
}

}  // namespace engine
