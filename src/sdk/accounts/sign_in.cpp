// The one door through which the game signs the player in: a cached session renewed, the password window,
// a guest, or a channel's account agent, with the loading window, the notices and the login events.
#include "engine/reflect/json.h"
#include "engine/reflect/type.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/event_system.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/login_notices.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/accountui/account_code_views.h"
#include "sdk/accountui/account_info_views.h"
#include "sdk/accountui/account_ui_facade.h"
#include "sdk/accountui/login_views.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/service_core.h"

namespace sdk::accounts {
namespace {

constexpr float kLoadingSeconds = 15;

// What a guest proves itself with: this device, and the guest account it was given before.
struct GuestCredential {
  ENGINE_RECORD(GuestCredential)
  std::string UniqueId;
  // Empty until a guest sign-in on this device has stored an id for the distribution.
  std::string guestId;
};

using Started = Observable<LoginGenericResult>;

Started Hot(Task<LoginGenericResult> task) {
  // The task exists before anyone listens and every listener gets that same one, so listening
  // twice does not sign in twice.
  return Started::Defer([task] { return task; });
}

Task<LoginGenericResult> Ready(LoginGenericResult result) { co_return result; }

LoginGenericResult Fail(LoginErrorCode code, std::string text, std::exception_ptr cause = nullptr) {
  return LoginGenericResult::Err({.Error = code, .Description = std::move(text), .Exception = cause});
}

bool FailedWith(const LoginGenericResult& result, LoginErrorCode code) {
  // The success check comes first, so the error is read only from a failed result.
  return !result.IsOk() && result.Error.Error == code;
}

UiParent LoadingParent() { return AccountSdkController::ShowLoadingTransformParent(); }

AccountStateManager& Manager() { return *AccountStateManager::Instance; }

void Notify(const LoginGenericResult& result) {
  GenericLoginResultExtensions::ShowUINotification(result, std::nullopt);
}

Task<LoginGenericResult> HideLoadingWhenDone(Started signIn, bool disableLoadingScreen) {
  // The sign-in is a by-value parameter and so stays in the coroutine's frame until it has
  // answered.
  LoginGenericResult result = co_await signIn.Subscribe();
  if (!disableLoadingScreen) CommonUiUtil::HideLoadingWindow(LoadingParent());
  co_return result;
}

}  // namespace

ENGINE_DESCRIBE(GuestCredential) {
  type.Field("UniqueId", &GuestCredential::UniqueId);
  type.Field("guestId", &GuestCredential::guestId);
}

AccountSdk::LoginOptions AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType type) {
  using enum UniversalSdkType;
  // AutoRenew is filled in for every type, which lets Login read it without a check. Steam gives
  // true, AccountName gives false.
  return {.Type = type, .AutoRenew = type == Phone || type == Email || type == Steam || type == Guest};
}

bool AccountSdk::HasSession() const { return Cache::HasSession(*core->Cache); }

Observable<LoginGenericResult> AccountSdk::Login() {
  return Login(GetDefaultLoginOptionsByLoginType(StateManager->Config.GetDefaultGrantTypeKey()));
}

Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType type) {
  return Login(GetDefaultLoginOptionsByLoginType(type));
}

Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType type, std::string extra) {
  LoginOptions options = GetDefaultLoginOptionsByLoginType(type);
  options.Extra = std::move(extra);
  return Login(std::move(options));
}

Observable<LoginGenericResult> AccountSdk::Login(UniversalSdkType type, bool autoRenew) {
  return Login(LoginOptions{.Type = type, .AutoRenew = autoRenew});
}

