#include "sdk/accounts/user_auth_extensions.h"

#include "engine/core/strings.h"
#include "engine/net/http.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/localization.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {
namespace {

std::string NameOf(UniversalSdkType type) { return engine::EnumText(type); }

std::string ErrorText(std::exception_ptr error) { return UserAuthExtensions::DescribeError(error); }

LoginGenericResult Fail(LoginErrorCode code, std::string text, std::exception_ptr cause = nullptr) {
  return LoginGenericResult::Err({.Error = code, .Description = std::move(text), .Exception = cause});
}

Observable<LoginGenericResult> Started(Task<LoginGenericResult> task) {
  return Observable<LoginGenericResult>::Defer([task] { return task; });
}

Task<LoginGenericResult> Ready(LoginGenericResult result) { co_return result; }

AccountStateManager& Manager() {
  if (!AccountStateManager::Instance) throw std::logic_error("the account state is not made yet");
  return *AccountStateManager::Instance;
}

// The hub learns whose sign-in this is. A guest, or a reply without a native user of its own, is known by the
// account's user id.
void TellAgentHub(UniversalSdkType type, const user_auth::LoginReply& reply) {
  if (!AgentHub::Exists()) return;
  AgentHub& hub = AgentHub::Instance();
  const std::optional<user_auth::NativeUserInfo>& native = reply.NativeUser;
  std::string extra;
  if (!native || !native->Id || native->Id->empty() || type == UniversalSdkType::Guest) {
    hub.userInfo().SetUserId(std::to_string(reply.User->Id));
    hub.userInfo().SetUserName("");
  } else {
    hub.userInfo().SetUserId(*native->Id);
    hub.userInfo().SetUserName(native->Name.value_or(""));
    extra = native->Extra.value_or("");
  }
  // A distribution without a working account agent has none to confirm to; the sign-in stands.
  if (BaseAccountAgent* agent = hub.Account()) agent->callLoginConfirmSuccess(extra);
}

LoginGenericResult ApplyReply(UniversalSdkType type, const user_auth::LoginReply& reply) {
  LogHelper::Instance().Log("login success, type: " + NameOf(type));
  // A reply may lack any member on the wire; such a reply must leave the state as it was.
  if (!reply.Complete()) throw std::runtime_error("the sign-in reply lacks its user, player or session");
  AccountStateManager& manager = Manager();
  if (!manager.Login(type, reply)) throw std::runtime_error("the sign-in reply could not be taken in");
  TellAgentHub(type, reply);
  return LoginGenericResult::Ok(&manager.State);
}

LoginGenericResult FromServiceRefusal(UniversalSdkType type, const ApiException& error,
                                      std::exception_ptr cause) {
  LoginFailure failure = UserAuthExtensions::ToLoginFailure(error, cause);
  if (failure.Error == LoginErrorCode::PlayerHasBeenBanned) {
    UserAuthExtensions::HandleBanInfo(Manager().State.User, &failure.Details);
  }
  LogHelper::Instance().LogError(fmt::format(
      "login failed, type: {}, e: {}, message: {}, error: {}, description: {}", NameOf(type),
      ErrorText(cause), error.Result.Msg.value_or(""), engine::EnumText(failure.Error), failure.Description));
  return LoginGenericResult::Err(std::move(failure));
}

LoginGenericResult Unexpected(UniversalSdkType type, std::exception_ptr cause) {
  const std::string text = ErrorText(cause);
  LogHelper::Instance().LogError(fmt::format(
      "login failed and got unknown exception, type: {}, e: {}, message: {}", NameOf(type), text, text));
  LogHelper::Instance().LogError(text);
  return Fail(LoginErrorCode::UnExpectError, LoginErrorCodeExtension::Localize(LoginErrorCode::InternalError),
              cause);
}

}  // namespace

Observable<LoginGenericResult> UserAuthExtensions::LoginByCredential(user_auth::UserAuthClient& client,
                                                                     UniversalSdkType loginType,
                                                                     std::string credential) {
  user_auth::LoginArgs args{.LoginType = loginType, .Credential = std::move(credential)};
  return Started(SetupAgentHubUserInfoAndCatchApiException(loginType, client.LoginAsync(std::move(args))));
}

