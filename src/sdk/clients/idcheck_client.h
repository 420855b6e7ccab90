// The identity-check service: mainland and Vietnamese identity checks, the identity held for the signed-in
// player, the month's spending, the session heartbeat and the day's play time. No request names the
// player: the bearer token on the shared client's headers says whose record is meant. A core-family client
// that sends even when the device says it is offline; only a send that then fails is "Network
// Unreachable". Its enumerations travel as their names.
#pragma once

#include <optional>
#include <string>

#include "engine/core/ordered_map.h"
#include "sdk/clients/service_client.h"

namespace sdk::idcheck {

ENGINE_ENUM(ValidateStatus, UNKNOWN = 0, PASS = 1, REJECT = 2, PENDING = 3, PERMISSIVE = 4);
ENGINE_ENUM(EventType, UNKNOWN = 0, SessionBegin = 1, SessionEnd = 2);

struct ValidateRequest {
  ENGINE_RECORD(ValidateRequest)
  std::optional<std::string> Idcard;
  std::optional<std::string> Name;
  int32_t Waitms = 0;
};

// The identity held for a mainland check. Every member but the additional ones must be in a reply, and not
// null; a reply without one does not read.
struct UserIdentity {
  ENGINE_RECORD(UserIdentity)
  std::string Name;
  std::string Gender;
  int64_t Birthday = 0;  // Unix seconds.
  std::string Province;
  std::string City;
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  int32_t Changes = 0;
  // The reply's other members, each as its JSON text.
  engine::OrderedMap<std::string, std::string> AdditionalProperties;
};

// The same for a Vietnamese check, where only AgreeTermTime may be missing.
struct VNUserIdentity {
  ENGINE_RECORD(VNUserIdentity)
  std::string UserName;
  std::string FullName;
  std::string Address;
  std::string Email;
  std::string PhoneNumber;
  std::string IdentifyNumber;
  int64_t Birthday = 0;
  std::string DeviceRegister;
  int64_t AgreeTermTime = 0;
  int64_t RegistrationTime = 0;
  std::string Ip;
  engine::OrderedMap<std::string, std::string> AdditionalProperties;
};

struct ValidateResponse {
  ENGINE_RECORD(ValidateResponse)
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<UserIdentity> User;
};

struct ValidateVNResponse {
  ENGINE_RECORD(ValidateVNResponse)
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<VNUserIdentity> User;
};

struct GetIdentityResponse {
  ENGINE_RECORD(GetIdentityResponse)
  std::optional<UserIdentity> User;
};

struct GetIdentityVNResponse {
  ENGINE_RECORD(GetIdentityVNResponse)
  std::optional<VNUserIdentity> User;
};

struct ValidateVNRequest {
  ENGINE_RECORD(ValidateVNRequest)
  std::optional<std::string> UserName;
  std::optional<std::string> FullName;
  std::optional<std::string> Address;
  std::optional<std::string> Email;
  std::optional<std::string> PhoneNumber;
  std::optional<std::string> IdentifyNumber;
  int64_t Birthday = 0;
  std::optional<std::string> DeviceRegister;
  int64_t AgreeTermTime = 0;
};

struct NotifyUserSessionRequest {
  ENGINE_RECORD(NotifyUserSessionRequest)
  std::optional<std::string> Sessionid;
  EventType Type = EventType::UNKNOWN;
  std::optional<std::string> Deviceid;
};

struct SessionHeartBeatRequest {
  ENGINE_RECORD(SessionHeartBeatRequest)
  std::optional<std::string> Sessionid;
  std::optional<std::string> Deviceid;
};

struct GetPurchasedAmountResponse {
  ENGINE_RECORD(GetPurchasedAmountResponse)
  float Amount = 0;
};

struct GameTimeReportRequest {
  ENGINE_RECORD(GameTimeReportRequest)
  int64_t Seconds = 0;
  std::optional<std::string> Country;
};

struct GetGameTimeRequest {
  ENGINE_RECORD(GetGameTimeRequest)
  std::optional<std::string> Country;
};

struct GetGameTimeResponse {
  ENGINE_RECORD(GetGameTimeResponse)
  int64_t Seconds = 0;
};

struct LoginHistoryVNRequest {
  ENGINE_RECORD(LoginHistoryVNRequest)
  std::optional<std::string> UserName;
  std::optional<std::string> DeviceId;
  std::optional<std::string> DeviceName;
  std::optional<std::string> Os;
};

struct ChangePurchasedAmountRequest {
  ENGINE_RECORD(ChangePurchasedAmountRequest)
  int64_t Amount = 0;
};

class IdcheckClient : public ServiceClient {
 public:
  IdcheckClient(std::optional<std::string> baseUrl, std::shared_ptr<engine::HttpClient> httpClient)
      : ServiceClient(std::move(baseUrl), std::move(httpClient), ClientFamily::Core) {
    statusWords = {.badRequest = "参数错误", .unauthorized = "Unauthorized", .serverError = "服务器内部错误"};
  }

  // The operations with a body fail at once, sending nothing, for a body of none.
  Task<ValidateResponse> ValidateAsync(const ValidateRequest* body, engine::CancellationToken token = {});
  Task<GetIdentityResponse> GetIdentityAsync(engine::CancellationToken token = {});
  Task<void> NotifyUserSessionAsync(const NotifyUserSessionRequest* body,
                                    engine::CancellationToken token = {});
  Task<void> SessionHeartBeatAsync(const SessionHeartBeatRequest* body, engine::CancellationToken token = {});
  Task<GetPurchasedAmountResponse> GetPurchasedAmountAsync(engine::CancellationToken token = {});
  Task<void> GameTimeReportAsync(const GameTimeReportRequest* body, engine::CancellationToken token = {});
  Task<GetGameTimeResponse> GetGameTimeAsync(const GetGameTimeRequest* body,
                                             engine::CancellationToken token = {});
  Task<ValidateVNResponse> ValidateVNAsync(const ValidateVNRequest* body,
                                           engine::CancellationToken token = {});
  Task<GetIdentityVNResponse> GetIdentityVNAsync(engine::CancellationToken token = {});
  Task<void> LoginHistoryVNAsync(const LoginHistoryVNRequest* body, engine::CancellationToken token = {});
  Task<void> ChangePurchasedAmountAsync(const ChangePurchasedAmountRequest* body,
                                        engine::CancellationToken token = {});

 protected:
  void UpdateJsonSerializerSettings(engine::JsonOptions& read, engine::JsonWriteOptions& write) override;
};

}  // namespace sdk::idcheck