Observable<LoginGenericResult> AccountSdk::Login(LoginOptions options) {
  const UniversalSdkType type = options.Type.value_or(StateManager->Config.GetDefaultGrantTypeKey());
  // An explicit choice wins; otherwise the type decides. Options with Email and no AutoRenew
  // renew, while the same with AccountName do not.
  const bool autoRenew = options.AutoRenew.value_or(*GetDefaultLoginOptionsByLoginType(type).AutoRenew);
  if (!user_auth::UserAuthClient::HasNetwork()) {
    // Returned before any window is opened or agent touched, and without the finishing step, so
    // being offline does not sign the channel out.
    return Hot(Ready(Fail(LoginErrorCode::NetworkUnavailable,
                          LoginErrorCodeExtension::Localize(LoginErrorCode::NetworkUnavailable))));
  }
  // Whatever path it takes, the end is the same: a success hears the channel's sign-out, and a refused or
  // broken sign-in signs the channel out too.
  const auto finish = [](AccountSdk* facade, Started signIn) -> Task<LoginGenericResult> {
    LoginGenericResult result = co_await signIn.Subscribe();
    if (result.IsOk()) {
      facade->SubscribeNativeLogout();
    } else if (FailedWith(result, LoginErrorCode::Unauthenticated) ||
               FailedWith(result, LoginErrorCode::UnExpectError)) {
      // Without a working agent of the distribution there is nobody to sign out; the failure stands.
      if (AgentHub::Exists()) {
        // An empty answer from Account is possible even when the hub exists, so both are checked.
        if (BaseAccountAgent* agent = AgentHub::Instance().Account()) agent->callLogout("");
      }
    }
    co_return result;
  };
  // Both are needed: the option alone has nothing to renew, and a cached session alone does not
  // override a caller who wants a new sign-in. The cached type is not compared here; Renew does
  // that and answers Unauthenticated if it does not fit.
  if (autoRenew && HasSession()) {
    const auto renewFirst = [](AccountSdk* facade, UniversalSdkType type, bool autoRenew,
                               LoginOptions options) -> Task<LoginGenericResult> {
      if (!options.DisableLoadingScreen) CommonUiUtil::ShowLoadingWindow(LoadingParent(), kLoadingSeconds);
      const Started renewal = facade->Renew(type);
      LoginGenericResult result = co_await renewal.Subscribe();
      if (!options.DisableLoadingScreen) CommonUiUtil::HideLoadingWindow(LoadingParent());
      // An unusable session is not announced to the player, since it normally just leads on to the
      // ordinary sign-in.
      if (!FailedWith(result, LoginErrorCode::Unauthenticated)) Notify(result);
      // Called after success and failure alike, and before any fresh sign-in begins, so it tells
      // the outcome of the renewal and not of the whole login.
      if (options.AfterRenew) options.AfterRenew(result.IsOk());
      if (result.IsOk()) co_return result;
      if (!options.DisableAutoLoginAfterAutoRenew) {
        // Any failed renewal leads here, not just a refused session. The fresh sign-in's result
        // then replaces the renewal's.
        const Started fresh =
            facade->LoginByUniversalType(type, autoRenew, options.Extra, options.DisableLoadingScreen);
        co_return co_await fresh.Subscribe();
      }
      // Reached only when the caller has turned the fresh sign-in off. A refused session signs the
      // player out; other failures, such as a lost network, leave the state as it is.
      if (FailedWith(result, LoginErrorCode::Unauthenticated)) Manager().ExternalLogout();
      co_return result;
    };
    // The options may be moved because type and autoRenew were taken from them earlier. The inner
    // coroutine does the renewal, and finish wraps it like any other path.
    return Hot(finish(this, Hot(renewFirst(this, type, autoRenew, std::move(options)))));
  }
  const Started signIn = LoginByUniversalType(type, autoRenew, options.Extra, options.DisableLoadingScreen);
  if (type == UniversalSdkType::Email || type == UniversalSdkType::Phone ||
      type == UniversalSdkType::AccountName) {
    // The window opens when the caller listens.
    return Started::Defer([this, signIn, finish] { return finish(this, signIn); });
  }
  return Hot(finish(this, signIn));
}

Observable<LoginGenericResult> AccountSdk::LoginByUniversalType(UniversalSdkType type, bool autoRenew,
                                                                std::string extra,
                                                                bool disableLoadingScreen) {
  using enum UniversalSdkType;
  // A missing type is a configuration error and throws, whereas a type that is merely not accepted
  // gives a failed result.
  if (type == Unknown) throw AccountConfigError("invalid grantType config");
  if (!StateManager->AcceptLoginType(type)) {
    return Hot(Ready(Fail(LoginErrorCode::InvalidArgument,
                          Localization::Instance().GetNetLocalization(
                              "cloudsave/config_not_support_loginType", "暂时不支持此账号类型进行登录"))));
  }
  // Leaves before the loading window is shown, so that it does not cover the window in which the
  // player types.
  if (type == Email || type == Phone || type == AccountName) return LoginByPasswordAuth();
  if (!disableLoadingScreen) CommonUiUtil::ShowLoadingWindow(LoadingParent(), kLoadingSeconds);
  // Covers a throw before there is a sign-in to wait for, such as one from the agent call. Once
  // the task exists, HideLoadingWhenDone takes the loading window down instead.
  try {
    const Started signIn =
        type == Guest ? LoginByGuestAuth() : LoginByAgent(type, autoRenew, std::move(extra));
    return Hot(HideLoadingWhenDone(signIn, disableLoadingScreen));
  } catch (...) {
    if (!disableLoadingScreen) CommonUiUtil::HideLoadingWindow(LoadingParent());
    throw;
  }
}

