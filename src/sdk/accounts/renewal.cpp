// Proving that the cached session still holds, by reading the profile with it, and signing out.
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "sdk/accounts/account_sdk.h"
#include "sdk/accounts/account_sdk_controller.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/common_ui_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/session_cache.h"
#include "sdk/accounts/time_limit.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/service_core.h"

namespace sdk::accounts {
namespace {

// This counts requests, not repeats: with 3, the first request may be followed by two more, so at
// most two delays are spent.
constexpr int kAttempts = 3;
constexpr double kRetryDelaySeconds = 1;

bool IsPasswordType(UniversalSdkType type) {
  return type == UniversalSdkType::Email || type == UniversalSdkType::Phone;
}

// The service's answers that are worth another attempt: its own network refusals and passing troubles.
bool AsksForRetry(int serviceCode) {
  for (const int code : {10005, 100015, 10006, 10007, 4, 31}) {
    if (serviceCode == code) return true;
  }
  return false;
}

// Puts a result that is already known into a task, so that the early refusals have the same type
// as a real renewal.
Task<LoginGenericResult> Ready(LoginGenericResult result) { co_return result; }

}  // namespace

Observable<LoginGenericResult> AccountSdk::Renew() {
  return Renew(StateManager->Config.GetDefaultGrantTypeKey());
}

Observable<LoginGenericResult> AccountSdk::Renew(UniversalSdkType type) {
  const std::optional<SdkStateCache> cached = Cache::GetSdkStateCache(*core->Cache);
  const bool usable = cached && cached->Session && cached->Session->Token && !cached->Session->Token->empty();
  // A password session may be renewed across both password types: one made by Phone fits a request
  // for Email. Other types must match exactly, so a cached Guest session does not fit Steam.
  const bool fits = usable && (cached->Session->LoginBy == type ||
                               (IsPasswordType(cached->Session->LoginBy) && IsPasswordType(type)));
  Task<LoginGenericResult> renewal;
  if (!fits) {
    // This refusal raises no event and carries no text. Login takes the code as the sign that an
    // ordinary sign-in is due.
    renewal = Ready(LoginGenericResult::Err({.Error = LoginErrorCode::Unauthenticated}));
  } else if (!user_auth::UserAuthClient::HasNetwork()) {
    renewal = Ready(LoginGenericResult::Err(
        {.Error = LoginErrorCode::NetworkUnavailable,
         .Description = LoginErrorCodeExtension::Localize(LoginErrorCode::NetworkUnavailable)}));
  } else {
    // The coroutine gets its data as parameters, which are copied into its frame. Captures would
    // live in the lambda object, which is gone once this statement ends. The manager is a plain
    // pointer, so it must outlive the renewal.
    renewal = [](AccountStateManager* manager, UniversalSdkType type) -> Task<LoginGenericResult> {
      user_auth::GetUserProfileWhereInput where{.GrantTypes = manager->Config.GetAllGrantTypeKey()};
      std::exception_ptr failure;
      for (int attempt = 1;; ++attempt) {
        // Taken anew in each round, so every attempt has the full time limit to itself.
        const double started = engine::Clock::RealTime();
        try {
          user_auth::UserProfileClient* client = manager->Client->UserProfile.get();
          const user_auth::LoginReply reply = co_await WithinSeconds<user_auth::LoginReply>(
              AccountStateManager::kRenewTimeoutSeconds, [client, where](engine::CancellationToken cancel) {
                return client->GetUserProfileAsync(where, cancel);
              });
          // A reply without its user or player proves nothing, and changes nothing.
          std::optional<User> user = User::From(reply);
          if (!user) throw std::runtime_error("the profile reply lacks its user or player");
          // User and status are set before the events, so that handlers find the player signed in.
          // CurrentLoginType follows after them.
          manager->State.User = *user;
          manager->State.Status = LoginStatus::LoggedIn;
          // Reports the type the session was made with, not the one asked for: a Phone session
          // renewed as Email is announced as Phone.
          const AccountResult renewed = AccountOk(manager->State.Session.LoginBy, true);
          manager->Events.OnRenewResultAction(renewed);
          manager->Events.OnLoginResultAction(renewed);
          manager->State.CurrentLoginType = type;
          co_return LoginGenericResult::Ok(&manager->State);
        } catch (const ApiException& error) {
          // The client's own time-out of the same length may land in the same frame as the limit.
          if (engine::Clock::RealTime() - started >= AccountStateManager::kRenewTimeoutSeconds) {
            // A time-out ends the loop at once; it is not given another attempt.
            failure = std::make_exception_ptr(TimeLimitError());
            break;
          }
          try {
            LoginFailure refusal = UserAuthExtensions::ToLoginFailure(error, std::current_exception());
            // The ban details go into the refusal that the caller receives; the event built below
            // does not carry them.
            if (refusal.Error == LoginErrorCode::PlayerHasBeenBanned)
              UserAuthExtensions::HandleBanInfo(manager->State.User, &refusal.Details);
            // Caught just below, where it is kept as the failure and control goes on to the
            // attempt count. No renewal event is raised for an attempt that will be repeated.
            if (AsksForRetry(error.Result.Error)) throw AutoRenewRetryError();
            Failure<AccountFailResult> event{
                .Error = AccountFailResult(manager->State.Session.LoginBy, true,
                                           static_cast<int>(refusal.Error), refusal.Description),
                .Exception = refusal.Exception};
            manager->Events.OnRenewResultAction(AccountResult::Err(event));
            // The refusal is moved only now, since the event above copies its text and exception.
            co_return LoginGenericResult::Err(std::move(refusal));
          } catch (const AutoRenewRetryError&) {
            failure = std::current_exception();
          } catch (...) {
            // Anything else thrown while the refusal is handled, for example by the conversion,
            // ends the renewal without another attempt.
            failure = std::current_exception();
            break;
          }
        } catch (...) {
          failure = std::current_exception();
          break;
        }
        if (attempt >= kAttempts) break;
        LogHelper::Instance().LogError("the session renewal asks for another attempt");
        // The wait stands outside the handlers because co_await is not allowed inside a catch
        // block.
        co_await Delay(kRetryDelaySeconds);
      }
      LogHelper::Instance().LogError("the session renewal failed: " +
                                     UserAuthExtensions::DescribeError(failure));
      // Reached after the last attempt or a failure not worth repeating. The event has code 0 and
      // no text; the cause travels in its exception.
      manager->Events.OnRenewResultAction(AccountResult::Err(
          {.Error = AccountFailResult(manager->State.Session.LoginBy, true, 0, ""), .Exception = failure}));
      co_return LoginGenericResult::Err(
          {.Error = LoginErrorCode::UnExpectError,
           .Description = LoginErrorCodeExtension::Localize(LoginErrorCode::InternalError),
           .Exception = failure});
    }(StateManager.get(), type);
  }
  // Each listener is handed the same task, so a second one does not send a second request.
  return Observable<LoginGenericResult>::Defer([renewal] { return renewal; });
}

void AccountSdk::Logout(std::function<void()> callback, bool confirm) {
  if (!confirm) {
    AccountSdkController::LogoutAll();
    // Without the question the callback runs before this call returns. With it, the callback runs
    // only if the player confirms; cancelling drops it.
    if (callback) callback();
    return;
  }
  AccountSdkController::ConfirmLogout(std::move(callback));
}

// The one question before a sign-out, wherever the player asks for it: the title and the account window.
void AccountSdkController::ConfirmLogout(std::function<void()> callback) {
  Localization& texts = Localization::Instance();
  CommonUiUtil::ShowDialogWindow(AccountSdkController::ShowLoadingTransformParent(),
                                 texts.GetNetLocalization("cloudsave/I_mul_tip6", "警告"),
                                 texts.GetNetLocalization("cloudsave/confirm_logout", "确定退出登录？"),
                                 LabelledAction{texts.GetNetLocalization("cloudsave/confirm", "确定"),
                                                [callback] {
                                                  // The callback is held by copy because the dialog is
                                                  // answered after this function has returned.
                                                  AccountSdkController::LogoutAll();
                                                  if (callback) callback();
                                                }},
                                 LabelledAction{texts.GetNetLocalization("cloudsave/cancel", "取消"), [] {}});
}

}  // namespace sdk::accounts
