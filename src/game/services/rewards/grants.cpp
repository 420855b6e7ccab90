// Server grants: the game service's record of each reward that a mail or a gift code hands out. The bridge
// confirms a grant before it gives the items, asking again for as long as the player is willing to wait, and
// at start-up gives the items of grants that were never confirmed, so that an interrupted claim loses
// nothing.
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/reflect/outside_json.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/accountui/mail.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

using sdk::duskmere::GeneralClaimStatus;
using sdk::duskmere::NotifyType;
using sdk::duskmere::PlatformGeneralNotifyCheckResult;

constexpr double kSingleWindow = 15;
constexpr float kSingleSpacing = 2;
constexpr double kUnclaimedWindow = 15;
constexpr float kUnclaimedSpacing = 2;
constexpr int kUnclaimedLimit = 999;

sdk::duskmere::GameSaveClient& GameSaveOf(sdk::VelkaroService* service) {
  if (!service || !service->GameSave) throw std::runtime_error("the game service is not connected");
  return *service->GameSave;
}

void LogFailure(std::string_view what) {
  try {
    throw;
  } catch (const std::exception& error) {
    engine::LogError("{}: {}", what, engine::LogText(error));
  } catch (...) {
    engine::LogError("{}: an unknown failure", what);
  }
}

// The game service answered 200 without a record: none, which no retry changes.
bool IsNoAnswer(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const sdk::tamsett::ApiException& failure) {
    return failure.StatusCode == 200 && std::string_view(failure.what()).starts_with("Response was null");
  } catch (...) {
    return false;
  }
}

// Whether the player wants to wait for another window.
Task<bool> AskToKeepWaiting() {
  UIController* ui = UIController::Instance();
  if (!ui) co_return false;
  co_return co_await ui->ShowConfirmDialogAsync(MLKey::ui_iap_checkAwardResultTimeout);
}

}  // namespace

bool QVSDKPlatform::UseNewNotifyInterface() const {
  return DynamicApiVersionCode() >= ApiVersionCode_ClaimPlatformNotify;
}

bool QVSDKPlatform::ServerDebugFunction1() {
  if (!QVSDK || !QVSDK->GameSave) return false;
  // Whatever the service answers, nothing here reads it.
  (void)QVSDK->GameSave->DebugFunction1Async({.Value1 = 0, .Value2 = 0, .StringValue = ""});
  return true;
}

bool QVSDKPlatform::CheckGeneralNotify(const std::string& notifyId) {
  if (!QVSDK || !QVSDK->GameSave) return false;
  (void)GeneralNotifyResult(notifyId);
  return true;
}

bool QVSDKPlatform::ConfirmsGrant(const PlatformGeneralNotifyCheckResult& result) {
  return result.Status == GeneralClaimStatus::Claimed ||
         (result.IsExisted && result.Status == GeneralClaimStatus::NotClaimed);
}

Task<std::optional<PlatformGeneralNotifyCheckResult>> QVSDKPlatform::GeneralNotifyResult(std::string id) {
  double deadline = engine::Clock::RealTime() + kSingleWindow;
  while (true) {
    try {
      PlatformGeneralNotifyCheckResult result;
      if (UseNewNotifyInterface()) {
        engine::LogInfo("==1204 调用新版ClaimPlatformGeneralNotifyAsync");
        result = co_await GameSaveOf(QVSDK).ClaimPlatformGeneralNotifyAsync(id);
      } else {
        engine::LogInfo("==1204 调用旧版CheckPlatformGeneralNotifyAsync");
        result = co_await GameSaveOf(QVSDK).CheckPlatformGeneralNotifyAsync(id);
      }
      if (ConfirmsGrant(result)) {
        engine::LogInfo("GeneralNotifyResult ok {} {} {}", result.IsExisted, EnumText(result.Status),
                        result.OrderId.value_or(""));
        co_return result;
      }
      engine::LogInfo("GeneralNotifyResult not ok {} {}", result.IsExisted, EnumText(result.Status));
    } catch (...) {
      if (IsNoAnswer(std::current_exception())) {
        engine::LogError("GeneralNotifyResult is null");
        co_return std::nullopt;
      }
      LogFailure("GeneralNotifyResult");
    }
    if (engine::Clock::RealTime() > deadline) {
      if (!co_await AskToKeepWaiting()) co_return std::nullopt;
      deadline = engine::Clock::RealTime() + kSingleWindow;
    }
    co_await AsyncHelper::DelayRealtimeAsync(kSingleSpacing);
  }
}