Observable<LoginGenericResult> AccountSdk::LoginByPasswordAuth() {
  return Started::Defer([]() -> Task<LoginGenericResult> {
    // The first of a closed window and a login result ends the sign-in; the other is ignored then.
    struct Wait {
      // Both listeners complete this one source, and the sign-in's task is taken from it.
      engine::TaskSource<LoginGenericResult> done;
      EventSystem::Handler<> onClose;
      std::optional<engine::ListenerId> onResult;
    };
    auto wait = std::make_shared<Wait>();
    const auto stopClosing = [](Wait& each) {
      // An empty handler means the closing side is already detached, so a repeated call does
      // nothing. One handler serves both close events and must be removed from both.
      if (!each.onClose) return;
      EventSystem::RemoveListener(NewUIEventEnum::CloseCloudSaveView, each.onClose);
      EventSystem::RemoveListener(NewUIEventEnum::CloseLoginView, each.onClose);
      each.onClose.reset();
    };
    // The handlers hold the wait weakly. A strong pointer in onClose would make the wait own
    // itself through its own member and never be freed.
    std::weak_ptr<Wait> weak = wait;
    wait->onClose = EventSystem::MakeHandler<>([weak, stopClosing] {
      const std::shared_ptr<Wait> each = weak.lock();
      if (!each) return;
      stopClosing(*each);
      each->done.Complete(LoginGenericResult::Err({.Error = LoginErrorCode::Cancelled}));
    });
    EventSystem::AddListener(NewUIEventEnum::CloseCloudSaveView, wait->onClose);
    EventSystem::AddListener(NewUIEventEnum::CloseLoginView, wait->onClose);
    wait->onResult = SdkEvents::LoginResultAction.Subscribe([weak](const AccountResult& result) {
      const std::shared_ptr<Wait> each = weak.lock();
      if (!each || !each->onResult) return;
      // The listener removes itself on the first result, so a later login event cannot answer this
      // sign-in again.
      SdkEvents::LoginResultAction.Unsubscribe(*each->onResult);
      each->onResult.reset();
      if (result.IsOk()) {
        // The event brings only the type, so the result points at the manager's state. Whoever
        // raises a success must have updated that state first.
        each->done.Complete(LoginGenericResult::Ok(&Manager().State));
      } else {
        each->done.Complete(
            LoginGenericResult::Err({.Error = static_cast<LoginErrorCode>(result.Error.Error.ErrCode),
                                     .Description = result.Error.Description,
                                     .Details = result.Error.Details}));
      }
    });
    accountui::AccountSdkUIFacade* window = accountui::AccountSdkUIFacade::GetAccountSdkUIFacade();
    // The window is opened after the listeners are in place, so that even an immediate close is
    // heard. If there is no window, the sign-in simply waits for a login result.
    if (window) {
      window->ShowView();
      window->ShowPasswordLoginUI();
    }
    // The wait keeps its listeners until one of them answers, whoever stops listening.
    const Task<LoginGenericResult> answer = wait->done.GetTask();
    // This coroutine's frame holds the only strong pointer to the wait after the outer function
    // returns. Without it the weak pointers would expire and the task would never be answered.
    const auto keep = [](std::shared_ptr<Wait> held,
                         Task<LoginGenericResult> done) -> Task<LoginGenericResult> {
      LoginGenericResult result = co_await done;
      // From here on, a listener that is still registered finds an expired pointer and returns.
      held.reset();
      co_return result;
    };
    return keep(wait, answer);
  });
}

