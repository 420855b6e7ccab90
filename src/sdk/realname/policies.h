// The three kinds of rule that the real-name module exchanges per login kind: where a player's identity
// comes from, how a typed identity is checked, and which play-time and spending rules hold. The
// configuration makes a new object of each for every check; sources and verifications keep no state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "sdk/realname/realname_records.h"

namespace sdk::realname {

using engine::Task;

class RealNameClient;
class AntiAddictionClient;

class RealNameInfoSourcePolicy {
 public:
  virtual ~RealNameInfoSourcePolicy() = default;

  virtual std::string Tag() const = 0;
  virtual std::string RealNameCachePath() const = 0;
  // The player's record from the service; an Err of 404 means that the player must enter one.
  virtual Task<GetRealNameInfoResult> GetRealNameInfo(RealNameClient& realnameClient) = 0;
  virtual void SetCacheRealNameInfo(const RealNameInfo& realNameInfo) = 0;
  // An expired entry only with useExpired.
  virtual std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid, bool useExpired) = 0;
};

class RealNameVerificationPolicy {
 public:
  virtual ~RealNameVerificationPolicy() = default;

  // Asks the identity-check service; extra is the policy's own data (the Vietnamese form as JSON).
  virtual Task<SetRealName> VerifyRealNameInfo(RealNameClient& client, std::string name, std::string idcard,
                                               std::string type, std::string extra) = 0;
  // Opens the policy's form and checks every submission; answers once the service accepts one, or when the
  // player leaves the China form.
  virtual Task<SetRealName> StartSetRealNameViewObservable(RealNameClient& client) = 0;
  // The local checks of a submission.
  virtual PreCheckRealNameInfo PreCheck(const LaunchSetRealNameViewResult& launchResult) = 0;
  virtual std::string HandleExtra(const std::string& extra) = 0;
};

class AntiAddictionPolicy {
 public:
  virtual ~AntiAddictionPolicy() = default;

  virtual std::string Tag() const = 0;
  virtual std::string AntiAddictionCachePath() const = 0;
  // Price in the smallest unit of the currency.
  virtual Task<CheckCanPurchase> CanPurchase(double price, RealNameClient& realNameClient) = 0;
  virtual Task<CheckCanPlay> CanPlay(RealNameClient& realNameClient,
                                     AntiAddictionClient& antiAddictionClient) = 0;
  virtual std::optional<AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(
      const std::string& uid) = 0;
  virtual void SetCacheAntiAddictionDataByUid(const std::string& uid, AntiAddictionCacheDataItem item) = 0;
  virtual void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) = 0;
  // Whole years at the server's time; never below 0.
  virtual uint32_t GetAge(int64_t timestamp) = 0;
  virtual bool IsAdult(uint32_t age) = 0;
  virtual void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                                   bool isEnd) = 0;
  virtual void UpdateMonthPurchaseAmount(const std::string& uid, double amount, int64_t nowUnixTime) = 0;
  virtual void HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                         const std::string& deviceid) = 0;
  virtual void UploadGameTime(RealNameClient& realNameClient) = 0;
  virtual Task<GetGameTime> GetGameTimeObservable(RealNameClient& realNameClient) = 0;
  // Today's play in seconds.
  virtual int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) = 0;
};

}  // namespace sdk::realname
