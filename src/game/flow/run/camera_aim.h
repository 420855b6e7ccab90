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
  bool Any() const { return lower != Vec2(-kInfinity) || upper != Vec2(kInfinity); }
  // A view that does not fit rests against the upper edge.
  Vec2 Apply(Vec2 center, Vec2 viewSize) const {
    return glm::min(glm::max(center, lower + viewSize / 2.f), upper - viewSize / 2.f);
  }

 private:
  Vec2 lower{-kInfinity};
  Vec2 upper{kInfinity};
};

}  // namespace game
