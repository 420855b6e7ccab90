/*
 * Applies one set of play and spending rules per region. Mainland China goes by age, calendar day,
 * hour and payment limits, and Vietnam by age and the seconds played today. Vietnam's play time
 * takes a loop through the local cache: UpdateGameTimeCache extends a record, UploadGameTime
 * reports the unreported part, and GetCaculatedDayGameTime adds the records to the service's
 * figure for CanPlay to judge. A map shared between the Vietnam policy and its running uploads
 * tells which seconds went out after that figure was fetched. Dates are compared as day numbers at
 * a region's own offset, and CanPlay and CanPurchase need the player's real-name information to be
 * present in the regions that judge by age.
 */
#include "sdk/realname/anti_addiction_policies.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_client.h"
#include "sdk/realname/info_sources.h"
#include "sdk/realname/realname_async.h"
#include "sdk/realname/realname_cache_manager.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_utils.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/log_helper.h"

namespace sdk::realname {
namespace {

// The Vietnam refusals ask for their text in this language by name, through NetTextIn, while the
// Chinese ones go through NetText.
constexpr std::string_view kVietnamese = "Vietnamese";
constexpr float kLoadingSeconds = 30;
constexpr int64_t kDaySeconds = 86400;

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

// The one clock for ages, calendar days and the purge of records. The purchase throttle does not
// use it: it runs on MonotonicNow, so a correction of this time neither shortens nor lengthens its
// window.
DateTimeOffset Now() { return ServerTimePoller::Instance().GetCurrentTime(); }

// Marked noreturn so that functions with a return type can consist of this call alone.
[[noreturn]] void NotImplemented() { throw std::logic_error("The method or operation is not implemented."); }

// Whole years at that offset between a birth time and now; a birth after now is age 0, not a huge number.
uint32_t AgeAt(int64_t birthUnix, DateTimeOffset now, int offsetMinutes) {
  const auto birth = RealNameUtils::FromUnix(birthUnix, offsetMinutes).Local().ToCalendar();
  const auto today = RealNameUtils::At(now, offsetMinutes).Local().ToCalendar();
  // The difference of years is one too high until the birthday comes. Born 15 June 2008, a player
  // gets 18 - 1 = 17 on 14 June 2026 and 18 on the 15th.
  int age = today.year - birth.year;
  if (today.month < birth.month || (today.month == birth.month && today.day < birth.day)) --age;
  return age < 0 ? 0 : static_cast<uint32_t>(age);
}

// The day number of a moment at that offset.
int64_t DayAt(int64_t unixSeconds, int offsetMinutes) {
  const int64_t local = unixSeconds + offsetMinutes * 60LL;
  // Division in C++ rounds toward zero, which would put the last day before 1970 into day 0. The
  // shift makes it round down: local -1 gives -86400 / 86400 = -1, and local -86401 gives -2.
  return local >= 0 ? local / kDaySeconds : (local - kDaySeconds + 1) / kDaySeconds;
}

// The inverse of DayAt: the UTC second at which the day after the given one begins at that offset.
// Day 0 at offset 420 gives 86400 - 25200 = 61200, which DayAt puts into day 1.
int64_t MidnightAfterDay(int64_t day, int offsetMinutes) {
  return (day + 1) * kDaySeconds - offsetMinutes * 60LL;
}

// Compares China dates, not UTC dates. An entry for 2 January 00:00 in China is 1 January 16:00
// UTC, yet it must match a moment at 2 January 05:00 UTC, which is 13:00 on the same China day.
bool SameChinaDate(const DateTimeOffset& entry, const DateTimeOffset& now) {
  return DayAt(entry.Utc().UnixSeconds(), kChinaOffsetMinutes) ==
         DayAt(now.Utc().UnixSeconds(), kChinaOffsetMinutes);
}

bool Listed(const std::vector<DateTimeOffset>& days, const DateTimeOffset& now) {
  return std::any_of(days.begin(), days.end(),
                     [&](const DateTimeOffset& day) { return SameChinaDate(day, now); });
}

// Returns a reference into the client's own optional, so it holds only as long as the client keeps
// that information. A coroutine that suspends must copy what it needs first, as the China
// CanPurchase does. Throws std::logic_error when there is no information.
const RealNameInfo& CurrentInfo(RealNameClient& client) {
  const std::optional<RealNameInfo>& info = client.GetCurrentRealNameInfo();
  if (!info) throw std::logic_error("the anti-addiction rules need the player's real-name information");
  return *info;
}

// Whether an entry was written by a newer version than this build's, whose form it may not read. A version
// that is not a number is not newer.
bool IsNewer(const std::string& version) {
  int number = 0;
  const auto [end, error] = std::from_chars(version.data(), version.data() + version.size(), number);
  int own = 0;
  const std::string_view ours = RealNameCacheManager::Version;
  std::from_chars(ours.data(), ours.data() + ours.size(), own);
  // The whole string has to be a number: with an own version of 2, "3" is newer, while "3x" stops
  // before the end and an empty string gives an error, so neither counts as newer.
  return error == std::errc() && end == version.data() + version.size() && number > own;
}

// The seconds between two moments in days, with the fraction.
double TotalDays(int64_t seconds) { return static_cast<double>(seconds) / kDaySeconds; }

// Drops the records that start in the future or more than a week ago, then saves the entry.
void PurgeAndSave(AntiAddictionCacheDataItem item, const std::string& path, const char* owner) {
  // One reading of the clock serves all records, so they are judged against the same moment. A
  // record that starts exactly now is kept, which a play session that has just begun relies on.
  const int64_t now = Now().Utc().UnixSeconds();
  const size_t before = item.PlaytimeRecords.size();
  std::erase_if(item.PlaytimeRecords, [&](const AntiAddictionPlaytimeRecord& record) {
    if (record.StartUnix > now) {
      LogErr(fmt::format("[MT] {} a play-time record starts after now: {}", owner, record.StartUnix));
      return true;
    }
    // Age is measured from the start of the record, not its end, and with the fraction of a day. A
    // record at exactly the retention limit stays, and one second later it goes.
    return TotalDays(now - record.StartUnix) > AntiAddictionPolicy_Vietnam::kRetentionDays;
  });
  Log(fmt::format("[MT] {} removed {} play-time records", owner, before - item.PlaytimeRecords.size()));
  RealNameCacheManager::Instance().SaveAntiAddictionCacheData(item, path);
}

// The failures of the game-time and spending queries as error records, in the order the rules give them.
RealNameError QueryFailure(std::exception_ptr failure, const std::string& otherKey,
                           const std::string& otherDefault) {
  // Serves both the spending query and the game-time query, which differ just in the text key and
  // default they bring. Both call it from a catch block with the current exception.
  const ServiceErrorTexts texts{.unreachableLog = "[MT] query failed: NETWORK_UNREACHABLE",
                                .internalKey = otherKey,
                                .internalDefault = otherDefault,
                                .internalLog = "[MT] query failed: InternalError",
                                .exceptionLog = "[MT] query failed: NetworkException",
                                .responseLogPrefix = "[MT] query failed: ",
                                .certificateLog = "[MT] query failed: Certificate AuthenticationException"};
  return MapServiceFailure(failure, texts, otherKey, otherDefault);
}

// Why a heartbeat or an upload failed, for the log: the transport's two failures in words, else the
// exception's message; the "msg" of the service's "Response" detail, or the certificate, says it better.
// A detail that is not a JSON object (a 500's plain text) leaves the reason as it was: the failure is
// still logged.
std::string FailureReason(std::exception_ptr failure, int& status) {
  try {
    // Rethrowing is how the type of a stored exception can be told apart. The pointer must not be
    // null, which holds for callers that pass std::current_exception() from inside a catch block.
    std::rethrow_exception(failure);
  } catch (const ApiException& error) {
    status = error.StatusCode;
    // Each later step may replace the reason, so the order is the ranking: the exception's
    // message, then the fixed text for a transport failure, then the service's own message, and
    // the certificate last of all.
    std::string reason = error.what();
    if (error.StatusCode == ApiException::kLocalFailure) reason = "网络连接异常";
    if (error.StatusCode == ApiException::kNoNetwork) reason = "网络连接不可达，请检查是否开启网络连接";
    try {
      if (const std::optional<std::string> msg = ResponseDetailMsg(error)) reason = *msg;
    } catch (const std::exception&) {
    }
    if (IsCertificateFailure(error)) reason = "Certificate AuthenticationException";
    return reason;
  } catch (const std::exception& error) {
    // Status 0 tells the log that the failure was not an ApiException and carries no code of its
    // own.
    status = 0;
    return error.what();
  } catch (...) {
    status = 0;
    return "unknown failure";
  }
}

// Builds each refusal to play. In the calls below justNotice is true just for Vietnam's 150-minute
// message, and poller is false just for Vietnam's age limit, an answer that more or less play time
// does not change.
CheckCanPlay Refuse(RealNameErrorCode code, std::string raw, std::string text, bool justNotice, bool poller) {
  return CheckCanPlay::Err({.NeedShowAntiAddictionPopUp = true,
                            .JustNotice = justNotice,
                            .StatusCode = static_cast<int>(code),
                            .RawMessage = std::move(raw),
                            .LocalizationMessage = std::move(text),
                            .NeedAntiAddictionPoller = poller});
}

// The text is looked up at run time, so fmt cannot check it when compiling. A text may leave out
// some of the four values, but a placeholder beyond {3} makes fmt throw a format_error.
std::string Format4(std::string text, uint32_t a, uint32_t b, float c, float d) {
  return fmt::format(fmt::runtime(text), a, b, c, d);
}

}  // namespace

// China mainland.

std::string AntiAddictionPolicy_ChinaMainLand::AntiAddictionCachePath() const {
  // The policies in this code that name a path each use their own cache name, so records kept
  // under one region's rules are not counted under another's.
  return RealNameCacheManager::PathBelowInternalFolder("AntiAddiction", "Cache_ChinaMainLand");
}

uint32_t AntiAddictionPolicy_ChinaMainLand::GetAge(int64_t timestamp) {
  // Age is counted on the China calendar, so a birthday begins at midnight there, wherever the
  // device is.
  return AgeAt(timestamp, Now(), kChinaOffsetMinutes);
}

Task<CheckCanPlay> AntiAddictionPolicy_ChinaMainLand::CanPlay(RealNameClient& realNameClient,
                                                              AntiAddictionClient&) {
  const RealNameConfigManager& config = RealNameConfigManager::Instance();
  const uint32_t age = GetAge(CurrentInfo(realNameClient).BirthDateUnixTime);
  // The game's own minimum age comes before any other test, so a player below it is refused even
  // on a holiday evening. It applies when the configuration switches it on.
  if (config.IsCadpaLimit() && age < config.GetAgeOfCadpa()) {
    const uint32_t cadpa = config.GetAgeOfCadpa();
    co_return Refuse(RealNameErrorCode::CadpaAgeLimit, "Can not play under CADPA age limit",
                     fmt::format(fmt::runtime(NetText("antiaddiction/can_not_play_under_cadpa_age_limit",
                                                      "本游戏暂不支持实名认证为{0}周岁以下的用户登录游玩。{1}"
                                                      "周岁及以上的未成年人用户，只能在周五、周六、周日和法定"
                                                      "节假日的20时至21时进行游戏，其他时间不可进行游戏。")),
                                 cadpa, cadpa),
                     false, true);
  }
  // An adult's answer depends on neither the day nor the hour, so no poller is asked for.
  if (IsAdult(age)) co_return CheckCanPlay::Ok({.NeedAntiAddictionPoller = false});
  const DateTimeOffset now = Now();
  const bool holiday = Listed(config.Holidays, now);
  const bool weekend = RealNameUtils::IsWeekendInChina(now);
  // With the TiaoXiu calendar on, extra rest days count as play days, and a weekend day listed in
  // WorkDays does not. A Sunday in WorkDays is then refused unless it is also a holiday, whereas
  // with the calendar off the same Sunday is allowed.
  const bool allowed = config.UseTiaoXiu() ? holiday || Listed(config.TiaoXiuDays, now) ||
                                                 (weekend && !Listed(config.WorkDays, now))
                                           : holiday || weekend;
  // Both the day and the hour must fit. The poller is asked for although the answer is yes,
  // because the answer turns to no when the hour has passed during play.
  if (allowed && RealNameUtils::IsInTimeRangeChinaLocal(now, kPlayStartHour, kPlayEndHour)) {
    co_return CheckCanPlay::Ok({.NeedAntiAddictionPoller = true});
  }
  co_return Refuse(RealNameErrorCode::CanPlayNotInAllowedTime, "Can not play in allowed time",
                   NetText("antiaddiction/can_not_play_in_allowed_time",
                           "亲爱的玩家，您当前登录账号的实名信息为未成年人，根据国家新闻出版署《关于防止未成"
                           "年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
                           "切实防止未成年人沉迷网络游戏的通知》要求，目前已对您进行登录限制。未成年人只能在"
                           "周五、周六、周日和法定节假日的20时至21时进行游戏，其他时间不可进行游戏。"),
                   false, true);
}

// Tests run from cheap to costly: age, age band, single limit, the cached month's total, and the
// service's total last. The first four need no network call, and a refusal by any of them ends the
// check there.
Task<CheckCanPurchase> AntiAddictionPolicy_ChinaMainLand::CanPurchase(double price,
                                                                      RealNameClient& realNameClient) {
  const auto& bands = RealNameConfigManager::Instance().PaymentLimitChina2024;
  // The price comes in hundredths and the limits are in yuan, so 4800 is compared as 48.
  const double yuan = price / 100;
  // A copy, since the Uid is used again after the co_await below, when the client's information
  // may have been replaced.
  const RealNameInfo info = CurrentInfo(realNameClient);
  const uint32_t age = GetAge(info.BirthDateUnixTime);
  if (age >= 18) co_return CheckCanPurchase::Ok({.StatusCode = 0, .RemainingAmount = -100});
  // The first band stands for the ages that may not pay, so its end is the lowest paying age and
  // the table must be in ascending order. With bands 0-8, 8-16 and 16-18 this is 8, and age 7 is
  // refused. An empty table gives 0, refuses nobody here and leads to the refusal for a missing
  // band.
  const uint32_t youngest = bands.empty() ? 0 : bands.front().AgeEnd;
  if (age < youngest) {
    co_return CheckCanPurchase::Err(
        {.StatusCode = static_cast<int>(RealNameErrorCode::PaymentLimitNotEnough),
         .RawMessage = "Payment limit not found",
         .LocalizationMessage =
             fmt::format(fmt::runtime(NetText(
                             "antiaddiction/payment_limit_not_enough",
                             "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格"
                             "管理 切实防止未成年人沉迷网络游戏的通知》要求，未满{0}周岁的用户不能充值。")),
                         youngest)});
  }
  const PaymentLimit_China_2024* band = nullptr;
  for (const PaymentLimit_China_2024& row : bands) {
    // The start belongs to a band and the end does not, so age 16 falls into 16-18 and not into
    // 8-16. There is no break: if bands overlap, the last match wins.
    if (row.AgeStart <= age && age < row.AgeEnd) band = &row;
  }
  if (!band) {
    co_return CheckCanPurchase::Err(
        {.StatusCode = static_cast<int>(RealNameErrorCode::PaymentLimitNotFound),
         .RawMessage = "Payment limit not found",
         .LocalizationMessage = fmt::format(
             fmt::runtime(NetText(
                 "antiaddiction/payment_limit_not_found",
                 "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
                 "切实防止未成年人沉迷网络游戏的通知》，未满{0}周岁的用户不能充值。请合理安排，适度消费。")),
             youngest)});
  }
  // Copied because the monthly limit is read again after the co_await, while the pointer leads
  // into the shared configuration and is good only as long as that table stays unchanged.
  const PaymentLimit_China_2024 limits = *band;
  const std::string limitText =
      "根据国家新闻出版署《关于防止未成年人沉迷网络游戏工作的通知》与《关于进一步严格管理 "
      "切实防止未成年人沉迷网络游戏的通知》要求，{0}周岁以上未满{1}周岁的用户，单次充值金额不得超过{2}"
      "元人民币，每月充值金额累计不得超过{3}元人民币。请合理安排，适度消费。";
  // A price equal to the limit passes: with a limit of 50, 5000 hundredths is accepted and 5001 is
  // not.
  if (yuan > limits.OnceLimit) {
    co_return CheckCanPurchase::Err(
        {.StatusCode = static_cast<int>(RealNameErrorCode::CanPurchasePriceExceedOnceLimit),
         .RawMessage = "Price exceed once limit",
         .LocalizationMessage =
             Format4(NetText("antiaddiction/price_exceed_once_limit", limitText), limits.AgeStart,
                     limits.AgeEnd, limits.OnceLimit, limits.MonthlyLimit)});
  }
  // Prepared once because two places return it: the test against the cached total and the test
  // against the service's figure.
  const CheckCanPurchase overMonth = CheckCanPurchase::Err(
      {.StatusCode = static_cast<int>(RealNameErrorCode::CanPurchasePriceExceedMonthlyLimit),
       .RawMessage = "Price exceed monthly limit",
       .LocalizationMessage =
           Format4(NetText("antiaddiction/price_exceed_monthly_limit", limitText), limits.AgeStart,
                   limits.AgeEnd, limits.OnceLimit, limits.MonthlyLimit)});
  if (const auto cached = GetCacheAntiAddictionCacheDataByUid(info.Uid)) {
    // Both months in China time: the clock carries UTC, and a China month begins eight hours earlier.
    const auto nowMonth = RealNameUtils::At(Now(), kChinaOffsetMinutes).Local().ToCalendar();
    const auto cachedMonth =
        RealNameUtils::FromUnix(cached->PurchaseMonthUnix, kChinaOffsetMinutes).Local().ToCalendar();
    // The cached total can refuse but cannot approve. With a limit of 200 and 180 cached this
    // month, a price of 3000 makes 30 + 180 = 210 and is refused without a query. A total from
    // another month is ignored, and a lower one still goes on to the service.
    if (yuan + cached->MonthPurchaseAmount > limits.MonthlyLimit && nowMonth.year == cachedMonth.year &&
        nowMonth.month == cachedMonth.month) {
      co_return overMonth;
    }
  }
  if (!CheckPurchasedAmountThrottled()) {
    Log("[AntiAddictionPolicy_ChinaMainLand] GetPurchasedAmountThrottled");
    // Inside the throttle window the service is not asked, and the answer is a yes whose
    // StatusCode tells the caller that the monthly total was not looked up.
    co_return CheckCanPurchase::Ok(
        {.StatusCode = static_cast<int>(RealNameErrorCode::GetPurchasedAmountThrottled)});
  }
  Links().showLoadingWindow(kLoadingSeconds);
  // GetPurchasedAmount turns a failed or timed-out query into an error value instead of throwing
  // it, so the loading window is hidden after a failure as well.
  const GetPurchaseAmount amount = co_await GetPurchasedAmount(realNameClient);
  Links().hideLoadingWindow();
  if (!amount.IsOk()) {
    Log(fmt::format("[AntiAddictionPolicy_ChinaMainLand] GetPurchasedAmount failed, status:{}, {}, {}",
                    amount.Error.StatusCode, amount.Error.RawMessage, amount.Error.LocalizationMessage));
    // A failed query also ends in a yes, marked by its own StatusCode, and leaves the cached total
    // as it was.
    co_return CheckCanPurchase::Ok(
        {.StatusCode = static_cast<int>(RealNameErrorCode::GetPurchasedAmountFailed)});
  }
  const double spent = amount.Data.PurchasedAmount;
  // Saved before the test, so that after a refusal the next attempt this month can be turned down
  // from the cache without using up the throttle.
  UpdateMonthPurchaseAmount(info.Uid, spent, Now().Utc().UnixSeconds());
  if (yuan + spent > limits.MonthlyLimit) co_return overMonth;
  // What is left before this purchase, not after it: with a limit of 200 and 150 spent, a price of
  // 30 yuan is approved with 50 remaining.
  co_return CheckCanPurchase::Ok({.StatusCode = 0, .RemainingAmount = limits.MonthlyLimit - spent});
}

// Lets one query through per window and starts the window itself, so it must be called only when a
// query will follow. With a duration of 10 and a first call at 100, a call at 105 gets false and
// one at 110 gets true. Refused calls do not extend the window.
bool AntiAddictionPolicy_ChinaMainLand::CheckPurchasedAmountThrottled() {
  const double now = MonotonicNow();
  // The pending timer's expiry, on the main thread like every reading of the throttle.
  if (subscription && now >= *subscription) {
    subscription.reset();
    isThrottling = false;
  }
  if (isThrottling) return false;
  isThrottling = true;
  subscription = now + ThrottleDuration;
  return true;
}

Task<GetPurchaseAmount> AntiAddictionPolicy_ChinaMainLand::GetPurchasedAmount(
    RealNameClient& realNameClient) {
  // The pointer is used across the co_await, so the RealNameClient has to outlive the query.
  idcheck::IdcheckClient* client = &realNameClient.Client;
  try {
    const idcheck::GetPurchasedAmountResponse reply =
        co_await WithTimeout(client->GetPurchasedAmountAsync(), kPurchasedAmountTimeout);
    co_return GetPurchaseAmount::Ok({.PurchasedAmount = static_cast<double>(reply.Amount)});
  } catch (...) {
    co_return GetPurchaseAmount::Err(QueryFailure(std::current_exception(),
                                                  "realname/unknown_error_get_purchased_amount",
                                                  "获取支付金额失败，未知错误"));
  }
}

// Gives nothing both when no entry exists and when a newer version wrote it, so callers cannot
// tell the two apart except by the log.
std::optional<AntiAddictionCacheDataItem>
AntiAddictionPolicy_ChinaMainLand::GetCacheAntiAddictionCacheDataByUid(const std::string& uid) {
  std::optional<AntiAddictionCacheDataItem> item =
      RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  if (item && IsNewer(item->Version)) {
    // Left in the file: the version that wrote it still reads it.
    Log("[AntiAddictionPolicy_ChinaMainLand] GetCacheAntiAddictionCacheDataByUid Failed,This is an "
        "incompatible "
        "cache of version " +
        item->Version);
    return std::nullopt;
  }
  return item;
}

// The uid argument is not used: the item goes to the cache manager as it is, so its Uid must
// already be filled in. Saving also purges old records.
void AntiAddictionPolicy_ChinaMainLand::SetCacheAntiAddictionDataByUid(const std::string&,
                                                                       AntiAddictionCacheDataItem item) {
  PurgeAndSave(std::move(item), AntiAddictionCachePath(), "AntiAddictionPolicy_ChinaMainLand");
}

void AntiAddictionPolicy_ChinaMainLand::UpdateMonthPurchaseAmount(const std::string& uid, double amount,
                                                                  int64_t nowUnixTime) {
  std::optional<AntiAddictionCacheDataItem> item =
      RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  if (!item) {
    item = AntiAddictionCacheDataItem{
        .Version = std::string(RealNameCacheManager::Version), .Tag = Tag(), .Uid = uid};
  }
  // Replaces the stored total instead of adding to it, because the amount is the service's sum for
  // the month. The play-time records of an existing entry are left alone.
  item->MonthPurchaseAmount = amount;
  // Stores the full moment rather than a month number; CanPurchase works out the month from it in
  // China time.
  item->PurchaseMonthUnix = nowUnixTime;
  RealNameCacheManager::Instance().SaveAntiAddictionCacheData(*item, AntiAddictionCachePath());
}

namespace {

// Takes its strings by value, because the caller's references may be gone while the coroutine
// waits. The request lives in the coroutine's frame, so its address stays good until the reply
// arrives. The client is a plain pointer and must outlive the call.
Task<> SendHeartBeat(idcheck::IdcheckClient* client, std::string uid, std::string deviceid) {
  // The device id is a credential: it goes to the service, never into the log.
  Log("[AntiAddictionPolicy_ChinaMainLand] HeartBeat uid:" + uid + ", deviceid:(hidden)");
  const idcheck::SessionHeartBeatRequest request{.Sessionid = uid, .Deviceid = deviceid};
  try {
    co_await client->SessionHeartBeatAsync(&request);
    Log("[AntiAddictionPolicy_ChinaMainLand] HeartBeat Success");
  } catch (const ApiException&) {
    int status = 0;
    const std::string reason = FailureReason(std::current_exception(), status);
    LogErr(
        fmt::format("[AntiAddictionPolicy_ChinaMainLand] HeartBeat Fail {},statusCode:{}", reason, status));
  } catch (...) {
  }
}

}  // namespace

void AntiAddictionPolicy_ChinaMainLand::HeartBeat(RealNameClient& realNameClient, const std::string& uid,
                                                  const std::string& deviceid) {
  // The task is dropped on purpose of the void interface: the caller does not wait, and success or
  // failure shows only in the log.
  SendHeartBeat(&realNameClient.Client, uid, deviceid);
}

void AntiAddictionPolicy_ChinaMainLand::UploadGameTime(RealNameClient&) {
  Log("[AntiAddictionPolicy_ChinaMainLand] UploadGameTime,Just a log");
}

Task<GetGameTime> AntiAddictionPolicy_ChinaMainLand::GetGameTimeObservable(RealNameClient&) {
  // The mainland rules go by day and hour, not by time played, so there is no figure to fetch and
  // 0 is a success.
  co_return GetGameTime::Ok({.Time = 0});
}

// Vietnam.

std::string AntiAddictionPolicy_Vietnam::AntiAddictionCachePath() const {
  return RealNameCacheManager::PathBelowInternalFolder("AntiAddiction", "Cache_Vietnam");
}

uint32_t AntiAddictionPolicy_Vietnam::GetAge(int64_t timestamp) {
  return AgeAt(timestamp, Now(), kVietnamOffsetMinutes);
}

// Needs digits at positions 3 to 5, which CanPlay makes sure of before it calls. The digit at
// index 3 selects the century through the configured table, and the next two give the year within
// it: with a row that maps 2 to 2000, an id starting 001203 means 2003. A digit the table lacks
// counts from 1900.
uint32_t AntiAddictionPolicy_Vietnam::GetAgeByCCCD(const std::string& id) {
  const int digit = id[3] - '0';
  int fromYear = 1900;
  for (const GenderNumberWithYear& row : RealNameConfigManager::Instance().GenderNumberWithYears) {
    if (row.MaleNumber == digit || row.FemaleNumber == digit) {
      fromYear = row.FromYear;
      break;
    }
  }
  const int year = fromYear + std::stoi(id.substr(4, 2));
  const engine::DateTime newYear = engine::DateTime::From({.year = year, .month = 1, .day = 1});
  // The number holds no month or day, so the birth is set to 1 January, and the result is the
  // highest age possible for that year. Subtracting the offset moves midnight UTC to midnight in
  // Vietnam.
  return GetAge(newYear.UnixSeconds() - kVietnamOffsetMinutes * 60LL);
}

Task<CheckCanPurchase> AntiAddictionPolicy_Vietnam::CanPurchase(double, RealNameClient&) {
  // No spending limit is applied here. The price is ignored, and the remaining amount of 0 does
  // not mean a used-up allowance.
  co_return CheckCanPurchase::Ok({.StatusCode = 0, .RemainingAmount = 0});
}

Task<CheckCanPlay> AntiAddictionPolicy_Vietnam::CanPlay(RealNameClient& realNameClient,
                                                        AntiAddictionClient& antiAddictionClient) {
  const RealNameInfo& info = CurrentInfo(realNameClient);
  const std::string& id = info.IdCardNumber;
  const bool twelveDigits =
      id.size() == 12 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Either source can refuse. The number gives only a year and so may count a player as 18 months
  // too early; the full birth date settles that. An id that is not twelve digits skips the first
  // test, which also keeps GetAgeByCCCD from reading past its end.
  if ((twelveDigits && GetAgeByCCCD(id) < 18) || GetAge(info.BirthDateUnixTime) < 18) {
    co_return Refuse(RealNameErrorCode::VietnamAgeLimit, "Can not play, Vietnam age limit",
                     NetTextIn("realname/only_18_can_play", std::string(kVietnamese),
                               "游戏仅限18岁以上玩家，无法完成注册"),
                     false, false);
  }
  const int64_t played = antiAddictionClient.GetCaculatedDayGameTime();
  // Answers with the notice as long as HasNoticedVN150 is false. This method only reads the flag,
  // so the notice comes back at each check until the client sets it.
  if (played >= kNoticeSeconds && !antiAddictionClient.HasNoticedVN150) {
    co_return Refuse(RealNameErrorCode::VietnamPlayTimeLimit150,
                     "Can not play, Vietnam PlayTime limit 150 minutes",
                     NetTextIn("realname/vn_play_time_limit_150_minutes", std::string(kVietnamese),
                               "Bạn đã đạt 150 phút chơi game trong ngày, chỉ còn có thể chơi thêm 30 phút "
                               "sẽ không thể tiếp tục trò chơi."),
                     true, true);
  }
  if (played >= kStopSeconds) {
    co_return Refuse(
        RealNameErrorCode::VietnamPlayTimeLimit180, "Can not play, Vietnam PlayTime limit 180 minutes",
        NetTextIn("realname/vn_play_time_limit_180_minutes", std::string(kVietnamese),
                  "Bạn đã đạt giới hạn 180 phút một ngày chơi game, không thể tiếp tục trò chơi."),
        false, true);
  }
  co_return CheckCanPlay::Ok({.NeedAntiAddictionPoller = true});
}

std::optional<AntiAddictionCacheDataItem> AntiAddictionPolicy_Vietnam::GetCacheAntiAddictionCacheDataByUid(
    const std::string& uid) {
  std::optional<AntiAddictionCacheDataItem> item =
      RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, AntiAddictionCachePath());
  if (item && IsNewer(item->Version)) {
    Log("[MT] AntiAddictionPolicy_Vietnam GetCacheAntiAddictionCacheDataByUid Failed,This is an incompatible "
        "real-name cache");
    return std::nullopt;
  }
  return item;
}

