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
  bool IsDiamond() const { return type == GamePropertyType::Diamond; }
  bool IsPremiumDiamond() const { return type == GamePropertyType::PremiumDiamond; }
  bool IsTalentPoint() const { return type == GamePropertyType::TalentPoint; }
  bool IsCharacter() const { return type == GamePropertyType::Character; }
  bool IsCharacterShard() const { return type == GamePropertyType::CharacterShard; }
  // The rune that it carries, or a new one of the kind that it names; null when it is neither.
  std::shared_ptr<RuneData> IsRune() const;

  // Empty when there is nothing to describe.
  std::string GetDescription() const;
  // For the log, which is read by developers: the kind and its numbers, the same in every language.
  std::string ToLogString() const;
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
  // Empty also while the bundle has no list at all.
  const std::vector<GamePropertyItem>& ToItems() const;
  bool Contains(const GamePropertyItem& item) const;
  // What this bundle lacks of the other.
  std::vector<GamePropertyItem> CountMissingItems(const GameCompositePropertyItem& expected) const;

 private:
  // The entry that `item` adds up with; -1 without one.
  int GetItemIndex(const GamePropertyItem& item) const;
  void OnAfterDeserialize();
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
  bool IsDiamond() const { return type == PayType::Diamond; }
  bool IsPremiumDiamond() const { return type == PayType::PremiumDiamond; }
  bool IsCharacterShard() const { return type == PayType::CharacterShard; }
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
