// Whether the signed-in player may play now and spend a given amount, by the anti-addiction policy of the
// login kind. Its status check starts the play-time record and, when the policy asks for it, the poller;
// it registers its purchase rule with the accounts' purchase bridge when it is made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/clients/date_time_offset.h"
#include "sdk/realname/policies.h"

namespace sdk::realname {

class AntiAddictionClient : public std::enable_shared_from_this<AntiAddictionClient> {
 public:
  static constexpr double kGameTimeQuerySeconds = 3;
  static constexpr float kPollingInterval = 30;
  static constexpr int64_t kVietnamStopSeconds = 10800;

  // Registers the purchase rule; make it with std::make_shared.
  static std::shared_ptr<AntiAddictionClient> Create(std::shared_ptr<RealNameClient> realNameClient);

  Task<CheckAntiAddictionStatus> CheckStatus(DateTimeOffset serverTime);
  void SetAntiAddictionPolicy(std::unique_ptr<AntiAddictionPolicy> policy, bool isForce);
  // Before the first status check there is no policy: the answer is a yes with StatusCode -1.
  Task<CheckCanPurchase> CanPurchase(double price);
  Task<CheckCanPurchase> CanPurchaseWithUI(double price);
  Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient, AntiAddictionClient& antiAddictionClient);
  Task<CheckCanPlay> CanPlayWithUI(RealNameClient& realNameClient, AntiAddictionClient& antiAddictionClient);
  void StartNewPlayTimeRecord(int64_t startTime);
  void UpdateGameTimeCache();
  void RemoveTargetStartTimeGameTimeCache(int64_t startTime);
  void UploadGameTime(RealNameClient& realNameClient);
  void HeartBeat();
  int64_t GetCaculatedDayGameTime();
  Task<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient);
  // Moves the current record to a corrected start. The monotonic start and what was reported of the old
  // record carry over, so that later synchronisations agree and nothing is reported twice.
  void RepairPlayTimeRecord(int64_t predictedStart);

  std::shared_ptr<AntiAddictionPolicy> CurrenAntiAddictionPolicy;
  bool IsForceAntiAddictionPolicy = false;
  int64_t StartUnixTime = 0;
  float StartRealtimeSinceStartup = 0;
  // Today's play as the service reported it at the status check; only on the UTC+7 date of that check
  // does it count, afterwards 0.
  int64_t GetGameTimeFromServer = 0;
  bool HasNoticedVN150 = false;

  RealNameClient& RealName() const { return *realNameClient; }

  explicit AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient);
  ~AntiAddictionClient();

 private:
  std::string Uid() const;
  void ShowNotice(const CanPlayError& error, bool fromStatusCheck);

  std::shared_ptr<RealNameClient> realNameClient;
  int64_t gameTimeDay = 0;  // The UTC+7 day number of the status check that fetched the figure.
};

}  // namespace sdk::realname
