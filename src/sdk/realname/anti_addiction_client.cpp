/*
 * Decides whether the player may play and pay, by putting the questions to a policy that each
 * status check chooses anew. CheckStatus picks the policy, opens a play-time record, fetches the
 * day's play time from the service, asks whether play is allowed, shows a notice if needed and
 * starts the poller. The other methods mostly forward to the current policy, and apart from
 * CanPurchase they use it without a null test, so a status check must have set one first.
 * StartUnixTime identifies the running record in the cache. Methods that wait hold the policy,
 * since another check may replace it.
 */
#include "sdk/realname/anti_addiction_client.h"

#include "sdk/accounts/real_name_state_manager.h"
#include "sdk/realname/account_links.h"
#include "sdk/realname/anti_addiction_policies.h"
#include "sdk/realname/anti_addiction_poller.h"
#include "sdk/realname/realname_async.h"
#include "sdk/realname/realname_client.h"
#include "sdk/realname/realname_config_manager.h"
#include "sdk/realname/realname_utils.h"
#include "sdk/realname/realname_views.h"
#include "sdk/realname/server_time_poller.h"
#include "sdk/transport/core/log_helper.h"
#include "sdk/transport/core/sdk_context.h"

namespace sdk::realname {
namespace {

void Log(const std::string& text) { LogHelper::Instance().Log(text); }
void LogErr(const std::string& text) { LogHelper::Instance().LogError(text); }

// Numbers the calendar days of Vietnam's local time. Plain division rounds towards zero, which
// would put the second before the epoch on day 0, so negative values are shifted first: local -1
// gives (-1 - 86399) / 86400 = -1, while 86399 gives 0 and 86400 gives 1.
int64_t VietnamDay(int64_t unixSeconds) {
  const int64_t local = unixSeconds + kVietnamOffsetMinutes * 60LL;
  return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

int64_t NowUnix() { return ServerTimePoller::Instance().GetCurrentTime().Utc().UnixSeconds(); }

// Keeps the policy alive while its answer is awaited: a new status check may replace it meanwhile.
template <class R>
Task<R> Holding([[maybe_unused]] std::shared_ptr<AntiAddictionPolicy> policy, Task<R> answer) {
  // The policy is a by-value parameter, so the coroutine frame owns a share of it until the answer
  // is in. Passed by reference, it could dangle after the caller returns.
  co_return co_await answer;
}

}  // namespace

std::shared_ptr<AntiAddictionClient> AntiAddictionClient::Create(
    std::shared_ptr<RealNameClient> realNameClient) {
  auto client = std::make_shared<AntiAddictionClient>(std::move(realNameClient));
  // A raw pointer that owns nothing; the destructor takes it back.
  client->RealName().LoginAdapter.antiAddictionClient = client.get();
  std::weak_ptr<AntiAddictionClient> weak = client;
  // The manager keeps this function, so it holds the client weakly and does not prolong its life.
  // Once the client is gone, purchases are put to the manager's own CanPurchase.
  RealNameStateManager::Instance().SetCanPurchaseFunc([weak](double price) -> Task<CheckCanPurchase> {
    if (auto live = weak.lock()) return live->CanPurchaseWithUI(price);
    return RealNameStateManager::Instance().CanPurchase(price);
  });
  return client;
}

AntiAddictionClient::AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient)
    : realNameClient(std::move(realNameClient)) {}

AntiAddictionClient::~AntiAddictionClient() {
  // A newer client may have registered itself with the same RealNameClient meanwhile; its pointer
  // must survive the end of this one.
  if (realNameClient->LoginAdapter.antiAddictionClient == this)
    realNameClient->LoginAdapter.antiAddictionClient = nullptr;
}

// Empty while there is no real-name information. The play-time records are written, removed and
// looked up under this id.
std::string AntiAddictionClient::Uid() const {
  const std::optional<RealNameInfo>& info = realNameClient->GetCurrentRealNameInfo();
  return info ? info->Uid : std::string();
}

// Ownership passes to a shared pointer, so a task still waiting on the old policy can keep it
// alive through Holding.
void AntiAddictionClient::SetAntiAddictionPolicy(std::unique_ptr<AntiAddictionPolicy> policy, bool isForce) {
  CurrenAntiAddictionPolicy = std::move(policy);
  IsForceAntiAddictionPolicy = isForce;
}

Task<CheckAntiAddictionStatus> AntiAddictionClient::CheckStatus(DateTimeOffset serverTime) {
  auto self = shared_from_this();
  Log("[MT] Check RealName Success Start Detect AntiAddiction");
  const RealNameConfigManager& config = RealNameConfigManager::Instance();
  if (!config.IsAntiAddictionEnabled()) {
    Log("[MT] AntiAddiction Is Not Open,Default Pass AntiAddiction Detect,Set AntiAddiction Policy With "
        "NoLimit");
    // Setting a policy even with the feature off matters, because the later calls dereference it.
    SetAntiAddictionPolicy(std::make_unique<AntiAddictionPolicy_NoLimit>(), false);
    co_return CheckAntiAddictionStatus::Ok(
        {.RawMessage = "AntiAddiction Is Not Open,Default Pass AntiAddiction Detect",
         .LocalizationMessage = NetText("realname/anti_addiction_pass", "防沉迷检查通过")});
  }
  // The rules read the player's identity, which only a real-name check provides.
  if (!config.IsRealNameEnabled() || !realNameClient->GetCurrentRealNameInfo()) {
    LogErr(
        "[MT] AntiAddiction is on but there is no real-name information: switch real-name checking on in the "
        "distribution");
    co_return CheckAntiAddictionStatus::Err(
        {.StatusCode = static_cast<int>(RealNameErrorCode::CanPlayRealNameInfoNotReady),
         .RawMessage = "RealName Info Not Ready",
         .LocalizationMessage = NetText("realname/unknown_error", "获取实名信息失败，未知错误")});
  }
  // The policy has to be in place before the record is started, since StartNewPlayTimeRecord
  // writes through it. Clearing HasNoticedVN150 lets the notice appear once more after each new
  // check.
  SetAntiAddictionPolicy(config.GetAntiAddictionPolicy(Links().loginType()), false);
  StartNewPlayTimeRecord(serverTime.Utc().UnixSeconds());
  HasNoticedVN150 = false;

  std::shared_ptr<AntiAddictionPolicy> policy = CurrenAntiAddictionPolicy;
  // Cleared before the query, so that a failure or timeout leaves 0 rather than the figure of an
  // earlier check. Neither outcome stops the check, which goes on to CanPlay.
  GetGameTimeFromServer = 0;
  try {
    const GetGameTime time = co_await WithTimeout(
        Holding(policy, policy->GetGameTimeObservable(*realNameClient)), kGameTimeQuerySeconds);
    if (time.IsOk()) {
      GetGameTimeFromServer = time.Data.Time;
      Log("[MT] Get Game Time Success");
    } else {
      Log("[MT] Get Game Time Fail");
    }
  } catch (const CallTimedOut&) {
    Log("[MT] CheckStatus Get Game Time Timeout");
  }
  // GetCaculatedDayGameTime compares this day with the current one, so it must be set before the
  // time is evaluated below.
  gameTimeDay = VietnamDay(serverTime.Utc().UnixSeconds());

  const CheckCanPlay answer = co_await Holding(policy, policy->CanPlay(*realNameClient, *this));
  bool noticeOnly = false;
  if (!answer.IsOk() && answer.Error.NeedShowAntiAddictionPopUp) {
    // Has to be worked out before ShowNotice, which sets HasNoticedVN150: read afterwards, a first
    // notice would give false and the player would be turned away. A refusal that asks for no
    // pop-up leaves noticeOnly false and so stays a refusal.
    noticeOnly = answer.Error.JustNotice && !HasNoticedVN150;
    ShowNotice(answer.Error, /*fromStatusCheck=*/true);
  }
  // Polling depends on the answer's own flag and not on the outcome, so a refused player can be
  // polled too.
  if (answer.IsOk() ? answer.Data.NeedAntiAddictionPoller : answer.Error.NeedAntiAddictionPoller) {
    Log("[MT] Start Polling AntiAddiction Status ");
    AntiAddictionPoller::Instance().StartPolling(realNameClient, self, kPollingInterval);
  }
  // A notice only informs: the player goes on into the last half hour, until the day's stop.
  if (answer.IsOk() || (noticeOnly && GetCaculatedDayGameTime() < kVietnamStopSeconds)) {
    co_return CheckAntiAddictionStatus::Ok(
        {.RawMessage = "AntiAddiction Check Success",
         .LocalizationMessage = NetText("realname/anti_addiction_pass", "防沉迷检查通过")});
  }
  co_return CheckAntiAddictionStatus::Err({.StatusCode = answer.Error.StatusCode,
                                           .RawMessage = answer.Error.RawMessage,
                                           .LocalizationMessage = answer.Error.LocalizationMessage});
}

// Only the first notice since the last status check is shown with true. Real refusals and repeated
// notices are shown with false. The flag fromStatusCheck changes nothing but the log text.
void AntiAddictionClient::ShowNotice(const CanPlayError& error, bool fromStatusCheck) {
  if (error.JustNotice && !HasNoticedVN150) {
    AntiAddictionView::Show(error.LocalizationMessage, true);
    HasNoticedVN150 = true;
    Log(fromStatusCheck ? "[MT] Can not play,Show AntiAddiction Dialog,JustNotice"
                        : "[MT] Can not play,Show AntiAddiction Dialog");
  } else {
    AntiAddictionView::Show(error.LocalizationMessage, false);
    Log("[MT] Can not play,Show AntiAddiction Dialog");
  }
}

Task<CheckCanPurchase> AntiAddictionClient::CanPurchase(double price) {
  std::shared_ptr<AntiAddictionPolicy> policy = CurrenAntiAddictionPolicy;
  // Before the first status check no rule is known; the purchase goes ahead as it does without a rule.
  if (!policy) co_return CheckCanPurchase::Ok({.StatusCode = -1});
  co_return co_await Holding(policy, policy->CanPurchase(price, *realNameClient));
}

Task<CheckCanPurchase> AntiAddictionClient::CanPurchaseWithUI(double price) {
  // Keeps this client alive across the wait, even if its owner lets go of it meanwhile.
  auto self = shared_from_this();
  const CheckCanPurchase answer = co_await CanPurchase(price);
  if (!answer.IsOk()) {
    AntiAddictionView::Show(answer.Error.LocalizationMessage, true);
    Log("[MT] Can not purchase,Show");
  }
  co_return answer;
}

// Not a coroutine itself: the policy is asked at once, and the returned task keeps that policy
// alive. The two clients are passed by reference, so the caller must keep them alive until the
// task ends.
Task<CheckCanPlay> AntiAddictionClient::CanPlay(RealNameClient& realName,
                                                AntiAddictionClient& antiAddiction) {
  std::shared_ptr<AntiAddictionPolicy> policy = CurrenAntiAddictionPolicy;
  return Holding(policy, policy->CanPlay(realName, antiAddiction));
}

// Adds the pop-up to CanPlay and returns the answer unchanged. A refusal is shown only when it
// asks for a pop-up.
Task<CheckCanPlay> AntiAddictionClient::CanPlayWithUI(RealNameClient& realName,
                                                      AntiAddictionClient& antiAddiction) {
  auto self = shared_from_this();
  const CheckCanPlay answer = co_await CanPlay(realName, antiAddiction);
  if (!answer.IsOk() && answer.Error.NeedShowAntiAddictionPopUp)
    ShowNotice(answer.Error, /*fromStatusCheck=*/false);
  co_return answer;
}

// Passes the same moment as start and end, which opens a record of zero length.
// UpdateGameTimeCache later passes the same start with the current time, so StartUnixTime must not
// change without moving the record, as RepairPlayTimeRecord does.
void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime) {
  StartRealtimeSinceStartup = static_cast<float>(MonotonicNow());
  StartUnixTime = startTime;
  CurrenAntiAddictionPolicy->UpdateGameTimeCache(Uid(), startTime, startTime, false);
}

