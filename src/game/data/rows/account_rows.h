#pragma once

#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/power_up_types.h"
#include "game/prelude.h"

namespace game {

class MLString;
struct GamePayableItem;
struct GamePropertyItem;
struct RuneData;

ENGINE_ENUM(IapItemType, None = 0, Diamond = 1, PremiumDiamond = 2, Character = 3, GachaRune = 4, Pack = 11,
            Ads = 21);
ENGINE_ENUM(HelpBookContentType, Default = 0, Image = 1);

// One level of the account, and the award for leaving it behind.
struct ProgressionLevelData {
  ENGINE_RECORD(ProgressionLevelData)
  int level = 0;
  int levelUpExp = 0;
  GamePropertyType levelUpAwardType = GamePropertyType::None;
  int levelUpAwardInt1 = 0;
  int levelUpAwardInt2 = 0;

  GamePropertyItem LevelAward() const;
};

// The published odds of one rune.
struct GachaRateData {
  ENGINE_RECORD(GachaRateData)
  double rate = 0;
  RuneType type = RuneType::None;
  int rare = 0;
  int id = 0;
  int level = 0;
  std::string name;
};

// One article of the shop.
class IapData {
  ENGINE_RECORD(IapData)

 private:
  int id = 0;

 public:
  int sortOrder = 0;
  std::string propId;  // Its key in the server's configuration.

 private:
  bool disable = false;

 public:
  std::string name;
  std::string desc;

 private:
  IapItemType itemType = IapItemType::None;

 public:
  int itemValue = 0;  // An amount, a character id or a number of runes.

 private:
  PayType priceType = PayType::None;
  PayType priceType2 = PayType::None;
  int priceValue = 0;
  int priceValue2 = 0;
  int purchasableCount = 0;  // 0 for no limit.

 public:
  std::string includeString;
  std::string image;
  std::string imageLarge;

 private:
  std::vector<int> includes;  // derived by Init

 public:
  const std::vector<int>& Includes() const { return includes; }

  void Init();
  void SyncFromServerConfig(bool isDisabled, int price0, int price1);

  int Id() const { return id; }
  bool Disable() const { return disable; }
  IapItemType ItemType() const { return itemType; }
  PayType PriceType() const { return priceType; }
  int PriceValue() const { return priceValue; }
  PayType PriceType2() const { return priceType2; }
  int PriceValue2() const { return priceValue2; }
  int PurchasableCount() const { return purchasableCount; }

  bool IsCharacter(int& characterId) const { return Is(IapItemType::Character, characterId); }
  bool IsDiamond(int& amount) const { return Is(IapItemType::Diamond, amount); }
  bool IsPremiumDiamond(int& amount) const { return Is(IapItemType::PremiumDiamond, amount); }
  bool IsPack(std::vector<const IapData*>& included) const;
  // Draws the runes.
  bool IsRune(std::vector<std::shared_ptr<RuneData>>& runes) const;
  int GetPriceCharShardsCapacity() const { return PriceIn(PayType::CharacterShard); }
  int GetPricePremiumDiamondCapacity() const { return PriceIn(PayType::PremiumDiamond); }

  MLString NameML() const;
  MLString DescML() const;
  std::string GetLocalName() const;
  bool TryGetLocalDesc(std::string& text) const;
  // A character costs the shards that the player has, and premium diamonds for the rest.
  std::vector<GamePayableItem> GetPriceInfos() const;
  std::vector<GamePropertyItem> GetItems() const;

 private:
  bool Is(IapItemType wanted, int& value) const;
  int PriceIn(PayType payType) const;
};

// One line of the help book. Its innermost catalog opens a page; a line without any adds to the last page.
struct HelpBookRawData {
  ENGINE_RECORD(HelpBookRawData)
  std::string catalog1;
  std::string catalog2;
  std::string catalog3;
  std::string title;
  int hide = 0;
  HelpBookContentType type = HelpBookContentType::Default;
  std::string content;  // A text, or an image's name.
  int character = 0;
};

struct HelpBookContentRow {
  HelpBookContentType type = HelpBookContentType::Default;
  std::string content;
};

struct HelpBookNode {
  std::string catalog;
  std::string title;
  bool hideFirst = false;
  int character = 0;
  const HelpBookNode* parent = nullptr;
  std::vector<std::unique_ptr<HelpBookNode>> children;
  std::vector<HelpBookContentRow> contents;
  std::string strKey;  // The catalogs from the root down, joined by "/".

  bool IsLeaf() const { return children.empty(); }
  std::string TitleML() const;
  std::string GetContentTextML(int index) const;
};

// The help book as a tree of pages.
struct HelpBookData {
  explicit HelpBookData(const std::vector<HelpBookRawData>& rows = {});

  std::unique_ptr<HelpBookNode> root = std::make_unique<HelpBookNode>();
  std::map<std::string, const HelpBookNode*> keyToNode;
};

}  // namespace game