Task<std::vector<PlatformGeneralNotifyCheckResult>> QVSDKPlatform::GeneralNotifyResultBatch(
    std::vector<std::string> ids) {
  std::vector<PlatformGeneralNotifyCheckResult> results;
  double deadline = engine::Clock::RealTime() + CheckNotifyBatchTimeOut;
  std::vector<std::string> open = ids;
  // At most ten at a time: each request takes the next ids still open, and asks again for those unanswered.
  std::vector<std::string> request;
  const bool separate = open.size() > static_cast<size_t>(GeneralNotifyResultBatch_MaxPerCall);
  if (!separate) request = open;
  const auto forget = [](std::vector<std::string>& list, const std::string& id) { std::erase(list, id); };
  while (true) {
    if (separate && request.size() < open.size() &&
        request.size() < static_cast<size_t>(GeneralNotifyResultBatch_MaxPerCall)) {
      for (const std::string& id : open) {
        if (request.size() >= static_cast<size_t>(GeneralNotifyResultBatch_MaxPerCall)) break;
        if (std::find(request.begin(), request.end(), id) == request.end()) request.push_back(id);
      }
    }
    try {
      const std::vector<PlatformGeneralNotifyCheckResult> answer =
          co_await GameSaveOf(QVSDK).ClaimPlatformGeneralNotifyBatchAsync(request);
      for (const PlatformGeneralNotifyCheckResult& entry : answer) {
        results.push_back(entry);
        const std::string orderId = entry.OrderId.value_or("");
        forget(open, orderId);
        if (separate) {
          forget(request, orderId);
        } else {
          request = open;
        }
      }
      if (results.size() >= ids.size()) {
        engine::LogInfo("GeneralNotifyResultBatch ok {}", results.size());
        co_return results;
      }
      if (!results.empty()) engine::LogInfo("GeneralNotifyResultBatch partial {}", results.size());
    } catch (...) {
      if (IsNoAnswer(std::current_exception())) {
        engine::LogError("GeneralNotifyResult is null");
        co_return results;
      }
      LogFailure("GeneralNotifyResultBatch");
    }
    if (engine::Clock::RealTime() > deadline) {
      if (!co_await AskToKeepWaiting()) {
        engine::LogError("GeneralNotifyResultBatch failed {}", results.size());
        co_return results;
      }
      deadline = engine::Clock::RealTime() + CheckNotifyBatchTimeOut;
    }
    co_await AsyncHelper::DelayRealtimeAsync(CheckNotifyBatchInterval);
  }
}

Task<std::optional<std::vector<PlatformGeneralNotifyCheckResult>>> QVSDKPlatform::CheckUnclaimedThing() {
  const double deadline = engine::Clock::RealTime() + kUnclaimedWindow;
  while (true) {
    try {
      std::vector<PlatformGeneralNotifyCheckResult> grants =
          co_await GameSaveOf(QVSDK).CheckUnclaimedPlatformGeneralNotifiesAsync(kUnclaimedLimit);
      engine::LogInfo("CheckUnclaimedThing {}", grants.size());
      co_return grants;
    } catch (...) {
      if (IsNoAnswer(std::current_exception())) {
        engine::LogError("CheckUnclaimedThing is null");
        co_return std::nullopt;
      }
      LogFailure("CheckUnclaimedThing");
    }
    if (engine::Clock::RealTime() > deadline) break;
    co_await AsyncHelper::DelayRealtimeAsync(kUnclaimedSpacing);
  }
  engine::LogError("CheckUnclaimedThing failed -1");
  co_return std::nullopt;
}

