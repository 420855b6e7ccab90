/*
 * Prices a shop item, shows that price on its view and takes payment while the item is being
 * picked up. SetPrice stores the undiscounted price in the status data, and UpdatePriceText
 * derives from it the discounted realPrice that is both displayed and charged. A pick-up enters
 * OnRealPick, which settles by currency or by advertisement, and only a successful payment goes on
 * to OnPurchased and the base class's pick-up. Init has to run before any price is set, since the
 * status pointer it fills is dereferenced by the rest.
 */
#include "game/level/objects/items/shop_item_entity.h"

#include "engine/reflect/type.h"
#include "engine/text/world_label.h"
#include "game/data/data_manager.h"
#include "game/data/records/item_data.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/run_context.h"
#include "game/foundation/run_session.h"
#include "game/player/player_entity.h"
#include "game/services/ad_helper.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "generated/ml_key.h"

namespace game {
namespace {

constexpr int kGoldPerDiamond = 10;

// Level 3 with attribute values 5 and 7 gives 240 + 15 + 21 = 276, plus a draw from the range 0 to
// 40.
int EquipmentPrice(const ItemData& item) {
  constexpr int kPerLevel = 80;
  constexpr int kSpread = 40;
  int price = item.level * kPerLevel;
  for (const auto& attribute : Deref(item.equipData).attributes) price += attribute.value * item.level;
  return price + Random::Range(0, kSpread);
}

// Small potions cost more for what they give, and all grow dearer as the run goes on.
int PotionPrice(const ItemData& item, int levelOrder) {
  // A value of 50 has the factor (sqrt(200 / 50) - 1) * 0.5 + 1 = 1.5 and so starts at 75. At 200
  // the factor would be exactly 1, so the price does not jump where the surcharge ends.
  constexpr float kFairSize = 200;
  constexpr int kLargestSmall = 199;
  constexpr float kRisePerLevel = 0.6f;
  constexpr int kSpreadPerLevel = 10;
  int price = item.value1;
  // Nothing or less gives no number here, which the conversion turns into a price of 0.
  if (price <= kLargestSmall)
    price = TruncateToInt(((std::sqrt(kFairSize / static_cast<float>(price)) - 1) * 0.5f + 1) * price);
  // At level order 5 the multiplier is 4, which takes a price of 75 to 300.
  price = TruncateToInt((levelOrder * kRisePerLevel + 1) * price);
  // The max keeps the upper bound from falling below the lower one if the product is negative.
  price += Random::Range(0, std::max(item.level * levelOrder * kSpreadPerLevel, 0));
  LogInfo("price {} {}", item.GetDesc(), price);
  return price;
}

// Each level order has its own band, which starts where the previous one ends: order 2 draws from
// 100 to 150.
int KeyPrice(int levelOrder) {
  constexpr int kPerLevel = 50;
  return Random::Range(levelOrder * kPerLevel, (levelOrder + 1) * kPerLevel);
}

}  // namespace

ENGINE_DESCRIBE(ShopItemStatusData) {
  type.Base<ItemTriggerStatusData>().Tag("IItemTriggerStatusData", 1);
  ENGINE_FIELD(priceType).Key(7);
  ENGINE_FIELD(price).Key(8);
}

ENGINE_DESCRIBE(ShopItem) {
  type.Base<ItemTrigger>();
  ENGINE_FIELDS(priceText, iconGold, iconDiamond, iconAd, iconAdOr, affordablePriceColor,
                unaffordablePriceColor);
}

ENGINE_DESCRIBE(ShopItemEntity) { type.Base<ItemEntity>(); }

// Types without a case here, such as AdsOrGold and Purchased, give an empty text.
std::string PriceInfo::GetRichText() const {
  switch (type) {
    case ShopPriceType::Gold: return RichTextConverter::ConvertRich(FormatText("<prop:gold>{0}", price));
    case ShopPriceType::Diamond:
      return RichTextConverter::ConvertRich(FormatText("<prop:diamond>{0}", price));
    case ShopPriceType::Ads:
      return RichTextConverter::ConvertRich(MLString(MLKey::ui_advertisement_title).Value());
    default: return {};
  }
}

std::unique_ptr<RenderEntity> ShopItem::CreateEntity() { return std::make_unique<ShopItemEntity>(); }

// Init casts the status data to this type, so the override is what gives a shop item somewhere to
// keep its price.
std::shared_ptr<ItemTriggerStatusData> ShopItemEntity::CreateStatusData() const {
  return std::make_shared<ShopItemStatusData>();
}

// The base call comes first because the cast reads statusData. Both pointers then share one
// object, so a price written through shopStatusData is also in the item's ordinary status.
void ShopItemEntity::Init(const RenderObjectStatus* loadingStatus) {
  ItemEntity::Init(loadingStatus);
  shopStatusData = std::dynamic_pointer_cast<ShopItemStatusData>(statusData);
  SetAsk();
  bubbleEnable = true;
}

void ShopItemEntity::InitData(std::shared_ptr<ItemData> item, int price, ShopPriceType priceType) {
  ItemEntity::InitData(std::move(item), /*systemHold=*/true);
  SetPrice(price, priceType);
  bubbleEnable = true;
}

// UpdatePriceUI does nothing without a view, so a price set before mounting first becomes visible
// here.
void ShopItemEntity::MountObj(RenderObject& view, bool applyStatus) {
  ItemEntity::MountObj(view, applyStatus);
  UpdatePriceUI();
}

// Discounts and the player's purse can change at any time, hence the check each frame. The data
// test is needed because UpdatePriceText reads the item's usage without testing it.
void ShopItemEntity::FrameUpdate() {
  ItemEntity::FrameUpdate();
  if (data) UpdatePriceText(/*force=*/false);
}

void ShopItemEntity::SetPrice(int price, ShopPriceType priceType) {
  // Drawing a price reads the item's data, which must be set by now. Kinds that RandomPrice does
  // not price stay at 0.
  if (price == 0) price = RandomPrice();
  ShopItemStatusData& status = ShopStatus();
  status.priceType = priceType;
  // Diamond prices round down: 255 gold becomes 25 diamonds, and less than 10 gold becomes 0.
  // AdsOrGold keeps the gold price, since gold is still one of its two choices.
  status.price = priceType == ShopPriceType::Diamond ? price / kGoldPerDiamond
                 : priceType == ShopPriceType::Ads   ? 0
                                                     : price;
  // Taken from the stored price, so the player's discounts do not alter it.
  status.recyclePrice = TruncateToInt(DataManager::Instance().gameConst->ItemRecyclePriceRate * status.price);
  UpdatePriceUI();
}

int ShopItemEntity::RandomPrice() const {
  const int levelOrder = RunSession::Current().LevelOrder();
  switch (data->type) {
    case ItemType::Equipment: return EquipmentPrice(*data);
    case ItemType::Trigger:
    case ItemType::Potion: return PotionPrice(*data, levelOrder);
    case ItemType::Currency: return data->usage == Usage::KeySilver ? KeyPrice(levelOrder) : 0;
    default: return 0;
  }
}

void ShopItemEntity::UpdatePriceUI() {
  const ShopItem* view = View();
  if (!data || view == nullptr) return;
  // Each icon answers to exactly one type: AdsOrGold has its own rather than lighting two, and
  // Purchased hides all four.
  const auto showFor = [&](SceneObject* icon, ShopPriceType priceType) {
    if (icon) icon->SetActive(PriceType() == priceType);
  };
  showFor(view->iconGold, ShopPriceType::Gold);
  showFor(view->iconDiamond, ShopPriceType::Diamond);
  showFor(view->iconAd, ShopPriceType::Ads);
  showFor(view->iconAdOr, ShopPriceType::AdsOrGold);
  view->priceText->Object().SetActive(PriceType() == ShopPriceType::Gold ||
                                      PriceType() == ShopPriceType::Diamond);
  // Forced, because a new price under an unchanged discount would otherwise leave the old number
  // standing.
  UpdatePriceText(/*force=*/true);
}

void ShopItemEntity::UpdatePriceText(bool force) {
  const RunContext* run = RunContext::Current();
  const PlayerEntity* player = run ? run->Hero() : nullptr;
  const ShopItem* view = View();
  if (player == nullptr || view == nullptr) return;
  // Discounts multiply rather than add: 0.25 off in the shop and 0.5 off potions leave 0.75 * 0.5
  // = 0.375, so a potion at 80 costs 30.
  float factor = 1 - player->GetShopDiscount(0);
  if (data->usage == Usage::RecoverHp || data->usage == Usage::RecoverMp)
    factor *= 1 - player->GetShopPotionDiscount(0);
  // realPrice is assigned nowhere else, so the amount charged is the amount last put on the label.
  if (force || realPrice < 0 || factor != discountTo) {
    discountTo = factor;
    realPrice = TruncateToInt(factor * ShopStatus().price);
    view->priceText->SetText(factor == 1 ? std::to_string(realPrice)
                                         : FormatText("{0}\n/-{1:P0}", realPrice, 1 - factor));
  }
  const bool canAfford = player->CanPayCurrency(Usage::Gold, realPrice);
  if (force || !updatedAffordableText || canAfford != affordable) {
    updatedAffordableText = true;
    affordable = canAfford;
    view->priceText->color = affordable ? view->affordablePriceColor : view->unaffordablePriceColor;
  }
}

// wantPayByAd counts only for AdsOrGold. With every other type, a wish left over from an earlier
// interaction has no effect.
ShopPriceType ShopItemEntity::GetPayType() const {
  if (PriceType() != ShopPriceType::AdsOrGold) return PriceType();
  return wantPayByAd ? ShopPriceType::Ads : ShopPriceType::Gold;
}

std::vector<BubbleEntity::InteractAction> ShopItemEntity::GenerateInteractActions(PlayerEntity& player) {
  if (!CanPayByAd()) return ItemEntity::GenerateInteractActions(player);
  // The wish is stored before TryInteract because the purchase reads it back through GetPayType.
  // With a plain Ads item both actions therefore lead to an advertisement.
  const auto buy = [](bool byAd, BubbleEntity& item, PlayerEntity& buyer) {
    static_cast<ShopItemEntity&>(item).wantPayByAd = byAd;
    item.TryInteract(buyer);
  };
  return {MakeInteractAction(player, /*isHold=*/false, std::bind_front(buy, true)),
          MakeInteractAction(player, /*isHold=*/true, std::bind_front(buy, false))};
}

// Only asks and spends nothing; the charge itself is made in OnRealPick.
bool ShopItemEntity::CheckCanBuy(PlayerEntity& player, PriceInfo& priceInfo) const {
  if (GetPayType() == ShopPriceType::Ads) {
    priceInfo = {ShopPriceType::Ads, 1};
    return AdHelper::GetAdRemainCount(AdScene::GameShop) > 0;
  }
  priceInfo = {GetPayType(), realPrice};
  return player.TryPay(priceInfo.type, priceInfo.price, /*checkOnly=*/true);
}

void ShopItemEntity::OnRealPick(PlayerEntity& player, Answer onNext, bool dontAsk) {
  // Fixed before payment starts, so that a changed wish during an advertisement cannot alter what
  // is recorded as paid.
  const ShopPriceType payType = GetPayType();
  // An advertisement reports back later, so item and buyer are held as Refs and tested again. If
  // either is gone, or payment failed, the caller still gets its answer, as false.
  const auto settle = [item = Ref(this), buyer = Ref(&player), payType, onNext, dontAsk](bool paid) {
    paid&& item&& buyer ? item->OnPurchased(payType, *buyer, onNext, dontAsk) : onNext(false);
  };
  if (payType == ShopPriceType::Ads) {
    AdHelper::ShowGameShopAd(std::bind_front(settle, true), std::bind_front(settle, false));
  } else {
    settle(player.TryPay(payType, realPrice, /*checkOnly=*/false));
  }
}

// The status turns to Purchased before the base pick-up runs. That is why the means of payment
// arrives as an argument: the status can no longer supply it for the statistics.
void ShopItemEntity::OnPurchased(ShopPriceType paidWith, PlayerEntity& player, Answer onNext, bool dontAsk) {
  ShopStatus().priceType = ShopPriceType::Purchased;
  UpdatePriceUI();
  OnStatisticsNotice(BuyItemNotice{*data, paidWith, realPrice});
  ItemEntity::OnRealPick(player, std::move(onNext), dontAsk);
}

}  // namespace game
