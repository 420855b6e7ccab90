#pragma once

#include "engine/render/graphics.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// The root of a UI tree, drawn over the world and covering the screen. Canvases of higher sorting order are
// drawn later and get the pointer first.
class Canvas final : public UIComponent, public Overlay {
  ENGINE_CLASS(Canvas)

  // The enabled canvases, lowest first.
  static const std::vector<Canvas*>& All();

  // Screen pixels for each canvas unit.
  float ScaleFactor() const { return scaleFactor; }
  Vec2 PixelSize() const { return pixelSize; }
  // Covers the screen at the scale that the CanvasScaler asks for.
  void FitScreen();
  // Appends the objects whose graphics lie under a screen point, lowest first.
  void HitTest(Vec2 point, std::vector<SceneObject*>& hits) const;

  void DrawOverlay(Batch& batch) override;
  int OverlayOrder() const override { return sortingOrder; }

  int sortingOrder = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor = 1;
  Vec2 pixelSize{1920, 1080};  // kept while the window has no size
};

// Scales its canvas so that the reference resolution always fits on the screen; the canvas grows along the
// axis that has room to spare.
class CanvasScaler final : public Component {
  ENGINE_CLASS(CanvasScaler)

  Vec2 referenceResolution{1920, 1080};
};

// Fades, disables or lets the pointer through everything below it.
class CanvasGroup final : public UIComponent {
  ENGINE_CLASS(CanvasGroup)

  float alpha = 1;
  bool interactable = true;
  bool blocksPointer = true;
};

// Hides whatever its descendants draw outside its rectangle, and keeps the pointer from them there.
class ClipMask final : public UIComponent {
  ENGINE_CLASS(ClipMask)
};

}  // namespace engine
