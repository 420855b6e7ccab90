// The anti-addiction rules. China mainland: minors play only between 20:00 and 21:00 China time on allowed
// days, above a minimum age, and spend within their age band's single and monthly limits. Vietnam: adults
// only, a notice at 150 minutes of play in the day and a stop at 180. No limit: everything passes, when
// anti-addiction is off. Channel: the channel runs its own rules and provides nothing here.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/task.h"
#include "sdk/realname/policies.h"

namespace sdk::realname {

class AntiAddictionPolicy_ChinaMainLand : public AntiAddictionPolicy {
 public:
  static constexpr double ThrottleDuration = 10;  // seconds
  static constexpr double kPurchasedAmountTimeout = 10;
  static constexpr int kPlayStartHour = 20;
  static constexpr int kPlayEndHour = 21;

  std::string Tag() const override { return "ChinaMainLand"; }
  std::string AntiAddictionCachePath() const override;
  Task<CheckCanPurchase> CanPurchase(double price, RealNameClient& realNameClient) override;
  Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient,
                             AntiAddictionClient& antiAddictionClient) override;
  std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(
      const std::string& uid) override;
  void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem item) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) override {}
  uint32_t GetAge(int64_t timestamp) override;
  bool IsAdult(uint32_t age) override { return age > 17; }
  void UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) override {}
  void UpdateMonthPurchaseAmount(const std::string& uid, double amount, int64_t nowUnixTime) override;
  void HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                 const std::string& deviceid) override;
  void UploadGameTime(RealNameClient& realNameClient) override;
  Task<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient) override;
  int64_t GetCaculatedDayGameTime(const std::string&, int64_t gameTimeFromServer) override {
    return gameTimeFromServer;
  }

  Task<GetPurchaseAmount> GetPurchasedAmount(RealNameClient& realNameClient);
  // Whether a purchased-amount query may start now; at most one per ThrottleDuration.
  bool CheckPurchasedAmountThrottled();

 private:
  bool isThrottling = false;
  // The timer that ends the throttle, as the moment of the monotonic clock at which it expires.
  std::optional<double> subscription;
};

class AntiAddictionPolicy_Vietnam : public AntiAddictionPolicy {
 public:
  static constexpr int64_t kNoticeSeconds = 9000;
  static constexpr int64_t kStopSeconds = 10800;
  static constexpr int kRetentionDays = 7;

  std::string Tag() const override { return "Vietnam"; }
  std::string AntiAddictionCachePath() const override;
  Task<CheckCanPurchase> CanPurchase(double price, RealNameClient& realNameClient) override;
  Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient,
                             AntiAddictionClient& antiAddictionClient) override;
  std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(
      const std::string& uid) override;
  void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem item) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) override;
  uint32_t GetAge(int64_t timestamp) override;
  bool IsAdult(uint32_t age) override { return age > 17; }
  void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                           bool isEnd) override;
  void UpdateMonthPurchaseAmount(const std::string&, double, int64_t) override {}
  void HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                 const std::string& deviceid) override;
  void UploadGameTime(RealNameClient& realNameClient) override;
  Task<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient) override;
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;

  uint32_t GetAgeByCCCD(const std::string& id);
  // A repaired record keeps what this object uploaded of it.
  void MoveUploaded(int64_t fromStart, int64_t toStart);

 private:
  using Uploaded = std::map<int64_t, int64_t>;
  // Holds the map, not the policy, which a new status check may replace while the report travels.
  static Task<> Upload(std::shared_ptr<Uploaded> uploaded, RealNameClient* client);

  // Seconds of each record (by its start) that this policy object has uploaded itself; the service's
  // figure of the status check does not hold them yet.
  std::shared_ptr<Uploaded> uploadedByThisCheck = std::make_shared<Uploaded>();
};

// A policy that keeps no play-time or spending records and has no age rule: each of those operations, and
// each of its own that a derived policy leaves, reports that it is not implemented.
class AntiAddictionPolicy_WithoutRecords : public AntiAddictionPolicy {
 public:
  Task<CheckCanPurchase> CanPurchase(double price, RealNameClient& realNameClient) override;
  Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient,
                             AntiAddictionClient& antiAddictionClient) override;
  std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(
      const std::string& uid) override;
  void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem item) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) override;
  uint32_t GetAge(int64_t timestamp) override;
  bool IsAdult(uint32_t age) override;
  void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                           bool isEnd) override;
  void UpdateMonthPurchaseAmount(const std::string& uid, double amount, int64_t nowUnixTime) override;
  void HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                 const std::string& deviceid) override;
  void UploadGameTime(RealNameClient& realNameClient) override;
  Task<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient) override;
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;
};

// Every purchase and all play pass, without a poller.
class AntiAddictionPolicy_NoLimit : public AntiAddictionPolicy_WithoutRecords {
 public:
  std::string Tag() const override { return "NoLimit"; }
  std::string AntiAddictionCachePath() const override;
  Task<CheckCanPurchase> CanPurchase(double price, RealNameClient& realNameClient) override;
  Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient,
                             AntiAddictionClient& antiAddictionClient) override;
};

class AntiAddictionPolicy_Channel : public AntiAddictionPolicy_WithoutRecords {
 public:
  std::string Tag() const override { return "Channel"; }
  std::string AntiAddictionCachePath() const override;
};

}  // namespace sdk::realname
