/*
 * Translates SDL's keyboard, mouse and touch events into InjectInput calls, and carries out the
 * game's wishes for text input, clipboard and cursor. PollEvents passes events to
 * ReportInputEvent, which looks up keys by scancode, thus by place and not by the player's layout.
 * SDL's positions count downwards from the top, the engine's upwards in pixels, so they are turned
 * over on the way in and back again for the text field. The cursor's and clipboard's state is kept
 * here, so that it also answers without a window.
 */
#include "engine/platform/devices.h"
#include "engine/platform/sdl_bridge.h"
#include "engine/platform/window.h"

namespace engine {
namespace {

// Keys that follow one another in the same order in both SDL's numbers and KeyCode.
struct KeyRun {
  SDL_Scancode first;
  KeyCode key;
  int count = 1;
};

// A run ends where the two orders part: SDL puts 0 after 9, KeyCode before 1, so the zeros stand
// alone. Insert with 2 covers Home as well, and RightArrow with 2 covers LeftArrow.
constexpr KeyRun kKeyRuns[] = {
    {SDL_SCANCODE_A, KeyCode::A, 26},
    {SDL_SCANCODE_1, KeyCode::Alpha1, 9},
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_F1, KeyCode::F1, 12},
    {SDL_SCANCODE_F13, KeyCode::F13, 3},
    {SDL_SCANCODE_KP_1, KeyCode::Keypad1, 9},
    {SDL_SCANCODE_KP_0, KeyCode::Keypad0},
    {SDL_SCANCODE_KP_DIVIDE, KeyCode::KeypadDivide, 5},
    {SDL_SCANCODE_KP_PERIOD, KeyCode::KeypadPeriod},
    {SDL_SCANCODE_KP_EQUALS, KeyCode::KeypadEquals},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_MINUS, KeyCode::Minus},
    {SDL_SCANCODE_EQUALS, KeyCode::Equals},
    {SDL_SCANCODE_LEFTBRACKET, KeyCode::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, KeyCode::RightBracket},
    {SDL_SCANCODE_BACKSLASH, KeyCode::Backslash},
    {SDL_SCANCODE_SEMICOLON, KeyCode::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, KeyCode::Quote},
    {SDL_SCANCODE_GRAVE, KeyCode::BackQuote},
    {SDL_SCANCODE_COMMA, KeyCode::Comma},
    {SDL_SCANCODE_PERIOD, KeyCode::Period, 2},
    {SDL_SCANCODE_CAPSLOCK, KeyCode::CapsLock},
    {SDL_SCANCODE_PRINTSCREEN, KeyCode::Print},
    {SDL_SCANCODE_SCROLLLOCK, KeyCode::ScrollLock},
    {SDL_SCANCODE_PAUSE, KeyCode::Pause},
    {SDL_SCANCODE_INSERT, KeyCode::Insert, 2},
    {SDL_SCANCODE_PAGEUP, KeyCode::PageUp},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
    {SDL_SCANCODE_END, KeyCode::End},
    {SDL_SCANCODE_PAGEDOWN, KeyCode::PageDown},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow, 2},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyCode::NumLock},
    {SDL_SCANCODE_APPLICATION, KeyCode::Menu},
    {SDL_SCANCODE_CLEAR, KeyCode::Clear},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_LGUI, KeyCode::LeftMeta},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_RGUI, KeyCode::RightMeta},
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
};

KeyCode Offset(KeyCode key, int by) { return static_cast<KeyCode>(static_cast<int>(key) + by); }

// SDL_SCANCODE_C lies 2 after SDL_SCANCODE_A, so it becomes 97 + 2 = 99, KeyCode::C. A key in no
// run gives None.
KeyCode KeyOf(SDL_Scancode scancode) {
  for (const KeyRun& run : kKeyRuns) {
    if (scancode >= run.first && scancode < run.first + run.count)
      return Offset(run.key, scancode - run.first);
  }
  return KeyCode::None;
}

// SDL numbers left, middle, right as 1, 2, 3, while KeyCode has right before middle; the rest keep
// their order. Button 4 becomes Mouse3; button 8 would be 330, past Mouse6, and gives None.
KeyCode KeyOfMouseButton(int button) {
  if (button == SDL_BUTTON_RIGHT) return KeyCode::Mouse1;
  if (button == SDL_BUTTON_MIDDLE) return KeyCode::Mouse2;
  const KeyCode key = Offset(KeyCode::Mouse0, button - SDL_BUTTON_LEFT);
  return IsMouseKeyCode(key) ? key : KeyCode::None;
}

// SDL measures the window in points, of which a dense display has fewer than pixels.
Vec2 PixelsPerPoint() {
  Vec2i points;
  SDL_GetWindowSize(NativeWindow(), &points.x, &points.y);
  // At least 1, so that a window without extent does not divide by zero. 1600 pixels over 800
  // points give 2.
  return Vec2(Window::Size()) / Vec2(glm::max(points, 1));
}

// The half aims at the middle of the point, which keeps the turned position inside the window: at
// one pixel a point and 600 high, y 0 becomes 599.5 and y 599 becomes 0.5.
Vec2 PixelOf(int x, int y) {
  const Vec2 fromTop = (Vec2(x, y) + 0.5f) * PixelsPerPoint();
  return {fromTop.x, Window::Size().y - fromTop.y};
}

