#include "engine/render/debug_lines.h"

#include <vector>

#include "engine/core/clock.h"
#include "engine/render/batch.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

struct Segment {
  Vec3 from, to;
  Color color;
  bool isBox = false;  // from and to are its corners
};

class DebugLinesOverlay final : public Overlay {
 public:
  // Lines of an earlier frame are dropped before the first one of a new frame goes in.
  std::vector<Segment>& Current() {
    if (frame != Clock::FrameCount()) segments.clear();
    frame = Clock::FrameCount();
    return segments;
  }

  void DrawOverlay(Batch& batch) override {
    const Camera* camera = Camera::Main();
    if (camera == nullptr) return;
    for (const Segment& line : Current()) {
      const Vec2 from(camera->WorldToScreenPoint(line.from));
      const Vec2 to(camera->WorldToScreenPoint(line.to));
      if (line.isBox) {
        const Vertex corners[] = {{Vec3(from, 0), {0, 0}, line.color},
                                  {Vec3(to.x, from.y, 0), {1, 0}, line.color},
                                  {Vec3(to, 0), {1, 1}, line.color},
                                  {Vec3(from.x, to.y, 0), {0, 1}, line.color}};
        batch.AddQuad(&Texture::White(), corners);
        continue;
      }
      if (Length(to - from) <= 0) continue;
      const Vec2 side = Normalized(Vec2(from.y - to.y, to.x - from.x)) * (DebugLines::kWidth / 2);
      const Vertex corners[] = {{Vec3(from - side, 0), {0, 0}, line.color},
                                {Vec3(to - side, 0), {1, 0}, line.color},
                                {Vec3(to + side, 0), {1, 1}, line.color},
                                {Vec3(from + side, 0), {0, 1}, line.color}};
      batch.AddQuad(&Texture::White(), corners);
    }
  }

  // Under the developer's own windows, which would otherwise be hidden by what they switched on.
  int OverlayOrder() const override { return Overlay::kToolWindowOrder - 1; }

 private:
  std::vector<Segment> segments;
  int frame = -1;
};

// Never destroyed, as the list of overlays is not.
DebugLinesOverlay& TheOverlay() {
  static DebugLinesOverlay& overlay = []() -> DebugLinesOverlay& {
    auto& made = *new DebugLinesOverlay;
    Graphics::AddOverlay(made);
    return made;
  }();
  return overlay;
}

}  // namespace

void DebugLines::Line(Vec3 from, Vec3 to, Color color) {
  TheOverlay().Current().push_back({from, to, color});
}

void DebugLines::Box(Vec3 from, Vec3 to, Color color) {
  TheOverlay().Current().push_back({from, to, color, /*isBox=*/true});
}

int DebugLines::Count() { return static_cast<int>(TheOverlay().Current().size()); }

}  // namespace engine
