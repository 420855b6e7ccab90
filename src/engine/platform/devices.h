// The keyboard, the mouse and the touch screen as they are in this frame. However long a frame lasts, no
// press is lost: a second change of one key or finger waits for the next frame.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/core/maths.h"
#include "engine/platform/key_code.h"

namespace engine {

// Keys, and the mouse's buttons under their key codes.
class Keyboard {
 public:
  static bool IsHeld(KeyCode key);
  static bool WentDown(KeyCode key);
  static bool WentUp(KeyCode key);
  // Also true at each of the system's repeats of a held key. For editing text.
  static bool WentDownOrRepeated(KeyCode key);
  static bool AnyHeld();
  static bool AnyWentDown();

  // Lets go of everything; a key that is physically held counts again once it is pressed anew.
  static void ReleaseAll();
  // Uses up the keys, mouse buttons aside, for the rest of the frame: whatever is held reads as let go until
  // it is pressed anew, and neither this frame's presses, releases and typing nor the later release of a
  // held key reach anybody else.
  static void UseKeys();
};

// Characters as the player's layout and input method make them.
class TextInput {
 public:
  // Between these the system may show an input method beside `field`, which is in screen pixels.
  static void Begin(Rect field = {});
  static void End();
  // What was typed in this frame, as UTF-8.
  static const std::string& Typed();

  static std::string Clipboard();
  static void SetClipboard(std::string_view text);
};

enum class CursorShape { System, Arrow, Crosshair, Hand, Text };

// Positions are screen pixels from the bottom left. Buttons: 0 primary, 1 secondary, 2 middle.
class Mouse {
 public:
  static Vec2 Position();
  // Notches turned in this frame; up and right are positive.
  static Vec2 Wheel();
  static bool IsHeld(int button) { return Keyboard::IsHeld(KeyOf(button)); }
  static bool WentDown(int button) { return Keyboard::WentDown(KeyOf(button)); }
  static bool WentUp(int button) { return Keyboard::WentUp(KeyOf(button)); }

  static bool IsCursorVisible();
  static void SetCursorVisible(bool visible);
  static CursorShape Cursor();
  static void SetCursor(CursorShape shape);

 private:
  static KeyCode KeyOf(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
  }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;  // The lowest number that was free when the finger came down.
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{};
  Vec2 delta{};  // Since the last frame.

  bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// Under the phone interface the mouse's primary button is a finger, and no mouse button.
class Touches {
 public:
  // In the order they came down. A lifted finger is listed for one more frame.
  static std::span<const Touch> All();
};

// While a tool over the game has the keyboard or the pointer, the game's questions about them answer nothing.
// The tool asks before it takes them, at the start of each frame.
class InputCapture {
 public:
  static void Set(bool keyboard, bool pointer);
  static bool Keyboard();
  static bool Pointer();
};

// The way in for all input: the window feeds it, and so can a test. It takes effect in the next frame.
class InjectInput {
 public:
  static void Key(KeyCode key, bool down);
  // Down in one frame and up in the next.
  static void Tap(KeyCode key) { Key(key, true), Key(key, false); }
  static void KeyRepeat(KeyCode key);
  static void Text(std::string_view text);
  static void MouseMove(Vec2 position);
  static void Wheel(Vec2 notches);
  // `finger` is any number that tells this finger from the others that are down.
  static void Finger(int64_t finger, TouchPhase phase, Vec2 position);

 private:
  friend class WindowSystem;
  static void BeginFrame();
  static void Reset();
};

}  // namespace engine
