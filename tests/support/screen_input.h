#pragma once
// A player's devices for tests that draw offscreen: keys, typed text, the mouse and a virtual pad reach the
// engine through SDL's event queue, as a window's would, with a frame run for each step. Also resizing the
// window and saving what it shows.

#include <SDL.h>

#include <string>

#include "engine/core/maths.h"

namespace engine {

class Component;

namespace screen {

// Call it in Configure: SDL holds a pad's input back from a window without the focus, which an offscreen
// window never has. SDL_Quit in TearDown ends it.
void AllowPads();

// Down and up, a frame each.
void Key(SDL_Keycode key);
// Text typed into the field being typed into.
void Type(const std::string& text);
// Moves the mouse to a point, in pixels from the bottom left, and clicks the left button; a frame each.
void ClickAt(Vec2 point);
// The middle of a part's rectangle on the screen, in pixels from the bottom left.
Vec2 Middle(const Component& part);
inline void Click(const Component& part) { ClickAt(Middle(part)); }

void Resize(Vec2i size);
// Saves the screen into DUSKMERE_SCREENS when it names a folder, and answers whether anything but the clear
// colour was drawn in its middle.
bool Shot(const std::string& name);

// A game controller plugged in for the test's length, found by the engine two frames later.
class VirtualPad {
 public:
  VirtualPad();
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // False, with SDL's reason, when it could not be plugged in.
  explicit operator bool() const { return joystick != nullptr; }
  std::string Error() const { return error; }

  // Held for that many frames, then let go for as many.
  void Press(SDL_GameControllerButton button, int frames = 1);

 private:
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  std::string error;
};

}  // namespace screen
}  // namespace engine
