#pragma once

#include "engine/ui/ui_rect.h"

namespace engine {

// Lays out the active rectangles of a tree. One that is kept allocates nothing once it has grown.
class LayoutPass {
 public:
  void Run(UIRect& root);

 private:
  void Gather(const Transform& node, UIRect* parent);
  static void Measure(UIRect& rect, int axis);
  static void Arrange(UIRect& rect, int axis);
  static void Report(UIRect& rect);

  std::vector<UIRect*> rects;  // parents before their children
};

}  // namespace engine
