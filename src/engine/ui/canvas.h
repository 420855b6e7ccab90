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

// How a CanvasScaler meets a screen whose shape differs from its reference resolution.
ENGINE_ENUM(
    ScreenMatchMode,
    // The whole reference resolution fits; the canvas grows along the axis that has room to spare.
    Expand,
    // The scale follows the screen's width at 0 of matchWidthOrHeight and its height at 1, and between
    // them their logarithmic blend, so that 0.5 meets a screen twice as wide and half as tall at 1.
    MatchWidthOrHeight);

// Scales its canvas to the screen by the reference resolution.
class CanvasScaler final : public Component {
  ENGINE_CLASS(CanvasScaler)

  // Screen pixels for each canvas unit on a screen of that many pixels.
  float ScaleFor(Vec2 pixels) const;

  Vec2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;  // 0 to 1; read in MatchWidthOrHeight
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
