/*
 * Merges the mouse, unless the application is configured for touch, and the current touches into
 * one list of samples per call.
 */
#include "engine/ui/pointer_samples.h"

#include "engine/core/application.h"
#include "engine/platform/devices.h"
#include "engine/ui/ui_events.h"

namespace engine {

std::span<const PointerSample> SamplePointers() {
  static std::vector<PointerSample> samples;
  samples.clear();
  if (!Application::Config().touch) {
    samples.push_back(
        {kMousePointer, Mouse::Position(), Mouse::Wheel(), Mouse::WentDown(0), Mouse::IsHeld(0)});
  }
  for (const Touch& touch : Touches::All()) {
    // Without a sample, UIEvents::Update takes the finger as gone and ends its press without a
    // click.
    if (touch.phase == TouchPhase::Canceled) continue;
    samples.push_back(
        {touch.fingerId, touch.position, Vec2(0), touch.phase == TouchPhase::Began, !touch.IsOver()});
  }
  return samples;
}

}  // namespace engine
