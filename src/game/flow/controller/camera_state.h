// What the level's camera keeps between frames: the target it follows, the smoothing and limits on the way
// there, the zoom the player chose and the shake that the frame asked for.
#pragma once

#include "game/flow/run/camera_aim.h"

namespace game {

struct CameraState {
  Vec2 playersRealPositionForCamera{};
  Vec2 playersCameraTargetPosition{};  // With the look-ahead.
  Vec2 cameraRealTargetPosition{};     // After boss framing and limits.
  bool cameraRealTargetInited = false;
  bool cameraNextUpdateDontSmooth = false;
  CameraSmoother smoother;
  CameraLimits limits;
  bool zoomInited = false;
  float defaultCameraSize = 0;  // half the view's height at the start, in world units
  float fixedCameraScale = 1;
  float zoomCurrentScale = 1;
  int shakeNextFrame = -1;
  float lastShakeTime = 0;
  int lastShakeIndex = -1;
};

}  // namespace game
