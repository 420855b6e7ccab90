/*
 * Keeps an estimate of the server's time running between syncs. A server time arrives through
 * Initialize or SetServerTime and is stored with the monotonic reading of that moment; OnFixedStep
 * adds the seconds elapsed since then. When automatic sync is on and a time source is set, the
 * same step also starts Sync, whose answer goes back through SetServerTime. The one component is
 * made by the first call to Instance, is kept across scene loads, and does nothing in its steps
 * until Initialize has run.
 */
#include "sdk/realname/server_time_poller.h"

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

std::function<double()>& MonotonicClock() {
  static std::function<double()> clock;
  return clock;
}

engine::Ref<ServerTimePoller>& TheClock() {
  static engine::Ref<ServerTimePoller> clock;
  return clock;
}

ServerTimePoller::TimeSource& _getServerTimeFunc() {
  static ServerTimePoller::TimeSource source;
  return source;
}

void Log(const std::string& text) { LogHelper::Instance().Log(text); }

}  // namespace

// A clock set through SetMonotonicClock takes the place of the engine's; setting an empty function
// brings the engine's back.
double MonotonicNow() { return MonotonicClock() ? MonotonicClock()() : engine::Clock::RealTime(); }
void SetMonotonicClock(std::function<double()> clock) { MonotonicClock() = std::move(clock); }

ENGINE_DESCRIBE(ServerTimePoller) { type.Base<engine::Component>(); }

ServerTimePoller& ServerTimePoller::Instance() {
  if (ServerTimePoller* clock = TheClock().Get()) return *clock;
  engine::SceneObject& object = engine::SceneObject::Create("ServerTimePoller");
  return object.AddComponent<ServerTimePoller>();
}

bool ServerTimePoller::HasInstance() { return static_cast<bool>(TheClock()); }

void ServerTimePoller::SetAutoSyncServerTimeFunc(TimeSource source) {
  _getServerTimeFunc() = std::move(source);
}

void ServerTimePoller::Reset() {
  if (ServerTimePoller* clock = TheClock().Get()) engine::Destroy(&clock->Object());
  TheClock() = {};
  _getServerTimeFunc() = nullptr;
}

void ServerTimePoller::OnCreate() {
  TheClock() = engine::Ref<ServerTimePoller>(this);
  engine::Scenes::KeepAcrossLoads(Object());
  engine::Application::OnQuitting().Subscribe(this, [] {
    Log("[MT]ServerTimePoller: Application Quit");
    TheClock() = {};
    _getServerTimeFunc() = nullptr;
  });
}

void ServerTimePoller::OnDestroy() {
  Log("[MT]ServerTimePoller: Destroyed");
  if (TheClock().Get() == this) TheClock() = {};
}

void ServerTimePoller::Initialize(bool customSync, DateTimeOffset serverTime, float localCalculateInterval,
                                  float autoSyncInterval) {
  // Only the first call counts. A later time has to come in through SetServerTime, and the
  // intervals stay as first given.
  if (_inited) {
    Log("[MT]ServerTimePoller: Already Initialized");
    return;
  }
  _inited = true;
  _localCalculateInterval = localCalculateInterval;
  _autoSyncInterval = autoSyncInterval;
  _lastServerTime = serverTime;
  _curTime = serverTime;
  _lastServerTimeUpdateSuccess = MonotonicNow();
  _autoSyncServerTime = !customSync;
}

DateTimeOffset ServerTimePoller::GetCurrentTime() {
  if (_curTime == DateTimeOffset{}) {
    Log("[MT]ServerTimePoller: CurrentTime is default,Return the DateTimeOffset.UtcNow");
    _curTime = DateTimeOffset::FromUtc(engine::Clock::UtcNow());
  }
  return _curTime;
}

void ServerTimePoller::SetServerTime(DateTimeOffset serverTime) {
  const double now = MonotonicNow();
  _lastServerTime = serverTime;
  _lastServerTimeUpdateSuccess = now;
  // The current time has just been set exactly, so the next local calculation waits a full
  // interval from here.
  _lastCalculateTime = now;
  _curTime = serverTime;
  if (OnSyncServerTimeSuccess.HasListeners()) OnSyncServerTimeSuccess(serverTime.Utc().UnixSeconds());
  Log("[MT]ServerTimePoller: Set ServerTime Success:" + serverTime.ToString());
}

void ServerTimePoller::Pause() {
  _isPaused = true;
  Log("[MT]ServerTimePoller: Pause");
}

void ServerTimePoller::Resume() {
  _isPaused = false;
  Log("[MT]ServerTimePoller: Resume");
}

void ServerTimePoller::OnFixedStep() {
  if (_isPaused || !_inited) return;
  const double now = MonotonicNow();
  if (now - _lastUpdateTime >= _autoSyncInterval && _autoSyncServerTime && _getServerTimeFunc()) {
    // Stamped when the request starts and not when it succeeds, so a failed or slow request is not
    // repeated at every step.
    _lastUpdateTime = now;
    Log("[MT]ServerTimePoller: Start AutoSyncServerTime");
    Sync();
  }
  if (now - _lastCalculateTime >= _localCalculateInterval) {
    _lastCalculateTime = now;
    // Computed from the last server time and not from the previous estimate, so errors do not add
    // up and late steps lose nothing. A server time of 12:00:00 stored at reading 100 gives
    // 12:00:07.5 at reading 107.5.
    engine::DateTime utc = _lastServerTime.Utc().AddSeconds(now - _lastServerTimeUpdateSuccess);
    _curTime = DateTimeOffset::FromUtc(utc, _lastServerTime.offsetMinutes);
    Log(fmt::format("[MT]ServerTimePoller: Calculated CurrentTime:{},localCalculateInterval:{}",
                    _curTime.ToString(), _localCalculateInterval));
  }
}

// A member coroutine: once the clock is destroyed, its answer is dropped.
engine::Task<> ServerTimePoller::Sync() {
  const std::optional<engine::DateTime> time = co_await _getServerTimeFunc()();
  // Without an answer the last server time stays in place, and the local calculation goes on from
  // it.
  if (!time) co_return;
  const DateTimeOffset serverTime = DateTimeOffset::FromUtc(*time);
  Log("[MT]ServerTimePoller: Get ServerTime Success:" + serverTime.ToString());
  SetServerTime(serverTime);
}

}  // namespace sdk::realname
