/*
 * Evaluates curves and gradients by finding the two keys around a time and blending them; outside
 * the keys the nearest one's value holds.
 */
#include "engine/core/curve.h"

#include "engine/reflect/type.h"

namespace engine {
namespace {

// The first key after `time`.
template <class Key>
auto KeyAfter(const std::vector<Key>& keys, float time) {
  // A key exactly at the time counts as passed. With keys in rising order a segment thus has
  // from.time <= time < to.time, so its span is never zero, even when two keys share a time.
  return std::ranges::upper_bound(keys, time, {}, &Key::time);
}

}  // namespace

ENGINE_DESCRIBE(Curve::Key) { ENGINE_FIELDS(time, value, inSlope, outSlope); }
ENGINE_DESCRIBE(Curve) { type.Shorthand().Field("keys", &Curve::keys); }
ENGINE_DESCRIBE(Gradient::Key) { ENGINE_FIELDS(time, color); }
ENGINE_DESCRIBE(Gradient) { type.Shorthand().Field("keys", &Gradient::keys); }

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const auto to = KeyAfter(keys, time);
  if (to == keys.begin()) return keys.front().value;
  if (to == keys.end()) return keys.back().value;
  const Key& from = *(to - 1);
  const float span = to->time - from.time;
  const float rise = to->value - from.value;
  const float t = (time - from.time) / span;

  // A cubic Hermite segment, written as the straight line and how far the slopes pull away from it.
  const float pullOut = from.outSlope ? *from.outSlope * span - rise : 0;
  const float pullIn = to->inSlope ? *to->inSlope * span - rise : 0;
  // From (0, 0) to (1, 1) with only an outSlope of 0, pullOut is -1 and pullIn 0, so halfway gives
  // 0.5 + 0.25 * -0.5 = 0.375.
  return from.value + rise * t + t * (1 - t) * (pullOut * (1 - t) - pullIn * t);
}

Color Gradient::Evaluate(float time) const {
  if (keys.empty()) return Color::White();
  const auto to = KeyAfter(keys, time);
  if (to == keys.begin()) return keys.front().color;
  if (to == keys.end()) return keys.back().color;
  const Key& from = *(to - 1);
  return Lerp(from.color, to->color, InverseLerp(from.time, to->time, time));
}

}  // namespace engine