void AntiAddictionPolicy_Vietnam::SetCacheAntiAddictionDataByUid(const std::string&,
                                                                 AntiAddictionCacheDataItem item) {
  PurgeAndSave(std::move(item), AntiAddictionCachePath(), "AntiAddictionPolicy_Vietnam");
}

void AntiAddictionPolicy_Vietnam::RemoveTargetStartTimeGameTimeCache(const std::string& uid,
                                                                     int64_t targetStartTime) {
  // The entry is saved even if no record matched, so a call that finds nothing still purges old
  // records.
  std::optional<AntiAddictionCacheDataItem> item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) return;
  auto& records = item->PlaytimeRecords;
  const auto found = std::find_if(
      records.begin(), records.end(),
      [&](const AntiAddictionPlaytimeRecord& record) { return record.StartUnix == targetStartTime; });
  if (found == records.end()) {
    Log(fmt::format("[MT] AntiAddictionPolicy_Vietnam Not Find TargetStartTime:{} GameTime Cache",
                    targetStartTime));
  } else {
    records.erase(found);
    Log(fmt::format("[MT] AntiAddictionPolicy_Vietnam Remove TargetStartTime:{} GameTime Cache",
                    targetStartTime));
  }
  SetCacheAntiAddictionDataByUid(uid, std::move(*item));
}

