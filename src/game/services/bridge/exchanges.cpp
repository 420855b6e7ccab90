// What a start finishes before the title: every exchange that the journal still holds for the account is
// sent again, or the service is asked what it booked, and what reaches the account is shown once at the end.
#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/net/http.h"
#include "engine/reflect/outside_json.h"
#include "engine/ui/controls/text_field.h"
#include "game/data/rows/account_rows.h"
#include "game/foundation/async_helper.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/services/screens/panel_exchange_code.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/dialogs.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr int kRefusalStatus = 400;

// Counts a message as not yet open while it lives.
struct Untold {
  explicit Untold(std::shared_ptr<int> count) : count(std::move(count)) { ++*this->count; }
  Untold(Untold&&) = default;
  Untold& operator=(Untold&&) = delete;
  ~Untold() {
    if (count) --*count;
  }
  std::shared_ptr<int> count;
};

}  // namespace

std::string QVSDKPlatform::ExchangeOwner() const {
  if (!QVSDK) return {};
  const std::optional<links::SignedInUser> user = links::User(*QVSDK);
  return user && user->id != 0 ? std::to_string(user->id) : std::string();
}

Task<> QVSDKPlatform::FinishOutstandingExchanges() {
  ExchangeJournal::Instance().Reload();
  finishingAtStart = true;
  const bool owed = co_await FinishJournaled(/*whileRunning=*/false);
  finishingAtStart = false;
  // What a start could not finish is tried again while the game runs.
  if (owed) ScheduleExchangeRetry();
}

Task<bool> QVSDKPlatform::FinishJournaled(bool whileRunning) {
  const std::string owner = ExchangeOwner();
  // One that the disk has not taken yet is not sent; a run's report waits for the disk where it was made.
  // While the game runs, one on its way is its own caller's to settle, and a run's report is the end
  // screen's, which waits for it.
  const auto left = [this, owner, whileRunning] {
    std::vector<PendingExchange> outstanding = ExchangeJournal::Instance().Outstanding(owner);
    std::erase_if(outstanding, [this, whileRunning](const PendingExchange& exchange) {
      if (!exchange.onDisk) return true;
      if (!whileRunning) return false;
      return exchange.kind == ExchangeKind::RunEnd || exchangesOut.contains(exchange.id) ||
             (exchange.kind == ExchangeKind::GrantClaim && mailClaimsOut > 0);
    });
    return outstanding;
  };
  std::vector<PendingExchange> outstanding = left();
  if (outstanding.empty()) co_return false;
  LogInfo("Finishing {} online exchanges left {}", outstanding.size(),
          whileRunning ? "unconfirmed" : "from before");
  std::vector<std::string> claims;
  for (const PendingExchange& exchange : outstanding) {
    // Taken up by its own caller meanwhile (bought or typed again): it answers for it.
    if (whileRunning && exchangesOut.contains(exchange.id)) continue;
    switch (exchange.kind) {
      case ExchangeKind::RunEnd: co_await FinishRunEnd(exchange); break;
      case ExchangeKind::GiftCode: co_await FinishGiftCode(exchange); break;
      case ExchangeKind::Purchase: co_await FinishPurchase(exchange); break;
      case ExchangeKind::AdAward: co_await FinishAdAward(exchange); break;
      case ExchangeKind::GrantClaim: claims.push_back(exchange.id); break;
    }
  }
  if (!whileRunning || mailClaimsOut == 0) co_await FinishClaims(std::move(claims));
  std::vector<GamePropertyItem> awards = std::exchange(pendingAwards, {});
  if (HoldsServerCurrency(awards)) co_await SyncPlayerStatus();
  // The player was told that these were not confirmed: now they are told that they went through, with the
  // items that they brought, once that word has been read.
  if (whileRunning) co_await UnconfirmedRead();
  co_await ShowGivenItems(std::move(awards), /*showClientItemsOnly=*/false,
                          MLKey::ui_service_finishedFromBefore);
  co_await ShowRefusedFromBefore();
  co_return !left().empty();
}

Task<> QVSDKPlatform::ShowRefusedFromBefore() {
  if (pendingRefusals.empty()) co_return;
  // The player was told that these would be completed, or refunded, and that they would hear of it.
  std::string text = MLString(MLKey::ui_service_refusedFromBefore).Value();
  for (const std::string& line : std::exchange(pendingRefusals, {})) text += "\n" + line;
  if (UIController* ui = UIController::Instance()) co_await ui->ShowMessageDialogAsync(std::move(text));
}

void QVSDKPlatform::ScheduleExchangeRetry() {
  if (!exchangesOwed) exchangeRetryDelay = ExchangeRetryDelay;
  exchangesOwed = true;
  exchangeRetryAt = engine::Clock::RealTime() + exchangeRetryDelay;
  answeredAtLastTry = engine::HttpClient::RequestsAnswered();
}

void QVSDKPlatform::RetryOwedExchanges() {
  if (!exchangesOwed || !HaveLogin || !QVSDK || finishingAtStart) return;
  if (exchangesRetrying && exchangesRetrying->IsPending()) return;
  // Not while a message is up or about to open (the one that says it is not confirmed, say): what went
  // through is told over the screen the player is on, never under a message, before it or in place of it.
  if (UnconfirmedUnread()) return;
  // The service answered something else since the last try: it is within reach again.
  const bool reachable = engine::HttpClient::RequestsAnswered() != answeredAtLastTry;
  if (!reachable && engine::Clock::RealTime() < exchangeRetryAt) return;
  exchangesRetrying = RetryOwedExchangesNow();
}

