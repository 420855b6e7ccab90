/*
 * Turns calls on the event hub into raises on its static handler lists, and builds the success and
 * failure records those events carry. Result and logout events go through RaiseCaught, which keeps
 * a throwing handler from disturbing the operation that reports. The plain notices call their
 * lists directly, and questions to the host fall back to a default when nobody answers. Since the
 * lists are static, a handler added once hears raises from every instance.
 */
#include "sdk/accounts/sdk_events.h"

#include <fmt/format.h>

#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/login_result.h"
#include "sdk/accounts/raise_caught.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::accounts {

std::string AccountFailResult::ToString() const {
  // Extra is not part of the text, so a log line made from this does not show it.
  return fmt::format("SdkType: {}, IsRenew: {}, ErrCode: {}, ErrMsg: {}, OriginErrCode: {}, OriginErrMsg: {}",
                     engine::EnumText(SdkType), IsRenew, ErrCode, ErrMsg, OriginErrCode, OriginErrMsg);
}

void SdkEvents::Initialized() { OnInitialized(); }

void SdkEvents::BindPhone(const std::string& state, const std::string& extra) {
  // This hook is a single function, not a list: assigning a new one replaces the old. Calling an
  // empty std::function throws, hence the check.
  if (OnBindPhone) OnBindPhone(state, extra);
}

void SdkEvents::BindEmail(const std::string& state, const std::string& extra) {
  if (OnBindEmail) OnBindEmail(state, extra);
}

void SdkEvents::DisAgreePrivacy(const std::string& extra) {
  if (OnDisAgreePrivacy) OnDisAgreePrivacy(extra);
}

void SdkEvents::ShowPrivacyPolicy() { OnShowPrivacyPolicy(); }

std::optional<std::string> SdkEvents::GetLocalDeviceId() {
  // Ask wraps the provider's own optional in another. No provider and a provider that answers none
  // both come out as none.
  return OnGetLocalDeviceId.Ask().value_or(std::nullopt);
}

std::optional<std::string> SdkEvents::GetLocalDataId() {
  return OnGetLocalDataId.Ask().value_or(std::nullopt);
}

bool SdkEvents::GetLegencyAvailable() { return OnGetLegencyAvailable.Ask().value_or(false); }

void SdkEvents::OnLoginResultAction(const AccountResult& result) {
  RaiseCaught(LoginResultAction, "CloudSavaLoginResultAction Get Err:{0}", result);
}

void SdkEvents::OnLoginResultForRealName(const AccountResult& result) {
  // A list of its own: a result raised here does not reach the LoginResultAction handlers, nor the
  // other way round.
  RaiseCaught(LoginResultForRealName, "LoginResultForRealName Get Err:{0}", result);
}

void SdkEvents::OnLogoutAction(bool success) {
  RaiseCaught(LogoutAction, "LogOutAction Get Err:{0}", success);
}

void SdkEvents::OnSignUpResultAction(const AccountResult& result) {
  RaiseCaught(SignUpResultAction, "RegisteResultAction Get Err:{0}", result);
}

void SdkEvents::OnAccountChanged(const AccountChangeResult& result) {
  RaiseCaught(OnAccountChange, "OnChangeAccount Get Err:{0}", result);
}

void SdkEvents::OnRenewResultAction(const AccountResult& result) {
  RaiseCaught(RenewResultAction, "RenewResultAction Get Err:{0}", result);
}

void SdkEvents::ClickBindApple() { OnClickBindApple(); }

void SdkEvents::ClickBindGoogle() { OnClickBindGoogle(); }

void SdkEvents::Clear() {
  // Every hook has to be named here; one left out would keep its handlers from one test to the
  // next.
  OnInitialized.Clear();
  OnBindPhone = nullptr;
  OnBindEmail = nullptr;
  OnDisAgreePrivacy = nullptr;
  OnShowPrivacyPolicy.Clear();
  OnGetLocalDeviceId.Clear();
  OnGetLocalDataId.Clear();
  LoginResultAction.Clear();
  LoginResultForRealName.Clear();
  LogoutAction.Clear();
  SignUpResultAction.Clear();
  OnAccountChange.Clear();
  RenewResultAction.Clear();
  OnClickBindApple.Clear();
  OnClickBindGoogle.Clear();
  OnGetLegencyAvailable.Clear();
}

Failure<AccountFailResult> AccountFailure(AccountFailResult error) {
  Failure<AccountFailResult> failure;
  // Only the error record is filled; description, details and exception are left for the caller to
  // add.
  failure.Error = std::move(error);
  return failure;
}

AccountResult AccountOk(UniversalSdkType sdkType, bool isRenew) {
  return AccountResult::Ok(AccountSuccessResult(sdkType, isRenew));
}

AccountResult AccountErr(AccountFailResult error) {
  return AccountResult::Err(AccountFailure(std::move(error)));
}

}  // namespace sdk::accounts
