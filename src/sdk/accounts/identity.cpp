// Linking a Google or Apple identity to the signed-in account, asking whether one is known, reading the
// profile, and the account windows' pass-through calls.
#include "engine/reflect/json.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/time_limit.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/login_views.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {
namespace {

using accountui::AccountSdkUIFacade;
using BindGenericResult = AccountSdk::BindGenericResult;
using InspectGenericResult = AccountSdk::InspectGenericResult;
using BindErrorKind = AccountSdk::BindErrorKind;

// Bounds the wait for the remote profile in ReadRemoteProfile.
constexpr double kProfileTimeLimitSeconds = 10;
constexpr float kMessageSeconds = 4;

std::string NameOf(UniversalSdkType type) { return engine::EnumText(type); }

std::string TextOf(std::exception_ptr error) { return UserAuthExtensions::DescribeError(error); }

// The provider's credential as the agent answered it; a text that does not read ends the stream.
template <class Record>
Record ReadCredential(const std::string& json) {
  return engine::FromJson<Record>(json, engine::ServiceJsonOptions("the identity's credential"));
}

template <class T>
Observable<T> Hot(Task<T> task) {
  // The lambda hands back the task it was given and does not call the coroutine again, so
  // subscribing twice does not send a second request.
  return Observable<T>::Defer([task] { return task; });
}

// Waits for the provider's native login, then sends its credential to the account server. A failed
// native login or a failed request comes back as an Err result; an unreadable credential or an
// unsupported type leaves the coroutine as an exception.
Task<BindGenericResult> SendBind(UniversalSdkType type, Observable<AgentLoginResult> native) {
  const AgentLoginResult answer = co_await native.Subscribe();
  LogHelper::Instance().Log("send bind request, type: " + NameOf(type));
  if (!answer.IsOk()) {
    co_return BindGenericResult::Err({.Error = BindErrorKind::NativeClientError,
                                      .Exception = std::make_exception_ptr(NativeClientException(
                                          answer.Error.errorCode, answer.Error.message))});
  }
  // Looked up after the wait for the native login, which can take as long as the player does, so
  // the request uses the manager current at that moment.
  AccountStateManager& manager = *AccountStateManager::Instance;
  user_auth::UserProfileClient& client = *manager.Client->UserProfile;
  // Both provider branches park their exception here, so that a single block below can sort it for
  // the two of them.
  std::exception_ptr failure;
  if (type == UniversalSdkType::Google) {
    // Parsed outside the try block on purpose of the flow: a credential that does not read must
    // not be reported as a failed bind request.
    const auto request = ReadCredential<user_auth::GooglePlayLoginArgs>(answer.Data.Json);
    try {
      user_auth::GooglePlayProfile profile = co_await client.BindingWithGooglePlayAsync(request);
      LogHelper::Instance().Log("bind success, type: " + NameOf(type));
      // The profile is stored after the server has accepted the binding, so a failed bind leaves
      // the state untouched. The result carries a pointer to the live state, not a copy.
      manager.State.User.GooglePlay = std::move(profile);
      co_return BindGenericResult::Ok(&manager.State);
    } catch (...) {
      failure = std::current_exception();
    }
  } else if (type == UniversalSdkType::Apple) {
    const auto request = ReadCredential<user_auth::AppleLogin>(answer.Data.Json);
    try {
      user_auth::AppleProfile profile = co_await client.BindingWithAppleIdAsync(request);
      LogHelper::Instance().Log("bind success, type: " + NameOf(type));
      manager.State.User.Apple = std::move(profile);
      co_return BindGenericResult::Ok(&manager.State);
    } catch (...) {
      failure = std::current_exception();
    }
  } else {
    throw std::invalid_argument("bind type not supported");
  }
  try {
    // Rethrowing the stored exception is what lets the handlers tell a server refusal from
    // everything else.
    std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    LogHelper::Instance().LogError("bind failed and got api exception, type: " + NameOf(type));
    // The server's error number is carried over unchanged, so BindErrorKind has to keep the
    // numbering of the API errors. The exception itself is not passed on in this case.
    co_return BindGenericResult::Err({.Error = static_cast<BindErrorKind>(error.Result.Error)});
  } catch (...) {
  }
  // Reached when the failure was no ApiException: the empty handler above merely ends the rethrow.
  // The result then keeps the original exception for the caller.
  LogHelper::Instance().LogError(
      fmt::format("bind failed and got unknown exception, type: {}, e: {}", NameOf(type), TextOf(failure)));
  LogHelper::Instance().LogError(TextOf(failure));
  co_return BindGenericResult::Err({.Error = BindErrorKind::UnExpected, .Exception = failure});
}

// Follows the same path as SendBind but leaves the account state alone. A failed native login is
// still an Err result, unlike a failed request.
Task<InspectGenericResult> SendInspect(UniversalSdkType type, Observable<AgentLoginResult> native) {
  const AgentLoginResult answer = co_await native.Subscribe();
  if (!answer.IsOk()) {
    co_return InspectGenericResult::Err({.Error = user_auth::InspectErrorKind::NativeClientError,
                                         .Exception = std::make_exception_ptr(NativeClientException(
                                             answer.Error.errorCode, answer.Error.message))});
  }
  user_auth::UserProfileClient& client = *AccountStateManager::Instance->Client->UserProfile;
  std::exception_ptr failure;
  if (type == UniversalSdkType::Apple) {
    const auto request = ReadCredential<user_auth::AppleLogin>(answer.Data.Json);
    try {
      co_return InspectGenericResult::Ok(co_await client.InspectWithAppleIdAsync(request));
    } catch (...) {
      failure = std::current_exception();
    }
  } else {
    // Stands for Google: Inspect lets no type through but Google and Apple.
    const auto request = ReadCredential<user_auth::GooglePlayLoginArgs>(answer.Data.Json);
    try {
      co_return InspectGenericResult::Ok(co_await client.InspectWithGooglePlayAsync(request));
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // A failed request reads as "not known".
  try {
    std::rethrow_exception(failure);
  } catch (const ApiException&) {
    LogHelper::Instance().LogError("inspect failed and got api exception, type: " + NameOf(type));
  } catch (...) {
    LogHelper::Instance().LogError(fmt::format("inspect failed and got unknown exception, type: {}, e: {}",
                                               NameOf(type), TextOf(failure)));
    LogHelper::Instance().LogError(TextOf(failure));
  }
  // The outer result is Ok although the request failed, so a caller can't tell a server failure
  // from an unknown identity; the log lines above hold the difference.
  co_return InspectGenericResult::Ok(user_auth::InspectResult{.Ok = false});
}

// Fetches the profile and replaces the user record in the manager's state. The manager is held as
// a plain pointer across the wait, so it has to outlive the task.
Task<SdkState*> ReadRemoteProfile(AccountStateManager* manager) {
  user_auth::UserProfileClient* client = manager->Client->UserProfile.get();
  // Asks for the profile under every grant type the configuration lists.
  const user_auth::GetUserProfileWhereInput where{.GrantTypes = manager->Config.GetAllGrantTypeKey()};
  const user_auth::LoginReply reply = co_await WithinSeconds<user_auth::LoginReply>(
      kProfileTimeLimitSeconds, [client, where](engine::CancellationToken cancel) {
        return client->GetUserProfileAsync(where, cancel);
      });
  // A reply without its user or player keeps the record the state has.
  std::optional<User> user = User::From(reply);
  if (!user) throw std::runtime_error("the profile reply lacks its user or player");
  // Replaces the whole record, including the Google and Apple profiles that SendBind may have
  // stored; what the reply lacks is not merged from the old one.
  manager->State.User = std::move(*user);
  // The text answers "is null", hence the reversed words: an existing NativeUserInfo prints
  // "False".
  LogHelper::Instance().Log(fmt::format("[nativeUserInfo] refresh user profile, nativeUser is null: {}",
                                        manager->State.User.NativeUserInfo ? "False" : "True"));
  co_return &manager->State;
}

// Wraps the state in a finished task, so the local and the remote mode can return the same kind of
// stream.
Task<SdkState*> ReadyState(SdkState* state) { co_return state; }

// Throws when there is no window, which lets the callers below use the reference without a check.
AccountSdkUIFacade& Window() {
  AccountSdkUIFacade* window = AccountSdkUIFacade::GetAccountSdkUIFacade();
  if (!window) throw std::runtime_error("the account windows have no template");
  return *window;
}

}  // namespace

Observable<AccountSdk::BindGenericResult> AccountSdk::Bind(UniversalSdkType type, std::string extra) {
  using enum UniversalSdkType;
  // Unknown means the configured default and has to be resolved before the checks below, which
  // then apply to the default as well.
  if (type == Unknown) type = StateManager->Config.GetDefaultGrantTypeKey();
  if (type == Unknown) throw AccountConfigError("invalid grantType config");
  // These checks throw straight from Bind, before a stream exists; failures after this point
  // arrive through the stream.
  if (type == Email || type == Phone || type == AccountName)
    throw std::logic_error("binding a password account is not implemented");
  // AgentLogin is called while Bind runs, not when the caller subscribes to the result.
  return Hot(SendBind(type, AgentLogin(type, std::move(extra))));
}

Observable<AccountSdk::InspectGenericResult> AccountSdk::Inspect(UniversalSdkType type) {
  // Unknown is refused here too: unlike Bind, this does not fall back to the configured default.
  if (type != UniversalSdkType::Google && type != UniversalSdkType::Apple)
    throw std::invalid_argument("inspect type not supported");
  return Hot(SendInspect(type, AgentLogin(type, "")));
}

Observable<SdkState*> AccountSdk::GetUserProfile(GetUserProfileMode mode) {
  // Local mode answers from memory without a request, so it shows the profile as last stored.
  if (mode == GetUserProfileMode::Local) return Hot(ReadyState(&StateManager->State));
  return Hot(ReadRemoteProfile(StateManager.get()));
}

// Returns a copy; changing it does not touch the account state.
User AccountSdk::GetUserInfo() const { return StateManager->State.User; }

AccountSdk& AccountSdk::ShowUiView() {
  Window().ShowView();
  return *this;
}

AccountSdk& AccountSdk::HideUiView() {
  Window().HideView();
  return *this;
}

AccountSdk& AccountSdk::ShowAccountData() {
  Window().ClickDataBtn();
  return *this;
}

AccountSdk& AccountSdk::ShowCloudSaveInfo() {
  Window().ClickInfoBtn();
  return *this;
}

AccountSdk& AccountSdk::ShowCloudInfo() { return ShowCloudSaveInfo(); }

AccountSdk& AccountSdk::SetCanvasSortingOrder(int order) {
  // Without a canvas the order is dropped and not remembered, so it has to be set again once the
  // canvas exists.
  if (engine::Canvas* canvas = AccountSdkUIFacade::GetCloudSaveCanvas()) canvas->sortingOrder = order;
  return *this;
}

AccountSdk& AccountSdk::HideUIRightBottom() {
  Window().HideRightBottom();
  return *this;
}

AccountSdk& AccountSdk::ShowUIRightBottom() {
  Window().ShowRightBottom();
  return *this;
}

void AccountSdk::ShowAccountInformationBtn() {
  // A missing button is passed over quietly, but a missing window still throws from Window().
  if (engine::Button* button = Window().AccountInformationBtn.Get()) button->Object().SetActive(true);
}

void AccountSdk::HideAccountInformationBtn() {
  if (engine::Button* button = Window().AccountInformationBtn.Get()) button->Object().SetActive(false);
}

void AccountSdk::ShowMsg(const std::string& msg) {
  CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), msg, kMessageSeconds);
}

}  // namespace sdk::accounts