Task<> QVSDKPlatform::RetryOwedExchangesNow() {
  const int account = cloudSaveAccount;
  const bool owed = co_await FinishJournaled(/*whileRunning=*/true);
  // Signed out meanwhile: the next account's start takes over.
  if (account != cloudSaveAccount) co_return;
  ClearSettledGiftCode();
  if (!owed) {
    exchangesOwed = false;
    exchangeRetryDelay = ExchangeRetryDelay;
    co_return;
  }
  exchangeRetryDelay = std::min(exchangeRetryDelay * 2, ExchangeRetryLimit);
  exchangeRetryAt = engine::Clock::RealTime() + exchangeRetryDelay;
  answeredAtLastTry = engine::HttpClient::RequestsAnswered();
}

void QVSDKPlatform::ClearSettledGiftCode() {
  if (!unconfirmedGiftCode) return;
  // Settled once the journal holds neither that exchange nor a gift's grant that it may have become.
  const ExchangeJournal& journal = ExchangeJournal::Instance();
  if (journal.Find(unconfirmedGiftCode->exchange)) return;
  for (const PendingExchange& exchange : journal.Outstanding(ExchangeOwner())) {
    if (exchange.kind == ExchangeKind::GiftCode) return;
    const nlohmann::json request = engine::ParseOutsideJson(exchange.request);
    if (exchange.kind == ExchangeKind::GrantClaim && request.is_object() && request.value("of", "") == "gift")
      return;
  }
  const std::string code = std::exchange(unconfirmedGiftCode, std::nullopt)->code;
  const UIController* ui = UIController::Instance();
  auto* panel = ui ? ui->GetOpeningPanel<PanelExchangeCode>() : nullptr;
  if (panel && panel->IsShowing() && panel->inputField && panel->inputField->Text() == code)
    panel->inputField->SetTextWithoutNotify("");
}

QVSDKPlatform::ExchangeOut::ExchangeOut(QVSDKPlatform& platform, std::string id)
    : platform(platform), id(std::move(id)) {
  platform.exchangesOut.insert(this->id);
}

QVSDKPlatform::ExchangeOut::~ExchangeOut() {
  if (auto it = platform.exchangesOut.find(id); it != platform.exchangesOut.end())
    platform.exchangesOut.erase(it);
}

void QVSDKPlatform::ShowUnconfirmed(bool purchase) {
  ScheduleExchangeRetry();
  // From the next frame: the wait mask of the screen that asked goes once its call has ended, and takes with
  // it whatever opened over it. Until it opens, nothing finishes an exchange while the game runs.
  [](MLKey text, Untold) -> Task<> {
    co_await AsyncHelper::DelayFrameAsync();
    if (UIController* ui = UIController::Instance()) ui->ShowMessageDialog(MLString(text).Value());
  }(purchase ? MLKey::ui_iap_message_unconfirmed : MLKey::ui_service_unconfirmed, Untold(unconfirmedUntold));
}

bool QVSDKPlatform::UnconfirmedUnread() const {
  if (*unconfirmedUntold > 0) return true;
  const UIController* ui = UIController::Instance();
  return ui && ui->GetOpeningPanel<PanelConfirmCmdOnly>();
}

Task<> QVSDKPlatform::UnconfirmedRead() {
  while (UnconfirmedUnread()) co_await AsyncHelper::DelayFrameAsync();
}

Task<bool> QVSDKPlatform::FinishPurchase(PendingExchange exchange) {
  if (!QVSDK || !QVSDK->GameSave) co_return false;
  const nlohmann::json request = engine::ParseOutsideJson(exchange.request);
  const IapData* row = request.is_object() ? ShopRow(request.value("row", 0)) : nullptr;
  const int count = request.is_object() ? std::max(1, request.value("count", 1)) : 1;
  if (!row) {
    LogError("A purchase left from before names no row of the shop; it is dropped");
    ExchangeJournal::Instance().Clear(exchange.id);
    co_return true;
  }
  sdk::duskmere::PlayerSaveStatusResult status;
  try {
    status = co_await QVSDK->GameSave->PurchaseIapItemAsync(row->Id(), count, exchange.id);
  } catch (const sdk::tamsett::ApiException& error) {
    if (!error.Result || error.StatusCode != kRefusalStatus) co_return false;
    // Refused now, so it was never charged.
    ExchangeJournal::Instance().Clear(exchange.id);
    pendingRefusals.push_back(
        FormatText(MLString(MLKey::ui_service_refused_purchase).Value(), BoughtInWords(*row, count),
                   PurchaseException(static_cast<VerifyErrorCode>(error.Result->Error)).Message()));
    co_return true;
  } catch (const std::exception&) {
    co_return false;
  }
  // As the dispatcher gives a purchase on the service: the content, the count bought, then the status.
  std::vector<GamePropertyItem> items = row->GetItems();
  std::vector<GamePayableItem> prices = row->GetPriceInfos();
  if (count > 1) {
    for (GamePayableItem& price : prices) price = {price.type, price.value * count, 0, {}};
    for (GamePropertyItem& content : items) content = {content.type, content.intValue * count, 0, nullptr};
  }
  const bool given = ExchangeJournal::Instance().ApplyOnce(exchange.id, [&] {
    for (const GamePropertyItem& content : items) content.AddToPlayer(CurrencyChangeSource::IAP);
    UserDataManager::IAP().RecordPurchase(row->Id(), 1);
  });
  ApplyPlayerSaveStatus(&status);
  UserDataManager::SaveIAP();
  if (given) {
    ReportPurchase(*row, count, prices, items);
    pendingAwards.insert(pendingAwards.end(), items.begin(), items.end());
  }
  co_return true;
}

}  // namespace game
