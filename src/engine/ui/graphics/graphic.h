#pragma once

#include "engine/ui/ui_rect.h"

namespace engine {

class Painter;

// Something that a canvas draws. It stops the pointer even when it is transparent, unless told not to.
class Graphic : public UIComponent {
  ENGINE_CLASS(Graphic)

  float Alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }

  // A second colour that multiplies the first; controls show their state with it. Fades in real time.
  void FadeTint(Color target, float seconds);
  Color ShownColor() const;

  virtual void Paint(Painter& painter) = 0;

  Color color{1, 1, 1, 1};
  bool blocksPointer = true;

 private:
  Color Tint() const;

  Color tintFrom{1, 1, 1, 1};
  Color tintTo{1, 1, 1, 1};
  float tintStart = 0;
  float tintSeconds = 0;
};

}  // namespace engine
