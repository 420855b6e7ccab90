// Gift codes: the player types one, the service redeems it, the game service confirms the grant it made, and
// the gift's items are given and shown. A refusal is told in the service's own message, as it came.
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/exchange_id.h"
#include "engine/core/strings.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_service_records.h"
#include "sdk/clients/gift_code_client.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

using namespace MultiLanguageExtension;

// Past the service's spacing of a player's redemptions, so that the clocks of both sides may differ a little.
constexpr float kBusyMargin = 0.25f;

void ShowFailure(MLKey reason) {
  if (UIController* ui = UIController::Instance())
    ui->ShowSimpleMessage(MLConnect(MLKey::ui_exchangeCode_failed, reason));
}

// A refusal met while finishing an owed redemption at a start, told in the game's own summary of what was
// left over: each refusal has its text under the code's name, and one the game does not know is an unknown
// error.
std::string RefusalText(int statusCode) {
  if (statusCode == static_cast<int>(sdk::giftcode::ErrorCode::BusyStatus))
    return MLString(MLKey::ui_exchangeCode_tooManyRequests).Value();
  const std::string_view name = EnumName(static_cast<sdk::giftcode::ErrorCode>(statusCode));
  if (!name.empty()) {
    const MLString text = MLString::FromKey("ui/exchange code/refused/" + std::string(name));
    if (text.TryCache()) return text.Value();
  }
  return MLString(MLKey::ui_exchangeCode_unknownError).Value();
}

// The gift-code service's own refusals, as opposed to a failure on the way, after which it is unknown whether
// the code was redeemed. Its codes are the twenty-thousands, and one the game has no text for is a refusal
// all the same: the service answered, and a failure on the way never carries such a code.
constexpr int kGiftServiceCodes = 1000;
bool IsRefusal(int statusCode) {
  const int first = static_cast<int>(sdk::giftcode::ErrorCode::DuplicateExchange);
  return statusCode >= first && statusCode < first + kGiftServiceCodes;
}

// A refusal that says the code is not, and will not be, this redemption's; "too many requests" and the
// service's unknown error say nothing of an earlier try.
bool IsVerdict(int statusCode) {
  return IsRefusal(statusCode) && statusCode != static_cast<int>(sdk::giftcode::ErrorCode::BusyStatus) &&
         statusCode != static_cast<int>(sdk::giftcode::ErrorCode::ErrorUnknown);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void ShowRedeeming(const std::string& code) {
  if (UIController* ui = UIController::Instance())
    ui->ShowSimpleMessage(MLConnect(MLConnect(MLKey::ui_exchangeCode_exchangingMsg, MLWrapDQ(code)), "..."));
}

}  // namespace

Task<bool> QVSDKPlatform::TryUseExchangeCode(std::string code) {
  const double now = engine::Clock::RealTime();
  if (lastExchangeTime > 0 && now - lastExchangeTime < ExchangeInternalLimit) {
    ShowFailure(MLKey::ui_exchangeCode_tooManyRequests);
    engine::LogWarning("兑换失败：请求过于频繁");
    co_return false;
  }
  lastExchangeTime = now;
  ShowRedeeming(code);
  playerRedeeming = true;
  struct Ended {
    bool& flag;
    ~Ended() { flag = false; }
  } ended{playerRedeeming};
  try {
    if (!QVSDK || !QVSDK->Core) throw std::runtime_error("the service core is not connected");
    // Journaled before it goes out: a redemption whose answer is lost is asked for again at the next start,
    // which the service answers as it answered this one.
    ExchangeJournal& journal = ExchangeJournal::Instance();
    // The same code typed again while its redemption is unanswered is that redemption once more: the
    // service answers it as the first, where a new one would be told the code was used.
    std::string redemption;
    for (const PendingExchange& each : journal.Outstanding(ExchangeOwner())) {
      if (each.kind == ExchangeKind::GiftCode && each.onDisk && each.secret == code) {
        redemption = each.id;
        break;
      }
    }
    const bool earlier = !redemption.empty();
    if (!earlier) {
      redemption = engine::NewExchangeId();
      // The code is the journal's secret: it waits in the protected store, never in the journal's file.
      if (!journal.Record({.id = redemption,
                           .kind = ExchangeKind::GiftCode,
                           .owner = ExchangeOwner(),
                           .request = nlohmann::json::object().dump(),
                           .secret = code}))
        throw std::runtime_error("the redemption cannot be journaled");
    }
    const ExchangeOut out(*this, redemption);
    co_await KeepClearOfJournalRedemption();
    playerRedemptionSentAt = engine::Clock::RealTime();
    const sdk::ExchangeGiftCodeResult redeemed =
        co_await QVSDK->Core->ExchangeAsync(code, redemption).Subscribe();
    if (!redeemed.IsOk()) {
      const int refusal = redeemed.Error.StatusCode;
      engine::LogWarning("兑换失败：{} {}", redeemed.Error.Message, refusal);
      // Without the service's refusal the code may have been redeemed: the player reads the answer as it
      // came, and the journal asks again once the service answers, at the latest at the next start.
      if (!IsRefusal(refusal)) {
        unconfirmedGiftCode = {code, redemption};
        if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessage(redeemed.Error.Message);
        ScheduleExchangeRetry();
        co_return false;
      }
      if (!earlier || IsVerdict(refusal)) journal.Clear(redemption);
      if (UIController* ui = UIController::Instance()) ui->ShowSimpleMessage(redeemed.Error.Message);
      co_return false;
    }
    const sdk::GiftInfo& gift = redeemed.Data;
    engine::LogInfo("==1114== 兑换成功：{} {}", gift.Guid, gift.PayLoad);
    const std::string giftId = Lower(gift.Guid);
    // From here on what is owed is the gift's grant.
    if (!RecordClaims({giftId}, "gift", gift.PayLoad))
      throw std::runtime_error("the grant cannot be journaled");
    journal.Clear(redemption);
    const ExchangeOut claimOut(*this, giftId);
    const std::optional<sdk::duskmere::PlatformGeneralNotifyCheckResult> grant =
        co_await GeneralNotifyResult(giftId);
    // A grant that did not answer is told as failed, but it is still owed, and claimed again once the
    // service answers, at the latest at the next start.
    if (!grant) {
      unconfirmedGiftCode = {code, giftId};
      ScheduleExchangeRetry();
    }
    if (!grant || !grant->IsExisted) {
      ShowFailure(MLKey::ui_exchangeCode_unknownError);
      engine::LogError("兑换失败");
      co_return false;
    }
    const std::string payload = UseNewNotifyInterface() ? grant->PayLoad.value_or("") : gift.PayLoad;
    std::optional<std::vector<DistributeItem>> items = ExtractExchangeCodeContent(payload);
    if (!items) {
      // The code is used up on the service by now: trying again would only be told so.
      journal.Clear(giftId);
      ShowFailure(MLKey::ui_exchangeCode_unknownError);
      engine::LogError("兑换失败：PayLoad异常");
      co_return false;
    }
    std::vector<GamePropertyItem> given =
        GrantOnce(giftId, std::move(*items), CurrencyChangeSource::ExchangeCode);
    if (HoldsServerCurrency(given)) co_await SyncPlayerStatus();
    co_await ShowGivenItems(std::move(given), /*showClientItemsOnly=*/false);
    co_return true;
  } catch (const std::exception& error) {
    ShowFailure(MLKey::ui_exchangeCode_unknownError);
    engine::LogError("兑换失败：{}", engine::LogText(error));
  }
  co_return false;
}