// The start time is the key of a record. Repeated calls with the same start lengthen one record,
// and a new start opens another. The last argument is not used.
void AntiAddictionPolicy_Vietnam::UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime,
                                                      int64_t nowUnixTime, bool) {
  std::optional<AntiAddictionCacheDataItem> item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) {
    Log("[MT] AntiAddictionPolicy_Vietnam UpdateGameTimeCache a new entry");
    item.emplace();
  }
  item->Version = std::string(RealNameCacheManager::Version);
  item->Tag = Tag();
  item->Uid = uid;
  auto& records = item->PlaytimeRecords;
  auto found = std::find_if(records.begin(), records.end(), [&](const AntiAddictionPlaytimeRecord& record) {
    return record.StartUnix == starUnixTime;
  });
  if (found == records.end()) {
    Log(fmt::format("[MT] AntiAddictionPolicy_Vietnam UpdateGameTimeCache a new record: {}", starUnixTime));
    records.push_back({.StartUnix = starUnixTime});
    // Looked up again because push_back may move the vector's storage, which would leave the
    // earlier iterator invalid.
    found = records.end() - 1;
  }
  found->EndUnix = nowUnixTime;
  // Computed from the start each time, not added up: start 1000 gives 30 at 1030 and 60 at 1060.
  // HasReportedTimes is left alone, so the difference between the two is what the next upload
  // sends.
  found->Playtime = nowUnixTime - starUnixTime;
  SetCacheAntiAddictionDataByUid(uid, std::move(*item));
}

