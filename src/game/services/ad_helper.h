#pragma once

#include "game/services/ad_policy.h"

// Rewarded advertisements. On a platform without them no view is ever left, and every show fails.
namespace game::AdHelper {

struct AdCount {
  int remaining = 0;
  int daily = 0;
};

// Null, and none, for a place without a policy.
const AdPolicy* GetPolicy(AdScene scene);
std::optional<AdCount> GetAdCount(AdScene scene);
int GetAdRemainCount(AdScene scene);

using Callback = std::function<void()>;
void ShowAd(AdScene scene, Callback onCompleted, Callback onFailed);
inline void ShowReviveAd(Callback onCompleted, Callback onFailed) {
  ShowAd(AdScene::PlayerDied, onCompleted, onFailed);
}
inline void ShowGameShopAd(Callback onCompleted, Callback onFailed) {
  ShowAd(AdScene::GameShop, onCompleted, onFailed);
}
inline void ShowIAPShopAd(Callback onCompleted, Callback onFailed) {
  ShowAd(AdScene::IAPShop, onCompleted, onFailed);
}

}  // namespace game::AdHelper
