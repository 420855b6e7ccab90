#pragma once

#include "engine/render/graphics.h"
#include "engine/ui/ui_rect.h"
#include "game/prelude.h"

namespace game {

// Fits its rectangle to the safe area, and sets its canvas's reference resolution so that the safe area
// spans `targetRes` units.
class CanvasScalerExtendSafeArea final : public UIComponent {
  ENGINE_CLASS(CanvasScalerExtendSafeArea)

  void OnRectResized() override;

  Vec2i targetRes{0};  // an axis below 1 is left alone
};

// Reaches from a parent that is fitted to the safe area out to the screen's edges.
class ExtendSafeArea final : public UIComponent {
  ENGINE_CLASS(ExtendSafeArea)

  enum Direction4 { None = 0, Up = 1, Right = 2, Down = 4, Left = 8, All = 15 };

  void OnRectResized() override;

  int extendTo = None;
  bool isAdapting = false;
};

// Fits its rectangle to the safe area, and keeps its shape between two aspect ratios.
class LongScreenAdapter final : public UIComponent {
  ENGINE_CLASS(LongScreenAdapter)

  void Adapt();
  // Once narrowed, its own size no longer tells when the screen has grown wider.
  void OnLaidOut() override { Adapt(); }

  bool CheckSafeArea = false;
  bool CheckRatio = false;
  float RatioMinX = 16;
  float RatioMinY = 9;
  float RatioMaxX = 16;
  float RatioMaxY = 9;

 private:
  // The anchors cut down to the allowed ratios; none while the parent has no size.
  std::optional<Rect> LimitRatio(const Rect& anchors) const;

  bool _adapting = false;
};

// Frames the world's picture at one aspect ratio, between black bars.
class CameraAdapter final : public Component, public Overlay {
  ENGINE_CLASS(CameraAdapter)

  void DrawOverlay(Batch& batch) override;
  int OverlayOrder() const override { return kIntMin; }

  float targetAspectX = 16;
  float targetAspectY = 9;
  // The screen at the last rescale.
  int ScreenSizeX = 0;
  int ScreenSizeY = 0;

 protected:
  void OnEnable() override { Graphics::AddOverlay(*this); }
  void OnDisable() override { Graphics::RemoveOverlay(*this); }
  void OnFrame() override;

 private:
  Rect view{0, 0, 1, 1};
};

// Shows one set of objects with the desktop interface and another with the phone interface.
class PlatformObjects final : public Component {
  ENGINE_CLASS(PlatformObjects)

  // Only the first call does anything.
  void Init();
  const std::vector<Ref<SceneObject>>& GetShowObjects() const;
  const std::vector<Ref<SceneObject>>& GetHideObjects() const;

  std::vector<Ref<SceneObject>> showOnPC, showOnMobile;
  bool initWhenCreated = false;

 protected:
  void OnCreate() override;

 private:
  bool inited = false;
};

// Marks a guide object that never shows in the game.
class HideOnBuild final : public Component {
  ENGINE_CLASS(HideOnBuild)

 protected:
  void OnCreate() override;
};

}  // namespace game