Task<bool> QVSDKPlatform::CheckUnclaimedGeneralNofified() {
  if (!UseNewNotifyInterface()) {
    engine::LogInfo("==1204 跳过CheckUnclaimedThing");
    co_return false;
  }
  engine::LogInfo("==1204 调用新版CheckUnclaimedThing");
  std::optional<std::vector<PlatformGeneralNotifyCheckResult>> grants = co_await CheckUnclaimedThing();
  if (!grants || grants->empty()) co_return false;

  // A listed grant is still unconfirmed, so it would be listed again at every start: confirm them, and give
  // only what the game service confirms. What it does not is listed again next time. The claims are
  // journaled first, so that one whose answer is lost is finished at the next start.
  std::vector<std::string> mailIds, giftIds;
  for (const PlatformGeneralNotifyCheckResult& grant : *grants) {
    if (!grant.OrderId) continue;
    if (grant.Type == NotifyType::Mail) mailIds.push_back(*grant.OrderId);
    if (grant.Type == NotifyType::GiftCode) giftIds.push_back(*grant.OrderId);
  }
  if (!RecordClaims(mailIds, "mail") || !RecordClaims(giftIds, "gift")) co_return false;
  std::vector<std::string> ids = mailIds;
  ids.insert(ids.end(), giftIds.begin(), giftIds.end());
  std::vector<PlatformGeneralNotifyCheckResult> confirmed;
  for (size_t from = 0; from < ids.size(); from += GeneralNotifyResultBatch_MaxPerCall) {
    const std::vector<std::string> some(
        ids.begin() + from, ids.begin() + std::min(ids.size(), from + GeneralNotifyResultBatch_MaxPerCall));
    try {
      for (auto& grant : co_await GameSaveOf(QVSDK).ClaimPlatformGeneralNotifyBatchAsync(some))
        if (grant.Status == GeneralClaimStatus::Claimed) confirmed.push_back(std::move(grant));
    } catch (...) {
      LogFailure("CheckUnclaimedGeneralNofified");
    }
  }

  // Mail items first, then the gifts'.
  std::stable_partition(
      confirmed.begin(), confirmed.end(),
      [](const PlatformGeneralNotifyCheckResult& grant) { return grant.Type == NotifyType::Mail; });
  std::vector<GamePropertyItem> given;
  for (const PlatformGeneralNotifyCheckResult& grant : confirmed) {
    const std::string id = grant.OrderId.value_or("");
    std::optional<std::vector<DistributeItem>> items;
    try {
      // A gift's content that does not read is logged by its reader and gives none.
      if (grant.Type == NotifyType::Mail) items = ReadMailPayload(grant.PayLoad.value_or(""));
      if (grant.Type == NotifyType::GiftCode) items = ExtractExchangeCodeContent(grant.PayLoad.value_or(""));
    } catch (const std::exception& error) {
      engine::LogError("CheckUnclaimedGeneralNofified 读取payload失败 {}", engine::LogText(error));
    }
    if (!items) {
      ExchangeJournal::Instance().Clear(id);
      continue;
    }
    const CurrencyChangeSource source =
        grant.Type == NotifyType::Mail ? CurrencyChangeSource::Mail : CurrencyChangeSource::ExchangeCode;
    for (GamePropertyItem& item : GrantOnce(id, std::move(*items), source)) given.push_back(std::move(item));
  }
  if (HoldsServerCurrency(given)) co_await SyncPlayerStatus();
  co_await ShowGivenItems(std::move(given), /*showClientItemsOnly=*/true);
  co_return true;
}

