#include "game/data/rows/account_rows.h"

#include "engine/reflect/type.h"
#include "game/foundation/helpers/table_strings.h"
#include "game/foundation/ml_key_extension.h"

namespace game {

ENGINE_DESCRIBE(ProgressionLevelData) {
  ENGINE_FIELDS(level, levelUpExp, levelUpAwardType, levelUpAwardInt1, levelUpAwardInt2);
}

ENGINE_DESCRIBE(GachaRateData) { ENGINE_FIELDS(rate, type, rare, id, level, name); }

ENGINE_DESCRIBE(IapData) {
  ENGINE_FIELDS(id, sortOrder, propId, disable, name, desc, itemType, itemValue, priceType, priceType2,
                priceValue, priceValue2, purchasableCount, includeString, image, imageLarge);
}

void IapData::Init() { Includes = CommonFunctions::StringToArray1(includeString); }

void IapData::SyncFromServerConfig(bool isDisabled, int price0, int price1) {
  disable = isDisabled;
  if (isDisabled) return;
  priceValue = price0;
  priceValue2 = price1;
}

bool IapData::Is(IapItemType wanted, int& value) const {
  value = itemType == wanted ? itemValue : 0;
  return itemType == wanted;
}

int IapData::PriceIn(PayType payType) const {
  if (priceType == payType) return priceValue;
  if (priceType2 == payType) return priceValue2;
  return 0;
}

ENGINE_DESCRIBE(HelpBookRawData) {
  ENGINE_FIELDS(catalog1, catalog2, catalog3, title, hide, type, content, character);
}

HelpBookData::HelpBookData(const std::vector<HelpBookRawData>& rows) {
  std::vector<HelpBookNode*> path{root.get()};
  for (const HelpBookRawData& row : rows) {
    const int depth = !row.catalog3.empty() ? 3 : !row.catalog2.empty() ? 2 : !row.catalog1.empty() ? 1 : 0;
    if (depth == 0) {
      path.back()->contents.push_back({row.type, row.content});
      continue;
    }
    while (std::ssize(path) > depth) path.pop_back();
    HelpBookNode* parent = path.back();
    auto node = std::make_unique<HelpBookNode>();
    node->catalog = depth == 3 ? row.catalog3 : depth == 2 ? row.catalog2 : row.catalog1;
    node->title = row.title;
    node->hideFirst = row.hide > 0;
    node->character = row.character;
    node->parent = parent;
    node->strKey = parent == root.get() ? node->catalog : parent->strKey + "/" + node->catalog;
    if (!row.content.empty()) node->contents.push_back({row.type, row.content});
    HelpBookNode& added = *parent->children.emplace_back(std::move(node));
    keyToNode[added.strKey] = &added;
    path.push_back(&added);
  }
}

std::string HelpBookNode::TitleML() const {
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_guidance_book_x_t(strKey), title);
}

std::string HelpBookNode::GetContentTextML(int index) const {
  const std::string fallback =
      index >= 0 && index < std::ssize(contents) ? contents[index].content : std::string();
  return MLKeyExtension::TextOr(MLKeyExtension::GetMLKey_guidance_book_x_cx(strKey, index), fallback);
}

}  // namespace game
