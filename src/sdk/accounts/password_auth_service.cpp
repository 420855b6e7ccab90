/*
 * Turns password-account actions into requests to the user service, and their outcomes into a
 * success flag with a text for the player. The requests made here other than sign-in go through
 * Exchange, which catches a failure and sorts it into a refusal by the service or anything else;
 * the calling method then picks a text by error number or falls back to a general one. Sign-in
 * reads a result object instead. The operations share AccountStateManager, which must be set up
 * before they run; sign-in and registration write their progress there and report through its
 * events.
 */
#include "sdk/accounts/password_auth_service.h"

#include <fmt/format.h>

#include <cctype>
#include <initializer_list>

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/crypt.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/localization.h"
#include "sdk/accounts/login_notices.h"
#include "sdk/accounts/user_auth_extensions.h"
#include "sdk/clients/user_auth_client.h"
#include "sdk/clients/user_profile_client.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/storage.h"

namespace sdk::accounts {

namespace {

using Dialog = CommonUiUtil::DialogOption;

AccountStateManager& Manager() {
  // This exception is raised outside Exchange's try block, so it is not turned into a result pair
  // like a failed request.
  if (!AccountStateManager::Instance) throw std::logic_error("the account state is not set up");
  return *AccountStateManager::Instance;
}

void Log(const std::string& line) { LogHelper::Instance().Log(line); }
void LogError(const std::string& line) { LogHelper::Instance().LogError(line); }

std::string WithAccount(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

std::string NoticeTitle() { return AccountText("cloudsave/msg", "通知"); }

// How an exchange ended: nothing, a refusal with the service's own error body, or another failure.
struct Outcome {
  // Set for every kind of failure, so Ok() tests this alone. A refusal is extra detail beside it
  // and never stands without it.
  std::exception_ptr failure;
  std::optional<ApiException> refusal;

  bool Ok() const { return !failure; }
  // Zero means that there is no refusal to read a number from, as after a success or a lost
  // connection. The callers therefore test refusal before they trust the number.
  int Error() const { return refusal ? refusal->Result.Error : 0; }
  std::string Message() const { return refusal ? refusal->Result.Msg.value_or("") : std::string(); }
  // Call it only when Ok() is false: rethrowing a null exception_ptr is undefined behaviour. The
  // rethrow is how the stored exception gets its type back, so that its text can be read.
  std::string Text() const {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& error) {
      return engine::LogText(error);
    } catch (...) {
      return "unknown exception";
    }
  }
};

// Needs a non-null failure, which Exchange guarantees by calling it only after a catch. An
// ApiException that is no service refusal, like any other exception, leaves refusal empty but
// stays in failure, so it still counts as failed and can still be logged.
Outcome Classify(std::exception_ptr failure) {
  Outcome outcome{.failure = failure};
  try {
    std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    if (error.IsServiceRefusal()) outcome.refusal = error;
  } catch (...) {
  }
  return outcome;
}

// Awaits the request and drops its reply, so it suits only calls where success itself is the whole
// answer. The request expression is evaluated before this coroutine's body starts; what is caught
// here is what comes out of the await.
template <class T>
Task<Outcome> Exchange(Task<T> request) {
  std::exception_ptr failure;
  try {
    co_await request;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure ? Classify(failure) : Outcome{};
}

// The text for a service error number from the operation's table, else the operation's suffixed text.
struct ErrorText {
  int error;
  const char* key;
  const char* fallback;
};
// The table belongs to the operation because the same number means different things: 1 is "already
// registered" when registering but "not registered" when resetting a password. The first matching
// entry wins. An unlisted number, say 7 in a registration, gives the operation's own text, a colon
// and the unknown-error text.
std::string TextOf(int error, std::initializer_list<ErrorText> table, const char* key, const char* fallback) {
  for (const ErrorText& entry : table) {
    if (entry.error == error) return AccountText(entry.key, entry.fallback);
  }
  return PasswordAuthService::SuffixedText(key, fallback);
}

// Builds the error for the sign-up event. A refusal adds the service's number and message; any
// other failure carries only the account type. The original exception is attached in both cases,
// so a listener can still tell what happened.
AccountResult SignUpFailure(UniversalSdkType kind, const Outcome& outcome) {
  Failure<AccountFailResult> failure =
      AccountFailure(outcome.refusal ? AccountFailResult(kind, false, outcome.Error(), outcome.Message())
                                     : AccountFailResult(kind));
  failure.Exception = outcome.failure;
  return AccountResult::Err(std::move(failure));
}

// A code by text message or by e-mail; both log the same start line.
Task<ResultPair> SendCode(user_auth::VerificationKind kind, std::string account, std::string doneLine) {
  Log("SendSMSCode start");
  const Outcome outcome = co_await Exchange(
      Manager().Client->UserAuth->SendVerificationCodeAsync({.Type = kind, .Account = std::move(account)}));
  if (!outcome.Ok()) {
    LogError(outcome.Text());
    co_return ResultPair{false, PasswordAuthService::UnknownErrorText()};
  }
  Log(doneLine);
  co_return ResultPair{true, AccountText("cloudsave/send_sms_succes", "验证码已发送")};
}

ResultPair NotSignedIn() {
  return ResultPair{false, AccountText("cloudsave/not_login", "您尚未登录，请先登录")};
}

// The account's sign-in changed: the player reads so and signs in again.
ResultPair SignInAgain(UiParent parent, std::string content, std::function<void()> logout) {
  CommonUiUtil::ShowDialogWindow(parent, NoticeTitle(), content, std::move(logout), nullptr,
                                 Dialog::OnlyAgreeBtn);
  return ResultPair{true, std::move(content)};
}

// True only if the settings require a phone and the user has none; a missing phone and an empty
// one count alike. With Required set and Phone "", the answer is true, and without a Phone section
// it is false whatever the user has.
bool NeedsPhone(const GameConfig& config, const User& user) {
  const std::optional<Profiles>& profiles = config.Distro.Profiles;
  // Absent profile settings ask for nothing.
  const bool required = profiles && profiles->Phone && profiles->Phone->Required;
  return required && (!user.Phone || user.Phone->empty());
}

}  // namespace

std::string AccountText(std::string_view key, std::string_view fallback) {
  return Localization::Instance().GetNetLocalization(std::string(key), std::string(fallback));
}

std::string PasswordAuthService::UnknownErrorText() {
  return Localization::Instance().GetErrorCodeLocalization(LegacyErrCode::Unknow_error, "");
}

std::string PasswordAuthService::SuffixedText(std::string_view key, std::string_view fallback) {
  return AccountText(key, fallback) + ":" + UnknownErrorText();
}

PasswordAuthService::PasswordAuthService() { FrequentCheckUtil::ConfigureAccountTags(); }

// Signs in and, for an active call, raises the login event. Account and password are trimmed only
// for the request; the type match, the stored last account, the event's details and the
// notification use the account as it was passed in. A silent call still updates the state and
// still returns the notification's text.
Task<ResultPair> PasswordAuthService::BaseLogin(std::string account, std::string password, ExceptionCallback,
                                                bool activeCall) {
  AccountStateManager& manager = Manager();
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  const LoginGenericResult result = co_await UserAuthExtensions::LoginByPassword(
                                        *manager.Client->UserAuth, kind, std::string(engine::Trim(account)),
                                        std::string(engine::Trim(password)))
                                        .Subscribe();
  if (result.IsOk()) {
    manager.State.View.LastLoginAccount = account;
    if (activeCall) {
      // May run long after this method has ended, from a dialog button. It therefore captures only
      // the account type and looks the manager up again, doing nothing if there is none by then,
      // instead of holding the reference from above.
      auto raise = [kind] {
        if (AccountStateManager::Instance)
          AccountStateManager::Instance->Events.OnLoginResultAction(AccountOk(kind));
      };
      // The question depends on how the session was signed in, not on the type matched from the
      // typed account. Both dialog callbacks lead to raise: one passes it on to the bind-phone
      // view, the other is raise itself. The dialog is not awaited, so the pair can reach the
      // caller before the event is raised.
      if (manager.State.Session.LoginBy == UniversalSdkType::Email &&
          NeedsPhone(manager.Config, manager.State.User)) {
        // The sign-in is reported once the player has answered.
        CommonUiUtil::ShowDialogWindow(
            ShowLoadingTransformParent, AccountText("cloudsave/I_mul_tip6", "警告"),
            AccountText("cloudsave/guide_bind",
                        "请在30天内绑定实际使用的手机号，若超期未绑定导致账号无法登录，请玩家自行负责"),
            [raise] { CloudSaveUiUtil::OnOpenBindPhoneViewAction(raise); }, raise, Dialog::Both);
      } else {
        raise();
      }
    }
  } else {
    // Only rejected credentials clear the remembered account and password; after a failure of
    // another kind, such as a lost connection, they stay for the next attempt. This happens for
    // silent calls too, so a stored password that was refused is not kept.
    if (result.Error.Error == LoginErrorCode::Unauthenticated) {
      SdkCache& cache = *manager.Core->Cache;
      if (!cache.LastLoginSuccessAccount().empty()) cache.SetLastLoginSuccessAccount("");
      if (!cache.LastLoginSuccessPassword().empty()) cache.SetLastLoginSuccessPassword("");
    }
    if (activeCall) {
      Failure<AccountFailResult> failure = AccountFailure(
          AccountFailResult(kind, false, static_cast<int>(result.Error.Error), result.Error.Description));
      failure.Description = result.Error.Description;
      failure.Details = result.Error.Details;
      // Added after Details has been copied from the result, since that assignment would otherwise
      // wipe it. It also replaces an entry of the same name.
      failure.Details["account"] = account;
      failure.Exception = result.Error.Exception;
      manager.Events.OnLoginResultAction(AccountResult::Err(std::move(failure)));
    }
  }
  co_return GenericLoginResultExtensions::ShowUINotification(result, account);
}

// Also runs as the dialog callback after a phone was bound or the account was changed, where its
// result is ignored.
ResultPair PasswordAuthService::Logout() {
  Log("LogOut start");
  Manager().Logout();
  ResultPair pair{true, AccountText("cloudsave/logout_success", "退出登录成功")};
  Log(fmt::format("Logout end (True, {})", pair.second));
  return pair;
}

// Checks the configuration and passes on to the method for the account's type. The code is used
// for a phone only; an e-mail registration is confirmed by a link instead.
Task<ResultPair> PasswordAuthService::BaseRegister(std::string account, std::string code,
                                                   std::string password, ExceptionCallback exp) {
  Log("Regeiste  " + account);
  AccountStateManager& manager = Manager();
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  // Refuses only when both tests fail: a type that is not accepted still gets through if the
  // configuration signs in by OAuth alone.
  if (!manager.AcceptLoginType(kind) && !manager.OnlyLoginByOAuth()) {
    co_return ResultPair{
        false, AccountText("cloudsave/config_not_support_registeType", "当前配置不支持此账号类型进行注册")};
  }
  if (kind == UniversalSdkType::Phone) co_return co_await RegisterByPhone(account, code, password, exp);
  if (kind == UniversalSdkType::Email) co_return co_await RegisterByEmail(account, password, exp);
  co_return ResultPair{false, ""};
}

Task<ResultPair> PasswordAuthService::RegisterByEmail(std::string email, std::string password,
                                                      ExceptionCallback) {
  AccountStateManager& manager = Manager();
  manager.State.Status = LoginStatus::Registing;
  const Outcome outcome = co_await Exchange(
      manager.Client->UserAuth->RegisterByEmailAsync({.Email = email, .Password = password}));
  if (outcome.Ok()) {
    manager.Events.OnSignUpResultAction(AccountOk(UniversalSdkType::Email));
    // The account is not usable until the link in the mail is opened, so the state goes back to
    // signed out. The event above is raised before this change.
    manager.State.Status = LoginStatus::UnLogin;
    const std::string content =
        WithAccount(AccountText("cloudsave/confirm_email_registe",
                                "验证邮件已发送到邮箱：{0}，请在1h内点击邮件中的链接完成注册"),
                    email);
    // The callback captures a copy of the address, because the coroutine's own parameter is gone
    // by the time the player answers. It opens the mail page that matches the address.
    CommonUiUtil::ShowDialogWindow(
        ShowLoadingTransformParent, NoticeTitle(), content,
        [email] { CommonUiUtil::OpenUlr(EmailUtil::GetEmailMainUrl(email)); }, nullptr, Dialog::OnlyAgreeBtn);
    co_return ResultPair{true, content};
  }
  LogError(outcome.Text());
  manager.Events.OnSignUpResultAction(SignUpFailure(UniversalSdkType::Email, outcome));
  // Without a refusal there is no service number to look up, so the table is skipped. The sign-up
  // event has already been raised for both kinds of failure.
  if (!outcome.refusal) co_return ResultPair{false, SuffixedText("cloudsave/reg_fail", "注册失败")};
  co_return ResultPair{false, TextOf(outcome.Error(),
                                     {{3, "cloudsave/server_error", "无法连接到服务器，请稍后重试"},
                                      {1, "cloudsave/email_registed", "该账号已经被注册了"}},
                                     "cloudsave/reg_fail", "注册失败")};
}

Task<ResultPair> PasswordAuthService::RegisterByPhone(std::string phone, std::string code,
                                                      std::string password, ExceptionCallback) {
  AccountStateManager& manager = Manager();
  manager.State.Status = LoginStatus::Registing;
  // The reply signs nobody in: the player signs in with the new account afterwards.
  const Outcome outcome = co_await Exchange(manager.Client->UserAuth->RegisterByPhoneAsync(
      {.Phone = phone, .Password = password, .Verification_code = code}));
  if (outcome.Ok()) {
    Log("Regeiste result true");
    manager.Events.OnSignUpResultAction(AccountOk(UniversalSdkType::Phone));
    // Unlike the e-mail way, the account is complete here, as the code was checked with the same
    // request. No dialog is shown; the caller gets the text in the pair.
    manager.State.Status = LoginStatus::RegisteSuccess;
    co_return ResultPair{true, AccountText("cloudsave/reg_success", "注册成功")};
  }
  LogError(outcome.Text());
  manager.Events.OnSignUpResultAction(SignUpFailure(UniversalSdkType::Phone, outcome));
  if (!outcome.refusal) co_return ResultPair{false, SuffixedText("cloudsave/reg_fail", "注册失败")};
  co_return ResultPair{false, TextOf(outcome.Error(),
                                     {{1, "cloudsave/email_registed", "该账号已经被注册了"},
                                      {3, "cloudsave/server_error", "无法连接到服务器，请稍后重试"},
                                      {2, "cloudsave/verify_sms_fail_retry", ""}},
                                     "cloudsave/reg_fail", "注册失败")};
}

Task<ResultPair> PasswordAuthService::SendSmsCode(std::string phoneNumber, ExceptionCallback) {
  return SendCode(user_auth::VerificationKind::Phone, std::move(phoneNumber), "SendSMSCode end true");
}

Task<ResultPair> PasswordAuthService::SendEmailVerificationCode(std::string email, ExceptionCallback) {
  return SendCode(user_auth::VerificationKind::Email, std::move(email), "SendEmailVerificationCode end true");
}

// Only asks the service whether the code fits and changes no account state. Each failure gives the
// player the same text, so a wrong code and a lost connection can be told apart only in the log.
Task<ResultPair> PasswordAuthService::VerifySmsCode(std::string phone, std::string code, ExceptionCallback) {
  Log("VerifySmsCode " + phone);
  const Outcome outcome = co_await Exchange(
      Manager().Client->UserAuth->ValidateVerificationCodeAsync({.Account = phone, .Code = code}));
  if (!outcome.Ok()) {
    LogError(outcome.Text());
    co_return ResultPair{false,
                         AccountText("cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码")};
  }
  co_return ResultPair{true, AccountText("cloudsave/verify_sms_success", "验证成功")};
}

Task<ResultPair> PasswordAuthService::EmailAccountBindPhone(std::string phone, std::string password,
                                                            std::string code, ExceptionCallback) {
  Log("EmailAccountBindPhone");
  AccountStateManager& manager = Manager();
  if (!manager.HasLoggedIn()) co_return NotSignedIn();
  // The password and the code travel with the new phone in one request as a second proof of
  // identity.
  user_auth::EditUserProfileArgs args{
      .UpdateInput = user_auth::PasswordAuthUpdateInput{.Phone = phone},
      .DoubleCheck = user_auth::DoubleCheckOption{.Password = password, .VerificationCode = code}};
  const Outcome outcome =
      co_await Exchange(manager.Client->UserProfile->UpdatePasswordAuthInfoAsync(std::move(args)));
  if (outcome.Ok()) {
    Log("EmailAccountBindPhone result true");
    // The callback captures this, so the service object must live until the dialog has been
    // answered. BaseChangeAccount relies on the same.
    co_return SignInAgain(ShowLoadingCloudSaveParent,
                          AccountText("cloudsave/bind_phone_success", "手机号绑定成功"),
                          [this] { Logout(); });
  }
  if (!outcome.refusal) {
    LogError(outcome.Text());
    co_return ResultPair{false, SuffixedText("cloudsave/bind_phone_fail", "绑定手机号失败")};
  }
  Log("EmailAccountBindPhone result false");
  co_return ResultPair{false, TextOf(outcome.Error(),
                                     {{4, "cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码"},
                                      {8, "cloudsave/phone_already_in_use", "该手机号被占用，请更换手机号"}},
                                     "cloudsave/bind_phone_fail", "绑定手机号失败")};
}

// Needs no signed-in user. Success means that the mail was sent, not that the new password is in
// force: the player must still confirm the change from the mailbox, which the dialog's button
// opens.
Task<ResultPair> PasswordAuthService::ResetPasswordByEmail(std::string account, std::string newPassword,
                                                           ExceptionCallback) {
  const Outcome outcome = co_await Exchange(
      Manager().Client->UserAuth->ResetPasswordByEmailAsync({.Email = account, .Password = newPassword}));
  if (outcome.Ok()) {
    const std::string content =
        AccountText("cloudsave/email_sent", "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作");
    CommonUiUtil::ShowDialogWindow(
        ShowLoadingCloudSaveParent, NoticeTitle(), content,
        [account] { CommonUiUtil::OpenUlr(EmailUtil::GetEmailMainUrl(account)); }, nullptr,
        Dialog::OnlyAgreeBtn);
    co_return ResultPair{true, content};
  }
  LogError(outcome.Text());
  if (!outcome.refusal)
    co_return ResultPair{false, SuffixedText("cloudsave/change_password_fail", "重置密码失败")};
  co_return ResultPair{
      false, TextOf(outcome.Error(),
                    {{1, "cloudsave/account_not_registe_try_after_registe", "该账号未注册，请注册后重试"},
                     {2, "cloudsave/email_sent_fail_unreachable",
                      "重置密码失败：系统邮件无法送达到该邮箱，请联系客服人员"}},
                    "cloudsave/change_password_fail", "重置密码失败")};
}

// The code proves the phone's owner, so the change needs no further confirmation and the dialog
// has no callback. It neither requires a session nor ends one.
Task<ResultPair> PasswordAuthService::ResetPasswordByPhone(std::string account, std::string newPassword,
                                                           std::string smsCode, ExceptionCallback) {
  Log("BaseChangePassword");
  const Outcome outcome = co_await Exchange(Manager().Client->UserAuth->ResetPasswordByPhoneAsync(
      {.Phone = account, .Password = newPassword, .Code = smsCode}));
  if (outcome.Ok()) {
    Log("BaseChangePassword result true");
    const std::string content = AccountText("cloudsave/change_password_success", "密码修改成功");
    CommonUiUtil::ShowDialogWindow(ShowLoadingCloudSaveParent, NoticeTitle(), content, nullptr, nullptr,
                                   Dialog::OnlyAgreeBtn);
    co_return ResultPair{true, content};
  }
  if (outcome.refusal) Log("BaseChangePassword result false");
  LogError(outcome.Text());
  if (!outcome.refusal)
    co_return ResultPair{false, SuffixedText("cloudsave/change_password_fail", "重置密码失败")};
  // The numbers do not match the e-mail reset's: 2 is a general phone failure here and an
  // unreachable mailbox there, so the two tables cannot be merged.
  co_return ResultPair{
      false, TextOf(outcome.Error(),
                    {{1, "cloudsave/account_not_registe_try_after_registe", "该账号未注册，请注册后重试"},
                     {3, "cloudsave/change_password_fail_smsCode_invalid", "重置密码失败：验证码错误"},
                     {2, "cloudsave/phone_account_change_password_fail", "手机重置密码失败"}},
                    "cloudsave/change_password_fail", "重置密码失败")};
}

Task<ResultPair> PasswordAuthService::BaseChangeAccount(std::string newAccount, std::string password,
                                                        std::string code, ExceptionCallback) {
  Log("BaseChangeAccount");
  AccountStateManager& manager = Manager();
  if (!manager.HasLoggedIn()) co_return NotSignedIn();
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(newAccount);
  user_auth::EditUserProfileArgs args{
      .UpdateInput = user_auth::PasswordAuthUpdateInput{},
      .DoubleCheck = user_auth::DoubleCheckOption{.Password = password, .VerificationCode = code}};
  // The type matched from the new account decides which field is filled, so one method serves both
  // changes. The password and code above are sent either way.
  if (kind == UniversalSdkType::Phone) args.UpdateInput->Phone = newAccount;
  if (kind == UniversalSdkType::Email) args.UpdateInput->Email = newAccount;
  const Outcome outcome =
      co_await Exchange(manager.Client->UserProfile->UpdatePasswordAuthInfoAsync(std::move(args)));
  if (outcome.Ok()) {
    co_return SignInAgain(ShowLoadingCloudSaveParent,
                          AccountText("cloudsave/change_account_success", "账户修改成功"),
                          [this] { Logout(); });
  }
  if (!outcome.refusal) {
    LogError(outcome.Text());
    co_return ResultPair{false, SuffixedText("cloudsave/change_account_fail", "修改账户失败")};
  }
  // Handled ahead of the table because the text for an account already in use depends on the type,
  // and a table entry can hold only one text. The remaining numbers do not depend on it: 5, for
  // instance, gives the wrong-password text.
  if (outcome.Error() == 8) {
    if (kind == UniversalSdkType::Phone)
      co_return ResultPair{false,
                           AccountText("cloudsave/phone_already_in_use", "该手机号被占用，请更换手机号")};
    if (kind == UniversalSdkType::Email)
      co_return ResultPair{false, AccountText("cloudsave/email_already_in_use", "该邮箱被占用，请更换邮箱")};
    co_return ResultPair{false, ""};
  }
  co_return ResultPair{false, TextOf(outcome.Error(),
                                     {{4, "cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码"},
                                      {5, "Err/Passwd_err", "密码错误"}},
                                     "cloudsave/change_account_fail", "修改账户失败")};
}

}  // namespace sdk::accounts
