#pragma once

#include "engine/tween/tween.h"
#include "game/prelude.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace game {

// Dims its light sprite the faster it moves.
class LightAlphaBySpeed final : public Component {
  ENGINE_CLASS(LightAlphaBySpeed)

  float speedMax = 0, speedMin = 0;
  float alphaMax = 0, alphaMin = 0;

 private:
  void OnStart() override;
  void OnFrame() override;

  Vec2 lastPos{};
};

// Makes its object's light flicker.
class LightFlashing final : public Component {
  ENGINE_CLASS(LightFlashing)

  float minIntensity = 0, maxIntensity = 0;  // both 0: a little around the light's own
  float time = 0;                            // of one change, on average

 private:
  void OnStart() override;
  void OnFrame() override;

  Ref<Light> light;
  Tween tween;
};

// Stays part of the way from a centre to a swinging point, like a lantern on a short chain.
class RealLightPoint final : public Component {
  ENGINE_CLASS(RealLightPoint)

  float ratio = 0.5f;
  float max = 1;
  Ref<Transform> center, physicsPoint;

 private:
  void OnLateFrame() override;
};

// Draws a material once into a texture that all shaders can read.
class SimpleLightSet final : public Component {
  ENGINE_CLASS(SimpleLightSet)

  static constexpr std::string_view TempTextureKey = "_SimpleLightSet";

  int width = 0, height = 0;
  std::string globalTexture, globalTextureSize;  // names of shader globals
  AssetRef<Material> material;

 private:
  void OnCreate() override;
};

// A gust that pushes each light sprite in its path once, and ends when it has slowed down.
class WindForLight final : public Component {
  ENGINE_CLASS(WindForLight)

  void DestroyThis() { Destroy(&Object()); }

  float size = 0;  // its width
  float destroySpeed = 0;
  float forceMult = 1;

 private:
  void OnEnable() override;
  void OnStart() override;
  void OnFixedStep() override;

  std::unordered_set<Ref<SceneObject>> effectedObjects;
  Vec3 lastPos{};
};

}  // namespace game
