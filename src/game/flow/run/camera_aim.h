#pragma once

#include "game/prelude.h"

namespace game {

// Moves the camera's target after the point that it should be at. It slows down at once but gathers speed
// gradually, so that a dash does not jerk the view.
class CameraSmoother {
 public:
  static constexpr float CameraSmoothAccerelation = 20;
  static constexpr float CameraStartMaxSpeed = 6;
  static constexpr float CameraMaxSpeed = 20;

  void JumpTo(Vec2 goal);
  void Step(Vec2 goal, float seconds, float speedFactor = 1);
  bool IsPlaced() const { return cameraTargetInited; }
  Vec2 Position() const { return cameraSmoothTargetPosition; }

 private:
  Vec2 cameraSmoothTargetPosition{};
  Vec2 cameraLastRealTargetPosition{};  // The goal at the step before.
  Vec2 cameraCurrentSmoothVelocity{};   // Units per second.
  bool cameraTargetInited = false;
};

// Edges that the view may not cross. A direction names them by the signs of its components.
class CameraLimits {
 public:
  void Set(Vec2i direction, Vec2 edge);
  void Clear(Vec2i direction);
  bool Any() const { return cameraMinSetted != Vec2i(0) || cameraMaxSetted != Vec2i(0); }
  // A view that does not fit rests against the upper edge.
  Vec2 Apply(Vec2 center, Vec2 viewSize) const;

 private:
  Vec2i cameraMinSetted{0};  // 1 on an axis whose lower edge is set
  Vec2i cameraMaxSetted{0};
  Vec2 cameraMinBounds{0};
  Vec2 cameraMaxBounds{0};
};

}  // namespace game