void AntiAddictionClient::UpdateGameTimeCache() {
  CurrenAntiAddictionPolicy->UpdateGameTimeCache(Uid(), StartUnixTime, NowUnix(), false);
}

void AntiAddictionClient::RemoveTargetStartTimeGameTimeCache(int64_t startTime) {
  CurrenAntiAddictionPolicy->RemoveTargetStartTimeGameTimeCache(Uid(), startTime);
}

void AntiAddictionClient::UploadGameTime(RealNameClient& realName) {
  CurrenAntiAddictionPolicy->UploadGameTime(realName);
}

void AntiAddictionClient::HeartBeat() {
  CurrenAntiAddictionPolicy->HeartBeat(*realNameClient, CurrentUserId(), NativeAdapter::GetUniqueId());
}

int64_t AntiAddictionClient::GetCaculatedDayGameTime() {
  // The service's figure is of the day of the status check; after midnight it is yesterday's.
  const int64_t fromServer = VietnamDay(NowUnix()) == gameTimeDay ? GetGameTimeFromServer : 0;
  return CurrenAntiAddictionPolicy->GetCaculatedDayGameTime(CurrentUserId(), fromServer);
}

Task<GetGameTime> AntiAddictionClient::GetGameTimeObservable(RealNameClient& realName) {
  std::shared_ptr<AntiAddictionPolicy> policy = CurrenAntiAddictionPolicy;
  return Holding(policy, policy->GetGameTimeObservable(realName));
}

