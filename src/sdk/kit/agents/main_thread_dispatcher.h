// Carries work from other threads to the main thread: an action queued now runs in the next frame, and one
// queued while a batch runs waits for the frame after.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/scene/component.h"

namespace sdk {

class VelkaroMainThreadDispatcher final : public engine::Component {
  ENGINE_CLASS(VelkaroMainThreadDispatcher)

  // From any thread.
  static void ExecuteUpdate(std::function<void()> action);
  // Runs the batch queued so far; the frame hook calls it. An action that throws is logged and the rest run.
  static void RunQueued();
  static bool NoUpdate();

 private:
  void OnFrame() override;
};

}  // namespace sdk