Observable<LoginGenericResult> AccountSdk::LoginByGuestAuth() {
  // Read once and handed on, so the id is stored under the same distribution it was looked up for,
  // even if the context changes during the request.
  const std::string distroId = core->Context->DistroId();
  const std::string credential = engine::ToJson(GuestCredential{
      .UniqueId = core->Context->UniqueId(), .guestId = Cache::GetGuestId(*core->Cache, distroId)});
  const auto guest = [](AccountSdk* facade, Task<LoginGenericResult> signIn,
                        std::string distroId) -> Task<LoginGenericResult> {
    LoginGenericResult result = co_await signIn;
    if (result.IsOk()) {
      // The id by which this device finds its guest account again; a reply without one keeps the stored id.
      const std::optional<user_auth::NativeUserInfo>& native = Manager().State.User.NativeUserInfo;
      // A failed sign-in does not get here, so it cannot overwrite the id of an existing guest
      // account.
      if (native && native->Id && !native->Id->empty())
        Cache::SaveGuestId(*facade->core->Cache, distroId, *native->Id);
    }
    Notify(result);
    co_return result;
  };
  return Hot(guest(this, LoginByCredentialAndSendEvent(UniversalSdkType::Guest, credential), distroId));
}

Observable<LoginGenericResult> AccountSdk::LoginByAgent(UniversalSdkType type, bool autoRenew,
                                                        std::string extra) {
  // A caller that does not want renewal gives up the earlier session before the channel is asked.
  // The call's outcome is not awaited or checked here.
  if (!autoRenew) UserAuthExtensions::RevokeLatestSessionOrDefault(*StateManager->Client->UserProfile);
  const Observable<AgentLoginResult> native = AgentLogin(type, std::move(extra));
  const auto signIn = [](AccountSdk* facade, UniversalSdkType type,
                         Observable<AgentLoginResult> native) -> Task<LoginGenericResult> {
    // Two steps in order: the channel's agent proves the player, then its JSON goes to the service
    // as the credential. If the first fails, no request is sent.
    const AgentLoginResult answer = co_await native.Subscribe();
    LoginGenericResult result;
    if (answer.IsOk()) {
      LogHelper::Instance().Log("send login request, type: " + engine::EnumText(type));
      result = co_await facade->LoginByCredentialAndSendEvent(type, answer.Data.Json);
    } else {
      const SdkError& error = answer.Error;
      LogHelper::Instance().Log("login failed, native error: " + error.errorCode);
      // The credential step raises the login event itself, but it is skipped here, so this branch
      // must raise one. NativeClientError is the main code, and the agent's own code and message
      // go into the origin fields.
      Manager().Events.OnLoginResultAction(
          AccountErr(AccountFailResult(type, false, static_cast<int>(LoginErrorCode::NativeClientError), "",
                                       error.errorCode, error.message)));
      result = Fail(LoginErrorCode::NativeClientError, "",
                    std::make_exception_ptr(NativeClientException(error.errorCode, error.message)));
    }
    if (!FailedWith(result, LoginErrorCode::Unauthenticated)) Notify(result);
    co_return result;
  };
  return Hot(signIn(this, type, native));
}

Task<LoginGenericResult> AccountSdk::LoginByCredentialAndSendEvent(UniversalSdkType type,
                                                                   std::string credential) {
  const auto send = [](AccountSdk* facade, UniversalSdkType type,
                       Observable<LoginGenericResult> signIn) -> Task<LoginGenericResult> {
    // The result is passed on unchanged; this step only adds the login event, which handlers
    // receive before the caller gets the result.
    LoginGenericResult result = co_await signIn.Subscribe();
    SdkEvents& events = Manager().Events;
    if (result.IsOk()) {
      events.OnLoginResultAction(AccountOk(type, false));
      co_return result;
    }
    const LoginFailure& failure = result.Error;
    Failure<AccountFailResult> event{.Description = failure.Description, .Exception = failure.Exception};
    bool refused = false;
    try {
      if (failure.Exception) std::rethrow_exception(failure.Exception);
      throw std::runtime_error("no cause");
    } catch (const ApiException& error) {
      // The event carries the service's number while the returned result keeps its LoginErrorCode.
      // An answer of 10005 reaches handlers as ErrCode 10005.
      event.Error = AccountFailResult(type, false, error.Result.Error, error.Result.Msg.value_or(""));
      event.Details = failure.Details;
      refused = true;
    } catch (...) {
      event.Error = AccountFailResult(type, false, static_cast<int>(LoginErrorCode::InternalError),
                                      "unknown exception");
    }
    events.OnLoginResultAction(AccountResult::Err(event));
    // A refusal proves that the service was reached, so the address is logged only for other
    // failures. The credential is not written to the log.
    if (!refused) {
      LogHelper::Instance().LogError("login request to " + facade->StateManager->Client->UserAuth->BaseUrl());
    }
    co_return result;
  };
  return send(
      this, type,
      UserAuthExtensions::LoginByCredential(*StateManager->Client->UserAuth, type, std::move(credential)));
}

}  // namespace sdk::accounts