// Keeps the count of uploaded seconds attached to a record whose start time changes, since that
// start is the map's key. It adds to the target because an entry may already exist there. A start
// with no uploads is left alone.
void AntiAddictionPolicy_Vietnam::MoveUploaded(int64_t fromStart, int64_t toStart) {
  const auto found = uploadedByThisCheck->find(fromStart);
  if (found == uploadedByThisCheck->end()) return;
  const int64_t seconds = found->second;
  uploadedByThisCheck->erase(found);
  (*uploadedByThisCheck)[toStart] += seconds;
}

// Adds the local records to the service's figure without counting twice what that figure already
// holds. Without a cache entry the figure stands alone. Records that began before yesterday add
// nothing.
int64_t AntiAddictionPolicy_Vietnam::GetCaculatedDayGameTime(const std::string& uid,
                                                             int64_t gameTimeFromServer) {
  const std::optional<AntiAddictionCacheDataItem> item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) {
    Log("[MT] AntiAddictionPolicy_Vietnam GetCaculatedDayGameTime Not Find CacheData");
    return gameTimeFromServer;
  }
  const int64_t today = DayAt(Now().Utc().UnixSeconds(), kVietnamOffsetMinutes);
  int64_t sum = 0;
  for (const AntiAddictionPlaytimeRecord& record : item->PlaytimeRecords) {
    const int64_t day = DayAt(record.StartUnix, kVietnamOffsetMinutes);
    // What the service's figure already holds of this record: what was reported before this check.
    const auto uploaded = uploadedByThisCheck->find(record.StartUnix);
    // Seconds uploaded since the figure was fetched are not in it and must still be counted
    // locally. With a figure of 600, 900 played and 500 reported, 200 of them since the check,
    // reported is 300, the record adds 600 and the day comes to 1200.
    const int64_t reported =
        record.HasReportedTimes - (uploaded == uploadedByThisCheck->end() ? 0 : uploaded->second);
    if (day == today) {
      // A figure of 0 contains nothing of the records, so the whole play time counts, reported or
      // not.
      sum += gameTimeFromServer >= 1 ? record.Playtime - reported : record.Playtime;
    } else if (day == today - 1) {
      // A session begun yesterday counts for today only from midnight on. If it started 600
      // seconds before midnight and lasted 1500, its end lies 900 past it, and with a figure of 0
      // it adds 900. One that ended by midnight adds nothing.
      const int64_t midnight = MidnightAfterDay(day, kVietnamOffsetMinutes);
      const int64_t end = record.StartUnix + record.Playtime;
      if (end <= midnight) continue;
      Log(fmt::format("[MT] recordEndTime:{} and EndUnix:{}", end, record.EndUnix));
      if (gameTimeFromServer >= 1) {
        const int64_t reportedEnd = record.StartUnix + reported;
        if (reportedEnd > midnight) sum += (end - midnight) - (reportedEnd - midnight);
      } else {
        sum += end - midnight;
      }
    }
  }
  return gameTimeFromServer + sum;
}

