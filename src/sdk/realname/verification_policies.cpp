/*
 * Checks a typed identity in two stages, first locally and then at the identity-check service, and
 * turns each outcome into a SetRealName value with a localized message. RunForm opens a form and
 * waits on a shared task source. A submission goes through HandleSubmission, which runs the
 * policy's PreCheck and then its VerifyRealNameInfo under a loading window; the source completes
 * only on success or when the form itself fails to launch. The Vietnamese policy carries its
 * additional fields from the first stage to the second as JSON text. Exceptions inside the service
 * coroutines are caught there and become error results.
 */
#include "sdk/realname/verification_policies.h"

#include <sys/utsname.h>

#include <cctype>
#include <memory>

#include "engine/core/clock.h"
#include "sdk/accounts/regex_util.h"
#include "sdk/kit/util/json_util.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/info_sources.h"
#include "sdk/realname/realname_async.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_views.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

constexpr double kVerifyTimeout = 10;
// Handed to the loading window when it opens; HandleSubmission hides the window itself as soon as
// the check has ended.
constexpr float kLoadingSeconds = 30;
constexpr float kMessageSeconds = 4;
constexpr std::string_view kVietnamese = "Vietnamese";

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

// Both countries' checks share these texts through Failed, which hands them to MapServiceFailure.
const ServiceErrorTexts kSetTexts{
    .unreachableLog = "GetRealNameInfoError Fail NETWORK_UNREACHABLE！",
    .internalKey = "realname/unknown_error_set_realname_info",
    .internalDefault = "设置实名信息失败，未知错误",
    .internalLog = "[MT] SetRealNameInfoError Fail InternalError！",
    .exceptionLog = "GetRealNameInfoError Fail NetworkException",
    .responseLogPrefix = "SetRealNameInfoError Fail ",
    .certificateLog = "setRealNameError Fail Certificate AuthenticationException！",
};

// Called from the catch-all handlers of both service checks, so a failed call and the
// runtime_errors thrown here on incomplete data end up as the same kind of error value.
RealNameError Failed(std::exception_ptr failure) {
  return MapServiceFailure(failure, kSetTexts, "realname/unknown_error_set_realname",
                           "校验实名信息失败，未知错误");
}

// HandleSubmission writes the raw message to the log and shows the localized one on screen, so the
// two must not be swapped.
RealNameError Error(int code, std::string raw, const std::string& key, const std::string& fallback) {
  return {.StatusCode = code, .RawMessage = std::move(raw), .LocalizationMessage = NetText(key, fallback)};
}

// Every local refusal has the same status code; only the raw text and the shown text tell which
// field was at fault.
PreCheckRealNameInfoError LocalFailure(std::string raw, std::string text) {
  return {.StatusCode = static_cast<int>(RealNameErrorCode::RealNameLocalCheckFailed),
          .RawMessage = std::move(raw),
          .LocalizationMessage = std::move(text)};
}

// Names its language explicitly, unlike the NetText calls that word the service's results.
std::string InVietnamese(const std::string& key, const std::string& fallback) {
  return NetTextIn(key, std::string(kVietnamese), fallback);
}

