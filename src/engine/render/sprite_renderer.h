#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

ENGINE_ENUM(SpriteDrawMode, Simple, Sliced, Tiled);

// Draws one sprite with its pivot at the object's position.
class SpriteRenderer : public Renderer {
  ENGINE_CLASS(SpriteRenderer)

  void Draw(Batch& batch) override;
  std::optional<Bounds> LocalBounds() const override;

  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vec2 size{1, 1};  // in world units; only when sliced or tiled

 private:
  Vec2 DrawnSize() const;
  void DrawTiled(Batch& batch, Vec2 min, Vec2 max) const;
};

// The shape of a sprite, for renderers that show only inside or outside masks. Within a sorting group it
// reaches only that group's renderers.
class SpriteMask final : public Component {
  ENGINE_CLASS(SpriteMask)

  void OnEnable() override;
  void OnDisable() override;

  AssetRef<Sprite> sprite;
};

}  // namespace engine
