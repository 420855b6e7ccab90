#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace engine {

// Draws the scene as seen along +z from its object, onto the screen or into a texture. Screen points are
// pixels from the bottom left; viewport points run from (0, 0) there to (1, 1).
class Camera final : public Component {
  ENGINE_CLASS(Camera)

  // The first enabled camera that draws to the screen, or null.
  static Camera* Main();
  // The enabled cameras in drawing order: those with a texture first, then by depth.
  static const std::vector<Ref<Camera>>& All();

  Vec2i PixelSize() const;
  float Aspect() const;
  // Half the height of what it shows at a distance in front of it.
  float HalfHeightAt(float distance) const;
  // What it shows of the plane z = 0.
  Rect VisibleRect() const;
  bool Sees(const Bounds& box, float z = 0) const;

  // In these four, z is the distance in front of the camera.
  Vec3 ViewportToWorldPoint(Vec3 point) const;
  Vec3 WorldToViewportPoint(Vec3 point) const;
  Vec3 ScreenToWorldPoint(Vec3 point) const;
  Vec3 WorldToScreenPoint(Vec3 point) const;
  // The point of the plane z = 0 under a screen point.
  Vec2 ScreenToGround(Vec2 point) const;

  Mat4 ViewProjection() const;
  // Shows the plane z = 0 just as the camera does, but all that rises from it as seen from above `eye`.
  Mat4 ViewProjectionFrom(Vec2 eye) const;
  // The object layers that it draws, one bit each.
  uint32_t CullingMask() const;

  void OnEnable() override;
  void OnDisable() override;

  bool orthographic = false;
  float orthographicSize = 5;  // half the height
  float fieldOfView = 60;      // degrees, top to bottom
  float nearClip = 0.3f;
  float farClip = 1000;
  float depth = 0;
  bool clears = true;
  Color backgroundColor{0, 0, 0, 1};
  std::vector<std::string> layers;  // empty: all
  std::vector<std::string> hiddenLayers;
  std::shared_ptr<RenderTexture> targetTexture;
};

// One bit for each of the named object layers.
uint32_t MaskOfLayers(const std::vector<std::string>& names);

// Makes the bright parts of its camera's picture glow while it is enabled.
class Bloom final : public Component {
  ENGINE_CLASS(Bloom)

  float threshold = 0.72f;
  float intensity = 0.8f;
};

}  // namespace engine
