/*
 * Describes, grants, bundles and reports rewards, and shows and checks prices. A GamePropertyItem
 * reads its two integers by its type: for character shards intValue is the character and intValue2
 * the amount, for diamonds and talent points intValue is the amount. GameCompositePropertyItem
 * gathers such items through AddItem, which merges what can be summed, and CountMissingItems
 * compares two bundles by the same grouping. GamePayableItem is the paying side and checks its
 * price against the balances in the user data, the IAP data or the remaining ads. Granting writes
 * to those same shared stores.
 */
#include "game/data/records/game_property_item.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/rune_data.h"
#include "game/foundation/events/statistics_events.h"
#include "game/foundation/types/ml_string.h"
#include "game/services/ad_helper.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "game/ui/localisation/rich_text_converter.h"
#include "generated/ml_key.h"

namespace game {
namespace {

std::string Text(MLKey key) { return MLString(key).Value(); }

// An unknown character gives an empty name, so a description built from it still comes out, only
// without the name.
std::string CharacterName(int characterId) {
  const CharacterData* row = DataManager::Instance().GetCharacterData(characterId);
  return row ? row->NameML() : std::string();
}

std::string CharacterFile(int characterId) {
  const CharacterData* row = DataManager::Instance().GetCharacterData(characterId);
  return row ? row->file : std::string();
}

// True for the types that are one running total per type, held in intValue. Character shards add
// up as well, but per character, so AddItem and CountMissingItems treat them separately.
bool AddsUp(GamePropertyType type) {
  return type == GamePropertyType::Diamond || type == GamePropertyType::PremiumDiamond ||
         type == GamePropertyType::TalentPoint;
}

}  // namespace

// The keys place the fields in a stored record, so renumbering them would misread data that is
// already saved. createdRuneData is not among them: a rune that was read back is looked up again
// from its two integers.
ENGINE_DESCRIBE(GamePropertyItem) {
  type.ValueRecord();
  ENGINE_FIELD(type).Key(0);
  ENGINE_FIELD(intValue).Key(1);
  ENGINE_FIELD(intValue2).Key(2);
}

// diamondAmount and talentPointAmount are still read, but OnAfterDeserialize turns them into
// entries of items, so code after a read needs to look only there.
ENGINE_DESCRIBE(GameCompositePropertyItem) {
  type.ValueRecord()
      .BeforeWrite(&GameCompositePropertyItem::OnBeforeSerialize)
      .AfterRead(&GameCompositePropertyItem::OnAfterDeserialize);
  ENGINE_FIELD(diamondAmount).Key(0);
  ENGINE_FIELD(talentPointAmount).Key(1);
  ENGINE_FIELD(items).Key(2);
}

ENGINE_DESCRIBE(GamePayableItem) {
  type.ValueRecord();
  ENGINE_FIELD(type).Key(0);
  ENGINE_FIELD(subId).Key(1);
  ENGINE_FIELD(value).Key(2);
  ENGINE_FIELD(strValue).Key(3);
}

// ---- One reward

bool GamePropertyItem::IsRune(std::shared_ptr<RuneData>* rune) const {
  std::shared_ptr<RuneData> found;
  if (type == GamePropertyType::Rune && createdRuneData) {
    found = createdRuneData;
  } else if (type == GamePropertyType::Rune) {
    // Rewards also come from the service and from mails, which may name a rune that this build lacks.
    const MetaRuneData* meta = DataManager::Instance().TryGetMetaRuneDataByPassiveId(intValue, intValue2);
    if (meta) found = std::make_shared<RuneData>(*meta, 0);
  }
  if (rune) *rune = found;
  return found != nullptr;
}

// Types without a text, and runes that cannot be found, give an empty string.
std::string GamePropertyItem::GetDescription() const {
  switch (type) {
    case GamePropertyType::TalentPoint: return FormatText(Text(MLKey::game_levelUp_gainTalent), intValue);
    case GamePropertyType::Diamond: return FormatText(Text(MLKey::game_levelUp_gainDiamond), intValue);
    case GamePropertyType::Rune: {
      std::shared_ptr<RuneData> rune;
      return IsRune(&rune) ? Text(MLKey::game_levelUp_gainRune) + "\n" + rune->GetDetailDescription()
                           : std::string();
    }
    case GamePropertyType::PremiumDiamond:
      return FormatText(Text(MLKey::game_levelUp_gainPremiumDiamond), intValue);
    case GamePropertyType::Character:
      return Text(MLKey::game_levelUp_gainCharacter) + "\n" + CharacterName(intValue);
    case GamePropertyType::CharacterShard:
      return FormatText(Text(MLKey::game_levelUp_gainCharShards), intValue2, CharacterName(intValue));
    default: return {};
  }
}

// Diamonds and talent points are added without a save call here; the other cases save the store
// they changed right after the change.
void GamePropertyItem::AddToPlayer(CurrencyChangeSource source) const {
  SaveData& userData = UserDataManager::UserData();
  switch (type) {
    case GamePropertyType::Diamond:
      userData.AddDiamond(intValue, source);
      LogInfo("LevelUpAward: Add Diamond {}", intValue);
      break;
    case GamePropertyType::TalentPoint:
      userData.AddTalentPoint(intValue, source);
      LogInfo("LevelUpAward: Add TalentPoint {}", intValue);
      break;
    case GamePropertyType::Rune: {
      std::shared_ptr<RuneData> rune;
      // A rune that this build does not know is skipped whole: nothing is added, saved, announced
      // or logged.
      if (!IsRune(&rune)) break;
      userData.AddRune(rune);
      UserDataManager::SaveUserData();
      // Reports the very object that was added, with no currency and a price of 0, since the rune
      // was a reward and not bought.
      OnStatisticsNotice(UnlockRuneNotice{*rune, CurrencyType::None, 0, source});
      LogInfo("LevelUpAward: Add Rune {}", rune->GetName());
      break;
    }
    case GamePropertyType::Character:
      UserDataManager::IAP().SetCharUnlock(intValue, true);
      UserDataManager::SaveIAP();
      UserDataManager::SaveUserData();
      LogInfo("LevelUpAward: Add Character {}", intValue);
      break;
    case GamePropertyType::PremiumDiamond:
      UserDataManager::IAP().AddPremiumDiamond(intValue, source);
      UserDataManager::SaveIAP();
      LogInfo("LevelUpAward: Add PremiumDiamond {}", intValue);
      break;
    case GamePropertyType::CharacterShard:
      UserDataManager::IAP().AddCharacterShards(intValue, intValue2, source);
      UserDataManager::SaveIAP();
      LogInfo("LevelUpAward: Add CharacterShard[{}] {}", intValue, intValue2);
      break;
    default: break;
  }
}

// The keys depend on the type: shards name the character as text beside their amount, and a rune
// gives its id in place of an amount. A rune that cannot be found leaves only item_type.
ReportProperties GamePropertyItem::ToObject() const {
  ReportProperties record;
  record["item_type"] = static_cast<int>(type);
  if (type == GamePropertyType::CharacterShard) {
    record["character_id"] = std::to_string(intValue);
    record["item_amount"] = intValue2;
  } else if (type == GamePropertyType::Rune) {
    if (std::shared_ptr<RuneData> rune; IsRune(&rune)) record["rune_id"] = rune->id;
  } else {
    record["item_amount"] = intValue;
  }
  return record;
}

// ---- A bundle of rewards

GameCompositePropertyItem GameCompositePropertyItem::FromItems(std::span<const GamePropertyItem> items) {
  GameCompositePropertyItem composite;
  for (const GamePropertyItem& item : items) composite.AddItem(item);
  return composite;
}

// The sort flag has no effect; items come in stored order. The reference is to the bundle's own
// list, or to a shared empty one, so adding an item can invalidate what a caller holds from it.
const std::vector<GamePropertyItem>& GameCompositePropertyItem::ToItems(bool /*sort*/) const {
  static const std::vector<GamePropertyItem> kNone;
  return items ? *items : kNone;
}

// Creates the list on first use. Until then items is unset, which CountMissingItems takes to mean
// that nothing was received.
std::vector<GamePropertyItem>& GameCompositePropertyItem::List() {
  if (!items) items.emplace().reserve(3);
  return *items;
}

// Looks at the first entry of the type only and does not sum several. When there is none, the
// index is -1 and the amount is set to 0, so callers may use the amount without checking the
// index.
int GameCompositePropertyItem::GetItemIndex(GamePropertyType type, int* amount) const {
  const std::vector<GamePropertyItem>& list = ToItems();
  const auto found = std::ranges::find(list, type, &GamePropertyItem::type);
  if (amount) *amount = found != list.end() ? found->intValue : 0;
  return found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

// For types that are kept per key: intValue has to match the key and the amount is read from
// intValue2.
int GameCompositePropertyItem::GetItemIndex(GamePropertyType type, int key, int* value) const {
  const std::vector<GamePropertyItem>& list = ToItems();
  const auto found = std::ranges::find_if(
      list, [&](const auto& entry) { return entry.type == type && entry.intValue == key; });
  if (value) *value = found != list.end() ? found->intValue2 : 0;
  return found != list.end() ? static_cast<int>(found - list.begin()) : -1;
}

// An item of type None is dropped before List() is called, so it does not turn an unset list into
// an empty one.
void GameCompositePropertyItem::AddItem(const GamePropertyItem& item) {
  if (item.type == GamePropertyType::None) return;
  int held = 0;
  // An index of -1 means append. Runes and characters always get it, so equal ones are kept as
  // separate entries.
  const int index = AddsUp(item.type) ? GetItemIndex(item.type, &held)
                    : item.type == GamePropertyType::CharacterShard
                        ? GetItemIndex(item.type, item.intValue, &held)
                        : -1;
  std::vector<GamePropertyItem>& list = List();
  if (index < 0) {
    list.push_back(item);
  } else if (item.type == GamePropertyType::CharacterShard) {
    // Three shards of character 7 plus two more give one entry with intValue 7 and intValue2 5.
    list[index] = {item.type, item.intValue, held + item.intValue2};
  } else {
    list[index] = {item.type, held + item.intValue, 0};
  }
}

bool GameCompositePropertyItem::Contains(const GamePropertyItem& item) const {
  // ToItems returns the same list both times, which is what makes the two iterators comparable.
  return std::ranges::find(ToItems(), item) != ToItems().end();
}

// Called on what was received, with what should have been. Expecting 10 diamonds and holding 4
// yields a Diamond item of 6; holding 12 yields nothing, as a surplus is not reported.
std::vector<GamePropertyItem> GameCompositePropertyItem::CountMissingItems(
    const GameCompositePropertyItem& expected) const {
  std::vector<GamePropertyItem> missing;
  if (!expected.items) return missing;
  // Nothing received yet: all that is expected is missing as it stands, also an amount below 1.
  if (!items) return *expected.items;
  for (const GamePropertyItem& item : *expected.items) {
    int held = 0;
    if (AddsUp(item.type)) {
      GetItemIndex(item.type, &held);
      if (const int lacking = item.intValue - held; lacking >= 1) missing.push_back({item.type, lacking, 0});
    } else if (item.type == GamePropertyType::CharacterShard) {
      GetItemIndex(item.type, item.intValue, &held);
      if (const int lacking = item.intValue2 - held; lacking >= 1)
        missing.push_back({item.type, item.intValue, lacking});
    } else if (!Contains(item)) {
      missing.push_back(item);
    }
  }
  return missing;
}

// Taking the amounts with exchange leaves them at 0, so another call appends nothing more. With 10
// diamonds in the list and a diamondAmount of 5, two Diamond entries result, and GetItemIndex
// reports the first, 10.
void GameCompositePropertyItem::OnAfterDeserialize() {
  // Appended as they stand, not added up, as old saves were read.
  if (talentPointAmount > 0)
    List().push_back({GamePropertyType::TalentPoint, std::exchange(talentPointAmount, 0), 0});
  if (diamondAmount >= 1) List().push_back({GamePropertyType::Diamond, std::exchange(diamondAmount, 0), 0});
}

// ---- A price

std::string GamePayableItem::GetRichDesc() const {
  if (type != PayType::Ads) return GetRichDescWithCount(1);
  if (const std::optional<AdHelper::AdCount> ads = AdHelper::GetAdCount(AdScene::IAPShop)) {
    return FormatText(Text(MLKey::ui_iap_watchAd), ads->remaining);
  }
  return "--";
}

std::string GamePayableItem::GetRichDescWithCount(int count) const {
  // A large count of a large price goes past 32 bits.
  const int64_t total = int64_t{count} * Amount();
  // Ads have no case here and would show "?", which is why GetRichDesc handles them before calling
  // this.
  switch (type) {
    case PayType::Diamond: return RichTextConverter::ConvertRich(fmt::format("<prop:Diamond>{}", total));
    case PayType::PremiumDiamond:
      return RichTextConverter::ConvertRich(fmt::format("<prop:PremiumDiamond>{}", total));
    case PayType::CharacterShard:
      return RichTextConverter::ConvertRich(
          FormatText("<prop:CharacterShard_{0}>{1}", CharacterFile(subId), total));
    default: return "?";
  }
}

// Compares with the price of a single purchase; a count as in GetRichDescWithCount plays no part.
// For ads one remaining view is enough whatever the amount, and an unknown pay type cannot be
// afforded.
bool GamePayableItem::Affordable() const {
  switch (type) {
    case PayType::Diamond: return UserDataManager::UserData().m_diamond >= Amount();
    case PayType::PremiumDiamond: return UserDataManager::IAP().m_premiumDiamond >= Amount();
    case PayType::CharacterShard: return UserDataManager::IAP().GetCharacterShards(subId) >= Amount();
    case PayType::Ads: return AdHelper::GetAdRemainCount(AdScene::IAPShop) >= 1;
    default: return false;
  }
}

// includeSubId matters for shards only, where it adds the character as text. Shards report
// Amount(), other types the plain value field.
ReportProperties GamePayableItem::ToObject(bool includeSubId) const {
  ReportProperties record;
  record["pay_type"] = static_cast<int>(type);
  if (type == PayType::CharacterShard) {
    record["pay_amount"] = Amount();
    if (includeSubId) record["character_id"] = std::to_string(subId);
  } else {
    record["pay_amount"] = value;
  }
  return record;
}

}  // namespace game