Task<> AntiAddictionPolicy_Vietnam::Upload(std::shared_ptr<Uploaded> uploaded, RealNameClient* client) {
  // Works through a policy object of its own, because the one that started the upload may be
  // replaced while the report travels. The shared pointer likewise keeps the map alive, and the
  // client must outlive the upload.
  AntiAddictionPolicy_Vietnam cache;
  AntiAddictionPolicy_Vietnam* self = &cache;
  const DateTimeOffset now = Now();
  Log("[MT] AntiAddictionPolicy_Vietnam UploadGameTime VN Now: " +
      RealNameUtils::At(now, kVietnamOffsetMinutes).ToString());
  const std::optional<RealNameInfo>& info = client->GetCurrentRealNameInfo();
  if (!info) co_return;
  // Copied before the co_await, so that the result is booked to the player whose time was sent
  // even if the client's information changes meanwhile.
  const std::string uid = info->Uid;
  const std::optional<AntiAddictionCacheDataItem> item = self->GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) {
    Log("[MT] AntiAddictionPolicy_Vietnam UploadGameTime No Record Need Upload");
    co_return;
  }
  const int64_t today = DayAt(now.Utc().UnixSeconds(), kVietnamOffsetMinutes);
  std::map<int64_t, std::pair<int64_t, int64_t>> sent;  // start: reported before, play time sent
  int64_t seconds = 0;
  for (const AntiAddictionPlaytimeRecord& record : item->PlaytimeRecords) {
    const int64_t day = DayAt(record.StartUnix, kVietnamOffsetMinutes);
    if ((day != today && day != today - 1) || record.HasReportedTimes >= record.Playtime) continue;
    const int64_t unreported = record.Playtime - record.HasReportedTimes;
    Log(fmt::format(
        "[MT] AntiAddictionPolicy_Vietnam UploadGameTime PlaytimeRecord StartUnix:{} TimeNeedUpload:{}",
        record.StartUnix, unreported));
    // Remembers what this report covers. A record with 900 played and 500 reported is kept as
    // {500, 900} and puts 400 into the sum.
    sent[record.StartUnix] = {record.HasReportedTimes, record.Playtime};
    seconds += unreported;
  }
  const idcheck::GameTimeReportRequest request{.Seconds = seconds, .Country = "VN"};
  try {
    co_await client->Client.GameTimeReportAsync(&request);
  } catch (...) {
    int status = 0;
    const std::string reason = FailureReason(std::current_exception(), status);
    LogErr(
        fmt::format("[MT] AntiAddictionPolicy_Vietnam UploadGameTime Fail {},statusCode:{}", reason, status));
    // Nothing is marked as reported after a failure, so the same seconds are part of the next
    // upload.
    co_return;
  }
  Log("[MT] AntiAddictionPolicy_Vietnam UploadGameTime Success");
  // Read again: an update or a repair may have been saved while the report travelled.
  std::optional<AntiAddictionCacheDataItem> latest = self->GetCacheAntiAddictionCacheDataByUid(uid);
  if (!latest) co_return;
  for (AntiAddictionPlaytimeRecord& record : latest->PlaytimeRecords) {
    const auto found = sent.find(record.StartUnix);
    if (found == sent.end()) continue;
    const auto [before, playtime] = found->second;
    // Marks the play time that was sent, not the current one: if the record grew from 900 to 930
    // on the way, 30 stay unreported. The maximum keeps a higher mark already in the cache from
    // being lowered.
    record.HasReportedTimes = std::max(record.HasReportedTimes, playtime);
    (*uploaded)[record.StartUnix] += playtime - before;
  }
  self->SetCacheAntiAddictionDataByUid(uid, std::move(*latest));
}