// Moves the running record to a corrected start without losing its count of reported times. With
// an old start of 1000, a predicted one of 1600 and a count of 2, record 1000 is removed, a record
// from 1600 to now is written, and the 2 is put back on it.
void AntiAddictionClient::RepairPlayTimeRecord(int64_t predictedStart) {
  AntiAddictionPolicy& policy = *CurrenAntiAddictionPolicy;
  const std::string uid = Uid();
  const int64_t oldStart = StartUnixTime;
  int64_t reported = 0;
  // The count must be read before the removal below, which takes the old record with it.
  if (const auto entry = policy.GetCacheAntiAddictionCacheDataByUid(uid)) {
    for (const AntiAddictionPlaytimeRecord& record : entry->PlaytimeRecords) {
      if (record.StartUnix == oldStart) reported = record.HasReportedTimes;
    }
  }
  RemoveTargetStartTimeGameTimeCache(oldStart);
  Log(fmt::format(
      "[MT] OnSyncServerTimeSuccess Try Repair StartTimeGameTimeCache,The prediction start time is: {}",
      predictedStart));
  // Set before UpdateGameTimeCache, which takes the record's start from this field.
  StartUnixTime = predictedStart;
  UpdateGameTimeCache();
  // The Vietnam policy also tracks uploads by start time, so these have to follow the record;
  // other policies skip this step.
  if (auto* vietnam = dynamic_cast<AntiAddictionPolicy_Vietnam*>(&policy))
    vietnam->MoveUploaded(oldStart, predictedStart);
  if (reported <= 0) return;
  if (auto entry = policy.GetCacheAntiAddictionCacheDataByUid(uid)) {
    for (AntiAddictionPlaytimeRecord& record : entry->PlaytimeRecords) {
      if (record.StartUnix == predictedStart) record.HasReportedTimes = reported;
    }
    // Stores the edited entry, so that the restored count reaches the policy's cache.
    policy.SetCacheAntiAddictionDataByUid(uid, std::move(*entry));
  }
}

}  // namespace sdk::realname
