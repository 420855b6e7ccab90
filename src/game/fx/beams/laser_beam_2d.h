#pragma once

#include "game/prelude.h"

namespace engine {
class LineRenderer;
}

namespace game {

// A beam along its object's up axis, drawn by the object's LineRenderer as far as the first solid thing.
class LaserBeam2d final : public Component {
  ENGINE_CLASS(LaserBeam2d)

  bool IsInited() const { return IsCreated(); }
  void Enable();
  void Disable();
  // Thins the beam away, ahead of Disable.
  void DisablePrepare();
  // Casts the beam and places its end. It runs by itself each frame while the beam is on.
  void Update();

  float Length() const { return length; }
  float Width() const { return width; }

  void OnCreate() override;
  void OnLateFrame() override;

  float MaxLength = 12;
  Ref<SceneObject> HitEffect;  // Kept at the beam's end.
  std::vector<std::string> blockedBy = {"Wall"};
  float fadeTime = 0.15f;

 private:
  void SetShown(bool shown);

  Ref<LineRenderer> line;
  LayerMask blockingLayers = 0;
  float width = 0;
  float length = 0;
  float strength = 1;
  bool isOn = true;
  bool isFading = false;
};

}  // namespace game
