/*
 * Holds injected input in a queue and turns it into one steady picture per frame. The InjectInput
 * calls only append reports to `devices.waiting`; BeginFrame clears what belongs to the last
 * frame, then applies reports in order until one is refused, and that one and all behind it wait.
 * Keyboard, TextInput, Mouse and Touches read the same `devices` in between, with the capture
 * flags masking some answers but not the state itself.
 */
#include "engine/platform/devices.h"

#include <bitset>
#include <variant>
#include <vector>

#include "engine/core/application.h"

namespace engine {
namespace {

constexpr size_t kKeyLimit = static_cast<size_t>(KeyCode::WheelLeft) + 1;
// Shares `fingers` with the numbers that callers of InjectInput::Finger pass, so no real finger
// may use it.
constexpr int64_t kMouseFinger = -1;

using Keys = std::bitset<kKeyLimit>;

struct KeyChange {
  KeyCode key;
  bool down;
};
struct KeyRepeated {
  KeyCode key;
};
struct TextTyped {
  std::string text;
};
struct MouseMoved {
  Vec2 position;
};
struct WheelTurned {
  Vec2 notches;
};
struct FingerChange {
  int64_t finger;
  TouchPhase phase;
  Vec2 position;
};
using Report = std::variant<KeyChange, KeyRepeated, TextTyped, MouseMoved, WheelTurned, FingerChange>;

// Slot 0 stands for no key: codes out of range land there, and since a KeyChange for it is
// dropped, it always reads as not held.
size_t IndexOf(KeyCode key) { return static_cast<size_t>(key) < kKeyLimit ? static_cast<size_t>(key) : 0; }

// Each Apply answers false, changing nothing, for a report that must wait for the next frame.
struct DeviceState {
  void BeginFrame() {
    wentDown = wentUp = repeated = {};
    wheel = {};
    typed.clear();
    // Must run before the loop: a touch still marked Began would refuse the Ended that waits for
    // it.
    AgeTouches();
    size_t applied = 0;
    while (applied < waiting.size() &&
           std::visit([&](const auto& report) { return Apply(report); }, waiting[applied])) {
      ++applied;
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(applied));
  }

  void AgeTouches() {
    // Backwards, so that erasing does not move an entry still to be visited; `touches` and
    // `fingers` must lose the same index.
    for (size_t i = touches.size(); i-- > 0;) {
      if (touches[i].IsOver()) {
        touches.erase(touches.begin() + i);
        fingers.erase(fingers.begin() + i);
      } else {
        touches[i].phase = TouchPhase::Stationary;
        touches[i].delta = {};
      }
    }
  }

  bool Apply(const KeyChange& change) {
    // Here the button becomes a finger at the last applied mouse position and does not enter
    // `held`.
    if (change.key == KeyCode::Mouse0 && Application::Config().touch) {
      return Apply(FingerChange{kMouseFinger, change.down ? TouchPhase::Began : TouchPhase::Ended, mouse});
    }
    const size_t key = IndexOf(change.key);
    // A change to the state the key already has counts as done, so it does not hold up the queue.
    if (key == 0 || held[key] == change.down) return true;
    // One edge per key and frame: down, up, down within one frame is spread over three.
    if (wentDown[key] || wentUp[key]) return false;
    held[key] = change.down;
    (change.down ? wentDown : wentUp).set(key);
    return true;
  }

  bool Apply(const KeyRepeated& repeat) {
    repeated[IndexOf(repeat.key)] = held[IndexOf(repeat.key)];
    return true;
  }

  bool Apply(const TextTyped& input) {
    typed += input.text;
    return true;
  }

  // A click must be seen where it happened.
  bool Apply(const MouseMoved& move) {
    if (wentDown[IndexOf(KeyCode::Mouse0)] || wentUp[IndexOf(KeyCode::Mouse0)]) return false;
    // Without a mouse finger this changes nothing and answers true; a finger that came down in
    // this frame refuses, before `mouse` has moved.
    if (!Apply(FingerChange{kMouseFinger, TouchPhase::Moved, move.position})) return false;
    mouse = move.position;
    return true;
  }

  bool Apply(const WheelTurned& turn) {
    wheel += turn.notches;
    return true;
  }

