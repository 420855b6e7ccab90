// What a start finishes before the title: every exchange that the journal still holds for the account is
// sent again, or the service is asked what it booked, and what reaches the account is shown once at the end.
#include <nlohmann/json.hpp>

#include "game/data/data_manager.h"
#include "game/data/rows/account_rows.h"
#include "game/foundation/async_helper.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/bridge/service_links.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/ml_string.h"
#include "game/ui/panels/ui_controller.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr int kRefusalStatus = 400;

}  // namespace

std::string QVSDKPlatform::ExchangeOwner() const {
  if (!QVSDK) return {};
  const std::optional<links::SignedInUser> user = links::User(*QVSDK);
  return user && user->id != 0 ? std::to_string(user->id) : std::string();
}

Task<> QVSDKPlatform::FinishOutstandingExchanges() {
  ExchangeJournal::Instance().Reload();
  std::vector<PendingExchange> outstanding = ExchangeJournal::Instance().Outstanding(ExchangeOwner());
  // One that the disk has not taken yet is not sent; a run's report waits for the disk where it was made.
  std::erase_if(outstanding, [](const PendingExchange& exchange) { return !exchange.onDisk; });
  if (outstanding.empty()) co_return;
  LogInfo("Finishing {} online exchanges left from before", outstanding.size());
  std::vector<std::string> claims;
  for (const PendingExchange& exchange : outstanding) {
    switch (exchange.kind) {
      case ExchangeKind::RunEnd: co_await FinishRunEnd(exchange); break;
      case ExchangeKind::GiftCode: co_await FinishGiftCode(exchange); break;
      case ExchangeKind::Purchase: co_await FinishPurchase(exchange); break;
      case ExchangeKind::AdAward: co_await FinishAdAward(exchange); break;
      case ExchangeKind::GrantClaim: claims.push_back(exchange.id); break;
    }
  }
  co_await FinishClaims(std::move(claims));
  std::vector<GamePropertyItem> awards = std::exchange(pendingAwards, {});
  if (HoldsServerCurrency(awards)) co_await SyncPlayerStatus();
  // The player was told that these were not confirmed: now they are told that they went through, with the
  // items that they brought.
  co_await ShowGivenItems(std::move(awards), /*showClientItemsOnly=*/false, /*summary=*/true,
                          MLKey::ui_service_finishedFromBefore);
}

void QVSDKPlatform::ShowUnconfirmed(bool purchase) {
  // From the next frame: the wait mask of the screen that asked goes once its call has ended, and takes with
  // it whatever opened over it.
  [](MLKey text) -> Task<> {
    co_await AsyncHelper::DelayFrameAsync();
    if (UIController* ui = UIController::Instance()) ui->ShowMessageDialog(MLString(text).Value());
  }(purchase ? MLKey::ui_iap_message_unconfirmed : MLKey::ui_service_unconfirmed);
}

Task<bool> QVSDKPlatform::FinishPurchase(PendingExchange exchange) {
  if (!QVSDK || !QVSDK->GameSave) co_return false;
  const nlohmann::json request = nlohmann::json::parse(exchange.request, nullptr, false);
  const IapData* row = request.is_object() ? ShopRow(request.value("row", 0)) : nullptr;
  const int count = request.is_object() ? std::max(1, request.value("count", 1)) : 1;
  if (!row) {
    LogError("A purchase left from before names no row of the shop; it is dropped");
    ExchangeJournal::Instance().Clear(exchange.id);
    co_return true;
  }
  sdk::duskmere::PlayerSaveStatusResult status;
  try {
    status = co_await QVSDK->GameSave->PurchaseIapItemAsync(row->id, count, exchange.id);
  } catch (const sdk::tamsett::ApiException& error) {
    if (!error.Result || error.StatusCode != kRefusalStatus) co_return false;
    // Refused now, so it was never charged.
    ExchangeJournal::Instance().Clear(exchange.id);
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
    UserDataManager::IAP().RecordPurchase(row->id, 1);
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
