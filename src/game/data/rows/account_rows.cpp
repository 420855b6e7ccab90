/*
 * Describes the account's table rows to the reflection layer, and works out what a shop article is
 * called, costs and contains and how the help book's pages nest. An article's itemType decides how
 * itemValue is read, and the Is methods both test the type and hand out that value. Packs find
 * their articles through DataManager's iaps, using the ids that Init parsed, so Init must run
 * before a pack is opened. Texts come from the localisation keys, with the table's own text as the
 * fallback in several places.
 */
#include "game/data/rows/account_rows.h"

#include "engine/reflect/type.h"
#include "game/data/data_manager.h"
#include "game/data/records/game_property_item.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"
#include "game/foundation/types/ml_string.h"
#include "game/storage/records/iap_user_data.h"
#include "game/storage/user_data_manager.h"
#include "generated/ml_key.h"

namespace game {

ENGINE_DESCRIBE(ProgressionLevelData) {
  ENGINE_FIELDS(level, levelUpExp, levelUpAwardType, levelUpAwardInt1, levelUpAwardInt2);
}

ENGINE_DESCRIBE(GachaRateData) { ENGINE_FIELDS(rate, type, rare, id, level, name); }

// The list of includes isn't described here, because Init derives it from includeString.
ENGINE_DESCRIBE(IapData) {
  ENGINE_FIELDS(id, sortOrder, propId, disable, name, desc, itemType, itemValue, priceType, priceType2,
                priceValue, priceValue2, purchasableCount, includeString, image, imageLarge);
}

void IapData::Init() { includes = CommonFunctions::StringToArray1(includeString); }

// A disabled article keeps its earlier prices; new ones are taken over only while it is on sale.
void IapData::SyncFromServerConfig(bool isDisabled, int price0, int price1) {
  disable = isDisabled;
  if (isDisabled) return;
  priceValue = price0;
  priceValue2 = price1;
}

// Writes value on a mismatch too, as 0, so a caller never reads a leftover from an earlier test.
bool IapData::Is(IapItemType wanted, int& value) const {
  value = itemType == wanted ? itemValue : 0;
  return itemType == wanted;
}

// The result tells whether this is a pack, not whether anything was found: a pack without matching
// rows gives true and an empty list. Articles come in the order of iaps, not of includeString, and
// ids without a row there are left out.
bool IapData::IsPack(std::vector<const IapData*>& included) const {
  included.clear();
  if (itemType != IapItemType::Pack) return false;
  for (const IapData* row : DataManager::Instance().iaps)
    if (CommonFunctions::ArrayContains(includes, row->id)) included.push_back(row);
  return true;
}

// Each call makes a new draw, so a caller that shows the runes and then grants them must keep the
// first result. An itemValue of 0 or less still asks for one rune.
bool IapData::IsRune(std::vector<std::shared_ptr<RuneData>>& runes) const {
  runes.clear();
  if (itemType != IapItemType::GachaRune) return false;
  runes = DataManager::Instance().GenRandomGachaRunes(std::max(1, itemValue));
  return true;
}

MLString IapData::NameML() const { return MLString::FromKey(fmt::format("data/iap/{}/name", id)); }

MLString IapData::DescML() const { return MLString::FromKey(fmt::format("data/iap/{}/desc", id)); }

std::string IapData::GetLocalName() const {
  // Up to 10 diamonds get the general text; from 11 on the amount is put into the format.
  constexpr int kAnyDiamondsBelow = 11;
  switch (itemType) {
    case IapItemType::Diamond:
      if (itemValue < kAnyDiamondsBelow) return MLKeyExtension::GetValue(MLKey::ui_iap_diamondAny);
      return FormatText(MLKeyExtension::GetValue(MLKey::ui_iap_dimamondFormat), itemValue);
    case IapItemType::PremiumDiamond:
      return FormatText(MLKeyExtension::GetValue(MLKey::ui_iap_premiumDiamondFormat), itemValue);
    case IapItemType::Character:
      if (const CharacterData* character = DataManager::Instance().GetCharacterData(itemValue))
        return character->NameML();
      return name;
    default: return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_ui_iap_item_x_name(id), name);
  }
}

// The names of a pack's articles fill the placeholders of its description, in the order that
// IsPack returns. False means that no text was found, and text is then empty.
bool IapData::TryGetLocalDesc(std::string& text) const {
  text = MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_ui_iap_item_x_desc(id), "");
  if (text.empty()) return false;
  std::vector<const IapData*> included;
  if (IsPack(included)) {
    std::vector<FormatArg> names;
    for (const IapData* row : included) names.emplace_back(row->GetLocalName());
    text = FormatTextWith(text, names);
  }
  return true;
}