void AntiAddictionPolicy_Vietnam::UploadGameTime(RealNameClient& realNameClient) {
  // Hands over the shared map, so the seconds this upload adds are seen by GetCaculatedDayGameTime
  // of the same policy. The task is not awaited.
  Upload(uploadedByThisCheck, &realNameClient);
}

void AntiAddictionPolicy_Vietnam::HeartBeat(RealNameClient&, const std::string&, const std::string&) {
  Log("[MT] AntiAddictionPolicy_Vietnam HeartBeat Default");
}

Task<GetGameTime> AntiAddictionPolicy_Vietnam::GetGameTimeObservable(RealNameClient& realNameClient) {
  idcheck::IdcheckClient* client = &realNameClient.Client;
  try {
    const idcheck::GetGameTimeRequest request{.Country = "VN"};
    const idcheck::GetGameTimeResponse reply = co_await client->GetGameTimeAsync(&request);
    // These are the seconds that GetCaculatedDayGameTime later takes as its base, so they have to
    // be read together with the records' reported marks.
    co_return GetGameTime::Ok({.Time = reply.Seconds});
  } catch (...) {
    co_return GetGameTime::Err(QueryFailure(std::current_exception(), "realname/unknown_error_get_game_time",
                                            "获取游戏时间失败，未知错误"));
  }
}

