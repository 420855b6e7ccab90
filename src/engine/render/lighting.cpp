/*
 * Reflects the fields of the two lighting components, gathers the layers a camera's light picture
 * draws from, and paints one light as a disc. All lights share one unit mesh; reach and colour are
 * applied when it is added to the batch.
 */
#include "engine/render/lighting.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/reflect/type.h"
#include "engine/render/batch.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

constexpr int kRays = 20;
constexpr int kRings = 6;

// A disc of radius 1 whose vertex colours fade smoothly from its centre.
Mesh MakePool() {
  Mesh pool;
  for (int ring = 0; ring <= kRings; ++ring) {
    const float radius = static_cast<float>(ring) / kRings;
    // Alpha is the square of this, so it reaches zero at the rim without a visible edge: halfway
    // out, at ring 3, falloff is 0.75 and alpha 0.5625.
    const float falloff = 1 - radius * radius;
    for (int ray = 0; ray < kRays; ++ray) {
      const float angle = glm::radians(360.0f * ray / kRays);
      pool.vertices.emplace_back(std::cos(angle) * radius, std::sin(angle) * radius, 0);
      pool.colors.push_back({1, 1, 1, falloff * falloff});
      if (ring == kRings) continue;
      const int here = ring * kRays + ray;
      // The modulo joins the last ray to the first, closing the circle.
      const int next = ring * kRays + (ray + 1) % kRays;
      pool.triangles.insert(pool.triangles.end(),
                            {here, here + kRays, next + kRays, here, next + kRays, next});
    }
  }
  return pool;
}

}  // namespace

ENGINE_DESCRIBE(Lighting) {
  type.Base<Component>();
  type.Field("ambient", &Lighting::ambient);
  type.Field("eye", &Lighting::eye);
  type.Field("lightLayers", &Lighting::lightLayers);
  type.Field("shadowLayers", &Lighting::shadowLayers);
  type.Field("unshadowedLightLayers", &Lighting::unshadowedLightLayers);
}

uint32_t Lighting::AllLayers() const {
  return MaskOfLayers(lightLayers) | MaskOfLayers(shadowLayers) | MaskOfLayers(unshadowedLightLayers);
}

ENGINE_DESCRIBE(Light) {
  type.Base<Renderer>();
  type.Field("color", &Light::color);
  type.Field("intensity", &Light::intensity);
  type.Field("range", &Light::range);
}

void Light::Draw(Batch& batch) {
  static const Mesh pool = MakePool();
  batch.SetMaterial(&Material::Additive(), &properties);
  batch.SetTransform(glm::scale(GetTransform().WorldMatrix(), Vec3(range)));
  // Intensity scales only red, green and blue; alpha stays that of the colour.
  batch.AddMesh(pool, nullptr, {color.r * intensity, color.g * intensity, color.b * intensity, color.a});
}

// Uses the same local space as the scaling in Draw, so the two must change together.
std::optional<Bounds> Light::LocalBounds() const { return Bounds::FromMinMax(Vec2(-range), Vec2(range)); }

}  // namespace engine