// Only characters can mix two currencies; any other article costs its first price alone. An empty
// list means that the character can't be paid for now: it has no price, or the shards fall short
// and there is no diamond price to cover the rest.
std::vector<GamePayableItem> IapData::GetPriceInfos() const {
  int characterId = 0;
  if (!IsCharacter(characterId)) return {{priceType, static_cast<double>(priceValue)}};
  const int shardPrice = PriceIn(PayType::CharacterShard);
  const int diamondPrice = PriceIn(PayType::PremiumDiamond);
  if (shardPrice <= 0) {
    if (diamondPrice <= 0) return {};
    return {{PayType::PremiumDiamond, static_cast<double>(diamondPrice)}};
  }
  const int owned = UserDataManager::IAP().GetCharacterShards(characterId);
  if (owned >= shardPrice) return {{PayType::CharacterShard, static_cast<double>(shardPrice), characterId}};
  if (diamondPrice <= 0) return {};
  // Diamonds pay for the missing share of the shards, rounded down. With 25 of 100 shards and a
  // full price of 301 diamonds, 0.75 * 301 = 225.75 becomes 225. The division is reached only with
  // a shardPrice above 0.
  const double rest = std::floor((1 - static_cast<double>(owned) / shardPrice) * diamondPrice);
  return {{PayType::CharacterShard, static_cast<double>(owned), characterId},
          {PayType::PremiumDiamond, rest}};
}

std::vector<GamePropertyItem> IapData::GetItems() const {
  switch (itemType) {
    case IapItemType::Diamond: return {{GamePropertyType::Diamond, itemValue}};
    case IapItemType::PremiumDiamond: return {{GamePropertyType::PremiumDiamond, itemValue}};
    case IapItemType::Character: return {{GamePropertyType::Character, itemValue}};
    case IapItemType::GachaRune: {
      std::vector<std::shared_ptr<RuneData>> runes;
      // Draws anew, so two calls of GetItems can list different runes for the same article.
      IsRune(runes);
      std::vector<GamePropertyItem> items;
      for (auto& rune : runes) items.push_back(GamePropertyItem::FromRune(std::move(rune)));
      return items;
    }
    case IapItemType::Pack: {
      std::vector<const IapData*> included;
      IsPack(included);
      std::vector<GamePropertyItem> items;
      for (const IapData* row : included) {
        // Packs may hold packs, which this unfolds into one flat list. A pack must therefore not
        // include itself, directly or through another, or the recursion wouldn't end.
        std::vector<GamePropertyItem> more = row->GetItems();
        items.insert(items.end(), more.begin(), more.end());
      }
      return items;
    }
    default: return {};
  }
}

int IapData::PriceIn(PayType payType) const {
  if (priceType == payType) return priceValue;
  if (priceType2 == payType) return priceValue2;
  return 0;
}

ENGINE_DESCRIBE(HelpBookRawData) {
  ENGINE_FIELDS(catalog1, catalog2, catalog3, title, hide, type, content, character);
}

// Builds the tree in one pass, so the order of the rows matters. The path holds the open pages
// from the root down to the last one added.
HelpBookData::HelpBookData(const std::vector<HelpBookRawData>& rows) {
  std::vector<HelpBookNode*> path{root.get()};
  for (const HelpBookRawData& row : rows) {
    // The innermost filled catalog sets the depth; the outer ones aren't compared with the open
    // pages. A row without any catalog adds to the last page, or to the root if no page came
    // before it.
    const int depth = !row.catalog3.empty() ? 3 : !row.catalog2.empty() ? 2 : !row.catalog1.empty() ? 1 : 0;
    if (depth == 0) {
      path.back()->contents.push_back({row.type, row.content});
      continue;
    }
    while (std::ssize(path) > depth) path.pop_back();
    // The path now holds at most depth nodes, so its end is the parent. With A and A/B open, a row
    // of depth 2 named C closes B and becomes "A/C". If a level was skipped, the deepest open page
    // takes its place.
    HelpBookNode* parent = path.back();
    auto node = std::make_unique<HelpBookNode>();
    node->catalog = depth == 3 ? row.catalog3 : depth == 2 ? row.catalog2 : row.catalog1;
    node->title = row.title;
    node->hideFirst = row.hide > 0;
    node->character = row.character;
    node->parent = parent;
    node->strKey = parent == root.get() ? node->catalog : parent->strKey + "/" + node->catalog;
    if (!row.content.empty()) node->contents.push_back({row.type, row.content});
    // The children are owned through unique_ptr, so the raw pointers in path, parent and keyToNode
    // stay valid as the vectors grow. If a key occurs twice, both nodes stay in the tree and
    // keyToNode holds the later one.
    HelpBookNode& added = *parent->children.emplace_back(std::move(node));
    keyToNode[added.strKey] = &added;
    path.push_back(&added);
  }
}

std::string HelpBookNode::TitleML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_guidance_book_x_t(strKey), title);
}

// An index outside the contents is allowed: the localised text is still looked up, with an empty
// fallback.
std::string HelpBookNode::GetContentTextML(int index) const {
  const std::string fallback =
      index >= 0 && index < std::ssize(contents) ? contents[index].content : std::string();
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_guidance_book_x_cx(strKey, index), fallback);
}

}  // namespace game
