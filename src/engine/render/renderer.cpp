/*
 * Ties a renderer's enabled state to the render queue, and works out its world box and the
 * material it is drawn with.
 */
#include "engine/render/renderer.h"

#include "engine/reflect/type.h"
#include "engine/render/camera.h"
#include "engine/render/device/render_queue.h"
#include "engine/scene/scene_object.h"

namespace engine {

ENGINE_DESCRIBE(Renderer) {
  type.Base<Component>();
  type.Field("material", &Renderer::material);
  type.Field("sortingLayer", &Renderer::sortingLayer);
  type.Field("sortingOrder", &Renderer::sortingOrder);
  type.Field("maskInteraction", &Renderer::maskInteraction);
}

// Covers a renderer destroyed while still enabled; after OnDisable this is a second removal.
Renderer::~Renderer() { RenderQueue::Remove(*this); }

void Renderer::OnEnable() { RenderQueue::Add(*this); }

void Renderer::OnDisable() { RenderQueue::Remove(*this); }

Bounds Renderer::WorldBounds() const {
  const Bounds local = LocalBounds().value_or(Bounds{});
  const Mat4 toWorld = GetTransform().WorldMatrix();
  // The absolute matrix columns give the upright box around the turned one: extents (2, 1) turned
  // by 90 degrees become (0, 2) + (1, 0) = (1, 2).
  return {GetTransform().TransformPoint(local.center),
          glm::abs(Vec2(toWorld[0])) * local.extents.x + glm::abs(Vec2(toWorld[1])) * local.extents.y};
}

bool Renderer::IsVisible() const {
  const Camera* camera = Camera::Main();
  return slot >= 0 && camera && camera->Sees(WorldBounds(), GetTransform().Position().z);
}

const Material& Renderer::SharedMaterial() const {
  // The own material counts only while `material` is still the one it was set over.
  if (ownMaterial && ownMaterialReplaces == material) return *ownMaterial;
  const Material* asset = material.Get();
  return asset ? *asset : Material::Default();
}

Material& Renderer::OwnMaterial() {
  // Compares addresses, so a missing or outdated own material leads to a fresh copy of the one in
  // use.
  if (&SharedMaterial() != ownMaterial.get()) SetOwnMaterial(SharedMaterial().Copy());
  return *ownMaterial;
}

void Renderer::SetOwnMaterial(std::shared_ptr<Material> madeInCode) {
  ownMaterial = std::move(madeInCode);
  ownMaterialReplaces = material;
}

}  // namespace engine