// Without records.

Task<CheckCanPurchase> AntiAddictionPolicy_WithoutRecords::CanPurchase(double, RealNameClient&) {
  // Not a coroutine, as its body has no co_return or co_await: the exception leaves at the call
  // itself, before there is a Task to await. The other Task methods of this class behave the same
  // way.
  NotImplemented();
}
Task<CheckCanPlay> AntiAddictionPolicy_WithoutRecords::CanPlay(RealNameClient&, AntiAddictionClient&) {
  NotImplemented();
}
std::optional<AntiAddictionCacheDataItem>
AntiAddictionPolicy_WithoutRecords::GetCacheAntiAddictionCacheDataByUid(const std::string&) {
  NotImplemented();
}
void AntiAddictionPolicy_WithoutRecords::SetCacheAntiAddictionDataByUid(const std::string&,
                                                                        AntiAddictionCacheDataItem) {
  NotImplemented();
}
void AntiAddictionPolicy_WithoutRecords::RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) {
  NotImplemented();
}
uint32_t AntiAddictionPolicy_WithoutRecords::GetAge(int64_t) { NotImplemented(); }
bool AntiAddictionPolicy_WithoutRecords::IsAdult(uint32_t) { NotImplemented(); }
void AntiAddictionPolicy_WithoutRecords::UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) {
  NotImplemented();
}
void AntiAddictionPolicy_WithoutRecords::UpdateMonthPurchaseAmount(const std::string&, double, int64_t) {
  NotImplemented();
}
void AntiAddictionPolicy_WithoutRecords::HeartBeat(RealNameClient&, const std::string&, const std::string&) {
  NotImplemented();
}
void AntiAddictionPolicy_WithoutRecords::UploadGameTime(RealNameClient&) { NotImplemented(); }
Task<GetGameTime> AntiAddictionPolicy_WithoutRecords::GetGameTimeObservable(RealNameClient&) {
  NotImplemented();
}
int64_t AntiAddictionPolicy_WithoutRecords::GetCaculatedDayGameTime(const std::string&, int64_t) {
  NotImplemented();
}

// No limit.

std::string AntiAddictionPolicy_NoLimit::AntiAddictionCachePath() const {
  return RealNameCacheManager::PathBelowInternalFolder("AntiAddiction", "Cache_NoLimit");
}
Task<CheckCanPurchase> AntiAddictionPolicy_NoLimit::CanPurchase(double, RealNameClient&) {
  // Says yes to any price. The remaining amount of 0 is not a limit, since none is kept here.
  co_return CheckCanPurchase::Ok({.StatusCode = 0, .RemainingAmount = 0});
}
Task<CheckCanPlay> AntiAddictionPolicy_NoLimit::CanPlay(RealNameClient&, AntiAddictionClient&) {
  // The answer cannot change with time, so no poller is asked for.
  co_return CheckCanPlay::Ok({.NeedAntiAddictionPoller = false});
}

// Channel: the channel applies its own rules.

std::string AntiAddictionPolicy_Channel::AntiAddictionCachePath() const {
  return RealNameCacheManager::PathBelowInternalFolder("AntiAddiction", "Cache_Channel");
}

}  // namespace sdk::realname
