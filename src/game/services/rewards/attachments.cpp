// The one vocabulary of service rewards: a mail's attachments, a grant's payload and a gift's content all
// name a reward kind, a count and, for runes and shards, their details. They become the account's reward
// items, which are granted first and shown afterwards.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/reflect/json.h"
#include "engine/reflect/outside_json.h"
#include "game/data/records/rune_data.h"
#include "game/flow/game.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/bridge/qvsdk_platform.h"
#include "game/services/rewards/service_items.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/panels/ui_controller.h"
#include "game/ui/run/panels/panel_level_up_confirm.h"
#include "generated/ml_key.h"
#include "sdk/accountui/mail_client.h"
#include "sdk/clients/game_service_records.h"

namespace game {
namespace {

// A count that no balance holds: less than nothing, or more than a balance can keep. Taken as it came, it
// would drive the wallet negative or wrap round into another number.
bool OutOfRange(int64_t count) { return count < 0 || count > kIntMax; }

// A grant that carries such a count is refused whole.
void RefuseOutOfRange(std::string_view id, int64_t count) {
  if (OutOfRange(count))
    throw std::out_of_range(fmt::format("an amount of {} for {} is more than a wallet holds", count, id));
}

// A currency's item, or none for an id that is not a currency. The count is one that a balance holds.
std::optional<GamePropertyItem> CurrencyItem(std::string_view id, int64_t count) {
  using namespace attachment_ids;
  GamePropertyType type = GamePropertyType::None;
  if (id == kDiamond) type = GamePropertyType::Diamond;
  if (id == kPremiumDiamond) type = GamePropertyType::PremiumDiamond;
  if (id == kTalentPoint) type = GamePropertyType::TalentPoint;
  if (type == GamePropertyType::None) return std::nullopt;
  return GamePropertyItem{type, static_cast<int>(count), 0, nullptr};
}

template <class T>
std::optional<T> ReadExtraText(const std::string& text) {
  static const engine::JsonOptions options = engine::ServiceJsonOptions("a mail attachment's extra");
  return engine::FromJsonBody<T>(text, options);
}

// A rune whose passives have no definition cannot be granted; it is left out, and the others go on.
std::shared_ptr<RuneData> TryBuildRune(const GameItemExtra_Rune& extra) {
  try {
    std::shared_ptr<RuneData> rune = extra.BuildRune();
    if (rune->powerUpStatuses.empty()) throw std::invalid_argument("it has no known passive");
    return rune;
  } catch (const std::exception& error) {
    engine::LogWarning("A rune of type {} and rarity {} cannot be built: {}", EnumText(extra.type),
                       extra.rare, error.what());
    return nullptr;
  }
}

// What claims finished later gave is one message under its heading, not a card for each thing.
Task<> ShowSummary(std::vector<GamePropertyItem> items, MLKey heading) {
  std::string text = MLString(heading).Value();
  for (const GamePropertyItem& item : items) {
    std::string line = item.GetDescription();
    std::ranges::replace(line, '\n', ' ');
    text += "\n" + line;
  }
  if (UIController* ui = UIController::Instance()) co_await ui->ShowMessageDialogAsync(std::move(text));
}

}  // namespace

std::optional<DistributeItem> QVSDKPlatform::TryConvertQvAttachment(
    const sdk::mailservice::Attachment& attachment) {
  const std::string id = attachment.Id.value_or("");
  // Shown in a list, the mail goes without it; its grant is refused when claimed.
  if (OutOfRange(attachment.Count)) {
    engine::LogWarning("A mail's {} of {} is more than a wallet holds, and is left out", id,
                       attachment.Count);
    return std::nullopt;
  }
  if (std::optional<GamePropertyItem> currency = CurrencyItem(id, attachment.Count))
    return DistributeItem(*currency);
  if (id == attachment_ids::kRune) {
    // A rune without details, or whose passives this build lacks, would be granted as no rune at all.
    const std::optional<GameItemExtra_Rune> extra =
        attachment.Extra ? ReadExtraText<GameItemExtra_Rune>(*attachment.Extra) : std::nullopt;
    std::shared_ptr<RuneData> rune = extra ? TryBuildRune(*extra) : nullptr;
    if (!rune) {
      if (!extra) engine::LogWarning("A mail's rune without its details is left out");
      return std::nullopt;
    }
    return DistributeItem(GamePropertyItem::FromRune(std::move(rune)));
  }
  if (id == attachment_ids::kCharShard) {
    const std::optional<GameItemExtra_CharShard> extra =
        attachment.Extra ? ReadExtraText<GameItemExtra_CharShard>(*attachment.Extra) : std::nullopt;
    return DistributeItem({GamePropertyType::CharacterShard, extra ? extra->char_id : 0,
                           static_cast<int>(attachment.Count), nullptr});
  }
  return std::nullopt;
}

std::optional<DistributeItem> QVSDKPlatform::TryConvertQvAttachment(const GiftCodeAttachment& attachment) {
  const std::string id = attachment.Id.value_or("");
  if (OutOfRange(attachment.Count)) {
    engine::LogWarning("A gift's {} of {} is more than a wallet holds, and is left out", id,
                       attachment.Count);
    return std::nullopt;
  }
  if (std::optional<GamePropertyItem> currency = CurrencyItem(id, attachment.Count))
    return DistributeItem(*currency);
  if (id == attachment_ids::kRune) {
    if (!attachment.Extra_Rune) return std::nullopt;
    const GameItemExtra_Rune& extra = *attachment.Extra_Rune;
    engine::LogInfo("==1114== TryConvertQvAttachment Rune {} {} {} {}", EnumText(extra.type), extra.rare,
                    extra.powerUpId1, extra.powerUpLv1);
    std::shared_ptr<RuneData> rune = TryBuildRune(extra);
    if (!rune) return std::nullopt;
    return DistributeItem(GamePropertyItem::FromRune(std::move(rune)));
  }
  if (id == attachment_ids::kCharShard) {
    if (!attachment.Extra_CharShard) return std::nullopt;
    engine::LogInfo("Char_id{}", attachment.Extra_CharShard->char_id);
    return DistributeItem({GamePropertyType::CharacterShard, attachment.Extra_CharShard->char_id,
                           static_cast<int>(attachment.Count), nullptr});
  }
  return std::nullopt;
}

std::optional<std::vector<DistributeItem>> QVSDKPlatform::ExtractExchangeCodeContent(
    const std::string& payload) {
  try {
    const nlohmann::json json = engine::ReadOutsideJson(payload);
    if (json.is_null()) return std::nullopt;
    if (!json.is_array()) throw std::invalid_argument("a gift's content is a list of attachments");
    std::vector<DistributeItem> items;
    for (const nlohmann::json& element : json) {
      const GiftCodeAttachment attachment = GiftCodeAttachment::FromJsonText(element.dump());
      RefuseOutOfRange(attachment.Id.value_or(""), attachment.Count);
      if (std::optional<DistributeItem> item = TryConvertQvAttachment(attachment))
        items.push_back(std::move(*item));
    }
    // Some of a gift may be left out, but a gift of which nothing reads is no gift of nothing.
    if (items.empty() && !json.empty()) throw std::invalid_argument("none of a gift's attachments reads");
    return items;
  } catch (const std::exception& error) {
    engine::LogError("A gift's content does not read: {}", error.what());
    return std::nullopt;
  }
}

std::vector<DistributeItem> QVSDKPlatform::ReadMailPayload(const std::string& payload) {
  static const engine::JsonOptions options = engine::ServiceJsonOptions("a grant's payload");
  const std::optional<std::vector<sdk::mailservice::Attachment>> attachments =
      engine::FromJsonBody<std::vector<sdk::mailservice::Attachment>>(payload, options);
  if (!attachments) throw std::invalid_argument("a mail's grant holds no attachments");
  for (const sdk::mailservice::Attachment& attachment : *attachments)
    RefuseOutOfRange(attachment.Id.value_or(""), attachment.Count);
  std::vector<DistributeItem> items;
  for (const sdk::mailservice::Attachment& attachment : *attachments) {
    if (std::optional<DistributeItem> item = TryConvertQvAttachment(attachment))
      items.push_back(std::move(*item));
  }
  return items;
}

Task<> QVSDKPlatform::AcceptDistributeItems(std::vector<DistributeItem> items, CurrencyChangeSource source,
                                            bool showClientItemsOnly) {
  std::vector<GamePropertyItem> awards;
  awards.reserve(items.size());
  for (DistributeItem& item : items) awards.push_back(std::move(item.award));
  co_await AcceptItems(std::move(awards), source, /*composite=*/true, showClientItemsOnly);
}

Task<> QVSDKPlatform::AcceptItems(std::vector<GamePropertyItem> items, CurrencyChangeSource source,
                                  bool composite, bool showClientItemsOnly) {
  for (const GamePropertyItem& item : items) {
    item.AddToPlayer(source);
    engine::LogInfo("领取游戏物品: {}", item.GetDescription());
  }
  // Currencies are only added to the records: write them now, so that a reward the service counts as given
  // is not lost with the process.
  UserDataManager::SaveUserData();
  UserDataManager::SaveIAP();
  if (composite) items = GameCompositePropertyItem::CompositeItems(items);
  if (showClientItemsOnly) {
    std::erase_if(items, [](const GamePropertyItem& item) {
      return !GamePropertyTypeExtensions::IsClientItem(item.type);
    });
  }
  co_await PanelLevelUpConfirm::ShowAwards(std::move(items), PanelType::PassAwardConfirm,
                                           showClientItemsOnly);
}

Task<> QVSDKPlatform::ShowGivenItems(std::vector<GamePropertyItem> items, bool showClientItemsOnly,
                                     std::optional<MLKey> heading) {
  if (items.empty()) co_return;
  items = GameCompositePropertyItem::CompositeItems(items);
  if (heading) {
    if (showClientItemsOnly) {
      std::erase_if(items, [](const GamePropertyItem& item) {
        return !GamePropertyTypeExtensions::IsClientItem(item.type);
      });
    }
    co_await ShowSummary(std::move(items), *heading);
    co_return;
  }
  co_await PanelLevelUpConfirm::ShowAwards(std::move(items), PanelType::PassAwardConfirm,
                                           showClientItemsOnly);
}

std::vector<GamePropertyItem> QVSDKPlatform::GrantOnce(const std::string& id,
                                                       std::vector<DistributeItem> items,
                                                       CurrencyChangeSource source) {
  std::vector<GamePropertyItem> awards;
  awards.reserve(items.size());
  for (DistributeItem& item : items) awards.push_back(std::move(item.award));
  const bool given = ExchangeJournal::Instance().ApplyOnce(id, [&] {
    for (const GamePropertyItem& item : awards) {
      // The service's balance holds a grant's star diamonds and shards from the moment the grant was made,
      // and the wallet shows them once it takes that balance, as each caller has it do next. Added here
      // too, they would count twice whenever the balance had been taken since the grant was made.
      if (!HoldsServerCurrency({item})) item.AddToPlayer(source);
      engine::LogInfo("领取游戏物品: {}", item.GetDescription());
    }
  });
  if (!given) {
    engine::LogInfo("A grant that the account holds already gives nothing again");
    awards.clear();
  }
  return awards;
}

bool QVSDKPlatform::HoldsServerCurrency(const std::vector<GamePropertyItem>& items) {
  return std::ranges::any_of(items, [](const GamePropertyItem& item) {
    return item.type == GamePropertyType::PremiumDiamond || item.type == GamePropertyType::CharacterShard;
  });
}

std::optional<std::vector<DistributeItem>> QVSDKPlatform::GrantItems(
    const sdk::duskmere::PlatformGeneralNotifyCheckResult& grant) {
  try {
    if (grant.Type == sdk::duskmere::NotifyType::Mail) return ReadMailPayload(grant.PayLoad.value_or(""));
    if (grant.Type == sdk::duskmere::NotifyType::GiftCode)
      return ExtractExchangeCodeContent(grant.PayLoad.value_or(""));
  } catch (const std::exception& error) {
    engine::LogError("A grant's payload does not read: {}", engine::LogText(error));
  }
  return std::nullopt;
}

bool QVSDKPlatform::RecordClaims(const std::vector<std::string>& ids, std::string_view of,
                                 const std::string& payload) {
  ExchangeJournal& journal = ExchangeJournal::Instance();
  const QVSDKPlatform* platform = Game::QVPlatform();
  const std::string owner = platform ? platform->ExchangeOwner() : std::string();
  nlohmann::json request = {{"of", of}};
  if (!payload.empty()) request["payLoad"] = payload;
  for (const std::string& id : ids) {
    if (journal.Find(id)) continue;
    if (!journal.Record({id, ExchangeKind::GrantClaim, owner, request.dump()})) return false;
  }
  return true;
}

}  // namespace game
