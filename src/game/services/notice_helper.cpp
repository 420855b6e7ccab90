/*
 * Adds up menu notice counts by walking a small fixed tree of targets. GetNotice recurses through
 * the child table, then adds what OwnCount reads from the platform bridge, the ad helper or the
 * shop data. OwnCount calls back into GetNotice once per character when the whole character tab is
 * asked for. No count is stored here, so no order of calls is needed.
 */
#include "game/services/notice_helper.h"

#include "game/data/data_manager.h"
#include "game/data/records/game_property_item.h"
#include "game/data/rows/account_rows.h"
#include "game/data/rows/role_rows.h"
#include "game/flow/game.h"
#include "game/services/ad_helper.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"

namespace game::NoticeHelper {
namespace {

using Target = MenuTarget;

// A parent entry lights up when anything below it does.
const OrderedMap<Target, std::vector<Target>>& Children() {
  // Must stay free of cycles, as GetNotice recurses without a guard. List a target under one
  // parent only, or a shared ancestor counts it twice.
  static const OrderedMap<Target, std::vector<Target>> children = {
      {Target::Shop, {Target::ShopPDiamond, Target::ShopCharacter}},
      {Target::ShopPDiamond, {Target::ShopAd}},
      {Target::MenuOthers, {Target::Announcements}}};
  return children;
}

// Nobody signed in counts as a guest still to be secured.
bool IsRealGuest(const QVSDKPlatform* platform) {
  return !platform || !platform->HaveLogin || platform->IsRealGuest();
}

// 1 when the locked character's shop row can be paid for now.
int AffordableCharacter(int characterId) {
  if (UserDataManager::IAP().CheckIsCharUnlock(characterId)) return 0;
  const auto& rows = DataManager::Instance().iaps;
  const auto row = std::ranges::find_if(rows, [characterId](const IapData* each) {
    int granted = 0;
    return each->IsCharacter(granted) && granted == characterId;
  });
  // A character that no shop row grants can't be bought, so it counts 0.
  if (row == rows.end()) return 0;
  const std::vector<GamePayableItem> prices = (*row)->GetPriceInfos();
  // Every price must be affordable; an empty price list also passes and gives 1.
  return std::ranges::all_of(prices, &GamePayableItem::Affordable) ? 1 : 0;
}

int OwnCount(Target target, int id) {
  const QVSDKPlatform* platform = Game::QVPlatform();
  switch (target) {
    case Target::Announcements: return platform && platform->HaveUnreadAnnouncement() ? 1 : 0;
    case Target::Mails: return platform && platform->HaveUnreadMails(/*ignoreAttachment=*/false) ? 1 : 0;
    case Target::AdBonus: return AdHelper::GetAdRemainCount(AdScene::Menu);
    case Target::Accounts: return IsRealGuest(platform) ? 1 : 0;
    case Target::ShopAd: return AdHelper::GetAdRemainCount(AdScene::IAPShop);
    case Target::ShopCharacter: {
      // Id 0 means the sum, so a character's own id must not be 0, or this would recurse
      // endlessly.
      if (id != 0) return AffordableCharacter(id);
      int total = 0;
      for (const CharacterData* character : DataManager::Instance().characterDataList)
        if (character) total += GetNotice(Target::ShopCharacter, character->id);
      return total;
    }
    default: return 0;
  }
}

}  // namespace

int GetNotice(MenuTarget target, int id) {
  int total = 0;
  if (const std::vector<Target>* children = Children().Find(target)) {
    // With 2 shop ads left and 3 affordable characters, ShopPDiamond gives 2 and Shop 2 + 3 = 5.
    for (const Target child : *children) total += GetNotice(child, 0);
  }
  return total + OwnCount(target, id);
}

}  // namespace game::NoticeHelper
