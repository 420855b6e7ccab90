// The server's clock of the real-name rules. It is given the service's time once at start-up, asks the
// installed time source again every re-synchronisation interval, and between the two extrapolates with the
// monotonic clock every extrapolation interval, so that its value moves in steps. It steps in the engine's
// fixed step: at time scale 0 it stands still and catches up at the next step.
//
// The monotonic clock is the engine's real time unless a test replaces it (SetMonotonicClock), so that a
// day of rules plays in seconds against the service peer's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"
#include "sdk/clients/date_time_offset.h"

namespace sdk::realname {

// Real seconds since start, as the pollers read them.
double MonotonicNow();
// None restores the engine's real time.
void SetMonotonicClock(std::function<double()> clock);

class ServerTimePoller final : public engine::Component {
  ENGINE_CLASS(ServerTimePoller)

 public:
  // One answer of the time service, or none when it failed.
  using TimeSource = std::function<engine::Task<std::optional<engine::DateTime>>()>;

  // Made on first use, on an object of its own kept across scene loads.
  static ServerTimePoller& Instance();
  static bool HasInstance();
  static void SetAutoSyncServerTimeFunc(TimeSource source);

  // Only the first call counts.
  void Initialize(bool customSync, DateTimeOffset serverTime, float localCalculateInterval,
                  float autoSyncInterval);
  // The device's UTC time, kept, while the clock has no value yet.
  DateTimeOffset GetCurrentTime();
  void SetServerTime(DateTimeOffset serverTime);
  void Pause();
  void Resume();

  // Raised at each server time received after start-up, with its Unix seconds.
  engine::Event<int64_t> OnSyncServerTimeSuccess;

  // For tests: forgets the clock and its time source, as a new program would start.
  static void Reset();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFixedStep() override;

 private:
  engine::Task<> Sync();

  bool _autoSyncServerTime = true;
  bool _inited = false;
  bool _isPaused = false;
  float _autoSyncInterval = 60;
  float _localCalculateInterval = 5;
  DateTimeOffset _lastServerTime{};
  double _lastServerTimeUpdateSuccess = 0;
  DateTimeOffset _curTime{};
  double _lastUpdateTime = 0;
  double _lastCalculateTime = 0;
};

}  // namespace sdk::realname
