#pragma once

#include "game/prelude.h"

// What the UI's events take for the pointer: while the mouse is forbidden, a point far off the screen, so
// that no control lies under a pointer that is hidden.
namespace game {

class CustomInput {
 public:
  static bool ForbidMouse() { return forbidMouse; }
  static void SetForbidMouse(bool forbid);
  // The pointer position that the UI's events are given.
  static Vec2 MousePosition();

 private:
  static inline bool forbidMouse = false;
};

}  // namespace game
