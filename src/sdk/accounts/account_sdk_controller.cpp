/*
 * Runs the account flows as layers over one shared PasswordAuthService. The outer flows check
 * formats and choose the text, then most go through a Base method that throttles, puts up the
 * loading window and awaits the service. Refusals and results travel back as (success, text)
 * pairs, and a pair should be wrapped in Shown at one level only, or the player sees it twice.
 * Session, cache and events are reached through AccountStateManager, which must be set up before
 * flows that touch it run. The UI parents are kept on the service, so they are shared by all
 * flows.
 */
#include "sdk/accounts/account_sdk_controller.h"

#include <fmt/format.h>

#include <random>

#include "engine/core/task.h"
#include "sdk/accounts/account_state_manager.h"
#include "sdk/accounts/frequent_check_util.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/kit/agents/agent_hub.h"
#include "sdk/kit/agents/sdk_agent.h"
#include "sdk/kit/agents/sdk_callback.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/service_core.h"
#include "sdk/transport/core/storage.h"

namespace sdk::accounts {

namespace {

using Dialog = CommonUiUtil::DialogOption;
constexpr float kMessageSeconds = 4;
// Registration and the code flows pass this too, not just sign-in. They also hide the window
// themselves once the request returns, so it is not the expected length of a request.
constexpr float kSignInLoadingSeconds = 15;

// Fails with a clear exception when the account state has not been created, instead of
// dereferencing null. Code that may run after the state is gone has to test Instance itself, as
// the handler in ExternalLogout does.
AccountStateManager& Manager() {
  if (!AccountStateManager::Instance) throw std::logic_error("the account state is not set up");
  return *AccountStateManager::Instance;
}

UiParent TParent() { return AccountSdkController::ShowLoadingTransformParent(); }
UiParent CParent() { return AccountSdkController::ShowLoadingCloudSaveParent(); }

// Messages go to the T-parent even in the code flows, whose loading windows hang on the cloud-save
// parent.
void Show(const std::string& text) { CommonUiUtil::ShowMsg(TParent(), text, kMessageSeconds); }
// Hands the pair back so that a flow can show and return in one expression. Use it on a pair that
// nobody has shown yet.
ResultPair Shown(ResultPair pair) {
  Show(pair.second);
  return pair;
}
// Builds the refusal without showing it, for methods whose callers do the showing; ShownRefusal is
// the variant for the flow that ends there.
ResultPair Refused(const char* key, const char* fallback) { return {false, AccountText(key, fallback)}; }
ResultPair ShownRefusal(const char* key, const char* fallback) { return Shown(Refused(key, fallback)); }
ResultPair TooOften() { return Refused("cloudsave/operate_too_ofen", "操作频繁，请稍后重试"); }
std::string LogoutText() { return AccountText("cloudsave/logout_success", "退出登录成功"); }

// Fills the first {0} only, and 3 is the length of that placeholder. "+86 {0}" with "555" becomes
// "+86 555"; a text without the placeholder comes back unchanged, so the value is then not
// displayed.
std::string WithValue(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// Counts as the platform's strings do: a character outside the basic plane is two units.
size_t Utf16Length(std::string_view text) {
  size_t units = 0;
  for (const char c : text) {
    // Plain char may be signed, and then a lead byte such as 0xF0 would be negative and fail the
    // comparison below.
    const auto byte = static_cast<unsigned char>(c);
    // Continuation bytes have the form 10xxxxxx and belong to a character already counted at its
    // lead byte.
    if ((byte & 0xC0) == 0x80) continue;
    // Lead bytes from 0xF0 start four-byte characters, which take a surrogate pair in UTF-16. So
    // "a€😀" is 1 + 3 + 4 = 8 bytes here but counts 1 + 1 + 2 = 4 units.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// True for an empty string as well, since all_of holds on an empty range. The cast is needed
// because isspace is undefined for negative values, which the bytes of non-ASCII text can be.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

UniversalSdkType KindOf(const std::string& account) {
  return AccountStateManager::MatchAccountTypeByAccount(account);
}

// Makes the payload for the result events. The reason is a fixed code for listeners, kept apart
// from the localized text that the player gets through the pair.
AccountResult Refusal(UniversalSdkType kind, const char* reason) {
  return AccountResult::Err(AccountFailure(AccountFailResult(kind, std::string(reason))));
}

// Reads the extra rules from the configuration on each call, so a changed configuration applies to
// the next check. On failure the text for the player is left in `message`.
bool ValidatePassword(const std::string& password, std::string& message) {
  return RegexUtil::ValidatePassword(password, message, Manager().Config.Distro.AdditionalRules);
}

// Null covers both a missing hub and a type without an agent, so callers need one test before they
// fall back to signing out locally.
BaseAccountAgent* AccountAgentFor(UniversalSdkType type) {
  return AgentHub::Exists() ? AgentHub::Instance().GetAccountAgent(type) : nullptr;
}

// The throttle's settings come with the service, which the first flow makes.
std::pair<bool, float> Frequent(const char* tag) {
  AccountSdkController::Agent();
  return FrequentCheckUtil::CheckFrequent(tag);
}

float DefaultRandomFraction() {
  // Seeded once and kept between calls, so each draw continues one sequence instead of opening the
  // random device again.
  static std::mt19937 generator{std::random_device{}()};
  return std::uniform_real_distribution<float>(0, 1)(generator);
}

}  // namespace

float (*AccountSdkController::RandomFraction)() = DefaultRandomFraction;

PasswordAuthService& AccountSdkController::Agent() {
  // Held by a pointer that is never deleted, so no destructor runs at exit while other static
  // objects may still use the service.
  static PasswordAuthService* agent = new PasswordAuthService();  // Lives as long as the process.
  return *agent;
}

// The parents live on the service, so even reading or setting one creates the service if no flow
// has done so yet.
UiParent AccountSdkController::ShowLoadingTransformParent() { return Agent().ShowLoadingTransformParent; }
void AccountSdkController::SetShowLoadingTransformParent(UiParent parent) {
  Agent().ShowLoadingTransformParent = parent;
}
UiParent AccountSdkController::ShowLoadingCloudSaveParent() { return Agent().ShowLoadingCloudSaveParent; }
void AccountSdkController::SetShowLoadingCloudSaveParent(UiParent parent) {
  Agent().ShowLoadingCloudSaveParent = parent;
}

std::pair<bool, UniversalSdkType> AccountSdkController::CheckAccountValid(const std::string& str,
                                                                          std::string& checkResult) {
  if (RegexUtil::IsPhoneNumber(str)) return {true, UniversalSdkType::Phone};
  if (RegexUtil::IsEmail(str)) return {true, UniversalSdkType::Email};
  checkResult = AccountText("cloudsave/account_invalid", "账号格式不正确");
  return {false, UniversalSdkType::Unknown};
}

bool AccountSdkController::CheckLoginPasswordValid(const std::string& str, std::string& checkResult) {
  // Tested before the length, so an empty password gets this text and not the too-short one.
  if (IsBlank(str)) {
    checkResult =
        AccountText("cloudsave/password_cannot_contain_blank", "密码格式错误，请确保密码中不含空格");
    return false;
  }
  // Both limits are inclusive: 6 and 32 units pass, 5 and 33 do not. The count is in UTF-16 units,
  // not bytes, so six Chinese characters (18 bytes) count as 6, and three emoji of four bytes each
  // also reach 6.
  const size_t length = Utf16Length(str);
  if (length < 6) {
    checkResult = AccountText("cloudsave/pass_short", "密码长度过短，至少需要6位");
    return false;
  }
  if (length > 32) {
    checkResult = AccountText("cloudsave/pass_long", "密码长度过长，不能超过32位");
    return false;
  }
  return true;
}

// The strings are taken by value because a coroutine keeps its own copies of such parameters;
// references could dangle once the flow is suspended and the caller has moved on.
Task<ResultPair> AccountSdkController::BaseLogin(std::string account, std::string password,
                                                 ExceptionCallback exp, bool needSetChangeSvrMaxCount) {
  const auto [frequent, freeze] = Frequent(LOGINTAG);
  if (frequent) {
    // The window is given the remaining freeze time as its duration, and no hide call follows. The
    // pair is returned unshown, while listeners learn of the refusal through the event.
    CommonUiUtil::ShowLoadingWindow(TParent(), freeze, "");
    Manager().Events.OnLoginResultAction(Refusal(KindOf(account), "FrequentClick"));
    co_return TooOften();
  }
  CommonUiUtil::ShowLoadingWindow(TParent(), kSignInLoadingSeconds, "");
  ResultPair pair = co_await Agent().BaseLogin(account, password, exp, needSetChangeSvrMaxCount);
  CommonUiUtil::HideLoadingWindow(TParent());
  co_return pair;
}

Task<ResultPair> AccountSdkController::DefaultLogin() {
  SdkCache& cache = *Manager().Core->Cache;
  const std::string account = cache.LastLoginSuccessAccount();
  const std::string password = cache.LastLoginSuccessPassword();
  // LogoutAll empties the remembered password of an e-mail or phone session, so after such a
  // sign-out the flow ends here even though the account name is still cached.
  if (account.empty() || password.empty()) {
    co_return ShownRefusal("cloudsave/no_cache_data", "默认登录失败：没有缓存数据");
  }
  co_return Shown(co_await BaseLogin(account, password, nullptr, true));
}

Task<ResultPair> AccountSdkController::EmailOrPhoneLogin(std::string account, std::string password) {
  std::string message;
  const bool accountValid = CheckAccountValid(account, message).first;
  // Both checks run even if the first fails, so that the reason can tell the three cases apart.
  // They write to the same message, so the password text wins: a malformed account with the
  // password "123" reports "InvalidAccount&Password" but shows the too-short text.
  const bool passwordValid = CheckLoginPasswordValid(password, message);
  if (!accountValid || !passwordValid) {
    const char* reason = !accountValid && !passwordValid ? "InvalidAccount&Password"
                         : accountValid                  ? "InvalidPassword"
                                                         : "InvalidAccount";
    Manager().Events.OnLoginResultAction(Refusal(KindOf(account), reason));
    co_return Shown({false, message});
  }
  // The outcome is handed to the caller without a message from here, whereas DefaultLogin shows
  // it.
  co_return co_await BaseLogin(account, password, nullptr, true);
}

ResultPair AccountSdkController::LogoutAll() {
  AccountStateManager& manager = Manager();
  // Signing out with no session counts as success. It returns the usual text but shows nothing and
  // touches neither cache nor agent.
  if (!manager.HasLoggedIn()) return {true, LogoutText()};
  // The remembered password would sign the same account in again the next time the login window shows;
  // the account name and the used accounts stay for the player to pick.
  const UniversalSdkType type = manager.State.CurrentLoginType;
  // Done before the agent is looked up, so the password is forgotten on both paths below. Other
  // sign-in types leave the cached password alone.
  if (type == UniversalSdkType::Email || type == UniversalSdkType::Phone) {
    manager.Core->Cache->SetLastLoginSuccessPassword("");
  }
  CommonUiUtil::ShowLoadingWindow(TParent(), 1, "");
  BaseAccountAgent* agent = AccountAgentFor(type);
  // Without a channel agent the service signs out synchronously, so its real result can be shown
  // and the window taken down at once.
  if (!agent) {
    ResultPair pair = Agent().Logout();
    CommonUiUtil::HideLoadingWindow(TParent());
    return Shown(pair);
  }
  LogHelper::Instance().Log("LogOut start");
  // This path does not wait for the channel: success is returned as soon as the request is made,
  // and the window is left to its one-second duration.
  agent->callLogout("");
  return {true, LogoutText()};
}

void AccountSdkController::ExternalLogout() {
  AccountStateManager& manager = Manager();
  // Picks the agent by the session's LoginBy, while LogoutAll goes by CurrentLoginType.
  BaseAccountAgent* agent = AccountAgentFor(manager.State.Session.LoginBy);
  if (!agent) {
    LogHelper::Instance().Log("LogOut start");
    manager.ExternalLogout();
    LogHelper::Instance().Log(fmt::format("Logout end (True, {})", LogoutText()));
    Show(LogoutText());
    return;
  }
  // One-shot: the handler ends its own subscription when the channel reports the sign-out.
  auto listener = std::make_shared<engine::ListenerId>();
  *listener = AgentHub::Instance().Callback().onLogout.Subscribe([listener](SdkAgent*) {
    // The report can arrive at a later time, so the state and the hub are tested again here
    // instead of relying on the checks made when the sign-out began.
    if (AccountStateManager::Instance) AccountStateManager::Instance->ExternalLogout();
    // The statements after this one use no capture, so they still work if unsubscribing destroys
    // the handler. Keep it that way when adding steps.
    if (AgentHub::Exists()) AgentHub::Instance().Callback().onLogout.Unsubscribe(*listener);
    CommonUiUtil::HideLoadingWindow(TParent());
    LogHelper::Instance().Log(fmt::format("Logout end (True, {})", LogoutText()));
    Show(LogoutText());
  });
  agent->callLogout("");
  LogHelper::Instance().Log("LogOut start");
  CommonUiUtil::ShowLoadingWindow(TParent(), 1, "");
}

Task<ResultPair> AccountSdkController::BaseRegeiste(std::string account, std::string code,
                                                    std::string password, std::string confirmPassword,
                                                    ExceptionCallback exp) {
  // A mismatch is refused before the throttle, so it does not count as a registration click.
  if (confirmPassword != password) {
    // The refusals and the result of this method are returned unshown, because EmailRegiste and
    // PhoneRegiste wrap the call in Shown.
    CloudSaveUiUtil::OnPasswordDiffAction();
    Manager().Events.OnSignUpResultAction(Refusal(KindOf(account), "PasswordDifferent"));
    co_return Refused("cloudsave/different_password", "两次输入密码不一致，请检查密码");
  }
  const auto [frequent, freeze] = Frequent(REGISTETAG);
  if (frequent) {
    CommonUiUtil::ShowLoadingWindow(TParent(), freeze, "");
    Manager().Events.OnSignUpResultAction(Refusal(KindOf(account), "FrequentClick"));
    co_return TooOften();
  }
  CommonUiUtil::ShowLoadingWindow(TParent(), kSignInLoadingSeconds, "");
  ResultPair pair = co_await Agent().BaseRegister(account, code, password, exp);
  CommonUiUtil::HideLoadingWindow(TParent());
  co_return pair;
}

Task<ResultPair> AccountSdkController::CommonRegiste(std::string registeAccount, std::string verificationCode,
                                                     std::string password, std::string confirmPassword) {
  if (RegexUtil::IsEmail(registeAccount)) {
    co_return co_await EmailRegiste(registeAccount, verificationCode, password, confirmPassword);
  }
  if (RegexUtil::IsPhoneNumber(registeAccount)) {
    co_return co_await PhoneRegiste(registeAccount, verificationCode, password, confirmPassword);
  }
  co_return co_await ChannelUidRegiste();
}

Task<ResultPair> AccountSdkController::EmailRegiste(std::string email, std::string verificationCode,
                                                    std::string password, std::string confirmPassword) {
  const char* reason = nullptr;
  std::string message;
  // The password is checked only when the address is well formed, so one reason and one text are
  // set. PhoneRegiste differs: it checks both and can report both.
  if (!RegexUtil::IsEmail(email)) {
    reason = "InvalidEmail";
    message = AccountText("cloudsave/email_format_invalid", "邮箱格式不正确，请输入正确的邮箱格式");
  } else if (!ValidatePassword(password, message)) {
    reason = "InvalidPassword";
  }
  if (reason) {
    // Built by hand instead of through Refusal because the address has to be added to the details
    // before the failure is wrapped.
    Failure<AccountFailResult> failure =
        AccountFailure(AccountFailResult(UniversalSdkType::Email, std::string(reason)));
    failure.Details["account"] = email;
    Manager().Events.OnSignUpResultAction(AccountResult::Err(std::move(failure)));
    co_return Shown({false, message});
  }
  co_return Shown(co_await BaseRegeiste(email, verificationCode, password, confirmPassword, nullptr));
}

Task<ResultPair> AccountSdkController::PhoneRegiste(std::string phoneNumber, std::string verificationCode,
                                                    std::string password, std::string confirmPassword) {
  std::string accountMessage;
  std::string passwordMessage;
  // Accepts an e-mail address as well as a phone number, which is why the kind is tested
  // separately further down. Two message strings are used here, and the password's is preferred if
  // both checks fail.
  const auto [accountValid, kind] = CheckAccountValid(phoneNumber, accountMessage);
  const bool passwordValid = ValidatePassword(password, passwordMessage);
  if (!accountValid || !passwordValid) {
    const char* reason = !accountValid && !passwordValid ? "InvalidAccount&Password"
                         : accountValid                  ? "InvalidPassword"
                                                         : "InvalidAccount";
    Manager().Events.OnSignUpResultAction(Refusal(UniversalSdkType::Phone, reason));
    co_return Shown({false, passwordValid ? accountMessage : passwordMessage});
  }
  // Stops a valid e-mail address with a valid password, which has passed the checks above.
  if (kind != UniversalSdkType::Phone) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  co_return Shown(co_await BaseRegeiste(phoneNumber, verificationCode, password, confirmPassword, nullptr));
}

Task<ResultPair> AccountSdkController::ChannelUidRegiste() {
  throw std::logic_error("not implemented: registration by a channel user id");
  co_return ResultPair{};
}

Task<ResultPair> AccountSdkController::UnbindMac() {
  CommonUiUtil::ShowLoadingWindow(CParent(), kSignInLoadingSeconds, "");
  CommonUiUtil::HideLoadingWindow(CParent());
  co_return Shown({false, ""});
}

Task<ResultPair> AccountSdkController::SendSmsCode(std::string phoneNumber) {
  if (!RegexUtil::IsPhoneNumber(phoneNumber)) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  // Whichever button is pressed first answers; a dialog closed without an answer drops the flow.
  engine::TaskSource<bool> choice;
  CommonUiUtil::ShowDialogWindow(
      CParent(), AccountText("cloudsave/confirm_phone_number", "确认手机号码"),
      WithValue(AccountText("cloudsave/goto_send_smdcode", "我们将发送验证码短信到这个号码 +86 {0}"),
                phoneNumber),
      LabelledAction{AccountText("cloudsave/confirm", "确定"), [choice] { choice.Complete(true); }},
      LabelledAction{AccountText("cloudsave/cancel", "取消"), [choice] { choice.Complete(false); }});
  const bool send = co_await choice.GetTask();
  if (!send) co_return ShownRefusal("cloudsave/user_cancel", "取消发送");
  // Checked only after the player confirms, so a malformed number or a cancelled dialog does not
  // count as a send.
  const auto [frequent, freeze] = Frequent(SENDSMSCODETAG);
  if (frequent) {
    // Lasts from 1 up to 2 seconds, not the remaining freeze time: a draw of 0.25 gives 1.25
    // seconds.
    CommonUiUtil::ShowLoadingWindow(CParent(), 1 + RandomFraction(), "");
    co_return Shown(TooOften());
  }
  CommonUiUtil::ShowLoadingWindow(CParent(), kSignInLoadingSeconds, "");
  ResultPair pair = co_await Agent().SendSmsCode(phoneNumber, nullptr);
  // Set only when a code was sent. The seconds come from the same tag that throttles this flow, so
  // the wait text follows the throttle.
  if (pair.first) CommonUiUtil::SetWaitSmsText(FrequentCheckUtil::GetFreezeTime(SENDSMSCODETAG, false));
  CommonUiUtil::HideLoadingWindow(CParent());
  co_return Shown(pair);
}

Task<ResultPair> AccountSdkController::SendEmailCode(std::string email) {
  if (!RegexUtil::IsEmail(email)) {
    co_return ShownRefusal("Err/Email_format_err", "邮箱格式错误，请输入正确的邮箱格式");
  }
  // E-mail codes share the SMS tag: one code of either kind a minute.
  const auto [frequent, freeze] = Frequent(SENDSMSCODETAG);
  if (frequent) {
    CommonUiUtil::ShowLoadingWindow(CParent(), 1 + RandomFraction(), "");
    co_return Shown(TooOften());
  }
  CommonUiUtil::ShowLoadingWindow(CParent(), kSignInLoadingSeconds, "");
  ResultPair pair = co_await Agent().SendEmailVerificationCode(email, nullptr);
  if (pair.first) {
    CommonUiUtil::SetWaitSmsText(FrequentCheckUtil::GetFreezeTime(SENDSMSCODETAG, false));
    Show(AccountText("cloudsave/email_sent", "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作"));
  }
  CommonUiUtil::HideLoadingWindow(CParent());
  co_return Shown(pair);
}

// Both format checks come before the throttle, so a mistyped code does not use up an attempt. No
// loading window is shown around the request itself.
Task<ResultPair> AccountSdkController::VerifySmsCode(std::string phoneNumber, std::string smsCode) {
  if (!RegexUtil::IsPhoneNumber(phoneNumber)) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  if (!RegexUtil::IsSixNumber(smsCode)) {
    co_return ShownRefusal("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码");
  }
  const auto [frequent, freeze] = Frequent(VERIFYSMSCODETAG);
  if (frequent) {
    CommonUiUtil::ShowLoadingWindow(CParent(), freeze, "");
    co_return Shown(TooOften());
  }
  co_return Shown(co_await Agent().VerifySmsCode(phoneNumber, smsCode, nullptr));
}

Task<ResultPair> AccountSdkController::BaseChangePassword(std::string account, std::string newpassword,
                                                          std::string smsCode, ExceptionCallback exp) {
  const auto [frequent, freeze] = Frequent(CLICKFORGETPASSWORDTAG);
  if (frequent) {
    CommonUiUtil::ShowLoadingWindow(CParent(), freeze, "");
    co_return TooOften();
  }
  // Show and hide must name the same parent. The throttle window above sits on the other one, so
  // this hide does not address it.
  CommonUiUtil::ShowLoadingWindow(TParent(), 10, "");
  // This value is returned when the account matches neither kind below: a failure with an empty
  // text.
  ResultPair pair{false, ""};
  switch (KindOf(account)) {
    case UniversalSdkType::Phone:
      pair = co_await Agent().ResetPasswordByPhone(account, newpassword, smsCode, exp);
      break;
    // An e-mail account confirms the reset by the link mailed to it, so it needs no code.
    case UniversalSdkType::Email:
      pair = co_await Agent().ResetPasswordByEmail(account, newpassword, exp);
      break;
    default: break;
  }
  CommonUiUtil::HideLoadingWindow(TParent());
  co_return pair;
}

Task<ResultPair> AccountSdkController::CommonChangePassword(std::string account, std::string newpassword,
                                                            std::string confirmPassword,
                                                            std::string smdCode) {
  // The format alone is not enough; the configuration must also accept that kind of sign-in. Where
  // only phone sign-in is accepted, a well-formed e-mail address falls through to the refusal at
  // the end.
  if (RegexUtil::IsEmail(account) && Manager().AcceptLoginType(UniversalSdkType::Email)) {
    co_return co_await EmailChangePassword(account, newpassword, confirmPassword);
  }
  if (RegexUtil::IsPhoneNumber(account) && Manager().AcceptLoginType(UniversalSdkType::Phone)) {
    co_return co_await PhoneChangePassword(account, newpassword, confirmPassword, smdCode);
  }
  co_return ShownRefusal("cloudsave/account_invalid", "账号格式不正确");
}

namespace {

// The checks that both password resets share once their own have passed; none when all pass.
std::optional<ResultPair> CheckNewPassword(const std::string& account, const std::string& newpassword,
                                           const std::string& confirmPassword) {
  // Compared first, so the mismatch hook fires whatever else is wrong with the input.
  if (newpassword != confirmPassword) {
    CloudSaveUiUtil::OnPasswordDiffAction();
    return ShownRefusal("cloudsave/different_password", "两次输入密码不一致，请检查密码");
  }
  std::string message;
  // The second check is skipped when the first fails, so `message` holds the text of the check
  // that actually refused.
  if (!AccountSdkController::CheckAccountValid(account, message).first ||
      !ValidatePassword(newpassword, message)) {
    return Shown({false, message});
  }
  return std::nullopt;
}

}  // namespace

Task<ResultPair> AccountSdkController::EmailChangePassword(std::string account, std::string newpassword,
                                                           std::string confirmPassword) {
  if (!RegexUtil::IsEmail(account)) {
    co_return ShownRefusal("cloudsave/email_format_invalid", "邮箱格式不正确，请输入正确的邮箱格式");
  }
  // CheckNewPassword has already shown its refusal, so the pair is returned without Shown.
  if (std::optional<ResultPair> refused = CheckNewPassword(account, newpassword, confirmPassword))
    co_return *refused;
  // The code is left empty because the e-mail branch of BaseChangePassword does not use one.
  co_return Shown(co_await BaseChangePassword(account, newpassword, "", nullptr));
}

Task<ResultPair> AccountSdkController::PhoneChangePassword(std::string account, std::string newpassword,
                                                           std::string confirmPassword, std::string smsCode) {
  if (!RegexUtil::IsPhoneNumber(account)) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  if (!RegexUtil::IsSixNumber(smsCode)) {
    co_return ShownRefusal("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码");
  }
  if (std::optional<ResultPair> refused = CheckNewPassword(account, newpassword, confirmPassword))
    co_return *refused;
  co_return Shown(co_await BaseChangePassword(account, newpassword, smsCode, nullptr));
}

Task<ResultPair> AccountSdkController::EmailAccountBindPhone(std::string phone, std::string password,
                                                             std::string code) {
  if (!RegexUtil::IsPhoneNumber(phone)) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  // Password and code go to the service as entered; just the phone number's format is checked
  // here.
  co_return Shown(co_await Agent().EmailAccountBindPhone(phone, password, code, nullptr));
}

Task<ResultPair> AccountSdkController::BaseChangeAccount(std::string newAccount, std::string password,
                                                         std::string code, ExceptionCallback exp) {
  co_return co_await Agent().BaseChangeAccount(newAccount, password, code, exp);
}

Task<ResultPair> AccountSdkController::CommonChangeAccount(std::string newAccount, std::string password,
                                                           std::string code, std::string) {
  AccountStateManager& manager = Manager();
  if (!manager.HasLoggedIn()) co_return ShownRefusal("cloudsave/not_login", "您尚未登录，请先登录");
  // The route depends on the login plane, not on what was typed. On the PhoneOrEmail plane an
  // e-mail address therefore reaches PhoneChangeAccount and is refused as a phone number. Planes
  // not listed here get the channel-account refusal.
  switch (manager.State.View.LoginPlaneType) {
    case LoginPlaneType::PhoneOrEmail: co_return co_await PhoneChangeAccount(newAccount, password, code);
    case LoginPlaneType::EmailOnly: co_return co_await EmailChangeAccount(newAccount, password, code);
  }
  co_return ShownRefusal("cloudsave/uid_account_cannot_change_account", "渠道账号不允许修改账户");
}

Task<ResultPair> AccountSdkController::EmailChangeAccount(std::string newAccount, std::string password,
                                                          std::string code) {
  // Refers into the live account state, so it is used only before the await; a sign-out or a
  // change during the request could alter it. An account without an address skips the comparison.
  const std::optional<std::string>& current = Manager().State.User.Email;
  if (newAccount.empty() || (current && *current == newAccount) || !RegexUtil::IsEmail(newAccount)) {
    co_return ShownRefusal("cloudsave/email_already_in_use", "邮箱已被使用");
  }
  if (!RegexUtil::IsSixNumber(code)) {
    co_return ShownRefusal("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码");
  }
  if (password.empty()) co_return ShownRefusal("Err/Passwd_format_err", "密码不能为空");
  co_return Shown(co_await BaseChangeAccount(newAccount, password, code, nullptr));
}

Task<ResultPair> AccountSdkController::PhoneChangeAccount(std::string newAccount, std::string password,
                                                          std::string code) {
  if (newAccount.empty() || !RegexUtil::IsPhoneNumber(newAccount)) {
    co_return ShownRefusal("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
  }
  const std::optional<std::string>& current = Manager().State.User.Phone;
  // An exact string comparison, made after the format check, so a malformed number gets the format
  // text instead of this one.
  if (current && *current == newAccount) {
    co_return ShownRefusal("cloudsave/change_phonenumber_different", "请修改不同的手机号");
  }
  if (!RegexUtil::IsSixNumber(code)) {
    co_return ShownRefusal("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码");
  }
  // Only emptiness is tested; the registration rules are not applied to this password.
  if (password.empty()) co_return ShownRefusal("Err/Passwd_format_err", "密码不能为空");
  co_return Shown(co_await BaseChangeAccount(newAccount, password, code, nullptr));
}

}  // namespace sdk::accounts
