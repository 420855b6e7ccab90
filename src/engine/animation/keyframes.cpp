/*
 * Turns one-line texts of keys and events into time-ordered values, and samples the keys at a
 * given time. Frame numbers are divided by fps during parsing, so sampling works in seconds. A
 * malformed token throws std::invalid_argument. Parse leaves at least one key and strictly rising
 * times, which the sampling methods rely on when they index and divide unchecked.
 */
#include "engine/animation/keyframes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/core/strings.h"

namespace engine {
namespace {

// Empty tokens are dropped, so repeated separators count as one. The views point into `text`,
// which must outlive them.
std::vector<std::string_view> Tokens(std::string_view text, char separator) {
  std::vector<std::string_view> tokens;
  while (!text.empty()) {
    const size_t end = std::min(text.find(separator), text.size());
    if (end > 0) tokens.push_back(text.substr(0, end));
    // The last token has no separator after it, and removing more than the view holds would be
    // undefined.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return tokens;
}

[[noreturn]] void Reject(std::string_view token, std::string_view expected) {
  throw std::invalid_argument(fmt::format("\"{}\": expected {}", token, expected));
}

float Number(std::string_view token) {
  const std::optional<float> value = ParseFloat(token);
  // NaN has to stop here: it would pass the order check in Keyframes::Parse, since `<=` is false
  // for it.
  if (!value || !std::isfinite(*value)) Reject(token, "a number");
  return *value;
}

Vec4 Numbers(std::string_view token) {
  const auto parts = Tokens(token, ',');
  if (parts.empty() || parts.size() > 4) Reject(token, "one to four numbers");
  if (parts.size() == 1) return Vec4(Number(parts[0]));
  // Missing parts come from this default: "0.5,0.2" gives (0.5, 0.2, 0, 1).
  Vec4 value(0, 0, 0, 1);
  for (size_t i = 0; i < parts.size(); ++i) value[int(i)] = Number(parts[i]);
  return value;
}

KeyEase EaseNamed(std::string_view word) {
  if (word == "smooth") return KeyEase::Smooth;
  if (word == "linear") return KeyEase::Linear;
  if (word == "in") return KeyEase::In;
  if (word == "out") return KeyEase::Out;
  if (word == "back") return KeyEase::Back;
  if (word == "step") return KeyEase::Step;
  Reject(word, "frame:value, or one of smooth, linear, in, out, back and step");
}

float Eased(KeyEase ease, float t) {
  constexpr float kOvershoot = 1.7f;
  const float rest = 1 - t;
  switch (ease) {
    case KeyEase::Smooth: return t * t * (3 - 2 * t);
    case KeyEase::Linear: return t;
    case KeyEase::In: return t * t;
    case KeyEase::Out: return 1 - rest * rest;
    // With t = 0.5 this gives 1 - 0.25 * (2.7 * 0.5 - 1.7) = 1.0875, past the target, before it
    // settles at 1.
    case KeyEase::Back: return 1 - rest * rest * ((kOvershoot + 1) * rest - kOvershoot);
    case KeyEase::Step: return 0;
  }
  return t;
}

}  // namespace

Keyframes Keyframes::Parse(std::string_view text, float fps, Kind kind) {
  Keyframes parsed;
  KeyEase ease = KeyEase::Smooth;
  for (const std::string_view token : Tokens(text, ' ')) {
    const size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
      ease = EaseNamed(token);
      continue;
    }
    Key key;
    key.time = Number(token.substr(0, colon)) / fps;
    // An ease word serves just the key after it: in "0:0 out 4:-60 8:90" the key at 4 gets Out and
    // the one at 8 is back to Smooth.
    key.easeIn = std::exchange(ease, KeyEase::Smooth);
    if (kind == Kind::Words) {
      key.word = token.substr(colon + 1);
    } else {
      key.value = Numbers(token.substr(colon + 1));
    }
    // Equal times are refused too, or Sample would divide by zero between the two keys.
    if (!parsed.keys.empty() && key.time <= parsed.keys.back().time) Reject(token, "a later frame");
    parsed.keys.push_back(std::move(key));
  }
  if (parsed.keys.empty()) Reject(text, "at least one key");
  return parsed;
}

size_t Keyframes::IndexAt(float time) const {
  size_t index = 0;
  while (index + 1 < keys.size() && keys[index + 1].time <= time) ++index;
  return index;
}

Vec4 Keyframes::Sample(float time) const {
  const size_t index = IndexAt(time);
  const Key& from = keys[index];
  if (index + 1 == keys.size() || time <= from.time) return from.value;
  const Key& to = keys[index + 1];
  // The arriving key's ease shapes the stretch: for "0:0 out 4:-60" at frame 2, t is 0.5, Out
  // gives 0.75 and the result is -45.
  return from.value + (to.value - from.value) * Eased(to.easeIn, (time - from.time) / (to.time - from.time));
}

const std::string& Keyframes::WordAt(float time) const { return keys[IndexAt(time)].word; }

std::vector<std::string> Keyframes::Words() const {
  std::vector<std::string> words;
  for (const Key& key : keys) words.push_back(key.word);
  return words;
}

TimedEvent TimedEvent::Parse(std::string_view text, float fps) {
  const auto tokens = Tokens(text, ' ');
  if (tokens.size() < 2) Reject(text, "a frame and a name");
  TimedEvent event;
  event.time = Number(tokens[0]) / fps;
  event.name = tokens[1];
  if (event.time < 0) Reject(text, "a frame of 0 or more");
  for (size_t i = 2; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    // Without "=", npos + 1 wraps to 0 and the whole token is taken, which the last branch then
    // rejects.
    const std::string_view value = token.substr(token.find('=') + 1);
    if (token.starts_with("i=")) {
      event.intValue = TruncateToInt(Number(value));
    } else if (token.starts_with("f=")) {
      event.floatValue = Number(value);
    } else if (token.starts_with("s=")) {
      event.stringValue = value;
    } else if (token.starts_with("tags=")) {
      event.tags = value;
    } else {
      Reject(token, "i=, f=, s= or tags=");
    }
  }
  return event;
}

std::vector<TimedEvent> ParseTimedEvents(const std::vector<std::string>& lines, float fps) {
  std::vector<TimedEvent> events;
  for (const std::string& line : lines) events.push_back(TimedEvent::Parse(line, fps));
  std::ranges::stable_sort(events, {}, &TimedEvent::time);
  return events;
}

}  // namespace engine
