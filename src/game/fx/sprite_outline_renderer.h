#pragma once

#include "engine/render/sprite_renderer.h"
#include "game/prelude.h"

namespace game {

// Draws a softly pulsing rim around another object's sprite, just behind it.
class SpriteOutlineRenderer final : public Renderer {
  ENGINE_CLASS(SpriteOutlineRenderer)

  // Null is ignored, and so is the present target unless `forceUpdate`.
  void ShowOutline(SpriteRenderer* spriteRenderer, bool forceUpdate = false);
  void HideOutline() { target = nullptr; }
  SpriteRenderer* Target() const { return target; }

  void Draw(Batch& batch) override;

  Color color{1, 0.9f, 0.6f, 1};
  float width = 0.035f;  // world units

 private:
  Ref<SpriteRenderer> target;
};

}  // namespace game
