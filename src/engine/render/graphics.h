#pragma once

#include "engine/core/maths.h"
#include "engine/render/texture.h"

namespace engine {

class Batch;
class Material;

// Something painted over all cameras, such as a canvas. Its batch works in screen pixels from the bottom
// left.
class Overlay {
 public:
  virtual void DrawOverlay(Batch& batch) = 0;
  // Higher orders are painted later; equal ones in the order added.
  virtual int OverlayOrder() const = 0;

  // The developer's windows, over every canvas of the game.
  static constexpr int kToolWindowOrder = 1 << 20;

 protected:
  ~Overlay() = default;
};

// Paints each frame: cameras that draw into textures, cameras of the screen, then overlays. Until Start has
// succeeded nothing is painted, and everything else in this module still works.
class Graphics {
 public:
  struct Statistics {
    int drawCalls = 0;
    int triangles = 0;
  };

  // Fills the screen of the current context with a colour, which needs nothing started: a window that has
  // just opened shows it while its first frame is made.
  static void ClearScreen(Color color);
  // Begins to draw with the current OpenGL ES 3 context; false when that is too old.
  static bool Start();
  // Call before the context goes.
  static void Stop();
  static bool IsStarted();

  // The size in pixels of the window's picture. Whoever owns the window keeps it current, and shows the
  // picture after the frame's drawing stage. At zero nothing is painted.
  static void SetScreenSize(Vec2i pixels);
  static Vec2i ScreenSize();

  static void AddOverlay(Overlay& overlay);
  static void RemoveOverlay(Overlay& overlay);

  // The engine calls this once a frame. A frame that would paint just what the last one did is not painted,
  // and whoever shows the picture keeps the last one up.
  static void DrawFrame();
  static bool FramePainted();
  // The next frame is painted in any case, for a window whose picture was lost.
  static void Invalidate();
  static const Statistics& LastFrame();

  // Where the driver paints on the processor, the costly passes take a cheaper way: no glow, a smaller light
  // picture, the world painted at half the height and stretched over the screen, and tile maps drawn from
  // pictures of their cells. Tests may choose either way.
  static bool TakesCheapPasses();
  static void SetCheapPasses(bool cheap);

  // Covers the target with the material's picture.
  static void Blit(const Material& material, RenderTexture& target);
  // The batch painted once more through another view, over what is there, only on some of the pixels: from
  // the bottom left, x and y, then width and height.
  struct PaintedAgain {
    Mat4 viewProjection;
    glm::ivec4 within;
  };
  // Clears the target and paints the batch on it, then again as each of `again` asks, also while a camera is
  // being painted, which then goes on with its own target.
  static void PaintInto(RenderTexture& target, const Batch& batch, const Mat4& viewProjection,
                        std::span<const PaintedAgain> again = {});

  // Paints the frame afresh and reads it back. Both are empty without a display.
  static Bitmap Screenshot();
  static Bitmap ReadBack(const RenderTexture& texture);

 private:
  static void PaintFrame(bool force);
};

}  // namespace engine
