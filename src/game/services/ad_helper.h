#pragma once

#include <memory>

#include "game/data/records/game_property_item.h"
#include "game/foundation/types/ad_policy.h"
#include "game/services/result.h"

namespace sdk::duskmere {
struct PlayerSaveStatusResult;
}  // namespace sdk::duskmere

namespace game {

// One rewarded view that the game service allowed.
struct AdRequest {
  AdScene adScene = AdScene::None;
  DateTime requestTimeLocal;
  std::string watchId;
  int shopRow = 0;  // The shop's row that the view pays for; 0 for none.

  // Spends the view on the device and writes the wallet.
  void Confirm() const;
};

// What a verified view earned.
struct AdResult {
  std::vector<GamePropertyItem> items;
  std::shared_ptr<sdk::duskmere::PlayerSaveStatusResult> status;
  std::string watchId;  // The view's: its items are given once under it.
};

}  // namespace game

// Rewarded advertisements. On a platform without them no view is ever left, and every show fails.
namespace game::AdHelper {

struct AdCount {
  int remaining = 0;
  int daily = 0;
};

// Null, and none, for a place without a policy.
const AdPolicy* GetPolicy(AdScene scene);
// The ad unit that the ad agent plays at that place.
std::optional<std::string> GetAdSceneName(AdScene scene);
std::optional<AdCount> GetAdCount(AdScene scene);
int GetAdRemainCount(AdScene scene);

using Callback = std::function<void()>;
// The ad agent's own view of a place's ad: whether it has it, fetching it, and playing it. Each answers
// false, or does nothing, without an agent or a policy.
bool CanShow(AdScene scene);
void Preload(AdScene scene);
void Show(AdScene scene, Callback onComplete, Callback onFail, Callback onClose);
void ShowAd(AdScene scene, Callback onCompleted, Callback onFailed);
// Asks the game service for a view, shows it and answers the allowed request; a refusal is shown as a
// short message.
Task<Result<AdRequest, VerifyErrorCode>> ShowAdVerifyAsync(AdScene scene);
void ShowAdVerify(AdScene scene, std::function<void(AdRequest)> onComplete, Callback onFailed);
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
