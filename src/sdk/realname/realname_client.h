// The real-name module's face towards the game. After every successful sign-in the game awaits
// RealNameClient::CheckStatus and, when that passes, AntiAddictionClient::CheckStatus, both with the server's
// time. The first decides whether the player has a verified identity, from the cache or the identity-check
// service, and runs the login kind's entry form when the service holds none; the second decides whether
// the player may play now, starts the play-time record and the poller, and answers the purchase rule.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/net/http.h"
#include "sdk/clients/date_time_offset.h"
#include "sdk/clients/idcheck_client.h"
#include "sdk/realname/login_adapter.h"
#include "sdk/realname/policies.h"

namespace sdk::realname {

class RealNameClient {
 public:
  RealNameClient(std::shared_ptr<engine::HttpClient> httpClient, std::string gatewayBaseUrl);

  // One result: success, or the error with which the player left the entry form. A service failure other
  // than "not found" offers the retry dialog until an attempt answers.
  Task<CheckRealNameStatus> CheckStatus(DateTimeOffset serverTime);

  const std::optional<RealNameInfo>& GetCurrentRealNameInfo() const { return currentRealNameInfo; }
  void SetRunTimeRealNameInfo(RealNameInfo info);
  void SetCacheRealNameInfo(const RealNameInfo& info);
  void SetRealNameInfoSourcePolicy(std::unique_ptr<RealNameInfoSourcePolicy> policy, bool isForce);
  void SetRealNameVerificationPolicy(std::unique_ptr<RealNameVerificationPolicy> policy, bool isForce);
  Task<GetRealNameInfoResult> GetRealNameInfo(bool isForceFresh);
  Task<SetRealName> SetRealNameInfo(std::string name, std::string idCard, std::string type);
  Task<SetRealName> StartSetRealNameObservable();
  std::optional<RealNameInfo> GetCachedRealNameInfo(const std::string& uid);

  idcheck::IdcheckClient Client;
  std::unique_ptr<RealNameInfoSourcePolicy> RealNameInfoSourcePolicy;
  bool IsForceRealNameInfoSourcePolicy = false;
  std::unique_ptr<RealNameVerificationPolicy> RealNameVerificationPolicy;
  bool IsForceRealNameVerificationPolicy = false;
  sdk::realname::LoginAdapter LoginAdapter;

  static constexpr float kLoadingSeconds = 30;
  static constexpr double kRetryPauseSeconds = 2;

 private:
  static Task<CheckRealNameStatus> AttemptRealNameCheckWithRetry(RealNameClient* client);
  // Opens the one-button dialog and completes when its button is pressed.
  static Task<> ShowRetryDialogAsObservable(std::string message);

  std::optional<RealNameInfo> currentRealNameInfo;
};

}  // namespace sdk::realname
