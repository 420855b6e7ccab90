#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// How a value travels from one key to the next.
enum class KeyEase { Smooth, Linear, In, Out, Back, Step };

// Up to four numbers, or a word, keyed over time. Written as one line of "frame:value" pairs with an
// optional ease between two of them: "0:0 out 4:-60 linear 8:90" or "0:0,0 6:0.2,0.1" or "0:open 5:shut".
class Keyframes {
 public:
  enum class Kind { Numbers, Words };

  // Throws std::invalid_argument, saying which token is wrong. A lone number fills all four components.
  static Keyframes Parse(std::string_view text, float fps, Kind kind = Kind::Numbers);

  // Holds the first key before it and the last key after it.
  Vec4 Sample(float time) const;
  // These two jump from key to key.
  Vec4 HeldAt(float time) const { return keys[IndexAt(time)].value; }
  const std::string& WordAt(float time) const;
  std::vector<std::string> Words() const;

  float EndTime() const { return keys.back().time; }

 private:
  struct Key {
    float time = 0;
    KeyEase easeIn = KeyEase::Smooth;
    Vec4 value{0};
    std::string word;
  };

  // The index of the last key at or before `time`, or 0.
  size_t IndexAt(float time) const;

  std::vector<Key> keys;  // Never empty; in time order.
};

// A moment of an animation that the game reacts to. Written "frame Name [i=3] [f=0.5] [s=Text] [tags=A,B]".
struct TimedEvent {
  // Throws std::invalid_argument.
  static TimedEvent Parse(std::string_view text, float fps);

  std::string name;
  float time = 0;  // seconds
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string tags;  // separated by commas
};

// Parses every line and puts the events in time order; those of one frame keep their written order.
std::vector<TimedEvent> ParseTimedEvents(const std::vector<std::string>& lines, float fps);

}  // namespace engine