Observable<LoginGenericResult> UserAuthExtensions::LoginByPassword(user_auth::UserAuthClient& client,
                                                                   UniversalSdkType loginType,
                                                                   std::string account,
                                                                   std::string password) {
  for (const CheckResult& check : {AccountTypeCheck(loginType), InternetReachabilityCheck()}) {
    if (!check.IsOk()) return Started(Ready(LoginGenericResult::Err(check.Error)));
  }
  user_auth::LoginArgs args{
      .LoginType = loginType, .Account = std::move(account), .Password = std::move(password)};
  return Started(SetupAgentHubUserInfoAndCatchApiException(loginType, client.LoginAsync(std::move(args))));
}

Task<LoginGenericResult> UserAuthExtensions::SetupAgentHubUserInfoAndCatchApiException(
    UniversalSdkType loginType, Task<user_auth::LoginReply> reply) {
  std::exception_ptr failure;
  try {
    const user_auth::LoginReply received = co_await reply;
    co_return ApplyReply(loginType, received);
  } catch (...) {
    failure = std::current_exception();
  }
  // Whatever fails while a refusal is read (a ban detail that is no number) ends as the catch-all.
  try {
    std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    try {
      co_return FromServiceRefusal(loginType, error, failure);
    } catch (...) {
      co_return Unexpected(loginType, std::current_exception());
    }
  } catch (const engine::HttpError&) {
    co_return Fail(LoginErrorCode::NetworkUnavailable,
                   LoginErrorCodeExtension::Localize(LoginErrorCode::NetworkUnavailable), failure);
  } catch (...) {
  }
  co_return Unexpected(loginType, failure);
}

CheckResult UserAuthExtensions::AccountTypeCheck(UniversalSdkType loginType) {
  const AccountStateManager& manager = Manager();
  if (manager.AcceptLoginType(loginType) || manager.OnlyLoginByOAuth()) return CheckResult::Ok({});
  return CheckResult::Err({.Error = LoginErrorCode::InvalidArgument,
                           .Description = Localization::Instance().GetNetLocalization(
                               "cloudsave/config_not_support_loginType", "暂时不支持此账号类型进行登录")});
}

CheckResult UserAuthExtensions::InternetReachabilityCheck() {
  if (user_auth::UserAuthClient::HasNetwork()) return CheckResult::Ok({});
  return CheckResult::Err(
      {.Error = LoginErrorCode::NetworkUnavailable,
       .Description = LoginErrorCodeExtension::Localize(LoginErrorCode::NetworkUnavailable)});
}

void UserAuthExtensions::RevokeLatestSessionOrDefault(user_auth::UserProfileClient& client) {
  [](Task<user_auth::LogoutReply> request) -> Task<> {
    try {
      co_await request;
    } catch (...) {
      LogHelper::Instance().LogWarning("RevokeLatestSessionOrDefault failed: " +
                                       DescribeError(std::current_exception()));
    }
  }(client.LogoutAsync());
}

std::string UserAuthExtensions::DescribeError(std::exception_ptr error) {
  return error ? engine::LogText(error) : "unknown";
}

LoginFailure UserAuthExtensions::ToLoginFailure(const ApiException& exception, std::exception_ptr cause) {
  LoginFailure failure{.Error = ToLoginErrorCode(exception.Result.Error), .Exception = std::move(cause)};
  if (exception.Result.Errordetails) failure.Details = *exception.Result.Errordetails;
  const auto detail = failure.Details.find("localizedDetail");
  failure.Description =
      detail != failure.Details.end() ? detail->second : LoginErrorCodeExtension::Localize(failure.Error);
  return failure;
}

void UserAuthExtensions::HandleBanInfo(User& user,
                                       const engine::OrderedMap<std::string, std::string>* details) {
  const auto number = [&](const char* name) -> std::optional<int64_t> {
    if (!details) return std::nullopt;
    const auto found = details->find(name);
    if (found == details->end()) return std::nullopt;
    const std::optional<int64_t> value = engine::ParseInt64(found->second);
    if (!value)
      throw std::invalid_argument(std::string("the ban detail \"") + name + "\" is no whole number");
    return value;
  };
  user.Banned = true;
  user.RemainingBanTime = number("timeLeft").value_or(-1);
  if (const std::optional<int64_t> uid = number("uid")) user.Id = *uid;
}

}  // namespace sdk::accounts
