#pragma once

#include "engine/reflect/described.h"

namespace game {

ENGINE_ENUM(GameMode, None = 0, Classic = 1, Intense = 2);

// What a price is paid in.
ENGINE_ENUM(PayType, None = 0, Diamond = 2, PremiumDiamond = 3, CharacterShard = 4, Ads = 11);
ENGINE_ENUM(CurrencyType, None = 0, Gold = 1, Diamond = 2, TalentPoint = 3, PremiumDiamond = 4);

// What an account can be awarded.
ENGINE_ENUM(GamePropertyType, None = 0, Diamond = 10, PremiumDiamond = 16, TalentPoint = 20, Rune = 30,
            Character = 40, CharacterShard = 46);

ENGINE_ENUM(AdScene, None = 0, Menu = 1, PlayerDied = 2, GameShop = 3, IAPShop = 4);

}  // namespace game