bool QVSDKPlatform::MayRetryRedemptionNow() const {
  return !playerRedeeming &&
         (playerRedemptionSentAt < 0 ||
          engine::Clock::RealTime() - playerRedemptionSentAt >= ExchangeInternalLimit + kBusyMargin);
}

Task<> QVSDKPlatform::KeepClearOfJournalRedemption() {
  if (journalRedemptionSentAt < 0) co_return;
  const double wait =
      journalRedemptionSentAt + ExchangeInternalLimit + kBusyMargin - engine::Clock::RealTime();
  if (wait > 0) co_await AsyncHelper::DelayRealtimeAsync(static_cast<float>(wait));
}

Task<bool> QVSDKPlatform::FinishGiftCode(PendingExchange exchange) {
  if (!QVSDK || !QVSDK->Core) co_return false;
  // While the game runs, the player's own redemption comes first: this one waits for the next try.
  const bool whileRunning = !finishingAtStart;
  if (whileRunning && !MayRetryRedemptionNow()) co_return false;
  // A code that the protected store lost cannot be sent again; nothing is known to have been booked.
  if (exchange.secret.empty()) {
    LogWarning("A redemption's code is no longer kept; it is dropped");
    ExchangeJournal::Instance().Clear(exchange.id);
    co_return true;
  }
  const std::string code = exchange.secret;
  journalRedemptionSentAt = engine::Clock::RealTime();
  sdk::ExchangeGiftCodeResult redeemed = co_await QVSDK->Core->ExchangeAsync(code, exchange.id).Subscribe();
  // The service takes one redemption a second from a player, and a start may come within a second of the
  // last try: once that is waited out, it is asked again. While the game runs the next try does that, so
  // that a code the player types meanwhile is not the one refused.
  if (!whileRunning && !redeemed.IsOk() &&
      redeemed.Error.StatusCode == static_cast<int>(sdk::giftcode::ErrorCode::BusyStatus)) {
    co_await AsyncHelper::DelayRealtimeAsync(ExchangeInternalLimit + kBusyMargin);
    journalRedemptionSentAt = engine::Clock::RealTime();
    redeemed = co_await QVSDK->Core->ExchangeAsync(code, exchange.id).Subscribe();
  }
  if (!redeemed.IsOk()) {
    // Refused now, the code was never this player's. Too busy to say, or a failure on the way, says nothing
    // of the earlier try: it stays for the next start.
    if (!IsVerdict(redeemed.Error.StatusCode)) co_return false;
    ExchangeJournal::Instance().Clear(exchange.id);
    pendingRefusals.push_back(FormatText(MLString(MLKey::ui_service_refused_giftCode).Value(), code,
                                         RefusalText(redeemed.Error.StatusCode)));
    co_return true;
  }
  const std::string giftId = Lower(redeemed.Data.Guid);
  if (!RecordClaims({giftId}, "gift", redeemed.Data.PayLoad)) co_return false;
  ExchangeJournal::Instance().Clear(exchange.id);
  co_await FinishClaims({giftId});
  co_return true;
}

}  // namespace game