  bool Apply(const FingerChange& change) {
    const size_t index = std::ranges::find(fingers, change.finger) - fingers.begin();
    if (index == fingers.size()) {
      if (change.phase != TouchPhase::Began) return true;
      touches.push_back({.fingerId = FreeFingerId(), .position = change.position});
      fingers.push_back(change.finger);
      return true;
    }
    Touch& touch = touches[index];
    // A touch shows its beginning or its end for a whole frame, so whatever follows must wait.
    if (touch.phase == TouchPhase::Began || touch.IsOver()) return false;
    // Moves within a frame add up: from 10 to 12 to 15 gives a delta of 5.
    touch.delta += change.position - touch.position;
    touch.position = change.position;
    touch.phase = change.phase == TouchPhase::Began ? TouchPhase::Moved : change.phase;
    return true;
  }

  // With 0 and 2 taken it answers 1. A lifted finger keeps its number until AgeTouches erases it.
  int FreeFingerId() const {
    int id = 0;
    while (std::ranges::find(touches, id, &Touch::fingerId) != touches.end()) ++id;
    return id;
  }

  // A vector, not a deque: one that keeps its room, so that a frame's reports allocate nothing.
  std::vector<Report> waiting;
  Keys held, wentDown, wentUp, repeated;
  Vec2 mouse{};
  Vec2 wheel{};
  std::string typed;
  std::vector<Touch> touches;
  std::vector<int64_t> fingers;  // The reporter's name for each touch.
};

DeviceState devices;

bool captureKeyboard = false;
bool capturePointer = false;

bool Captured(KeyCode key) {
  return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6 ? capturePointer : captureKeyboard;
}

}  // namespace

void InputCapture::Set(bool keyboard, bool pointer) {
  captureKeyboard = keyboard;
  capturePointer = pointer;
}
bool InputCapture::Keyboard() { return captureKeyboard; }
bool InputCapture::Pointer() { return capturePointer; }

bool Keyboard::IsHeld(KeyCode key) { return devices.held[IndexOf(key)] && !Captured(key); }
bool Keyboard::WentDown(KeyCode key) { return devices.wentDown[IndexOf(key)] && !Captured(key); }
bool Keyboard::WentUp(KeyCode key) { return devices.wentUp[IndexOf(key)] && !Captured(key); }
bool Keyboard::WentDownOrRepeated(KeyCode key) {
  return WentDown(key) || (devices.repeated[IndexOf(key)] && !Captured(key));
}
bool Keyboard::AnyHeld() { return devices.held.any() && !captureKeyboard; }
bool Keyboard::AnyWentDown() { return devices.wentDown.any() && !captureKeyboard; }
void Keyboard::ReleaseAll() { devices.held = devices.wentDown = devices.repeated = {}; }

void Keyboard::UseKeys() {
  static const Keys kMouseButtons = [] {
    Keys buttons;
    for (auto key = KeyCode::Mouse0; IsMouseKeyCode(key); key = KeyCode(static_cast<int>(key) + 1))
      buttons.set(IndexOf(key));
    return buttons;
  }();
  for (Keys* keys : {&devices.held, &devices.wentDown, &devices.wentUp, &devices.repeated})
    *keys &= kMouseButtons;
  devices.typed.clear();
}

const std::string& TextInput::Typed() {
  static const std::string nothing;
  return captureKeyboard ? nothing : devices.typed;
}

Vec2 Mouse::Position() { return devices.mouse; }
Vec2 Mouse::Wheel() { return capturePointer ? Vec2{} : devices.wheel; }

// The view looks into `devices.touches` and holds only until the next BeginFrame or Reset.
std::span<const Touch> Touches::All() { return devices.touches; }

void InjectInput::Key(KeyCode key, bool down) { devices.waiting.push_back(KeyChange{key, down}); }
void InjectInput::KeyRepeat(KeyCode key) { devices.waiting.push_back(KeyRepeated{key}); }
// Copied, because the report is applied later, when the caller's text may be gone.
void InjectInput::Text(std::string_view text) { devices.waiting.push_back(TextTyped{std::string(text)}); }
void InjectInput::MouseMove(Vec2 position) { devices.waiting.push_back(MouseMoved{position}); }
void InjectInput::Wheel(Vec2 notches) { devices.waiting.push_back(WheelTurned{notches}); }

void InjectInput::Finger(int64_t finger, TouchPhase phase, Vec2 position) {
  devices.waiting.push_back(FingerChange{finger, phase, position});
}

void InjectInput::BeginFrame() { devices.BeginFrame(); }
void InjectInput::Reset() { devices = {}; }

}  // namespace engine
