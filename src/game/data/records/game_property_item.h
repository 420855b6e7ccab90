// What the account gains, and what things cost, outside a run.
#pragma once

#include <optional>

#include "game/foundation/types/meta_types.h"
#include "game/foundation/types/record_types.h"
#include "game/prelude.h"

namespace game {

struct RuneData;

namespace GamePropertyTypeExtensions {
// Kept in the account's own save, and not in its wallet.
constexpr bool IsClientItem(GamePropertyType type) {
  return type == GamePropertyType::Diamond || type == GamePropertyType::TalentPoint ||
         type == GamePropertyType::Rune;
}
}  // namespace GamePropertyTypeExtensions

// One reward, which knows how to grant itself.
struct GamePropertyItem {
  ENGINE_RECORD(GamePropertyItem)

  static GamePropertyItem FromRune(std::shared_ptr<RuneData> rune) {
    return {GamePropertyType::Rune, 0, 0, std::move(rune)};
  }

  bool IsValid() const { return type != GamePropertyType::None; }
  // Each also gives its amount, or the character's id and the count of shards, where asked.
  bool IsDiamond(int* amount = nullptr) const { return Is(GamePropertyType::Diamond, amount); }
  bool IsPremiumDiamond(int* amount = nullptr) const { return Is(GamePropertyType::PremiumDiamond, amount); }
  bool IsTalentPoint(int* amount = nullptr) const { return Is(GamePropertyType::TalentPoint, amount); }
  bool IsCharacter(int* characterId = nullptr) const { return Is(GamePropertyType::Character, characterId); }
  bool IsCharacterShard(int* characterId = nullptr, int* count = nullptr) const {
    if (count) *count = intValue2;
    return Is(GamePropertyType::CharacterShard, characterId);
  }
  // Whether it is a rune: the one that it carries, or a new one of the kind that it names. A rune that the
  // tables lack is none.
  bool IsRune(std::shared_ptr<RuneData>* rune = nullptr) const;

  // Empty when there is nothing to describe.
  std::string GetDescription() const;

 private:
  bool Is(GamePropertyType kind, int* value) const {
    if (value) *value = intValue;
    return type == kind;
  }

 public:
  void AddToPlayer(CurrencyChangeSource source) const;
  ReportProperties ToObject() const;

  bool operator==(const GamePropertyItem&) const = default;

  GamePropertyType type = GamePropertyType::None;
  int intValue = 0;   // An amount, a character's id or a rune's passive.
  int intValue2 = 0;  // A number of shards, or a rune's level.
  std::shared_ptr<RuneData> createdRuneData{};
};

// A bundle of rewards in which each currency, and each character's shards, add up to one entry.
class GameCompositePropertyItem {
  ENGINE_RECORD(GameCompositePropertyItem)

  static GameCompositePropertyItem FromItems(std::span<const GamePropertyItem> items);
  static std::vector<GamePropertyItem> CompositeItems(std::span<const GamePropertyItem> items) {
    return FromItems(items).ToItems();
  }

  void AddItem(const GamePropertyItem& item);
  // Empty also while the bundle has no list at all. No order is asked for: `sort` changes nothing.
  const std::vector<GamePropertyItem>& ToItems(bool sort = false) const;
  // The first entry of the type, with its amount; -1 and 0 without one.
  int GetItemIndex(GamePropertyType type, int* amount = nullptr) const;
  // The first entry of the type whose first value is `key`, with its second; -1 and 0 without one.
  int GetItemIndex(GamePropertyType type, int key, int* value = nullptr) const;
  bool Contains(const GamePropertyItem& item) const;
  // What this bundle lacks of the other.
  std::vector<GamePropertyItem> CountMissingItems(const GameCompositePropertyItem& expected) const;

  // Nothing to prepare: the bundle is written as it stands.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize();

 private:
  // Made with room for three at the first award.
  std::vector<GamePropertyItem>& List();

  std::optional<std::vector<GamePropertyItem>> items;  // none until the first award; saved as nil then
  int diamondAmount = 0;                               // Only in old saves, as is the next.
  int talentPointAmount = 0;
};

// A price.
struct GamePayableItem {
  ENGINE_RECORD(GamePayableItem)

  bool IsValid() const { return type != PayType::None; }
  // Each also gives the amount (truncated), or the character's id and the count, where asked.
  bool IsDiamond(int* amount = nullptr) const {
    if (amount) *amount = Amount();
    return type == PayType::Diamond;
  }
  bool IsPremiumDiamond(int* amount = nullptr) const {
    if (amount) *amount = Amount();
    return type == PayType::PremiumDiamond;
  }
  bool IsCharacterShard(int* characterId = nullptr, int* count = nullptr) const {
    if (characterId) *characterId = subId;
    if (count) *count = Amount();
    return type == PayType::CharacterShard;
  }
  bool IsAds() const { return type == PayType::Ads; }
  int Amount() const { return TruncateToInt(value); }

  std::string GetRichDesc() const;
  std::string GetRichDescWithCount(int count) const;
  bool Affordable() const;
  ReportProperties ToObject(bool includeSubId) const;

  PayType type = PayType::None;
  double value = 0;
  int subId = 0;  // Whose shards.
  std::string strValue{};
};

}  // namespace game
