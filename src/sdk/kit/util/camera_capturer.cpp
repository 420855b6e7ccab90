/*
 * Draws one frame with the given cameras pointed at an off-screen target, reads it back and cuts
 * the asked rectangle out of it. The cameras' own targets are swapped out before the draw and put
 * back after it.
 */
#include "sdk/kit/util/camera_capturer.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "sdk/kit/util/file_util.h"

namespace sdk {

engine::Bitmap CameraCapturer::CaptureCamera(engine::Rect rect, const std::vector<engine::Camera*>& cameras) {
  const int width = std::max(0, static_cast<int>(rect.width));
  const int height = std::max(0, static_cast<int>(rect.height));
  engine::Bitmap picture = engine::Bitmap::Blank(width, height);
  if (width == 0 || height == 0 || !engine::Graphics::IsStarted()) return picture;

  auto target = std::make_shared<engine::RenderTexture>(width, height);
  std::vector<std::shared_ptr<engine::RenderTexture>> previous;
  for (engine::Camera* camera : cameras) {
    previous.push_back(std::exchange(camera->targetTexture, target));
  }
  engine::Graphics::DrawFrame();
  const engine::Bitmap drawn = engine::Graphics::ReadBack(*target);
  for (size_t i = 0; i < cameras.size(); ++i) cameras[i]->targetTexture = previous[i];
  target->Release();

  const int left = static_cast<int>(rect.x);
  const int bottom = static_cast<int>(rect.y);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int fromX = left + x;
      const int fromY = bottom + y;
      // The target is only as large as the rectangle, so an offset runs past its edge: x 10 with
      // width 100 reads columns 10 to 99, and the last 10 columns of the picture stay blank.
      if (fromX < 0 || fromY < 0 || fromX >= drawn.width || fromY >= drawn.height) continue;
      std::copy_n(drawn.Pixel(fromX, fromY), 3, picture.Pixel(x, y));
      picture.Pixel(x, y)[3] = 255;  // The picture has no transparency.
    }
  }
  return picture;
}

engine::Bitmap CameraCapturer::CaptureCameraAndSave(const engine::Path& filePath, engine::Rect rect,
                                                    const std::vector<engine::Camera*>& cameras) {
  engine::Bitmap picture = CaptureCamera(rect, cameras);
  const std::string png = picture.ToPng();
  // Only a pointer and a length are handed over, so png must be a named string that outlives the
  // call.
  FileUtil::WriteByte(filePath, {reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  return picture;
}

}  // namespace sdk
