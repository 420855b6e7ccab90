/*
 * The key, text and mouse helpers fill in an SDL event, push it on the queue and run a frame
 * before the next, so the engine meets a press and its release in separate frames. The pad sets
 * its button's state on a virtual joystick instead, and the frames that follow let the engine
 * notice. Whatever runs frames needs a started engine; AllowPads runs none, so it can come
 * earlier.
 */
#include "support/screen_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/application.h"
#include "engine/platform/window.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/ui/ui_rect.h"

namespace engine::screen {
namespace {

void Frames(int count) {
  for (int i = 0; i < count; ++i) Application::RunFrame();
}

}  // namespace

void AllowPads() {
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
}

void Key(SDL_Keycode key) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
    Frames(1);
  }
}

void Type(const std::string& text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The event holds a fixed array, so longer text is cut to fit with its closing null.
  std::snprintf(event.text.text, sizeof(event.text.text), "%s", text.c_str());
  SDL_PushEvent(&event);
  Frames(1);
}

void ClickAt(Vec2 point) {
  const Vec2i size = Graphics::ScreenSize();
  for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = static_cast<int>(point.x);
      // SDL counts y down from the top, while points here count up from the bottom: on a screen
      // 720 high, y 100 becomes 620.
      event.motion.y = size.y - static_cast<int>(point.y);
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.x = static_cast<int>(point.x);
      event.button.y = size.y - static_cast<int>(point.y);
    }
    SDL_PushEvent(&event);
    Frames(1);
  }
}

Vec2 Middle(const Component& part) { return UIRect::Of(part).WorldBounds().center; }

void Resize(Vec2i size) {
  Window::SetResolution({.size = size}, ScreenMode::Windowed);
  Frames(3);
}

bool Shot(const std::string& name) {
  const Bitmap picture = Graphics::Screenshot();
  if (const char* folder = std::getenv("DUSKMERE_SCREENS"))
    picture.SavePng(std::string(folder) + "/" + name + ".png");
  const Vec2i size = Graphics::ScreenSize();
  // The middle pixel alone decides, and an alpha of zero means that nothing was drawn there.
  return picture.At(size.x / 2, size.y / 2).a > 0;
}

VirtualPad::VirtualPad() {
  index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                    SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    error = SDL_GetError();
    return;
  }
  Frames(2);
  // SDL finds only joysticks that are already open by their instance, so this stays null unless
  // the engine opened the pad in the two frames before.
  joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  if (!joystick) error = SDL_GetError();
}

VirtualPad::~VirtualPad() {
  if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void VirtualPad::Press(SDL_GameControllerButton button, int frames) {
  SDL_JoystickSetVirtualButton(joystick, button, 1);
  Frames(frames);
  SDL_JoystickSetVirtualButton(joystick, button, 0);
  // Frames after the release keep a second Press from running into this one.
  Frames(frames);
}

}  // namespace engine::screen