void ReportFinger(const SDL_TouchFingerEvent& finger, TouchPhase phase) {
  if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;  // A touch pad is a mouse.
  // SDL gives a finger's place as a fraction of the window, so it needs no PixelsPerPoint: 0.25
  // from the top of 800 pixels is 600 from the bottom.
  InjectInput::Finger(finger.fingerId, phase, Vec2(finger.x, 1 - finger.y) * Vec2(Window::Size()));
}

// A bright ring and dot with a dark rim: the system's own crosshair gets lost in a dungeon.
SDL_Cursor* DrawCrosshair() {
  // An odd size has a true middle pixel, 16, for the dot and the hot spot.
  constexpr int kSize = 33, kCenter = kSize / 2;
  constexpr float kRingRadius = 10, kStroke = 1.3f, kRim = 1.4f;
  std::array<std::array<uint8_t, 4>, kSize * kSize> pixels{};
  for (int i = 0; i < kSize * kSize; ++i) {
    const float radius = Length(Vec2(i % kSize - kCenter, i / kSize - kCenter));
    // Distance to the nearer of the two figures, the ring's line or the dot's edge.
    const float fromStroke = std::min(std::abs(radius - kRingRadius), std::max(radius - kStroke / 2, 0.f));
    // White fades out between 0.8 and 1.8 pixels from the stroke, opacity only between 2.2 and
    // 3.2. In between lies opaque black, the rim.
    const auto shade = static_cast<uint8_t>(255 * Clamp01(kStroke + 0.5f - fromStroke));
    pixels[i] = {shade, shade, shade,
                 static_cast<uint8_t>(255 * Clamp01(kStroke + kRim + 0.5f - fromStroke))};
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4, SDL_PIXELFORMAT_RGBA32);
  // SDL copies the picture into the cursor, so the surface and the pixels it borrows may go
  // afterwards.
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, kCenter, kCenter);
  SDL_FreeSurface(surface);
  return cursor;
}

SDL_Cursor* CreateCursor(CursorShape shape) {
  switch (shape) {
    case CursorShape::Crosshair: return DrawCrosshair();
    case CursorShape::Hand: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    case CursorShape::Text: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM);
    default: return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  }
}

// Made on first use and kept until FreeCursors.
std::map<CursorShape, SDL_Cursor*> cursors;
CursorShape cursorShape = CursorShape::System;
bool cursorVisible = true;
std::string clipboardWithoutDisplay;

}  // namespace

void ReportInputEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      // A held key's repeats go their own way; only the first press falls through to Key, where
      // the event's type tells down from up.
      if (event.key.repeat) return InjectInput::KeyRepeat(KeyOf(event.key.keysym.scancode));
      [[fallthrough]];
    case SDL_KEYUP: return InjectInput::Key(KeyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
    case SDL_TEXTINPUT: return InjectInput::Text(event.text.text);
    case SDL_MOUSEMOTION: return InjectInput::MouseMove(PixelOf(event.motion.x, event.motion.y));
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return InjectInput::Key(KeyOfMouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
    case SDL_MOUSEWHEEL: return InjectInput::Wheel({event.wheel.preciseX, event.wheel.preciseY});
    case SDL_FINGERDOWN: return ReportFinger(event.tfinger, TouchPhase::Began);
    case SDL_FINGERMOTION: return ReportFinger(event.tfinger, TouchPhase::Moved);
    case SDL_FINGERUP: return ReportFinger(event.tfinger, TouchPhase::Ended);
  }
}

void TextInput::Begin(Rect field) {
  if (!NativeWindow()) return;
  // SDL wants the top left corner in points. With 1000 pixels of height, 2 a point, a field whose
  // top is at 300 starts (1000 - 300) / 2 = 350 points down.
  const Vec2i corner = Vec2(field.x, Window::Size().y - field.Max().y) / PixelsPerPoint();
  const Vec2i size = field.Size() / PixelsPerPoint();
  const SDL_Rect area{corner.x, corner.y, size.x, size.y};
  SDL_SetTextInputRect(&area);
  SDL_StartTextInput();
}

void TextInput::End() {
  if (NativeWindow()) SDL_StopTextInput();
}

std::string TextInput::Clipboard() {
  if (!NativeWindow()) return clipboardWithoutDisplay;
  // SDL allocates this text, and it must go back through SDL_free.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
  return text ? text.get() : "";
}

void TextInput::SetClipboard(std::string_view text) {
  // The copy also ends the text with a zero, which a string_view need not have and SDL needs.
  clipboardWithoutDisplay = text;
  if (NativeWindow()) SDL_SetClipboardText(clipboardWithoutDisplay.c_str());
}

bool Mouse::IsCursorVisible() { return cursorVisible; }

void Mouse::SetCursorVisible(bool visible) {
  // The wish is recorded even without a window; SDL is called only on a change.
  if (std::exchange(cursorVisible, visible) != visible && NativeWindow()) SDL_ShowCursor(visible);
}

CursorShape Mouse::Cursor() { return cursorShape; }

void Mouse::SetCursor(CursorShape shape) {
  if (std::exchange(cursorShape, shape) == shape || !NativeWindow()) return;
  // A reference into the map, so a new cursor is stored at once. If making it fails, the entry
  // stays null, SDL's default is shown, and the next change to this shape tries again.
  SDL_Cursor*& cursor = cursors[shape];
  if (!cursor) cursor = CreateCursor(shape);
  SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
}

void FreeCursors() {
  // The map is emptied first, so no freed cursor can be found in it. Shape and visibility return
  // to their starting values for a later window.
  for (const auto& [shape, cursor] : std::exchange(cursors, {})) SDL_FreeCursor(cursor);
  cursorShape = CursorShape::System;
  cursorVisible = true;
}

}  // namespace engine
