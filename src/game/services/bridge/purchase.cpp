// Every purchase of the shop: paid with one verified ad view, on the game service for the currencies that
// it holds, or locally from the account's diamonds. Nothing is granted that was not paid, and a refusal
// changes nothing.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/exchange_id.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/reflect/outside_json.h"
#include "game/data/data_manager.h"
#include "game/data/rows/account_rows.h"
#include "game/flow/game.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/exchange_journal.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/screens/panel_iap.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/statistics_manager.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/panels/ui_panel.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "generated/ml_key.h"
#include "sdk/clients/game_save_client.h"
#include "sdk/clients/game_side_errors.h"
#include "sdk/transport/core/velkaro_service.h"

namespace game {
namespace {

constexpr float kMaskAlpha = 0.5f;
// The game service refuses with 400 and one of its codes; any other failure leaves it unknown what it booked.
constexpr int kRefusalStatus = 400;
constexpr int kSessionEndedStatus = 401;

std::string Text(MLKey key) { return MLString(key).Value(); }

std::string CodeName(VerifyErrorCode code) { return EnumText(code); }

std::optional<CurrencyType> CurrencyOf(PayType type) {
  switch (type) {
    case PayType::Diamond: return CurrencyType::Diamond;
    case PayType::PremiumDiamond: return CurrencyType::PremiumDiamond;
    default: return std::nullopt;
  }
}

// An amount of a currency as a sentence says it: "1 star diamond", "300 star diamonds".
std::string AmountInWords(PayType currency, int64_t amount) {
  const bool one = amount == 1;
  switch (currency) {
    case PayType::Diamond:
      return FormatText(Text(one ? MLKey::ui_iap_price_diamond : MLKey::ui_iap_price_diamonds), amount);
    case PayType::PremiumDiamond:
      return FormatText(Text(one ? MLKey::ui_iap_price_starDiamond : MLKey::ui_iap_price_starDiamonds),
                        amount);
    case PayType::CharacterShard:
      return FormatText(Text(one ? MLKey::ui_iap_price_shard : MLKey::ui_iap_price_shards), amount);
    default: return {};
  }
}

// The account's purchase of the row that is still waiting for its answer. Bought again meanwhile, it is that
// purchase once more, under its own id and of its own count: the service answers it as the first, and books
// it once whether or not the first ever reached it, where a purchase of its own would charge twice.
struct EarlierPurchase {
  std::string id;
  int count = 1;
};

std::optional<EarlierPurchase> UnansweredPurchase(const std::string& owner, int row) {
  const PendingExchange* pending =
      ExchangeJournal::Instance().Unanswered(owner, ExchangeKind::Purchase, [row](const std::string& text) {
        const nlohmann::json request = engine::ParseOutsideJson(text);
        return request.is_object() && request.value("row", 0) == row;
      });
  if (!pending) return std::nullopt;
  const nlohmann::json request = engine::ParseOutsideJson(pending->request);
  return EarlierPurchase{pending->id, std::max(1, request.value("count", 1))};
}

bool PaidOnServer(const GamePayableItem& price) {
  return price.IsPremiumDiamond() || price.IsCharacterShard();
}

}  // namespace

// What a purchase gives, as the question names it inside its sentence: "30 diamonds", "Wren", "3 rune
// draws". A row's own name is a title, with its capital and article, which reads wrongly there.
std::string QVSDKPlatform::BoughtInWords(const IapData& row, int count) {
  const int64_t amount = int64_t{count} * row.itemValue;
  switch (row.ItemType()) {
    case IapItemType::Diamond: return AmountInWords(PayType::Diamond, amount);
    case IapItemType::PremiumDiamond: return AmountInWords(PayType::PremiumDiamond, amount);
    case IapItemType::GachaRune:
      return FormatText(Text(amount == 1 ? MLKey::ui_iap_ask_runeDraw : MLKey::ui_iap_ask_runeDraws), amount);
    default: return count > 1 ? fmt::format("{} ×{}", row.GetLocalName(), count) : row.GetLocalName();
  }
}

PurchaseException::PurchaseException(std::exception_ptr failure)
    : Err(VerifyErrorCode::InterError), innerMessage("Purchase unknown error"), inner(std::move(failure)) {
  try {
    if (inner) std::rethrow_exception(inner);
  } catch (const std::exception& error) {
    innerMessage = engine::LogText(error);
  } catch (...) {
  }
}

PurchaseException PurchaseException::Unconfirmed(std::exception_ptr inner) {
  PurchaseException failure(std::move(inner));
  failure.unconfirmed = true;
  return failure;
}

std::string PurchaseException::DebugMessage() const { return inner ? innerMessage : CodeName(Err); }

std::string PurchaseException::Message() const {
  const std::string name = CodeName(Err);
  const MLString text =
      MLString::FromKey("ui/iap/message/" + CommonFunctions::ConvertPascalName(name, " ", true));
  return text.TryCache() ? text.Value() : name;
}

void QVSDKPlatform::ReportPurchase(const IapData& row, int count, const std::vector<GamePayableItem>& prices,
                                   const std::vector<GamePropertyItem>& items) {
  StatisticsManager& statistics = Game::Statistics();
  statistics.RecordIapPurchase(row, count, prices);
  CurrencyType currency = CurrencyType::None;
  int value = 0;
  for (const GamePayableItem& price : prices) {
    if (std::optional<CurrencyType> paid = CurrencyOf(price.type)) {
      currency = *paid;
      value = price.Amount();
    }
  }
  const auto runes = std::ranges::count_if(
      items, [](const GamePropertyItem& item) { return item.type == GamePropertyType::Rune; });
  for (const GamePropertyItem& item : items) {
    if (item.IsCharacter()) statistics.RecordUnlockCharacter(item.intValue, prices, "IapShop");
    if (std::shared_ptr<RuneData> rune; item.IsRune(&rune)) {
      const int each = static_cast<int>(std::ceil(static_cast<double>(value) / static_cast<double>(runes)));
      statistics.RecordUnlockRune(*rune, currency, each, CurrencyChangeSource::IAP);
    }
  }
}

bool QVSDKPlatform::PurchaseAwaitsConfirmation(int row) const {
  if (ExchangeJournal::Instance().Empty()) return false;
  return UnansweredPurchase(ExchangeOwner(), row).has_value();
}

const IapData* QVSDKPlatform::ShopRow(int id) {
  for (const IapData* row : DataManager::Instance().iaps)
    if (row && row->Id() == id) return row;
  return nullptr;
}

VerifyErrorCode QVSDKPlatform::TryPayLocal(const std::vector<GamePayableItem>& prices) {
  SaveData& account = UserDataManager::UserData();
  IapUserData& wallet = UserDataManager::IAP();
  for (const GamePayableItem& price : prices) {
    const int amount = price.Amount();
    if (price.IsDiamond() && !account.CanPayDiamond(amount)) return VerifyErrorCode::IAP_InsufficientDiamond;
    if (price.IsPremiumDiamond() && amount > wallet.m_premiumDiamond)
      return VerifyErrorCode::IAP_InsufficientPremiumDiamond;
    if (price.IsCharacterShard() && amount > wallet.GetCharacterShards(price.subId))
      return VerifyErrorCode::IAP_InsufficientCharacterShards;
  }
  for (const GamePayableItem& price : prices) {
    const int amount = price.Amount();
    if (price.IsDiamond()) account.PayDiamond(amount, CurrencyChangeSource::IAP);
    if (price.IsPremiumDiamond()) wallet.AddPremiumDiamond(-amount, CurrencyChangeSource::IAP);
    if (price.IsCharacterShard()) wallet.AddCharacterShards(price.subId, -amount, CurrencyChangeSource::IAP);
  }
  return VerifyErrorCode::None;
}

Task<Result<sdk::duskmere::PlayerSaveStatusResult, PurchaseException>>
QVSDKPlatform::TryPurchaseInterItemAsync(int id, int count) {
  // An answer lost on the way may come after the service charged. The purchase is journaled first, so that
  // one whose answer is lost is asked for again, under the same id, once the service answers or at the next
  // start, which the service answers as before without charging again; its content is given then.
  ExchangeJournal& journal = ExchangeJournal::Instance();
  std::string purchaseId;
  const std::optional<EarlierPurchase> earlier = UnansweredPurchase(ExchangeOwner(), id);
  if (earlier) {
    purchaseId = earlier->id;
    count = earlier->count;
  } else {
    purchaseId = engine::NewExchangeId();
    if (!journal.Record({purchaseId, ExchangeKind::Purchase, ExchangeOwner(),
                         nlohmann::json{{"row", id}, {"count", count}}.dump()}))
      co_return PurchaseException(VerifyErrorCode::InterError);
  }
  const ExchangeOut out(*this, purchaseId);
  try {
    if (!QVSDK || !QVSDK->GameSave) throw std::runtime_error("the game service is not connected");
    sdk::duskmere::PlayerSaveStatusResult status =
        co_await QVSDK->GameSave->PurchaseIapItemAsync(id, count, purchaseId);
    lastPurchaseId = purchaseId;
    co_return status;
  } catch (const sdk::tamsett::ApiException& error) {
    if (error.Result) {
      PurchaseException failure(static_cast<VerifyErrorCode>(error.Result->Error));
      // Refused: nothing was charged. So too when the session has ended (401), for a purchase sent for the
      // first time: kept, it would wait for a session that never comes back by itself, and go through unasked
      // at the next sign-in after the player was told that it failed. One sent before may have been booked
      // then. An error record under another status leaves it unknown what was booked: the purchase stays
      // journaled until the service answers it.
      if (error.StatusCode == kRefusalStatus || (error.StatusCode == kSessionEndedStatus && !earlier))
        journal.Clear(purchaseId);
      else
        failure.unconfirmed = true;
      co_return failure;
    }
    co_return PurchaseException::Unconfirmed(std::current_exception());
  } catch (const std::exception&) {
    co_return PurchaseException::Unconfirmed(std::current_exception());
  }
}

Task<Result<PurchaseResult, PurchaseException>> QVSDKPlatform::TryPurchaseIapItemAsync(const IapData* item,
                                                                                       int count) {
  std::shared_ptr<sdk::duskmere::PlayerSaveStatusResult> status;
  std::string exchangeId;
  bool syncWallet = true;
  CurrencyChangeSource source = CurrencyChangeSource::IAP;
  std::vector<GamePayableItem> prices = item->GetPriceInfos();
  std::vector<GamePropertyItem> items = item->GetItems();

  if (prices.size() == 1 && prices.front().IsAds()) {
    const Result<AdRequest, VerifyErrorCode> watched = co_await AdHelper::ShowAdVerifyAsync(AdScene::IAPShop);
    if (!watched.IsOk()) co_return PurchaseException(*watched.Error());
    // The view names the row it pays for, so that a view finished at a later start counts the row's purchase.
    AdRequest view = *watched.Data();
    view.shopRow = item->Id();
    if (std::optional<AdResult> rewards = co_await GetDailyAdRewards(view)) {
      items = std::move(rewards->items);
      status = std::move(rewards->status);
      exchangeId = rewards->watchId;
    } else {
      // A view whose verification was given up is still owed: the journal asks the service at the next start
      // what it counted, and gives that. Giving the row's own content now as well would pay twice. The
      // player has been told what became of it.
      PurchaseException failure(VerifyErrorCode::Ad_Failed);
      failure.told = true;
      co_return failure;
    }
    source = CurrencyChangeSource::Ad;
  } else {
    // A row that asks for nothing would give its content away: a character priced in shards alone,
    // with too few shards held, has no price left to pay.
    if (prices.empty()) co_return PurchaseException(VerifyErrorCode::IAP_ItemConfigError);
    if (std::optional<EarlierPurchase> earlier = UnansweredPurchase(ExchangeOwner(), item->Id()))
      count = earlier->count;
    if (count > 1 &&
        std::ranges::any_of(items, [](const GamePropertyItem& each) { return each.IsCharacter(); })) {
      LogError("不能堆叠购买此物品 {}", item->name);
      count = 1;
    } else if (count > 1) {
      for (GamePayableItem& price : prices) price = {price.type, price.value * count, 0, {}};
      for (GamePropertyItem& content : items) content = {content.type, content.intValue * count, 0, nullptr};
    }
    if (std::ranges::any_of(prices, PaidOnServer)) {
      Result<sdk::duskmere::PlayerSaveStatusResult, PurchaseException> bought =
          co_await TryPurchaseInterItemAsync(item->Id(), count);
      if (!bought.IsOk()) co_return *bought.Error();
      status = std::make_shared<sdk::duskmere::PlayerSaveStatusResult>(*bought.Data());
      exchangeId = std::exchange(lastPurchaseId, {});
      // The status below replaces the server's currencies; the diamonds of a mixed price are paid here.
      TryPayLocal(prices);
    } else {
      if (const VerifyErrorCode paid = TryPayLocal(prices); paid != VerifyErrorCode::None)
        co_return PurchaseException(paid);
      syncWallet = false;
    }
  }

  const auto grant = [&] {
    for (const GamePropertyItem& content : items) content.AddToPlayer(source);
    UserDataManager::IAP().RecordPurchase(item->Id(), 1);
  };
  // A purchase on the service, or a verified view, is given once, whatever answers come for it.
  if (!exchangeId.empty()) {
    ExchangeJournal::Instance().ApplyOnce(exchangeId, grant);
  } else {
    grant();
  }
  if (syncWallet) {
    if (status)
      ApplyPlayerSaveStatus(status.get());
    else if (QVSDKPlatform* platform = Game::QVPlatform())
      co_await platform->SyncPlayerStatus();
  }
  UserDataManager::SaveIAP();
  ReportPurchase(*item, count, prices, items);
  co_return PurchaseResult{item->Id(), count, items, prices};
}

Task<> QVSDKPlatform::TryPurchaseIapItemAsyncAndShowResult(const IapData* item, int count,
                                                           std::function<void(bool)> onComplete) {
  QVSDKPlatform* platform = Game::QVPlatform();
  if (!platform || !item) co_return;
  const Result<PurchaseResult, PurchaseException> result =
      co_await platform->TryPurchaseIapItemAsync(item, count);
  UIController* ui = UIController::Instance();
  if (const PurchaseResult* bought = result.Data()) {
    if (ui) {
      Ref<UIPanel> mask(ui->ShowBlockMask(kMaskAlpha));
      co_await PanelLevelUpConfirm::ShowAwards(bought->gainItems, PanelType::GetAwardConfirm,
                                               /*showClientItemsOnly=*/false);
      if (mask && UIController::Instance()) mask->Pop();
    }
    if (onComplete) onComplete(true);
    co_return;
  }
  const PurchaseException& failure = *result.Error();
  // The service refused what this device thought it could buy (a hero bought on another device, a balance
  // spent there): the wallet and what is owned are read again, so that the shop shows them as they are.
  if (!failure.told && !failure.unconfirmed && std::ranges::any_of(item->GetPriceInfos(), PaidOnServer)) {
    co_await platform->SyncPlayerStatus();
    PanelIAPNew::RefreshItems();
    ui = UIController::Instance();
  }
  // One that may have been booked stays journaled, and is asked for again once the service answers.
  if (failure.unconfirmed) platform->ScheduleExchangeRetry();
  if (failure.told) {
  } else if (ui && failure.Err == VerifyErrorCode::IAP_InsufficientDiamond) {
    if (co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_characterSelect_gotoShopAsk))) JumpToDiamond();
  } else if (ui && failure.Err == VerifyErrorCode::IAP_InsufficientPremiumDiamond) {
    if (co_await ui->ShowConfirmDialogAsync(MLString(MLKey::ui_iap_message_notEnoughPremiumDiamond)))
      JumpToPremiumDiamond();
  } else {
    LogError("{}", failure.DebugMessage());
    // After a view, the ad's own word comes first and the purchase's follows.
    if (ui) ui->ShowSimpleMessage(failure.Message());
  }
  if (onComplete) onComplete(false);
}

}  // namespace game
