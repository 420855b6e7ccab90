// The anti-addiction duties while a player is signed in: the play-time upload, the local play-time update,
// the heartbeat and the periodic play check, each on its own period of the monotonic clock. It also repairs
// the current play-time record when a synchronisation of the server's clock shows that its start was wrong.
#pragma once

#include <memory>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace sdk::realname {

class RealNameClient;
class AntiAddictionClient;

class AntiAddictionPoller final : public engine::Component {
  ENGINE_CLASS(AntiAddictionPoller)

 public:
  static constexpr float kReportGameInterval = 300;
  static constexpr float kUpdateGameTimeCacheInterval = 180;
  static constexpr float kHeartbeatInterval = 300;
  static constexpr double kRepairTolerance = 120;  // seconds

  static AntiAddictionPoller& Instance();
  static bool HasInstance();

  // Only the play check is rescheduled; the other duties keep their next times.
  void StartPolling(std::shared_ptr<RealNameClient> realNameClient,
                    std::shared_ptr<AntiAddictionClient> antiAddictionClient, float interval);
  void PausePolling();
  bool IsPolling() const { return _isPolling; }

  // For tests: forgets the poller.
  static void Reset();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void OnSyncServerTimeSuccess(int64_t serverTimeUnix);

  bool _isPolling = false;
  float _reportGameInterval = kReportGameInterval;
  double _nextReportGameTime = 0;
  float _updateGameTimeCacheInterval = kUpdateGameTimeCacheInterval;
  double _nextUpdateGameTimeCacheTime = 0;
  float _heartbeatInterval = kHeartbeatInterval;
  double _nextHeartbeatTime = 0;
  float _pollingInterval = 30;
  double _nextPollingTime = 0;
  std::shared_ptr<RealNameClient> _realNameClient;
  std::shared_ptr<AntiAddictionClient> _antiAddictionClient;
  engine::ListenerId syncListener{};
};

}  // namespace sdk::realname