// An empty text counts as blank, as the loop then finds nothing to object to.
bool IsBlank(const std::string& text) {
  for (const char c : text) {
    // The cast is needed: bytes of a Chinese or Vietnamese name are negative where char is signed,
    // and std::isspace is undefined for negative values other than EOF.
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The length is in bytes and only ASCII digits pass, so a text accepted here can be cut with
// substr and read with std::stoi without failing. VerifyCCCD relies on that.
bool AllDigits(const std::string& text, size_t count) {
  if (text.size() != count) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// System name and machine type, such as "Linux x86_64"; sent to the service as DeviceRegister. A
// failing uname gives a fixed word, so the request can still be made.
std::string DeviceModel() {
  utsname name{};
  if (uname(&name) != 0) return "desktop";
  return std::string(name.sysname) + " " + name.machine;
}

// Lenient integer syntax: blanks around, a sign, group separators and a zero fraction.
std::optional<int> LenientInteger(const std::string& text) {
  // The half-open range from begin to end shrinks past the blanks on both sides, so " 07 " is read
  // as 7.
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin == end) return std::nullopt;
  bool negative = false;
  // The sign is consumed in the same expression that tests it. A sign with nothing behind it
  // passes here and is refused by the digits check after the loop.
  if (text[begin] == '+' || text[begin] == '-') negative = text[begin++] == '-';
  int64_t value = 0;
  bool digits = false, fraction = false;
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    // After the point only zeros are accepted: "5.0" and "5." give 5, "5.5" gives none.
    if (fraction) {
      if (c != '0') return std::nullopt;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      digits = true;
      // Tested after each digit, so value is at most 1,000,000,000 before the next multiplication
      // by ten and cannot overflow int64_t; the final value also fits an int with either sign.
      if (value > 1'000'000'000) return std::nullopt;
    } else if (c == ',' && digits) {
      // Separators are skipped wherever they stand after the first digit, so "2,001" and "20,01"
      // both read as 2001, while ",5" is refused.
      continue;
    } else if (c == '.' && digits) {
      fraction = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return static_cast<int>(negative ? -value : value);
}

// The month is range-checked before it indexes kDays, and the year must have one to four digits'
// worth of value, 1 to 9999.
bool IsRealDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 1900 divides by 100 but not by 400, so 29 February 1900 is refused; 2000
  // divides by 400, so 29 February 2000 is accepted.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The texts are taken by value so that they live in the coroutine's frame while it is suspended.
// The client is a plain pointer and must outlive the task.
Task<SetRealName> ChinaVerify(RealNameClient* client, std::string name, std::string idcard) {
  try {
    // The call receives this object's address, so it has to be a local of the coroutine, which
    // keeps its place across the suspension, and not a temporary.
    const idcheck::ValidateRequest request{
        .Idcard = idcard,
        .Name = name,
        .Waitms = RealNameVerificationPolicy_VelkaroServer::kWaitMilliseconds};
    const idcheck::ValidateResponse reply =
        co_await WithTimeout(client->Client.ValidateAsync(&request), kVerifyTimeout);
    // Success needs both a PASS status and a user. Name, gender and birth date are taken from the
    // answer, but the identity number is the one that was typed.
    if (reply.Status == idcheck::ValidateStatus::PASS && reply.User) {
      co_return SetRealName::Ok(
          {.RealNameInfo = {.Uid = CurrentUserId(),
                            .Name = reply.User->Name,
                            .Gender = reply.User->Gender,
                            .IdCardNumber = idcard,
                            .BirthDateUnixTime = reply.User->Birthday,
                            .DateFrom = DataFrom::VelkaroServer},
           .LocalizationMessage = NetText("realname/set_realname_success", "设置实名信息成功")});
    }
    // Thrown to reach the handler at the end, which maps it like a failed call; the switch below
    // dereferences the user.
    if (!reply.User) throw std::runtime_error("the identity check answered without its user");
    // From here the user's own status decides, not the reply's: a reply that is not PASS, with a
    // user marked PENDING, is reported as Pending. Anything other than PENDING or REJECT takes the
    // default branch.
    switch (reply.User->Status) {
      case idcheck::ValidateStatus::PENDING:
        co_return SetRealName::Err(Error(static_cast<int>(RealNameErrorCode::Pending), "Pending",
                                         "realname/set_realname_pending", "设置实名，实名信息正在校验中"));
      case idcheck::ValidateStatus::REJECT:
        co_return SetRealName::Err(Error(static_cast<int>(RealNameErrorCode::Reject), "Reject",
                                         "realname/set_realname_reject",
                                         "设置实名信息失败，实名信息校验未通过"));
      default:
        co_return SetRealName::Err(Error(static_cast<int>(RealNameErrorCode::UnkonwnError), "UnkonwnError",
                                         "realname/set_realname_unknown_error",
                                         "设置实名信息失败，未知错误"));
    }
  } catch (...) {
    co_return SetRealName::Err(Failed(std::current_exception()));
  }
}

// The extra text must be the JSON that HandleSubmission makes from the PreCheck result; address,
// e-mail, phone and birth date come out of it, while name and number arrive as arguments.
Task<SetRealName> VietnamVerify(RealNameClient* client, std::string name, std::string idcard,
                                std::string extra) {
  try {
    const std::optional<PreCheckRealNameInfoResult> form =
        JsonUtil::ParseJson<PreCheckRealNameInfoResult>(extra);
    // Text that cannot be parsed ends in the handler below before any request is sent.
    if (!form) throw std::runtime_error("the form's details do not read");
    const std::string model = DeviceModel();
    Log("[MT] deviceModel:" + model);
    // UserName is the address supplied by Links, Email the one typed into the form. AgreeTermTime
    // is the moment this request is built, not a time taken from the form.
    const idcheck::ValidateVNRequest request{.UserName = Links().userEmail(),
                                             .FullName = name,
                                             .Address = form->Address,
                                             .Email = form->Email,
                                             .PhoneNumber = form->PhoneNumber,
                                             .IdentifyNumber = idcard,
                                             .Birthday = form->BirthDateUnixTime,
                                             .DeviceRegister = model,
                                             .AgreeTermTime = engine::Clock::UtcNow().UnixSeconds()};
    const idcheck::ValidateVNResponse reply =
        co_await WithTimeout(client->Client.ValidateVNAsync(&request), kVerifyTimeout);
    // The user is required before the status is looked at, so a REJECT without a user comes out as
    // a general failure and not as a refusal.
    if (!reply.User) throw std::runtime_error("the identity check answered without its user");
    // A refused identity must not count as verified, nor be cached.
    if (reply.Status == idcheck::ValidateStatus::REJECT) {
      co_return SetRealName::Err(Error(static_cast<int>(RealNameErrorCode::Reject), "Reject",
                                       "realname/set_realname_reject",
                                       "设置实名信息失败，实名信息校验未通过"));
    }
    // Gender is left at its default here, unlike in the result of ChinaVerify.
    co_return SetRealName::Ok(
        {.RealNameInfo = {.Uid = CurrentUserId(),
                          .Name = reply.User->FullName,
                          .IdCardNumber = idcard,
                          .BirthDateUnixTime = reply.User->Birthday,
                          .DateFrom = DataFrom::VelkaroServer},
         .LocalizationMessage = NetText("realname/set_realname_success", "设置实名信息成功")});
  } catch (...) {
    co_return SetRealName::Err(Failed(std::current_exception()));
  }
}

void ShowMessage(const std::string& text) { Links().showMessage(text, kMessageSeconds); }

// Checks one submission and, when it passes, asks the service; the form stays open on any failure.
Task<> HandleSubmission(RealNameClient* client, RealNameVerificationPolicy* policy,
                        LaunchSetRealNameViewResult form,
                        std::shared_ptr<engine::TaskSource<SetRealName>> done, bool vietnam) {
  // A virtual call, so the policy that opened the form also decides what a complete submission is.
  const PreCheckRealNameInfo checked = policy->PreCheck(form);
  if (!checked.IsOk()) {
    ShowMessage(checked.Error.LocalizationMessage);
    // The task source stays open, so RunForm keeps waiting and the form can be submitted again.
    co_return;
  }
  Links().showLoadingWindow(kLoadingSeconds);
  Log("[MT] Start Verify RealName Info, form type:" + form.Type);
  // Only the Vietnamese check reads this text. It holds the checked data, with the dates already
  // converted to Unix seconds.
  const std::string extra = vietnam ? JsonUtil::ToJson(checked.Data) : "";
  const SetRealName result =
      co_await policy->VerifyRealNameInfo(*client, form.Name, form.IdCardNumber, form.Type, extra);
  if (vietnam) Log("[MT] Hide Loading Window");
  // Hidden before the result is examined, so that the failure and success paths both leave without
  // the window. The two service checks report their failures as results, so this line is reached
  // after those too.
  Links().hideLoadingWindow();
  if (!result.IsOk()) {
    LogErr("[MT] Set ReanName Info Failure,Error:" + result.Error.RawMessage);
    ShowMessage(result.Error.LocalizationMessage);
    // As with a failed local check, the source is not completed: the user can correct the form and
    // try again.
    co_return;
  }
  Log("[MT] Set RealName Info Success");
  if (vietnam) {
    VerifyRealNameViewVietnam::DoDestroy();
  } else {
    VerifyRealNameView::DoDestroy();
  }
  ShowMessage(result.Data.LocalizationMessage);
  // Comes last, so that the form is closed and the message requested before whoever awaits RunForm
  // goes on.
  done->Complete(result);
}

// Shared ownership keeps the task source alive for the form's callback, a running submission and
// this coroutine, whichever ends last. The client and the policy are plain pointers and must
// outlive the form.
Task<SetRealName> RunForm(RealNameClient* client, RealNameVerificationPolicy* policy, bool vietnam) {
  auto done = std::make_shared<engine::TaskSource<SetRealName>>();
  auto onSubmission = [client, policy, done, vietnam](LaunchSetRealNameView submission) {
    // The form could not be launched, so no submission can follow; the error completes the source,
    // or the awaiting caller would hang.
    if (!submission.IsOk()) {
      Log("[MT] Launch SetRealNameView Fail,Error:" + submission.Error.RawMessage);
      done->Complete(SetRealName::Err(submission.Error));
      return;
    }
    // Not awaited: the callback returns to the view, and the outcome travels through the shared
    // source alone.
    HandleSubmission(client, policy, submission.Data, done, vietnam);
  };
  if (vietnam) {
    VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable(onSubmission);
  } else {
    VerifyRealNameView::LaunchSetRealNameViewObservable(onSubmission);
  }
  co_return co_await done->GetTask();
}

// Being marked noreturn, it lets the functions below that have a return type end without a return
// statement.
[[noreturn]] void NotImplemented() { throw std::logic_error("The method or operation is not implemented."); }

}  // namespace

// A plain function and not a coroutine: it only passes its arguments on. Type and extra are
// ignored for this form.
Task<SetRealName> RealNameVerificationPolicy_VelkaroServer::VerifyRealNameInfo(RealNameClient& client,
                                                                               std::string name,
                                                                               std::string idcard,
                                                                               std::string, std::string) {
  return ChinaVerify(&client, std::move(name), std::move(idcard));
}

// Passing this lets HandleSubmission call back into this policy's PreCheck and VerifyRealNameInfo,
// so the policy must exist for as long as the form does.
Task<SetRealName> RealNameVerificationPolicy_VelkaroServer::StartSetRealNameViewObservable(
    RealNameClient& client) {
  return RunForm(&client, this, /*vietnam=*/false);
}

// The first empty field decides the message. Only emptiness is tested; the number is sent to the
// service without a local look at its format.
PreCheckRealNameInfo RealNameVerificationPolicy_VelkaroServer::PreCheck(
    const LaunchSetRealNameViewResult& form) {
  if (form.Name.empty()) {
    return PreCheckRealNameInfo::Err(
        LocalFailure("The Name Can Not Be Empty", NetText("realname/name_not_be_null", "姓名不能为空")));
  }
  if (form.IdCardNumber.empty()) {
    return PreCheckRealNameInfo::Err(LocalFailure("The Idcard Can Not Be Empty",
                                                  NetText("realname/idcard_not_be_null", "身份证不能为空")));
  }
  if (form.Type.empty()) {
    return PreCheckRealNameInfo::Err(
        LocalFailure("The Type Can Not Be Empty", NetText("realname/type_not_be_null", "检查类型不能为空")));
  }
  return PreCheckRealNameInfo::Ok({.Name = form.Name, .IdCardNumber = form.IdCardNumber, .Type = form.Type});
}

// The type is ignored, but extra is required: an empty or unreadable one yields an error result
// from VietnamVerify.
Task<SetRealName> RealNameVerificationPolicy_Vietnam::VerifyRealNameInfo(RealNameClient& client,
                                                                         std::string name, std::string idcard,
                                                                         std::string, std::string extra) {
  return VietnamVerify(&client, std::move(name), std::move(idcard), std::move(extra));
}

Task<SetRealName> RealNameVerificationPolicy_Vietnam::StartSetRealNameViewObservable(RealNameClient& client) {
  return RunForm(&client, this, /*vietnam=*/true);
}

// Presence is checked field by field before the stricter formats, and the first failure ends the
// check. A form with the phone number "12345" and no issuing authority is therefore told about the
// authority first, and about the phone only on the next attempt.
PreCheckRealNameInfo RealNameVerificationPolicy_Vietnam::PreCheck(const LaunchSetRealNameViewResult& form) {
  // The raw English text is for the error's record; the key selects the Vietnamese text that is
  // shown.
  auto fail = [](std::string raw, const std::string& key, const std::string& fallback) {
    return PreCheckRealNameInfo::Err(LocalFailure(std::move(raw), InVietnamese(key, fallback)));
  };
  if (IsBlank(form.Name)) return fail("The Name Can Not Be Empty", "realname/empty_name", "请填写有效的姓名");
  if (IsBlank(form.Address))
    return fail("The Address Can Not Be Empty", "realname/address_invalid", "请输入有效的居住地址");
  if (!accounts::RegexUtil::IsEmail(form.Email))
    return fail("The Email Can Not Be Empty", "realname/email_format_invalid", "电子邮件格式错误");
  if (IsBlank(form.PhoneNumber))
    return fail("The Phone Number Can Not Be Empty", "realname/phone_invalid", "请输入有效的电话号码");
  if (IsBlank(form.IdCardNumber))
    return fail("The IdCardNumber Can Not Be Empty", "realname/empty_id", "请填写有效的证件信息");
  // The converted time is kept for the result at the end, so the later stages never parse the
  // typed date again.
  const auto [birthOk, birth] = GetUnix(form.BirthYear, form.BirthMonth, form.BirthDay);
  if (!birthOk) return fail("The BirthDate Is Invalid", "realname/birth_invalid", "请输入有效的出生日期");
  if (IsBlank(form.ApprovalAuthPlace))
    return fail("The ApprovalAuthPlace Can Not Be Empty", "realname/approval_auth_place_invalid",
                "请输入有效的签批机关");
  const auto [approvalOk, approval] =
      GetUnix(form.ApprovalDateYear, form.ApprovalDateMonth, form.ApprovalDateDay);
  if (!approvalOk)
    return fail("The ApprovalDate Is Invalid", "realname/approval_date_invalid", "请输入有效的签批日期");
  // Exactly ten ASCII digits: spaces, dashes or a leading plus sign are refused, not stripped.
  if (!AllDigits(form.PhoneNumber, 10))
    return fail("The PhoneNumber Format Is Invalid", "realname/phone_format_invalid", "电话号码格式错误");
  // The digit count selects the kind of document, 12 for VerifyCCCD and 9 for VerifyCMND; any
  // other length, or a letter, is a format error. The digit check must come first, as both
  // functions take it for granted.
  if (AllDigits(form.IdCardNumber, 12)) {
    const auto [ok, message] = VerifyCCCD(form.IdCardNumber);
    // The message is already in Vietnamese, so it goes straight into the error without passing
    // through fail.
    if (!ok) return PreCheckRealNameInfo::Err(LocalFailure("The CCCD Format Is Invalid", message));
  } else if (AllDigits(form.IdCardNumber, 9)) {
    const auto [ok, message] = VerifyCMND(form.IdCardNumber);
    if (!ok) return PreCheckRealNameInfo::Err(LocalFailure("The CMND Format Is Invalid", message));
  } else {
    return fail("The IdCardNumber Format Is Invalid", "realname/invalid_certificate_id", "身份证号格式错误");
  }
  return PreCheckRealNameInfo::Ok({.Name = form.Name,
                                   .IdCardNumber = form.IdCardNumber,
                                   .PhoneNumber = form.PhoneNumber,
                                   .Email = form.Email,
                                   .Address = form.Address,
                                   .Type = form.Type,
                                   .BirthDateUnixTime = birth,
                                   .ApprovalDateUnixTime = approval,
                                   .ApprovalAuthPlace = form.ApprovalAuthPlace});
}

// All three texts must be numbers and form a real date: "2001", "2", "29" reads well but fails, as
// February 2001 has 28 days. Callers must test the flag and not the number, since 0 is also a
// valid time.
std::pair<bool, int64_t> RealNameVerificationPolicy_Vietnam::GetUnix(const std::string& srcyear,
                                                                     const std::string& srcmonth,
                                                                     const std::string& srcday) {
  const std::optional<int> year = LenientInteger(srcyear), month = LenientInteger(srcmonth),
                           day = LenientInteger(srcday);
  if (!year || !month || !day) return {false, 0};
  if (!IsRealDate(*year, *month, *day)) {
    LogErr("[MT] GetUnix: the date does not exist");
    return {false, 0};
  }
  const engine::DateTime local = engine::DateTime::From({.year = *year, .month = *month, .day = *day});
  // The date is taken as local midnight and then converted: at UTC+7, 2 January 1970 becomes 17:00
  // UTC of the day before, which is 61200.
  return {true, engine::Clock::ToUtc(local).UnixSeconds()};
}

// Needs a text that begins with three digits, as std::stoi throws on anything else. It reads in
// base ten despite leading zeros: "096" is 96 and passes, "097" and "000" do not.
std::pair<bool, std::string> RealNameVerificationPolicy_Vietnam::VerifyCCCD(const std::string& id) {
  const int province = std::stoi(id.substr(0, 3));
  if (province == 0 || province >= 97) {
    return {false, InVietnamese("realname/invalid_certificate_id", "身份证号格式错误")};
  }
  // The century digit has a row for every digit, and the two-digit year is not compared with the birth date.
  return {true, ""};
}

// The table is keyed by the first digit as text. A number starting with "01" passes if the list
// under "0" contains "01"; a first digit with no entry, or with an empty list, is refused. The
// text is empty on success.
std::pair<bool, std::string> RealNameVerificationPolicy_Vietnam::VerifyCMND(const std::string& id) {
  const auto& table = RealNameConfigManager::Instance().CmndAuthPlacePrefix2Id;
  const auto found = table.find(id.substr(0, 1));
  if (found != table.end()) {
    for (const std::string& prefix : found->second) {
      if (id.starts_with(prefix)) return {true, ""};
    }
  }
  return {false, InVietnamese("realname/invalid_certificate_id", "身份证号格式错误")};
}

// Not a coroutine, so the exception leaves the call itself and is not held in the returned task.
// The same goes for StartSetRealNameViewObservable below.
Task<SetRealName> RealNameVerificationPolicy_LocalClient::VerifyRealNameInfo(RealNameClient&, std::string,
                                                                             std::string, std::string,
                                                                             std::string) {
  NotImplemented();
}
Task<SetRealName> RealNameVerificationPolicy_LocalClient::StartSetRealNameViewObservable(RealNameClient&) {
  NotImplemented();
}
PreCheckRealNameInfo RealNameVerificationPolicy_LocalClient::PreCheck(const LaunchSetRealNameViewResult&) {
  NotImplemented();
}
std::string RealNameVerificationPolicy_LocalClient::HandleExtra(const std::string&) { NotImplemented(); }

}  // namespace sdk::realname
