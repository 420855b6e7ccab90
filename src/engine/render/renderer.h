#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Batch;

ENGINE_ENUM(MaskInteraction, None, VisibleInsideMask, VisibleOutsideMask);

// Something that cameras draw while it is enabled. Renderers are painted by sorting layer, then order, then
// from far to near, then in the order in which they were enabled.
//
// A subclass that overrides OnEnable or OnDisable calls these too.
class Renderer : public Component {
  ENGINE_CLASS(Renderer)

  ~Renderer() override;

  // Adds its triangles. The batch arrives with this object's transform, material and properties set.
  virtual void Draw(Batch& batch) = 0;

  // Whether it is drawn at the screen's own pixels where the world is painted on a smaller picture and
  // stretched, as text must be to be read; so is what follows it in the order and lies over it.
  virtual bool WantsScreenPixels() const { return false; }

  // A box around all that it draws, in local space; without one it is never skipped as out of view.
  virtual std::optional<Bounds> LocalBounds() const { return std::nullopt; }
  // An empty box at its position when it has no local bounds.
  Bounds WorldBounds() const;

  // Whether it is enabled and in the main camera's view; also answers without a display.
  bool IsVisible() const;

  // What it is drawn with: its own material, else `material`, else the default one.
  const Material& SharedMaterial() const;
  // A copy of its material that only this renderer uses, made on the first call.
  Material& OwnMaterial();
  // An own material lasts until `material` names another one. Null takes it away.
  void SetOwnMaterial(std::shared_ptr<Material> madeInCode);

  void OnEnable() override;
  void OnDisable() override;

  AssetRef<Material> material;
  PropertyBlock properties;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  MaskInteraction maskInteraction = MaskInteraction::None;

 private:
  friend class RenderQueue;

  std::shared_ptr<Material> ownMaterial;
  AssetRef<Material> ownMaterialReplaces;
  int slot = -1;  // in the list of enabled renderers
  int64_t enabledAt = 0;
};

}  // namespace engine