Task<> QVSDKPlatform::FinishClaims(std::vector<std::string> ids, bool acceptMails) {
  if (ids.empty()) co_return;
  ExchangeJournal& journal = ExchangeJournal::Instance();
  std::vector<PlatformGeneralNotifyCheckResult> answered;
  std::vector<std::string> unaccepted;
  bool claimedMails = false;
  // One try each: what still does not answer waits for the next start.
  for (size_t from = 0; from < ids.size(); from += GeneralNotifyResultBatch_MaxPerCall) {
    const std::vector<std::string> some(
        ids.begin() + from, ids.begin() + std::min(ids.size(), from + GeneralNotifyResultBatch_MaxPerCall));
    try {
      if (UseNewNotifyInterface()) {
        for (auto& grant : co_await GameSaveOf(QVSDK).ClaimPlatformGeneralNotifyBatchAsync(some))
          answered.push_back(std::move(grant));
      } else {
        for (const std::string& id : some)
          answered.push_back(co_await GameSaveOf(QVSDK).CheckPlatformGeneralNotifyAsync(id));
      }
    } catch (...) {
      LogFailure("An outstanding claim is still unanswered");
    }
  }
  for (const PlatformGeneralNotifyCheckResult& grant : answered) {
    const std::string id = grant.OrderId.value_or("");
    const PendingExchange* claim = journal.Find(id);
    if (!claim) continue;
    const nlohmann::json request = engine::ParseOutsideJson(claim->request);
    const bool ofMail = request.is_object() && request.value("of", "") == "mail";
    if (!grant.IsExisted && ofMail && acceptMails) {
      // The mail's claim never reached the mail service: it is sent again below.
      unaccepted.push_back(id);
      continue;
    }
    if (!grant.IsExisted || grant.Status == GeneralClaimStatus::Revoked) {
      // The claim never reached the service, or the service took the grant back: nothing is owed.
      journal.Clear(id);
      continue;
    }
    if (!ConfirmsGrant(grant)) continue;
    PlatformGeneralNotifyCheckResult held = grant;
    // The older check may leave out the gift's content; the journal kept the gift's own.
    if ((!held.PayLoad || held.PayLoad->empty()) && request.is_object() && request.contains("payLoad"))
      held.PayLoad = request["payLoad"].get<std::string>();
    if (held.Type != NotifyType::Mail && held.Type != NotifyType::GiftCode)
      held.Type =
          request.is_object() && request.value("of", "") == "gift" ? NotifyType::GiftCode : NotifyType::Mail;
    std::optional<std::vector<DistributeItem>> items = GrantItems(held);
    if (!items) {
      journal.Clear(id);
      if (held.Type == NotifyType::Mail) pendingRefusals.push_back(RefusedMailLine(id));
      continue;
    }
    const CurrencyChangeSource source =
        held.Type == NotifyType::Mail ? CurrencyChangeSource::Mail : CurrencyChangeSource::ExchangeCode;
    for (GamePropertyItem& item : GrantOnce(id, std::move(*items), source))
      pendingAwards.push_back(std::move(item));
    if (held.Type == NotifyType::Mail) claimedMails = MarkMailClaimed(id) || claimedMails;
  }
  // The mail list open meanwhile shows those mails claimed, without waiting for the next read.
  if (claimedMails) onMailsUpdated(mails);
  if (unaccepted.empty() || !QVSDK || !QVSDK->Mail) co_return;
  std::vector<std::string> taken;
  try {
    const sdk::mailservice::AcceptAttachmentsResponse reply =
        co_await QVSDK->Mail->AcceptAttachmentsAsync(unaccepted);
    const std::vector<std::string> failed = reply.FailedMailBoxIds.value_or(std::vector<std::string>{});
    for (const std::string& id : unaccepted) {
      if (std::ranges::find(failed, id) == failed.end()) {
        taken.push_back(id);
      } else {
        journal.Clear(id);  // The mail is gone, or is not this player's.
        pendingRefusals.push_back(RefusedMailLine(id));
      }
    }
  } catch (...) {
    LogFailure("An outstanding mail claim is still unanswered");
    co_return;
  }
  co_await FinishClaims(std::move(taken), /*acceptMails=*/false);
}

}  // namespace game
