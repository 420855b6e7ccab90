// Pictures of what cameras show, for sharing and for screenshots that the kit saves.
#pragma once

#include <vector>

#include "engine/core/files.h"
#include "engine/core/maths.h"
#include "engine/render/texture.h"

namespace engine {
class Camera;
}

namespace sdk {

class CameraCapturer {
 public:
  // A rectangle of what the cameras draw into a picture of its size, read at (0, 0). Blank without a display.
  static engine::Bitmap CaptureCamera(engine::Rect rect, const std::vector<engine::Camera*>& cameras);
  // The same, written as PNG; only inside the data folder.
  static engine::Bitmap CaptureCameraAndSave(const engine::Path& filePath, engine::Rect rect,
                                             const std::vector<engine::Camera*>& cameras);
};

}  // namespace sdk
