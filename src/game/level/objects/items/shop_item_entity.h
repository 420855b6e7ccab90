#pragma once

#include "game/level/objects/items/item_entity.h"

namespace game {

class ShopItemStatusData final : public ItemTriggerStatusData {
  ENGINE_CLASS(ShopItemStatusData)

  ShopPriceType priceType = ShopPriceType::Gold;
  int price = 0;  // before discounts
};

class ShopItem final : public ItemTrigger {
  ENGINE_CLASS(ShopItem)

  std::unique_ptr<RenderEntity> CreateEntity() override;

  Ref<WorldLabel> priceText;
  Ref<SceneObject> iconGold, iconDiamond, iconAd, iconAdOr;
  Color affordablePriceColor{1, 1, 1, 1};
  Color unaffordablePriceColor{1, 0, 0, 1};
};

// An item with a price, which is taken in the course of picking it up. Once paid for it stays paid.
class ShopItemEntity final : public ItemEntity {
  ENGINE_CLASS(ShopItemEntity)

  static ShopItemEntity* Current() { return CurrentAs<ShopItemEntity>(); }

  // `price` is in gold, whatever the type; 0 draws one.
  void InitData(std::shared_ptr<ItemData> item, int price, ShopPriceType priceType);
  void SetPrice(int price, ShopPriceType priceType);
  int RandomPrice() const;
  void UpdatePriceUI();
  void UpdatePriceText(bool force);

  ShopPriceType PriceType() const { return ShopStatus().priceType; }
  bool CanPayByAd() const {
    return PriceType() == ShopPriceType::Ads || PriceType() == ShopPriceType::AdsOrGold;
  }
  // What the player is about to pay with.
  ShopPriceType GetPayType() const;
  PriceInfo GetPriceInfo() const { return {PriceType(), realPrice}; }
  bool CheckCanBuy(PlayerEntity& player, PriceInfo& priceInfo) const;

  int PurchasePrice() const override { return realPrice; }
  std::vector<InteractAction> GenerateInteractActions(PlayerEntity& player) override;
  void Init(const RenderObjectStatus* loadingStatus) override;
  void MountObj(RenderObject& view, bool applyStatus) override;
  void FrameUpdate() override;

  bool wantPayByAd = false;

 private:
  std::shared_ptr<ItemTriggerStatusData> CreateStatusData() const override;
  void OnRealPick(PlayerEntity& player, Answer onNext, bool dontAsk) override;
  bool CheckShouldTrigger(PlayerEntity&) override { return true; }

  ShopItemStatusData& ShopStatus() const { return Deref(shopStatusData.get()); }
  ShopItem* View() const { return dynamic_cast<ShopItem*>(OwnView()); }
  void OnPurchased(ShopPriceType paidWith, PlayerEntity& player, Answer onNext, bool dontAsk);

  std::shared_ptr<ShopItemStatusData> shopStatusData;  // the item's own status data, as a shop item's
  float discountTo = 1;
  bool updatedAffordableText = false;  // the price has had its colour
  bool affordable = false;             // as the colour shows
  int realPrice = -1;                  // after discounts
};

}  // namespace game
