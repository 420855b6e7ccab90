#include "sdk/realname/realname_client.h"

#include <cxxabi.h>

#include <cstdlib>

#include "sdk/kit/ui/common_ui_utils.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/observable.h"

namespace sdk::realname {
namespace {

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

// The class's own name, without its namespaces.
template <class T>
std::string TypeName(const T* policy) {
  if (!policy) return "null";
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(*policy).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(*policy).name();
  std::free(demangled);
  const size_t colons = name.rfind("::");
  return colons == std::string::npos ? name : name.substr(colons + 2);
}

}  // namespace

RealNameClient::RealNameClient(std::shared_ptr<engine::HttpClient> httpClient, std::string gatewayBaseUrl)
    : Client(std::move(gatewayBaseUrl), std::move(httpClient)) {}

void RealNameClient::SetRunTimeRealNameInfo(RealNameInfo info) {
  Log("[MT] Set RunTimeRealNameInfo");
  currentRealNameInfo = std::move(info);
}

void RealNameClient::SetCacheRealNameInfo(const RealNameInfo& info) {
  if (RealNameInfoSourcePolicy) RealNameInfoSourcePolicy->SetCacheRealNameInfo(info);
}

void RealNameClient::SetRealNameInfoSourcePolicy(
    std::unique_ptr<sdk::realname::RealNameInfoSourcePolicy> policy, bool isForce) {
  RealNameInfoSourcePolicy = std::move(policy);
  IsForceRealNameInfoSourcePolicy = isForce;
  Log(fmt::format("[MT] Set RealNameInfoSourcePolicy {}, isForce:{}",
                  TypeName(RealNameInfoSourcePolicy.get()), isForce ? "True" : "False"));
}

void RealNameClient::SetRealNameVerificationPolicy(
    std::unique_ptr<sdk::realname::RealNameVerificationPolicy> policy, bool isForce) {
  RealNameVerificationPolicy = std::move(policy);
  IsForceRealNameVerificationPolicy = isForce;
  Log(fmt::format("[MT] Set SetRealNameVerificationPolicy {}, isForce:{}",
                  TypeName(RealNameVerificationPolicy.get()), isForce ? "True" : "False"));
}

Task<GetRealNameInfoResult> RealNameClient::GetRealNameInfo(bool) {
  return RealNameInfoSourcePolicy->GetRealNameInfo(*this);
}

Task<SetRealName> RealNameClient::SetRealNameInfo(std::string name, std::string idCard, std::string type) {
  return RealNameVerificationPolicy->VerifyRealNameInfo(*this, std::move(name), std::move(idCard),
                                                        std::move(type), "");
}

Task<SetRealName> RealNameClient::StartSetRealNameObservable() {
  return RealNameVerificationPolicy->StartSetRealNameViewObservable(*this);
}

std::optional<RealNameInfo> RealNameClient::GetCachedRealNameInfo(const std::string& uid) {
  return RealNameInfoSourcePolicy->GetCachedRealNameInfo(uid, false);
}

Task<CheckRealNameStatus> RealNameClient::CheckStatus(DateTimeOffset serverTime) {
  Log("[MT] Login Success,Begin RealName Detect");
  const RealNameConfigManager& config = RealNameConfigManager::Instance();
  if (!config.IsRealNameEnabled()) {
    Log("[MT] RealName Is Not Open,Default Pass RealName Detect");
    co_return CheckRealNameStatus::Ok(
        {.RawMessage = "RealName Is Not Open,Default Pass RealName Detect",
         .LocalizationMessage = NetText("realname/realname_pass_default", "实名检查通过")});
  }
  const UniversalSdkType loginType = Links().loginType();
  SetRealNameInfoSourcePolicy(config.GetRealNameInfoSourcePolicy(loginType), false);
  SetRealNameVerificationPolicy(config.GetRealNameVerifyPolicy(loginType), false);
  Log("[MT] RealName Detect Server Time:" + serverTime.ToString());
  if (config.GetRealNameCacheDays() < 1) {
    Log("[MT] Start Get RealNameInfo From Server");
    co_return co_await AttemptRealNameCheckWithRetry(this);
  }
  Log("[MT] Get RealNameInfo From Cache");
  if (std::optional<RealNameInfo> cached = GetCachedRealNameInfo(CurrentUserId())) {
    SetRunTimeRealNameInfo(std::move(*cached));
    co_return CheckRealNameStatus::Ok(
        {.RawMessage = "RealName Check Success",
         .LocalizationMessage = NetText("realname/realname_pass_cache", "实名检查通过")});
  }
  Log("[MT] Get RealNameInfo From Cache Failed");
  Log("[MT] Start Get RealNameInfo From Server");
  co_return co_await AttemptRealNameCheckWithRetry(this);
}

Task<CheckRealNameStatus> RealNameClient::AttemptRealNameCheckWithRetry(RealNameClient* client) {
  for (;;) {
    Links().showLoadingWindow(kLoadingSeconds);
    const GetRealNameInfoResult found = co_await client->GetRealNameInfo(false);
    Links().hideLoadingWindow();
    if (found.IsOk()) {
      Log("[MT] Get RealNameInfo From Server Success");
      client->SetRunTimeRealNameInfo(found.Data);
      client->SetCacheRealNameInfo(found.Data);
      co_return CheckRealNameStatus::Ok({});
    }
    if (found.Error.StatusCode == kNotFound) {
      Log("[MT]  Not Found,Strart Set RealNameInfo Observable");
      const SetRealName set = co_await client->StartSetRealNameObservable();
      if (!set.IsOk()) {
        Log("[MT] Set RealNameInfo Failed, Error:" + set.Error.RawMessage);
        co_return CheckRealNameStatus::Err(set.Error);
      }
      Log("[MT] Set RealNameInfo Success");
      client->SetRunTimeRealNameInfo(set.Data.RealNameInfo);
      client->SetCacheRealNameInfo(set.Data.RealNameInfo);
      co_return CheckRealNameStatus::Ok({});
    }
    LogErr("[MT] Get RealNameInfo From Velkaro Server Failed," + found.Error.RawMessage);
    co_await ShowRetryDialogAsObservable(found.Error.LocalizationMessage);
    Links().showLoadingWindow(kLoadingSeconds);
    Log("[MT] Get RealNameInfo From Server Failed, And Click Retry Button, Do Retry");
    co_await Delay(kRetryPauseSeconds);
  }
}

Task<> RealNameClient::ShowRetryDialogAsObservable(std::string message) {
  engine::TaskSource<> pressed;
  CommonUIUtils::ShowWindowOneButton("错误", message, "重试", [pressed] { pressed.Complete(); });
  co_await pressed.GetTask();
}

}  // namespace sdk::realname
