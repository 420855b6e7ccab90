#pragma once

#include "game/prelude.h"

namespace game {

ENGINE_ENUM(ShopPriceType, Gold = 0, Diamond = 1, Ads = 2, AdsOrGold = 3, Purchased = 99, Free = 100);

// What something costs, for the panels that offer it.
struct PriceInfo {
  // Empty for a type that has no look.
  std::string GetRichText() const;

  ShopPriceType type = ShopPriceType::Gold;
  int price = 0;
};

}  // namespace game
