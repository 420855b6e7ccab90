/*
 * Drives the timed duties of a signed-in player's session from one component that is kept across
 * scene loads. StartPolling hands over both clients and raises a flag; from then on OnFrame
 * compares the next time of each duty with the monotonic clock and calls the client once it is
 * reached. PausePolling only lowers the flag. Apart from the frames, a synchronised server time
 * can move the start of the current play-time record.
 */
#include "sdk/realname/anti_addiction_poller.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/reflect/type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

engine::Ref<AntiAddictionPoller>& ThePoller() {
  static engine::Ref<AntiAddictionPoller> poller;
  return poller;
}

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogWarn(const std::string& text) { LogHelper::Instance().LogWarning(text); }

// Whether a duty is due; when it is, its next time moves on first.
bool Due(double& next, float interval, double now) {
  if (now < next) return false;
  // Counts from now and not from the missed time, so a long gap gives one run and no catching up:
  // with interval 300 and next 1000, a frame at 1450 runs the duty once and sets 1750.
  next = now + interval;
  return true;
}

}  // namespace

ENGINE_DESCRIBE(AntiAddictionPoller) { type.Base<engine::Component>(); }

AntiAddictionPoller& AntiAddictionPoller::Instance() {
  if (AntiAddictionPoller* poller = ThePoller().Get()) return *poller;
  engine::SceneObject& object = engine::SceneObject::Create("AntiAddictionPoller");
  // The holder is filled by OnCreate of the new component, not here; later calls find it there.
  return object.AddComponent<AntiAddictionPoller>();
}

bool AntiAddictionPoller::HasInstance() { return static_cast<bool>(ThePoller()); }

void AntiAddictionPoller::Reset() {
  if (AntiAddictionPoller* poller = ThePoller().Get()) engine::Destroy(&poller->Object());
  // Emptied at once, so that the next Instance() builds a new poller whenever the old object's
  // OnDestroy runs.
  ThePoller() = {};
}

void AntiAddictionPoller::OnCreate() {
  ThePoller() = engine::Ref<AntiAddictionPoller>(this);
  engine::Scenes::KeepAcrossLoads(Object());
  ServerTimePoller& clock = ServerTimePoller::Instance();
  // Drops an earlier subscription under the same key first, so that one synchronisation does not
  // run the repair twice.
  clock.OnSyncServerTimeSuccess.Unsubscribe(this);
  syncListener =
      clock.OnSyncServerTimeSuccess.Subscribe(this, [this](int64_t time) { OnSyncServerTimeSuccess(time); });
  engine::Application::OnQuitting().Subscribe(this, [] { ThePoller() = {}; });
}

void AntiAddictionPoller::OnDestroy() {
  // Only the registered poller may empty the holder; an old one destroyed late must not unregister
  // its successor.
  if (ThePoller().Get() == this) ThePoller() = {};
}

void AntiAddictionPoller::StartPolling(std::shared_ptr<RealNameClient> realNameClient,
                                       std::shared_ptr<AntiAddictionClient> antiAddictionClient,
                                       float interval) {
  // Read before the pointer is moved into the member below; a null client or policy is logged as
  // "null".
  const AntiAddictionPolicy* policy =
      antiAddictionClient ? antiAddictionClient->CurrenAntiAddictionPolicy.get() : nullptr;
  Log(fmt::format("[AntiAddictionPoller] Start Polling, interval: {}, policy: {}", interval,
                  policy ? policy->Tag() : std::string("null")));
  _pollingInterval = interval;
  _realNameClient = std::move(realNameClient);
  _antiAddictionClient = std::move(antiAddictionClient);
  // The first play check waits a full interval. The other three next times begin at 0, so those
  // duties run on the first polled frame, and after a pause each one whose time has passed runs at
  // once.
  _nextPollingTime = MonotonicNow() + interval;
  _isPolling = true;
}

void AntiAddictionPoller::PausePolling() {
  Log("[AntiAddictionPoller] Pause Polling");
  // The clients stay held and the next times stay as they are.
  _isPolling = false;
}

void AntiAddictionPoller::OnFrame() {
  if (!_isPolling) return;
  // One reading serves all four duties, so those due in the same frame run in the order below, the
  // upload ahead of the local update.
  const double now = MonotonicNow();
  if (Due(_nextReportGameTime, _reportGameInterval, now)) {
    Log("[AntiAddictionPoller] Performing GameTime Report");
    // Due has already moved the time on, so a missing client is warned about once per period and
    // not on each frame.
    if (_antiAddictionClient && _realNameClient) {
      _antiAddictionClient->UploadGameTime(*_realNameClient);
    } else {
      LogWarn("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing GameTime Report");
    }
  }
  if (Due(_nextUpdateGameTimeCacheTime, _updateGameTimeCacheInterval, now)) {
    Log("[AntiAddictionPoller] Performing Update GameTime Cache");
    if (_antiAddictionClient) {
      _antiAddictionClient->UpdateGameTimeCache();
    } else {
      LogWarn("[AntiAddictionPoller] No RealNameClient Set When Performing Update GameTime Cache");
    }
  }
  if (Due(_nextHeartbeatTime, _heartbeatInterval, now)) {
    Log("[AntiAddictionPoller] Performing HeartBeat");
    if (_antiAddictionClient) {
      _antiAddictionClient->HeartBeat();
    } else {
      LogWarn("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing HeartBeat");
    }
  }
  if (Due(_nextPollingTime, _pollingInterval, now)) {
    Log("[AntiAddictionPoller] Performing Anti-Addiction Check");
    if (_antiAddictionClient && _realNameClient) {
      // Only the notice that it may show matters.
      _antiAddictionClient->CanPlayWithUI(*_realNameClient, *_antiAddictionClient);
    } else {
      LogWarn("[AntiAddictionPoller] No Anti-Addiction Policy Set");
    }
  }
}

void AntiAddictionPoller::OnSyncServerTimeSuccess(int64_t serverTimeUnix) {
  if (!_isPolling || !_antiAddictionClient) return;
  AntiAddictionClient& client = *_antiAddictionClient;
  // Example with start 10000 and 600 seconds played: server time 10650 gives 650 since the start,
  // 50 apart, and is left alone; 11000 gives 1000, 400 apart, and moves the start to 11000 - 600 =
  // 10400.
  const int64_t start = client.StartUnixTime;
  const double played = MonotonicNow() - client.StartRealtimeSinceStartup;
  const double sinceStart = static_cast<double>(serverTimeUnix - start);
  // A start later than the server's time is impossible, so it is repaired without regard to the
  // tolerance.
  if (serverTimeUnix < start) {
    Log(
        fmt::format("[MT] OnSyncServerTimeSuccess Detected Latest ServerTimeUnix  StartUnixTime, lastest "
                    "serverTimeUnix: {}, StartUnixTime: {}",
                    serverTimeUnix, start));
  } else if (serverTimeUnix > start && std::abs(played - sinceStart) > kRepairTolerance) {
    Log(fmt::format(
        "[MT] OnSyncServerTimeSuccess Detected ServerTimeUnix and StartUnixTime, but the difference "
        "is too large with durationTimeFromSinceStartup:{} and durationTimeFromUnix:{}, lastest "
        "serverTimeUnix: {}, StartUnixTime: {}",
        played, sinceStart, serverTimeUnix, start));
  } else {
    return;
  }
  // The record moves to where the monotonic clock says it began; its monotonic start stays, so that the
  // next synchronisation agrees with it.
  client.RepairPlayTimeRecord(serverTimeUnix - static_cast<int64_t>(played));
}

}  // namespace sdk::realname
