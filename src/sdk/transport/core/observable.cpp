#include "sdk/transport/core/observable.h"

#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"

namespace sdk {

namespace {

struct Timer {
  double due;
  engine::TaskSource<> done;
};

std::vector<Timer>& Timers() {
  static std::vector<Timer> timers;
  return timers;
}

// Wakes the delays that are due, at the start of each frame.
class ServiceTimers final : public engine::System {
 public:
  void Run(engine::Stage stage) override {
    if (stage != engine::Stage::Input || Timers().empty()) return;
    const double now = engine::Clock::RealTime();
    std::vector<Timer> due;
    std::erase_if(Timers(), [&](Timer& timer) {
      if (timer.due > now) return false;
      due.push_back(std::move(timer));
      return true;
    });
    for (Timer& timer : due) timer.done.Complete();
  }

  // A delay still waiting is dropped with its awaiters, as a suspended task is.
  void Stop() override { Timers().clear(); }
};
ENGINE_SYSTEM(ServiceTimers, 5);

}  // namespace

Task<> Delay(double seconds) {
  Timer& timer = Timers().emplace_back(Timer{engine::Clock::RealTime() + seconds, {}});
  return timer.done.GetTask();
}

}  // namespace sdk
